#include "FileReadWriteWorker.h"

#include "CIOTesterThread.h"
#include "COutputMgr.h"
#include "CTime.h"
#include "CoreFoundation.h"
#include "Files.h"
#include "LThread.h"
#include "PosixFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {

const SInt32 kMaxInt32 = 0x7fffffff;
const UInt32 kEndingPauseMS = 1000;

// Phase budgets in 64-bit, kept at the largest 32-bit count instead of wrapping.
SInt32 BudgetSeconds(SInt32 minutes, SInt64 secondsPerMinute)
{
    // The product is formed in 64 bits: 71582788 minutes at 30 give 2147483640 and fit, while one
    // minute more gives 2147483670 and is held at 2147483647.
    const SInt64 seconds = SInt64(minutes) * secondsPerMinute;
    return seconds > kMaxInt32 ? kMaxInt32 : SInt32(seconds);
}

// Bytes over whole seconds in KB/s; 0 without seconds.
UInt32 RateKBps(UInt64 bytes, UInt32 seconds)
{
    if (seconds == 0) {
        return 0;
    }
    // Both divisions drop the remainder: 3000000 bytes in 2 seconds are 1500000 bytes per second,
    // reported as 1464 KB/s. Larger results stop at the top of the 32-bit range.
    const UInt64 kbps = bytes / UInt64(seconds) / 1024;
    return kbps > 0xffffffffu ? 0xffffffffu : UInt32(kbps);
}

// One direction's figures of UpdateStatistics: what it reads and the three it sets.
struct DirectionFigures {
    UInt32 closedSecs;  // seconds of the closed phases
    UInt32 phaseStart;  // 0 while no phase is open
    UInt32 fragStart;   // 0 while no fragment is open
    UInt64 bytes;
    UInt64 bytesAtFragStart;
    UInt32& average;
    UInt32& current;
    UInt32& peak;
};

// The average over all phases, the current rate over the open fragment (kept while no
// whole second has passed in it), and the peak time: both directions share one peak
// field, which the running phase takes and empties.
void UpdateDirection(const DirectionFigures& d, UInt32 now, bool running, UInt32& sharedPeak)
{
    UInt32 seconds = d.closedSecs;
    if (d.phaseStart != 0) {
        seconds += now - d.phaseStart;
    }
    d.average = RateKBps(d.bytes, seconds);
    if (d.fragStart == 0) {
        d.current = 0;
    } else if (now != d.fragStart) {
        d.current = RateKBps(d.bytes - d.bytesAtFragStart, now - d.fragStart);
    }
    if (running) {
        d.peak = sharedPeak;
        sharedPeak = 0;
    } else {
        d.peak = 0;
    }
}

}  // namespace

FileReadWriteWorker::FileReadWriteWorker()
    : writeSecs(0),
      readSecs(0),
      minTransfersPerFragment(5),
      transfersInFragment(0),
      totalWriteSecs(0),
      totalReadSecs(0),
      readsAtPhaseStart(0),
      writesAtPhaseStart(0),
      readPhaseStart(0),
      writePhaseStart(0),
      bytesReadAtFragStart(0),
      bytesWrittenAtFragStart(0),
      readFragStart(0),
      writeFragStart(0),
      fileCounter(0),
      thresholdWarnings(0),
      ReadOverThresholdWarnMax(50),
      lowestTopIndex(0),
      ReadThresholdWatch(0),
      ReadsOverThreshold(0),
      endTime(0),
      startTime(0),
      m_TotMSUsedByReadsPerHPC(0),
      m_TickCountMaxRead(0),
      GlobalReadCritSecPtr(nullptr),
      FileOpenDelayMS(0),
      XFERDelayMS(0),
      ReaderNumber(-1),
      fileListPtr(nullptr),
      TransferSize(524288),
      GlobalReadIntervalMS(0),
      lowestTopReadTime(0),
      m_TotTicksUsedByReads(0)
{
    endTime = startTime = CTime::GetCurrentTime();
    // Provides the first zeroed record, without which SaveInTopReadTimes would have no slot to
    // read.
    CollectTopReadTimes(1);
}

