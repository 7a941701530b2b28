#include "TransferCycle.h"

#include "CFileList.h"
#include "CTimerThread.h"
#include "Clocks.h"
#include "CriticalRegions.h"
#include "FilePaths.h"
#include "FileReadWriteWorker.h"
#include "LThread.h"
#include "PosixFiles.h"
#include "Threads.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UInt64 kMiB = 1'048'576;
constexpr int kScratchCandidates = 13'000;
constexpr UInt32 kSleepSliceMS = 250;
constexpr UInt32 kRetryWaitMS = 1000;  // after a file that gave nothing: failed or empty
constexpr UInt32 kClosingWaitMS = 1100;
constexpr unsigned char kWriteByte = 0x1A;

bool IsPOSIXPath(const char* path)
{
    return path[0] == '/';
}

}  // namespace

const char* const TransferCycle::kNullFileName = "SELF-TEST-NULL-FILE";

const TransferCycle::Texts TransferCycle::kStandardTexts = {
    {"Error opening file %s %s err no %d %s\r", 10, 2},
    {"Error opening file %s err no %d %s\r", 10, 2},
    true,
    {"Writer %d opened file %s %s\r", 5, 2},
    {"Reader %d opened file %s %s\r", 5, 2},
    {"WARNING: Write Over Threshold reader %d MS=%d at time %s\r", 7, 1},
    {"WARNING: Read Over Threshold reader %d MS=%d at time %s\r", 7, 1},
    {"WARNING: Maximum number of write threshold warnings reached on reader %d at time %s\r", 7, 1},
    {"WARNING: Maximum number of read threshold warnings reached on reader %d at time %s\r", 7, 1},
    {"Error writing file %s err no =%d %s\r", 10, 2},
    {"Error reading file %s err no =%d %s\r", 10, 2},
    {"EOF detected reader %d file %s err no =%d %s\r", 5, 2},
    true,
    {"Inexact number of bytes read, expected %d but read %ld, may affect performance calculations%s\r", 10, 2},
    {"Preparing reader %d for read test. %s\r", 7, 1},
    {"Preparing reader %d for read test. ** Creating test file may be time-consuming. ** %s\r", 7, 1},
    {"Error: could not create sample file for read test %s err no %d %s\r", 10, 2},
    {"Warning: not enough space on disk; read test file is smaller than maximum size requested. "
     "Available space = (high %lu low %lu) bytes %s\r",
     7, 1},
    {"Finishing prepration for read test... ** Closing test data file may take several seconds or more. ** %s\r",
     7, 1},
    {"Error writing sample data to file %s for read test. err no =%d %s\r", 10, 2},
};

TransferCycle::TransferCycle(FileReadWriteWorker& worker, const Traits& inTraits)
    : w(worker), traits(inTraits)
{
}

TransferCycle::~TransferCycle() {}

// ---- defaults of the hooks ----

UInt32 TransferCycle::PhaseClock()
{
    return CTime::GetCurrentTime();
}

void* TransferCycle::TakeBuffer(Direction, UInt32 bytes)
{
    return std::malloc(bytes);
}

void TransferCycle::ReleaseBuffer(Direction, void* buffer)
{
    std::free(buffer);
}

TransferCycle::OpenResult TransferCycle::CreateSample(const char*)
{
    return {true, false, 0};
}

UInt64 TransferCycle::SampleSize(UInt64 maximumBytes)
{
    return maximumBytes;
}

int TransferCycle::OpenSampleForFill(UInt64)
{
    return 0;
}

bool TransferCycle::FillBlock(UInt64, UInt32, int& number)
{
    number = 0;
    return true;
}

int TransferCycle::CloseSample()
{
    return 0;
}

const char* TransferCycle::OpenErrorPath()
{
    return "";
}

bool TransferCycle::TakeFillBuffer()
{
    return true;
}

void TransferCycle::ReleaseFillBuffer() {}


// ---- helpers ----

bool TransferCycle::StopAsked() const
{
    return w.stop;
}

COutputMgr* TransferCycle::OutputManager() const
{
    return w.outputMgr;
}

UInt64 TransferCycle::Micros()
{
    UnsignedWide now;
    Microseconds(&now);
    return (UInt64(now.hi) << 32) | now.lo;
}

UInt64 TransferCycle::MaximumFileBytes() const
{
    return UInt64(UInt32(w.params.maxFileSizeMB)) * kMiB;
}

