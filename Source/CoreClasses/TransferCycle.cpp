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

// Only a leading slash makes a POSIX path; anything else, an empty string included, is handled as
// a colon path.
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
    {"Finishing prepration for read test... ** Closing test data file may take several seconds or more. ** %s\r", 7, 1},
    {"Error writing sample data to file %s for read test. err no =%d %s\r", 10, 2},
};

TransferCycle::TransferCycle(FileReadWriteWorker& worker, const Traits& inTraits) : w(worker), traits(inTraits) {}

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

// The sample defaults report success without touching anything, so a class that moves no data need
// not override them.
TransferCycle::OpenResult TransferCycle::CreateSample(const char*)
{
    return {true, false, 0};
}

UInt64 TransferCycle::SampleSize(UInt64 maximumBytes)
{
    return maximumBytes;
}

// Zero means success; another number ends the preparation and appears in the sample write error.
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

// This is asked even when no data moves. Returning false would make the preparation skip its walk
// over the offsets.
bool TransferCycle::TakeFillBuffer()
{
    return true;
}

void TransferCycle::ReleaseFillBuffer() {}

void TransferCycle::FillWriteBlock(void* block, UInt32 bytes)
{
    std::memset(block, kWriteByte, bytes);
}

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
    // The low half alone wraps after about 71.6 minutes; with both halves joined, differences stay
    // right across that point.
    return (UInt64(now.hi) << 32) | now.lo;
}

UInt64 TransferCycle::MaximumFileBytes() const
{
    // The product is formed in 64 bits: 5,000 MB gives 5,242,880,000 bytes, more than 32 bits can
    // hold.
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
    // The leading slash already checked guarantees that one is found. It is kept in the result:
    // "/data/a.tio" gives "/data/" and "/a.tio" gives "/".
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
    // 600 ms is slept as 250, 250 and 100, with the stop flag checked before each slice and once
    // at the end. A false result means that a stop was asked; with 0 ms the call only reports that
    // state.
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
    // At the limit the counter stays put instead of wrapping.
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
    const int written =
        std::snprintf(candidate, sizeof candidate, "%s%sIOT%ld.tio", directory, ends ? "" : separator, number);
    if (written <= 0 || written > 255) {
        return false;
    }
    name = candidate;
    return true;
}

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
    const bool makesFiles = !params.sharedFile || params.rwMethod != IOTestParameters::kReadsOnly;
    if (!makesFiles) {
        return true;
    }
    CString name;
    CString directory = params.sharedFile ? DirectoryOf(path) : path;
    return ScratchName(directory.GetChars(), 0, name) && FilePaths::ToPOSIX(name.GetChars()).has_value();
}