FileReadWriteWorker::~FileReadWriteWorker()
{
    EmptyReadTimeRecordArray();
    for (SInt32 i = 0; i < createdFiles.GetSize(); ++i) {
        delete static_cast<CreatedFile*>(createdFiles.GetAt(i));
    }
}

bool FileReadWriteWorker::StartWorker()
{
    if (params.drivePath.GetLength() == 0) {
        return false;
    }
    fileListPtr = &fileList;

    // A transfer size that does not fit a positive 32-bit byte count cannot start.
    const SInt64 transferBytes = SInt64(params.transferSizeKB) * 1024;
    // 2097151 KB is the largest size accepted, 2147482624 bytes; 2097152 KB would be one byte more
    // than a signed 32-bit count can hold.
    if (transferBytes <= 0 || transferBytes > kMaxInt32) {
        return false;
    }
    TransferSize = SInt32(transferBytes);

    ReaderNumber = 0;
    FileOpenDelayMS = 0;

    // Both 0 and -1 mean an unpaced test.
    if (params.rateKBps == 0 || params.rateKBps == -1) {
        XFERDelayMS = 0;
    } else {
        // The time one transfer of the transfer size takes at the target rate.
        const UInt64 product = UInt64(UInt32(params.transferSizeKB)) * 1000;
        // 512 KB at 1024 KB/s gives 512000 / 1024 = 500 ms. The fraction is dropped, so 64 KB at
        // 100000 KB/s gives 0 and also runs unpaced.
        XFERDelayMS = SInt32(product / UInt64(UInt32(params.rateKBps)));
    }
    minTransfersPerFragment = params.minTransfersPerFragment;

    fileList.Init();
    // The hook runs after the derived values are set and before a thread exists, so a refusal
    // leaves nothing running.
    if (!PrepareWorker()) {
        return false;
    }
    CIOTesterThread* thread = new CIOTesterThread;
    // The thread gets its worker before it is resumed, because its body works on that object. True
    // from here means started; the end shows in the done flag.
    thread->target = this;
    thread->Resume();
    return true;
}

UInt32 FileReadWriteWorker::DoReadsThreadControlFunction(void* worker)
{
    FileReadWriteWorker* w = static_cast<FileReadWriteWorker*>(worker);
    w->startTime = CTime::GetCurrentTime();
    w->running = true;

    switch (w->params.rwMethod) {
    case IOTestParameters::kWritesOnly:  // the list stays between passes
        w->writeSecs = BudgetSeconds(w->params.durationMinutes, 60);
        do {
            w->WritePhase(w);
        } while (!w->stop && w->params.loop);
        break;
    case IOTestParameters::kReadsOnly:
        w->readSecs = BudgetSeconds(w->params.durationMinutes, 60);
        do {
            if (w->PrepareForReadPhase(w)) {
                w->ReadPhase(w);
            }
            w->VCleanupFiles();
        } while (!w->stop && w->params.loop);
        break;
    default:  // writes then reads, half the duration each
        w->writeSecs = BudgetSeconds(w->params.durationMinutes, 30);
        w->readSecs = w->writeSecs;
        do {
            w->WritePhase(w);
            w->VCleanupFiles();
            if (w->PrepareForReadPhase(w)) {
                w->ReadPhase(w);
            }
            w->VCleanupFiles();
        } while (!w->stop && w->params.loop);
        break;
    }
    w->VCleanupFiles();
    w->endTime = CTime::GetCurrentTime();

    if (w->outputMgr != nullptr) {
        CString now = CTime::GetCurrentDateTime();
        w->outputMgr->Write(COutputMgr::outToLogFile | COutputMgr::outToStatusText, COutputMgr::outFileLevel2,
                            "Ending reader #: %d %s\r", int(w->ReaderNumber), now.GetChars());
        LThread::sThread->Sleep(kEndingPauseMS);
    }
    w->running = false;
    w->done = true;
    return 0;
}