CString TransferCycle::DirectoryOf(CString path)
{
    const char* text = path.GetChars();
    if (!IsPOSIXPath(text)) {
        return path.StripFileName();
    }
    const char* slash = std::strrchr(text, '/');
    char directory[256];
    const std::size_t length = std::size_t(slash - text) + 1;
    std::memcpy(directory, text, length);
    directory[length] = 0;
    return CString(directory);
}

void TransferCycle::YieldTo(bool toTimer)
{
    if (toTimer) {
        YieldToThread(CTimerThread::m_threadID);
    } else {
        LThread::Yield();
    }
}

bool TransferCycle::SleepChecked(UInt32 milliseconds)
{
    while (milliseconds > 0) {
        if (StopAsked()) {
            return false;
        }
        const UInt32 slice = milliseconds < kSleepSliceMS ? milliseconds : kSleepSliceMS;
        LThread::sThread->Sleep(slice);
        milliseconds -= slice;
    }
    return !StopAsked();
}

void TransferCycle::CountError(Direction direction)
{
    UInt32& errors = direction == kWrite ? w.results.writeErrors : w.results.readErrors;
    if (errors < kCountLimit) {
        ++errors;
    }
}

bool TransferCycle::ScratchName(const char* directory, long number, CString& name)
{
    // The directory ends in its separator (":" in a colon path, "/" in a POSIX one).
    const char* separator = IsPOSIXPath(directory) ? "/" : ":";
    const std::size_t length = std::strlen(directory);
    const bool ends = length > 0 && directory[length - 1] == separator[0];
    char candidate[320];
    const int written = std::snprintf(candidate, sizeof candidate, "%s%sIOT%ld.tio", directory, ends ? "" : separator,
                                      number);
    if (written <= 0 || written > 255) {
        return false;
    }
    name = candidate;
    return true;
}

// S1 to S4.
bool TransferCycle::FindScratchName(CString directory, CString& name)
{
    for (int i = 0; i < kScratchCandidates; ++i) {
        CString candidate;
        if (!ScratchName(directory.GetChars(), long(w.fileCounter) + i, candidate)) {
            continue;  // a name that does not fit a path counts as taken
        }
        if (!Exists(candidate.GetChars())) {
            name = candidate;
            w.fileCounter += i + 1;
            return true;
        }
    }
    return false;
}

bool TransferCycle::PathCanHoldScratchFiles(const IOTestParameters& params)
{
    CString path = params.drivePath;
    if (params.sharedFile && !FilePaths::ToPOSIX(path.GetChars())) {
        return false;
    }
    const bool makesFiles = !params.sharedFile || params.rwMethod != 2;
    if (!makesFiles) {
        return true;
    }
    CString name;
    CString directory = params.sharedFile ? DirectoryOf(path) : path;
    return ScratchName(directory.GetChars(), 0, name) &&
           FilePaths::ToPOSIX(name.GetChars()).has_value();
}

// C3 of the write phase. The shared read file is never a write target: a listed path
// equal to drivePath is passed over, and when nothing else is listed a new name is made.
bool TransferCycle::ChooseWriteFile(const CString& directory, CString& name, bool& newName)
{
    CFileList& list = *w.fileListPtr;
    newName = false;
    if (!list.IsEmpty()) {
        const char* shared = w.params.sharedFile ? SharedReadFile() : nullptr;
        for (SInt32 tries = list.GetCount(); tries > 0; --tries) {
            list.GetNextFileThreadSafe(name);
            if (shared == nullptr || std::strcmp(name.GetChars(), shared) != 0) {
                return true;
            }
        }
    }
    if (!MakeNewName(directory, name)) {
        return false;
    }
    list.AddFile(name.GetChars());
    newName = true;
    return true;
}

bool TransferCycle::MakeNewName(const CString& directory, CString& name)
{
    return FindScratchName(directory, name);
}

bool TransferCycle::RetryWithoutName()
{
    return false;
}

const char* TransferCycle::SharedReadFile()
{
    return w.params.drivePath.GetChars();
}

const char* TransferCycle::OpenedName(const CString& name)
{
    return const_cast<CString&>(name).GetChars();
}

void TransferCycle::LogEndOfFile(const char* name, const Outcome& outcome)
{
    const Texts& texts = *traits.texts;
    if (texts.endOfFileNumbered) {
        Log(texts.endOfFile, int(w.ReaderNumber), name, outcome.number);
    } else {
        Log(texts.endOfFile, int(w.ReaderNumber), name);
    }
}