// The shared read file is never a write target: a listed path
// equal to drivePath is passed over, and when nothing else is listed a new name is made.
bool TransferCycle::ChooseWriteFile(const CString& directory, CString& name, bool& newName)
{
    CFileList& list = *w.fileListPtr;
    newName = false;
    if (!list.IsEmpty()) {
        const char* shared = w.params.sharedFile ? SharedReadFile() : nullptr;
        // The count is taken once, so a list that holds nothing but the shared path ends the
        // search instead of keeping it going.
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
    // The name is listed before it is opened; RunPhase takes it off again if the open finds it
    // taken.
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
    // False ends the write phase when no name can be had. An override that returns true makes the
    // phase wait a second and search again.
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

// ---- one phase ----

SInt32 TransferCycle::RunPhase(Direction direction)
{
    Phase phase = SetUpPhase(direction);
    if (phase.buffer == nullptr) {
        // The transfer buffer could not be had: one error, and the phase ends.
        CountError(direction);
        Log(phase.writing ? traits.texts->writeError : traits.texts->readError,
            phase.writing ? phase.directory.GetChars() : w.params.drivePath.GetChars(), int(ENOMEM));
    } else {
        while (!PhaseIsOver(phase)) {
            CString name;
            bool newName = false;
            const NextFile next = ChooseNextFile(phase, name, newName);
            if (next == NextFile::kNone) {
                break;
            }
            if (next == NextFile::kRetry) {
                SleepChecked(kRetryWaitMS);
                continue;
            }
            const Opening opening = OpenForPhase(phase, name, newName);
            if (opening == Opening::kNameTakenMeanwhile) {
                continue;
            }
            if (opening == Opening::kOpened) {
                PhaseFile file{SetUpFile(direction), OpenedName(name), w.XFERDelayMS, 0};
                Log(phase.writing ? traits.texts->writerOpened : traits.texts->readerOpened, int(w.ReaderNumber),
                    file.name);
                file.yieldClock = Micros();
                TransferFile(phase, file);
                AfterFile(phase, file);
            }
            if (!StopAsked() && w.FileOpenDelayMS != 0) {
                LThread::sThread->Sleep(UInt32(w.FileOpenDelayMS));
            }
        }
    }
    EndPhase(phase);
    return 0;
}

TransferCycle::Phase TransferCycle::SetUpPhase(Direction direction)
{
    const bool writing = direction == kWrite;
    const UInt32 T = UInt32(w.TransferSize);
    Phase phase{direction,
                writing,
                writing || traits.readYieldsToTimer,
                T,
                writing ? w.writeSecs : w.readSecs,
                MaximumFileBytes(),
                TakeBuffer(direction, T + 10),
                0,
                0,
                CString()};
    phase.start = PhaseClock();
    if (writing) {
        phase.directory = w.params.sharedFile ? DirectoryOf(w.params.drivePath) : w.params.drivePath;
        if (phase.buffer != nullptr) {
            FillWriteBlock(phase.buffer, T);
        }
        w.BeginWritePhase();
        w.results.hasWrite = true;
    } else {
        w.BeginReadPhase();
        w.results.hasRead = true;
    }
    phase.fragmentStart = phase.start;
    return phase;
}

bool TransferCycle::PhaseIsOver(const Phase& phase)
{
    return StopAsked() || SInt64(UInt32(PhaseClock() - phase.start)) >= phase.budget;
}

TransferCycle::NextFile TransferCycle::ChooseNextFile(const Phase& phase, CString& name, bool& newName)
{
    if (!phase.writing) {
        w.fileListPtr->GetNextFileThreadSafe(name);
        return NextFile::kChosen;
    }
    if (ChooseWriteFile(phase.directory, name, newName)) {
        return NextFile::kChosen;
    }
    return RetryWithoutName() ? NextFile::kRetry : NextFile::kNone;
}

// A write phase writes only into files it made itself: a name it did not create is
// created exclusively, and a file of its own is reopened only while it is still the file
// that was created.
TransferCycle::Opening TransferCycle::OpenForPhase(const Phase& phase, const CString& name, bool newName)
{
    const Texts& texts = *traits.texts;
    const char* chars = const_cast<CString&>(name).GetChars();
    const FileIdentity* own = phase.writing && !newName ? w.CreatedFileIdentity(chars) : nullptr;
    const OpenResult opened = Open(phase.direction, chars, own);
    if (opened.ok) {
        if (opened.created) {
            w.NoteCreatedFile(chars, opened.identity);
        }
        return Opening::kOpened;
    }
    if (newName && opened.nameTaken) {
        // Someone else took the name since the search: drop it, search on.
        CString dropped;
        w.fileListPtr->RemoveFileThreadSafe(dropped);
        return Opening::kNameTakenMeanwhile;
    }
    if (phase.writing && texts.openErrorNamesPath) {
        Log(texts.openErrorWrite, chars, OpenErrorPath(), opened.number);
    } else {
        Log(phase.writing ? texts.openErrorWrite : texts.openErrorRead, chars, opened.number);
    }
    CountError(phase.direction);
    // A file that cannot be opened is tried again a second later, not at once.
    SleepChecked(kRetryWaitMS);
    return Opening::kRefused;
}

inline bool TransferCycle::FileIsOver(const Phase& phase, const PhaseFile& file, UInt32 now)
{
    if (StopAsked() || file.ended || file.failed) {
        return true;
    }
    if (phase.writing && (file.done >= file.volumeBytes || file.done >= phase.maximumBytes)) {
        return true;
    }
    return SInt64(UInt32(now - phase.start)) >= phase.budget;
}

// The current-rate figure starts a new fragment once the last one is over four seconds
// old and holds its minimum of transfers.
inline void TransferCycle::RollFragment(Phase& phase, UInt32 now)
{
    if (UInt32(now - phase.fragmentStart) > 4 && w.transfersInFragment >= w.minTransfersPerFragment) {
        if (phase.writing) {
            w.StartNewWriteFragment();
        } else {
            w.StartNewReadFragment();
        }
        phase.fragmentStart = PhaseClock();
    }
}

// A whole transfer; a file's last write stops at the volume's size and the maximum size.
inline UInt32 TransferCycle::NextLength(const Phase& phase, const PhaseFile& file)
{
    UInt32 length = phase.transferBytes;
    if (phase.writing) {
        UInt64 room = file.volumeBytes - file.done;
        if (phase.maximumBytes - file.done < room) {
            room = phase.maximumBytes - file.done;
        }
        if (room < length) {
            length = UInt32(room);
        }
    }
    return length;
}

// A paced transfer first sleeps what is left of its time; an unpaced loop yields once its
// yield budget is spent, so that the window goes on drawing. False when a stop cut the sleep.
inline bool TransferCycle::Pace(const Phase& phase, PhaseFile& file)
{
    if (file.delay != 0) {
        return SleepChecked(UInt32(file.delay));
    }
    if (Micros() - file.yieldClock >= traits.yieldBudgetMicros) {
        YieldTo(phase.yieldToTimer);
        file.yieldClock = Micros();
    }
    return true;
}

// The timed call, inside the shared region when the workers take turns.
inline void TransferCycle::Issue(Transfer& transfer)
{
    const bool region = w.GlobalReadCritSecPtr != nil && w.GlobalReadIntervalMS != 0;
    if (region) {
        MPEnterCriticalRegion(*w.GlobalReadCritSecPtr, kDurationForever);
    }
    // Only the I/O call lies between the two readings.
    UnsignedWide t0;
    UnsignedWide t1;
    Microseconds(&t0);
    transfer.moved = Move(transfer);
    Microseconds(&t1);
    transfer.startMicros = (UInt64(t0.hi) << 32) | t0.lo;
    transfer.endMicros = (UInt64(t1.hi) << 32) | t1.lo;
    transfer.outcome = Judge(transfer);
    if (region) {
        LThread::sThread->Sleep(UInt32(w.GlobalReadIntervalMS));
        MPExitCriticalRegion(*w.GlobalReadCritSecPtr);
    }
}

inline void TransferCycle::Bookkeep(const Transfer& transfer, SInt64& delay)
{
    const Texts& texts = *traits.texts;
    UInt64 ms = (transfer.endMicros - transfer.startMicros) / 1000;
    // the kept top times
    if (ms > w.lowestTopReadTime) {
        w.SaveInTopReadTimes(ms);
    }
    // the sum of all transfer times
    w.m_TotMSUsedByReadsPerHPC += UInt32(ms);
    // what the next transfer sleeps: the pacing time less this transfer's
    if (w.XFERDelayMS != 0) {
        const SInt64 left = SInt64(w.XFERDelayMS) - SInt64(ms);
        delay = left < 0 ? 0 : left;
    }
    // the slow-transfer threshold
    if (SInt64(ms) > SInt64(w.ReadThresholdWatch)) {
        if (UInt32(w.ReadsOverThreshold) < kCountLimit) {
            ++w.ReadsOverThreshold;
        }
        if (w.ReadThresholdWatch != 0) {
            const bool writing = transfer.direction == kWrite;
            const bool limited = w.ReadOverThresholdWarnMax != -1;
            if (!(limited && w.thresholdWarnings >= w.ReadOverThresholdWarnMax)) {
                ++w.thresholdWarnings;
                Log(writing ? texts.writeOverThreshold : texts.readOverThreshold, int(w.ReaderNumber), int(ms));
                if (limited && w.thresholdWarnings == w.ReadOverThresholdWarnMax) {
                    Log(writing ? texts.writeWarningsMax : texts.readWarningsMax, int(w.ReaderNumber));
                }
            }
        }
    }
    // the peak and the sum of the non-zero times
    if (ms != 0) {
        if (ms > w.m_TickCountMaxRead) {
            w.m_TickCountMaxRead = UInt32(ms);
        }
        w.m_TotTicksUsedByReads += UInt32(ms);
    }
}

inline void TransferCycle::Count(const Phase& phase, const Transfer& transfer, PhaseFile& file)
{
    const Texts& texts = *traits.texts;
    const Outcome& outcome = transfer.outcome;
    if (outcome.kind == Outcome::kFailed) {
        CountError(phase.direction);
        file.failed = true;
        Log(phase.writing ? texts.writeError : texts.readError, file.name, outcome.number);
        return;
    }
    if (outcome.kind == Outcome::kEndOfFile) {
        file.ended = true;
        LogEndOfFile(file.name, outcome);
        return;
    }
    file.movedSome = true;
    const UInt64 bytes = outcome.countsBytes ? UInt64(transfer.moved) : 0;
    // A count stops at its limit; the bytes, and so the rates, go on.
    if (phase.writing) {
        file.done += UInt64(transfer.moved);
        if (w.results.WQy >= kCountLimit) {
            w.results.writeOverflow = true;
        } else {
            ++w.results.WQy;
        }
        w.results.bytesWritten += bytes;
    } else {
        if (w.results.RQy >= kCountLimit) {
            w.results.readOverflow = true;
        } else {
            if (UInt64(transfer.moved) != phase.transferBytes) {
                Log(texts.inexactRead, int(phase.transferBytes), long(transfer.moved));
            }
            ++w.results.RQy;
        }
        w.results.bytesRead += bytes;
    }
    file.ended = outcome.endsFile;
}

void TransferCycle::TransferFile(Phase& phase, PhaseFile& file)
{
    Transfer transfer{phase.direction, phase.buffer, 0, 0, 0, 0, {Outcome::kMoved, 0}};
    for (;;) {
        const UInt32 now = PhaseClock();
        if (FileIsOver(phase, file, now)) {
            break;
        }
        RollFragment(phase, now);
        ++w.transfersInFragment;
        transfer.length = NextLength(phase, file);
        if (!Pace(phase, file)) {
            break;
        }
        Issue(transfer);
        Bookkeep(transfer, file.delay);
        Count(phase, transfer, file);
    }
}

// A written file whose close loses data is one write error more. A file that gave nothing
// since it was opened (a full disk, a dead device, an empty file) is tried again a second
// later, not at once; a failure after good transfers goes straight on with the next file.
void TransferCycle::AfterFile(const Phase& phase, PhaseFile& file)
{
    const int closed = Close();
    if (phase.writing && closed != 0 && !file.failed) {
        CountError(phase.direction);
        file.failed = true;
        Log(traits.texts->writeError, file.name, closed);
    }
    if ((file.failed || file.ended) && !file.movedSome) {
        SleepChecked(kRetryWaitMS);
    }
}

void TransferCycle::EndPhase(const Phase& phase)
{
    if (phase.writing) {
        w.EndWritePhase();
    } else {
        w.EndReadPhase();
    }
    if (phase.buffer != nullptr) {
        ReleaseBuffer(phase.direction, phase.buffer);
    }
}

// ---- the read preparation ----

bool TransferCycle::PrepareSample()
{
    Log(traits.texts->preparing, int(w.ReaderNumber));
    FileReadWriteWorker::CleanupFiles(&w);
    CString name;
    UInt64 sampleSize = MaximumFileBytes();
    switch (MakeSample(name, sampleSize)) {
    case SampleStart::kReady:
        return true;
    case SampleStart::kRefused:
        return false;
    case SampleStart::kMade:
        break;
    }
    Fill fill = StartFill(sampleSize);
    WriteSampleBlocks(sampleSize, fill);
    return FinishSample(name, fill);
}

TransferCycle::SampleStart TransferCycle::MakeSample(CString& name, UInt64& sampleSize)
{
    if (w.params.sharedFile) {
        name = w.params.drivePath;
        w.fileListPtr->AddFile(name.GetChars());
        if (Exists(name.GetChars())) {
            return SampleStart::kReady;
        }
    }
    const SampleStart created = CreateSampleFile(name);
    if (created != SampleStart::kMade) {
        return created;
    }
    sampleSize = SampleSize(sampleSize);
    if (traits.sampleMinimum && sampleSize < kMiB) {
        CloseSample();
        return SampleStart::kRefused;
    }
    return SampleStart::kMade;
}

// The file is created exclusively; a searched name taken meanwhile is dropped and the
// search goes on.
TransferCycle::SampleStart TransferCycle::CreateSampleFile(CString& name)
{
    CFileList& list = *w.fileListPtr;
    const bool searched = !w.params.sharedFile;
    for (;;) {
        if (searched) {
            if (!FindScratchName(w.params.drivePath, name)) {
                return SampleStart::kRefused;
            }
            list.AddFile(name.GetChars());
        }
        const OpenResult created = CreateSample(name.GetChars());
        if (created.created) {
            w.NoteCreatedFile(name.GetChars(), created.identity);
        }
        if (created.ok) {
            return SampleStart::kMade;
        }
        if (!created.nameTaken) {
            Log(traits.texts->sampleCreateError, name.GetChars(), created.number);
            CountError(kRead);
            return SampleStart::kRefused;
        }
        if (!searched) {
            return SampleStart::kReady;  // the shared file appeared meanwhile: it is read as it stands
        }
        CString dropped;
        list.RemoveFileThreadSafe(dropped);
    }
}

TransferCycle::Fill TransferCycle::StartFill(UInt64 sampleSize)
{
    const int number = OpenSampleForFill(sampleSize);
    Fill fill{number, number != 0, number == 0 && !traits.fillNeedsAWrite};
    if (!fill.failed && !TakeFillBuffer()) {
        fill = {ENOMEM, true, false};
    }
    return fill;
}

void TransferCycle::WriteSampleBlocks(UInt64 sampleSize, Fill& fill)
{
    const Texts& texts = *traits.texts;
    UInt64 yieldClock = Micros();
    for (UInt64 offset = 0; !fill.failed && !StopAsked() && offset + traits.sampleMarkOffset < sampleSize;
         offset += traits.sampleBlockBytes) {
        // The last block stops at the sample size, so a file sized to the free space fits.
        const UInt64 left = sampleSize - offset;
        const UInt32 length = left < traits.sampleBlockBytes ? UInt32(left) : traits.sampleBlockBytes;
        if (!FillBlock(offset, length, fill.number)) {
            fill.failed = true;
            fill.good = false;
            break;
        }
        fill.good = true;
        if (Micros() - yieldClock >= traits.yieldBudgetMicros) {
            YieldToThread(CTimerThread::m_threadID);
            yieldClock = Micros();
            Log(texts.preparingFill, int(w.ReaderNumber));
            if (traits.fillYieldsToEveryThread) {
                LThread::Yield();
            }
        }
    }
}

bool TransferCycle::FinishSample(const CString& name, Fill fill)
{
    // The fill buffer goes before the close, which may take long.
    ReleaseFillBuffer();
    if (OutputManager() != nil) {
        Log(traits.texts->finishing);
        LThread::sThread->Sleep(kClosingWaitMS);
    }
    const int closed = CloseSample();
    if (!fill.failed && closed != 0) {
        fill.number = closed;
        fill.good = false;
    }
    if (fill.good) {
        return true;
    }
    CountError(kRead);
    Log(traits.texts->sampleWriteError, const_cast<CString&>(name).GetChars(), fill.number);
    return false;
}

// ---- the workers' phase entry points ----

SInt32 CycleWorker::WritePhase(FileReadWriteWorker* w)
{
    std::unique_ptr<TransferCycle> cycle = w != nullptr ? MakeCycle(*w) : nullptr;
    return cycle != nullptr ? cycle->RunPhase(TransferCycle::kWrite) : 0;
}

SInt32 CycleWorker::ReadPhase(FileReadWriteWorker* w)
{
    std::unique_ptr<TransferCycle> cycle = w != nullptr ? MakeCycle(*w) : nullptr;
    return cycle != nullptr ? cycle->RunPhase(TransferCycle::kRead) : 0;
}

bool CycleWorker::PrepareForReadPhase(FileReadWriteWorker* w)
{
    std::unique_ptr<TransferCycle> cycle = w != nullptr ? MakeCycle(*w) : nullptr;
    return cycle != nullptr && cycle->PrepareSample();
}

bool CycleWorker::CleanupWorker()
{
    return true;
}

UInt64 CycleWorker::CalcMilliSecondsDiff(UnsignedWide later, UnsignedWide earlier)
{
    const UInt64 a = (UInt64(later.hi) << 32) | later.lo;
    const UInt64 b = (UInt64(earlier.hi) << 32) | earlier.lo;
    return (a - b) / 1000;
}