SInt32 FileReadWriteWorker::CleanupFiles(FileReadWriteWorker* w)
{
    if (w == nullptr) {
        return -1;
    }
    return w->VCleanupFiles();
}

SInt32 FileReadWriteWorker::VCleanupFiles()
{
    if (fileListPtr == nullptr) {
        return -1;
    }
    for (;;) {
        if (params.sharedFile) {
            return 0;  // the list keeps its entries
        }
        CString path;
        if (!fileListPtr->RemoveFileThreadSafe(path)) {
            return 0;
        }
        try {
            // Only a file this worker created is deleted, and only while it is still that
            // file; a path read from a list, the self-test's placeholder, the user's
            // shared file, or a file someone put at a scratch name never is.
            const FileIdentity* identity = nullptr;
            if (TakeCreatedFile(path, &identity) && identity != nullptr) {
                DeleteOwnFile(path, *identity);
            }
        } catch (...) {
            // A file that cannot be deleted is skipped.
        }
    }
}

void FileReadWriteWorker::DeleteOwnFile(CString& path, const FileIdentity& identity)
{
    CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, path.GetChars(), CFStringGetSystemEncoding());
    CFURLRef url = nullptr;
    if (text != nullptr) {
        url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text, kCFURLHFSPathStyle, false);
    }
    FSRef ref;
    if (url != nullptr && CFURLGetFSRef(url, &ref)) {
        // The regular file that was created, never through a symbolic link (the open
        // refuses a link and anything but a regular file or a block device).
        const int fd = posix::open(Files::FSRefPath(ref), O_RDONLY | O_NOFOLLOW);
        FileIdentity found;
        struct stat info;
        const bool same = fd >= 0 && posix::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                          posix::IdentityOf(fd, found) && found == identity;
        if (fd >= 0) {
            posix::close(fd);
        }
        if (same) {
            FSDeleteObject(&ref);
        }
    }
    if (url != nullptr) {
        CFRelease(url);
    }
    if (text != nullptr) {
        CFRelease(text);
    }
}

void FileReadWriteWorker::NoteCreatedFile(char const* path, const FileIdentity& identity)
{
    AddCreatedFile(path, true, identity);
}

void FileReadWriteWorker::NoteCreatedFile(char const* path)
{
    AddCreatedFile(path, false, FileIdentity());
}

void FileReadWriteWorker::AddCreatedFile(char const* path, bool identified, const FileIdentity& identity)
{
    if (path == nullptr) {
        return;
    }
    if (params.sharedFile && std::strcmp(path, params.drivePath.GetChars()) == 0) {
        return;  // the shared file is the user's, even when a preparation made it
    }
    const SInt32 index = CreatedFileIndex(CString(path));
    if (index >= 0) {
        // A name made again is a new file: the record follows it.
        CreatedFile* entry = static_cast<CreatedFile*>(createdFiles.GetAt(index));
        entry->identified = identified;
        entry->identity = identity;
        return;
    }
    CreatedFile* entry = new CreatedFile{CString(path), identified, identity};
    try {
        createdFiles.SetAtGrow(createdFiles.GetSize(), entry);
    } catch (...) {
        delete entry;
        throw;
    }
}

SInt32 FileReadWriteWorker::CreatedFileIndex(const CString& path) const
{
    for (SInt32 i = 0; i < createdFiles.GetSize(); ++i) {
        if (static_cast<CreatedFile*>(createdFiles.GetAt(i))->path == path) {
            return i;
        }
    }
    return -1;
}

bool FileReadWriteWorker::IsCreatedFile(char const* path) const
{
    return path != nullptr && CreatedFileIndex(CString(path)) >= 0;
}