void TransferCycle::Bookkeep(Direction direction, UInt64 ms, SInt64& delay)
{
    const Texts& texts = *traits.texts;
    // 1. the kept top time
    if (ms > w.lowestTopReadTime) {
        w.SaveInTopReadTimes(ms);
    }
    // 2. the sum of all transfer times
    w.m_TotMSUsedByReadsPerHPC += UInt32(ms);
    // 3. what the next transfer sleeps: the pacing time less this transfer's
    if (w.XFERDelayMS != 0) {
        const SInt64 left = SInt64(w.XFERDelayMS) - SInt64(ms);
        delay = left < 0 ? 0 : left;
    }
    // 4. the slow-transfer threshold
    if (SInt64(ms) > SInt64(w.ReadThresholdWatch)) {
        if (UInt32(w.ReadsOverThreshold) < kCountLimit) {
            ++w.ReadsOverThreshold;
        }
        if (w.ReadThresholdWatch != 0) {
            const bool limited = w.ReadOverThresholdWarnMax != -1;
            if (!(limited && w.thresholdWarnings >= w.ReadOverThresholdWarnMax)) {
                ++w.thresholdWarnings;
                Log(direction == kWrite ? texts.writeOverThreshold : texts.readOverThreshold, int(w.ReaderNumber),
                    int(ms));
                if (limited && w.thresholdWarnings == w.ReadOverThresholdWarnMax) {
                    Log(direction == kWrite ? texts.writeWarningsMax : texts.readWarningsMax, int(w.ReaderNumber));
                }
            }
        }
    }
    // 5. the peak and the sum of the non-zero times
    if (ms != 0) {
        if (ms > w.m_TickCountMaxRead) {
            w.m_TickCountMaxRead = UInt32(ms);
        }
        w.m_TotTicksUsedByReads += UInt32(ms);
    }
}

// ---- one phase ----

SInt32 TransferCycle::RunPhase(Direction direction)
{
    const bool writing = direction == kWrite;
    const Texts& texts = *traits.texts;
    const UInt32 T = UInt32(w.TransferSize);
    const SInt64 budget = writing ? w.writeSecs : w.readSecs;
    const UInt64 maximumBytes = MaximumFileBytes();
    const bool yieldToTimer = writing || traits.readYieldsToTimer;

    // C1
    void* buffer = nullptr;
    if (traits.movesData) {
        buffer = TakeBuffer(direction, T + 10);
    }
    const UInt32 phaseStart = PhaseClock();
    CString directory;
    if (writing) {
        directory = w.params.sharedFile ? DirectoryOf(w.params.drivePath) : w.params.drivePath;
        if (buffer != nullptr) {
            std::memset(buffer, kWriteByte, T);
        }
    }
    if (writing) {
        w.BeginWritePhase();
        w.results.hasWrite = true;
    } else {
        w.BeginReadPhase();
        w.results.hasRead = true;
    }
    UInt32 fragmentStart = phaseStart;

    if (traits.movesData && buffer == nullptr) {
        // The transfer buffer could not be had: one error, and the phase ends.
        CountError(direction);
        Log(writing ? texts.writeError : texts.readError, writing ? directory.GetChars() : w.params.drivePath.GetChars(),
            int(ENOMEM));
    } else {
        for (;;) {
            // C2
            if (StopAsked() || SInt64(UInt32(PhaseClock() - phaseStart)) >= budget) {
                break;
            }
            // C3
            CString name;
            bool newName = false;
            if (writing) {
                if (!ChooseWriteFile(directory, name, newName)) {
                    if (RetryWithoutName()) {
                        SleepChecked(kRetryWaitMS);
                        continue;
                    }
                    break;
                }
            } else {
                w.fileListPtr->GetNextFileThreadSafe(name);
            }
            // Open: a write phase writes only into files it made itself: a name it did not
            // create is created exclusively, and a file of its own is reopened only while
            // it is still the file that was created.
            const FileIdentity* own = writing && !newName ? w.CreatedFileIdentity(name.GetChars()) : nullptr;
            const OpenResult opened = Open(direction, name.GetChars(), own);
            if (!opened.ok) {
                if (newName && opened.nameTaken) {
                    // Someone else took the name since the search: drop it, search on.
                    CString dropped;
                    w.fileListPtr->RemoveFileThreadSafe(dropped);
                    continue;
                }
                if (writing && texts.openErrorNamesPath) {
                    Log(texts.openErrorWrite, name.GetChars(), OpenErrorPath(), opened.number);
                } else {
                    Log(writing ? texts.openErrorWrite : texts.openErrorRead, name.GetChars(), opened.number);
                }
                CountError(direction);
                // A file that cannot be opened is tried again a second later, not at once.
                SleepChecked(kRetryWaitMS);
            } else {
                // C5
                if (opened.created) {
                    w.NoteCreatedFile(name.GetChars(), opened.identity);
                }
                const UInt64 volumeBytes = SetUpFile(direction);
                SInt64 delay = w.XFERDelayMS;
                const char* openedName = OpenedName(name);
                Log(writing ? texts.writerOpened : texts.readerOpened, int(w.ReaderNumber), openedName);
                UInt64 yieldClock = Micros();
                bool failed = false;
                bool endOfFile = false;
                bool movedSome = false;  // a transfer of this file was counted
                UInt64 done = 0;  // bytes written, or the read position of the self-test

                for (;;) {
                    // C6
                    const UInt32 now = PhaseClock();
                    if (StopAsked() || endOfFile || failed) {
                        break;
                    }
                    if (writing && (done >= volumeBytes || done >= maximumBytes)) {
                        break;
                    }
                    if (SInt64(UInt32(now - phaseStart)) >= budget) {
                        break;
                    }
                    // C7
                    if (UInt32(now - fragmentStart) > 4 && w.transfersInFragment >= w.minTransfersPerFragment) {
                        if (writing) {
                            w.StartNewWriteFragment();
                        } else {
                            w.StartNewReadFragment();
                        }
                        fragmentStart = PhaseClock();
                    }
                    ++w.transfersInFragment;
                    // C8
                    UInt32 length = T;
                    if (writing) {
                        UInt64 room = volumeBytes - done;
                        if (maximumBytes - done < room) {
                            room = maximumBytes - done;
                        }
                        if (room < length) {
                            length = UInt32(room);
                        }
                    }
                    // C9
                    if (delay != 0) {
                        if (!SleepChecked(UInt32(delay))) {
                            break;
                        }
                    } else if (Micros() - yieldClock >= traits.yieldBudgetMicros) {
                        YieldTo(yieldToTimer);
                        yieldClock = Micros();
                    }
                    // C10
                    const bool region = w.GlobalReadCritSecPtr != nil && w.GlobalReadIntervalMS != 0;
                    if (region) {
                        MPEnterCriticalRegion(*w.GlobalReadCritSecPtr, kDurationForever);
                    }
                    // C11: only the I/O call between the two readings
                    const UInt32 amount = writing ? length : T;
                    UnsignedWide t0;
                    UnsignedWide t1;
                    Microseconds(&t0);
                    const SInt64 moved = Move(direction, buffer, amount);
                    Microseconds(&t1);
                    const Outcome outcome = Judge(direction, moved);
                    if (region) {
                        LThread::sThread->Sleep(UInt32(w.GlobalReadIntervalMS));
                        MPExitCriticalRegion(*w.GlobalReadCritSecPtr);
                    }
                    // C12
                    const UInt64 micros0 = (UInt64(t0.hi) << 32) | t0.lo;
                    const UInt64 micros1 = (UInt64(t1.hi) << 32) | t1.lo;
                    Bookkeep(direction, (micros1 - micros0) / 1000, delay);
                    // C13
                    if (writing) {
                        if (outcome.kind == Outcome::kFailed) {
                            CountError(direction);
                            failed = true;
                            Log(texts.writeError, openedName, outcome.number);
                        } else {
                            done += UInt64(moved);
                            movedSome = true;
                            // The count stops at its limit; the bytes, and so the rates, go on.
                            if (w.results.WQy >= kCountLimit) {
                                w.results.writeOverflow = true;
                            } else {
                                ++w.results.WQy;
                            }
                            if (traits.movesData) {
                                w.results.bytesWritten += UInt64(moved);
                            }
                        }
                    } else {
                        if (outcome.kind == Outcome::kEndOfFile) {
                            endOfFile = true;
                            LogEndOfFile(openedName, outcome);
                        } else if (outcome.kind == Outcome::kMoved) {
                            movedSome = true;
                            if (w.results.RQy >= kCountLimit) {
                                w.results.readOverflow = true;
                            } else {
                                if (traits.movesData && UInt64(moved) != T) {
                                    Log(texts.inexactRead, int(T), long(moved));
                                }
                                ++w.results.RQy;
                            }
                            if (traits.movesData) {
                                w.results.bytesRead += UInt64(moved);
                            }
                        } else {
                            CountError(direction);
                            failed = true;
                            Log(texts.readError, openedName, outcome.number);
                        }
                        if (!traits.movesData) {
                            done += UInt64(moved);
                            if (done >= maximumBytes) {
                                endOfFile = true;
                            }
                        }
                    }
                }
                // Close: a written file whose close loses data is one write error more.
                const int closed = Close();
                if (writing && closed != 0 && !failed) {
                    CountError(direction);
                    failed = true;
                    Log(texts.writeError, openedName, closed);
                }
                if ((failed || endOfFile) && !movedSome) {
                    // A file that gave nothing since it was opened (a full disk, a dead
                    // device, an empty file) is tried again a second later, not at once; a
                    // failure after good transfers goes straight on with the next file.
                    SleepChecked(kRetryWaitMS);
                }
            }
            // C15
            if (!StopAsked() && w.FileOpenDelayMS != 0) {
                LThread::sThread->Sleep(UInt32(w.FileOpenDelayMS));
            }
        }
    }
    // C16
    if (writing) {
        w.EndWritePhase();
    } else {
        w.EndReadPhase();
    }
    if (buffer != nullptr) {
        ReleaseBuffer(direction, buffer);
    }
    return 0;
}