const FileIdentity* FileReadWriteWorker::CreatedFileIdentity(char const* path) const
{
    const SInt32 index = path != nullptr ? CreatedFileIndex(CString(path)) : -1;
    if (index < 0) {
        return nullptr;
    }
    const CreatedFile* entry = static_cast<CreatedFile*>(createdFiles.GetAt(index));
    return entry->identified ? &entry->identity : nullptr;
}

bool FileReadWriteWorker::TakeCreatedFile(const CString& path, const FileIdentity** identity)
{
    const SInt32 index = CreatedFileIndex(path);
    if (index < 0) {
        return false;
    }
    CreatedFile* entry = static_cast<CreatedFile*>(createdFiles.GetAt(index));
    takenIdentity = entry->identity;
    if (identity != nullptr) {
        *identity = entry->identified ? &takenIdentity : nullptr;
    }
    delete entry;
    createdFiles.RemoveAt(index, 1);
    return true;
}

void FileReadWriteWorker::SafeEnterOutputCS()
{
    if (outputMgr != nullptr) {
        outputMgr->SafeEnterOutputCS();
    }
}

void FileReadWriteWorker::SafeLeaveOutputCS()
{
    if (outputMgr != nullptr) {
        outputMgr->SafeLeaveOutputCS();
    }
}

// ---- Phase and fragment bookkeeping ----

void FileReadWriteWorker::BeginReadPhase()
{
    results.kind = IOTestResults::kRead;
    readPhaseStart = CTime::GetCurrentTime();
    readsAtPhaseStart = results.RQy;
    StartNewReadFragment();
}

void FileReadWriteWorker::BeginWritePhase()
{
    results.kind = IOTestResults::kWrite;
    writePhaseStart = CTime::GetCurrentTime();
    writesAtPhaseStart = results.WQy;
    StartNewWriteFragment();
}

void FileReadWriteWorker::StartNewReadFragment()
{
    // The update must come before the marks move, since it computes the closing fragment's rate
    // from them. With 10485760 bytes read in 5 seconds, it stores 2048 KB/s; after a reset the
    // difference would be 0.
    UpdateStatistics();
    transfersInFragment = 0;
    bytesReadAtFragStart = results.bytesRead;
    readFragStart = CTime::GetCurrentTime();
}

void FileReadWriteWorker::StartNewWriteFragment()
{
    UpdateStatistics();
    transfersInFragment = 0;
    bytesWrittenAtFragStart = results.bytesWritten;
    writeFragStart = CTime::GetCurrentTime();
}

void FileReadWriteWorker::EndReadPhase()
{
    totalReadSecs += CTime::GetCurrentTime() - readPhaseStart;
    readPhaseStart = 0;
    readFragStart = 0;
    results.kind = IOTestResults::kNone;
}

void FileReadWriteWorker::EndWritePhase()
{
    totalWriteSecs += CTime::GetCurrentTime() - writePhaseStart;
    writePhaseStart = 0;
    writeFragStart = 0;
    results.kind = IOTestResults::kNone;
}

void FileReadWriteWorker::UpdateStatistics()
{
    const UInt32 now = CTime::GetCurrentTime();
    const SInt32 phaseKind = results.kind;
    if (results.hasRead) {
        UpdateDirection({totalReadSecs, readPhaseStart, readFragStart, results.bytesRead, bytesReadAtFragStart,
                         results.RAv, results.RCr, results.RTm},
                        now, phaseKind == IOTestResults::kRead, m_TickCountMaxRead);
    }
    if (results.hasWrite) {
        UpdateDirection({totalWriteSecs, writePhaseStart, writeFragStart, results.bytesWritten, bytesWrittenAtFragStart,
                         results.WAv, results.WCr, results.WTm},
                        now, phaseKind == IOTestResults::kWrite, m_TickCountMaxRead);
    }
}

UInt32 FileReadWriteWorker::SecondsElapsed()
{
    // Tested before running, so a finished test keeps a fixed duration instead of following the
    // clock.
    if (done) {
        return endTime - startTime;
    }
    if (running) {
        return CTime::GetCurrentTime() - startTime;
    }
    return 0;
}

void FileReadWriteWorker::GetTestResults(IOTestResults& out)
{
    results.elapsedSecs = SecondsElapsed();
    // The caller's copy is marked as new while the stored results stay unmarked. Rates are copied
    // as last computed; only the elapsed time is refreshed here.
    results.newData = false;
    out = results;
    out.newData = true;
}

// ---- Top transfer times ----

void FileReadWriteWorker::CollectTopReadTimes(int n)
{
    // Asking for the present number keeps the collected times. Another positive number frees them
    // and fills every slot with a zeroed record.
    if (n <= 0 || n == ReadTimeRecordPtrArray.GetSize()) {
        return;
    }
    EmptyReadTimeRecordArray();
    ReadTimeRecordPtrArray.SetSize(n, -1);
    for (int i = 0; i < n; ++i) {
        ReadTimeRecordPtrArray.SetAt(i, new ReadTimeRecord{0, 0});
    }
}

void FileReadWriteWorker::EmptyReadTimeRecordArray()
{
    for (SInt32 i = 0; i < ReadTimeRecordPtrArray.GetSize(); ++i) {
        delete static_cast<ReadTimeRecord*>(ReadTimeRecordPtrArray.GetAt(i));
        // Slots are nulled, not removed, so the array keeps its size, a second call deletes
        // nothing twice, and the readers below must test for null.
        ReadTimeRecordPtrArray.SetAt(i, nullptr);
    }
}

void FileReadWriteWorker::SaveInTopReadTimes(UInt64& ms)
{
    // Only a time above the smallest kept one enters. With 5, 9 and 7 kept, 4 is dropped, while 8
    // replaces the 5; the rescan then finds 7 at index 2 as the next to give way.
    if (ms <= lowestTopReadTime) {
        return;
    }
    ReadTimeRecord* record = static_cast<ReadTimeRecord*>(ReadTimeRecordPtrArray.GetAt(lowestTopIndex));
    if (record != nullptr) {
        record->readMS = ms;
        record->atTime = CTime::GetCurrentTime();
    }
    int index = 0;
    FindLowestMaxReadTime(lowestTopReadTime, index);
    lowestTopIndex = index;
}

// Reads slot 0 without checking the size, so the array must hold at least one. On equal times the
// earliest slot wins, because only a strictly smaller one replaces it.
void FileReadWriteWorker::FindLowestMaxReadTime(UInt64& lowest, int& index)
{
    index = 0;
    const ReadTimeRecord* first = static_cast<ReadTimeRecord*>(ReadTimeRecordPtrArray.GetAt(0));
    lowest = first != nullptr ? first->readMS : 0;
    for (SInt32 i = 1; i < ReadTimeRecordPtrArray.GetSize(); ++i) {
        const ReadTimeRecord* record = static_cast<ReadTimeRecord*>(ReadTimeRecordPtrArray.GetAt(i));
        if (record != nullptr && record->readMS < lowest) {
            lowest = record->readMS;
            index = i;
        }
    }
}

void FileReadWriteWorker::GetMaxReadTime(_LARGE_INTEGER* out)
{
    if (out == nullptr) {
        return;
    }
    // Starting from 0 makes the result 0 when no time has been recorded or all slots are null.
    UInt64 largest = 0;
    for (SInt32 i = 0; i < ReadTimeRecordPtrArray.GetSize(); ++i) {
        const ReadTimeRecord* record = static_cast<ReadTimeRecord*>(ReadTimeRecordPtrArray.GetAt(i));
        if (record != nullptr && record->readMS > largest) {
            largest = record->readMS;
        }
    }
    out->QuadPart = SInt64(largest);
}