// ---- the read preparation ----

bool TransferCycle::PrepareSample()
{
    const Texts& texts = *traits.texts;
    CFileList& list = *w.fileListPtr;
    // P1, P2
    Log(texts.preparing, int(w.ReaderNumber));
    FileReadWriteWorker::CleanupFiles(&w);

    // P3, P4
    CString name;
    if (w.params.sharedFile) {
        name = w.params.drivePath;
        list.AddFile(name.GetChars());
        if (traits.movesData && Exists(name.GetChars())) {
            return true;
        }
    } else if (!traits.movesData) {
        name = kNullFileName;
        list.AddFile(name.GetChars());
    }

    UInt64 sampleSize = MaximumFileBytes();
    if (traits.movesData) {
        // P5: the file is created exclusively; a name taken meanwhile is dropped and the
        // search goes on.
        for (;;) {
            const bool searched = !w.params.sharedFile;
            if (searched) {
                if (!FindScratchName(w.params.drivePath, name)) {
                    return false;
                }
                list.AddFile(name.GetChars());
            }
            const OpenResult created = CreateSample(name.GetChars());
            if (created.created) {
                w.NoteCreatedFile(name.GetChars(), created.identity);
            }
            if (created.ok) {
                break;
            }
            if (created.nameTaken) {
                if (searched) {
                    CString dropped;
                    list.RemoveFileThreadSafe(dropped);
                    continue;
                }
                return true;  // the shared file appeared meanwhile: it is read as it stands
            }
            Log(texts.sampleCreateError, name.GetChars(), created.number);
            CountError(kRead);
            return false;
        }
        // P6, P7
        sampleSize = SampleSize(sampleSize);
        if (traits.sampleMinimum && sampleSize < kMiB) {
            CloseSample();
            return false;
        }
    }

    // P8
    int number = traits.movesData ? OpenSampleForFill(sampleSize) : 0;
    bool good = number == 0 && !traits.fillNeedsAWrite;
    bool failed = number != 0;

    // P9
    if (!failed && !TakeFillBuffer()) {
        number = ENOMEM;
        failed = true;
        good = false;
    }
    UInt64 yieldClock = Micros();
    for (UInt64 offset = 0; !failed && !StopAsked() && offset + traits.sampleMarkOffset < sampleSize;
         offset += traits.sampleBlockBytes) {
        if (traits.movesData) {
            // The last block stops at the sample size, so a file sized to the free space fits.
            const UInt64 left = sampleSize - offset;
            const UInt32 length = left < traits.sampleBlockBytes ? UInt32(left) : traits.sampleBlockBytes;
            if (!FillBlock(offset, length, number)) {
                failed = true;
                good = false;
                break;
            }
            good = true;
        }
        if (Micros() - yieldClock >= traits.yieldBudgetMicros) {
            YieldToThread(CTimerThread::m_threadID);
            yieldClock = Micros();
            Log(texts.preparingFill, int(w.ReaderNumber));
            if (traits.movesData) {
                LThread::Yield();
            }
        }
    }
    if (!traits.movesData) {
        // P12 of a walk without a file: it fails only when it was stopped.
        return !StopAsked();
    }

    // P10 (the fill buffer goes first)
    ReleaseFillBuffer();
    if (OutputManager() != nil) {
        Log(texts.finishing);
        LThread::sThread->Sleep(kClosingWaitMS);
    }
    // P11
    const int closed = CloseSample();
    if (!failed && closed != 0) {
        number = closed;
        good = false;
    }
    // P12
    if (good) {
        return true;
    }
    CountError(kRead);
    Log(texts.sampleWriteError, name.GetChars(), number);
    return false;
}
