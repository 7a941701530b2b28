// The base of the access-method workers: the test's counters and phase bookkeeping,
// the derived transfer size and pacing delay, and the reader thread that runs the
// phases each access method implements, in the order the read-write method asks.
#pragma once

#include "CPtrArray.h"
#include "CriticalRegions.h"
#include "IOTestWorker.h"
#include "PosixFiles.h"

union _LARGE_INTEGER {
    struct {
        UInt32 LowPart;
        SInt32 HighPart;
    } u;
    SInt64 QuadPart;
};

// A file's identity on its file system (device, inode and its generation).
using posix::FileIdentity;

class FileReadWriteWorker : public IOTestWorker {
public:
    FileReadWriteWorker();
    ~FileReadWriteWorker() override;

    bool StartWorker() override;
    void GetTestResults(IOTestResults& out) override;

    // The phases of an access method; each acts on the worker it is given (the worker
    // itself). A phase opens with BeginWritePhase / BeginReadPhase, then sets hasWrite /
    // hasRead, rolls fragments with StartNewWriteFragment / StartNewReadFragment and closes
    // with EndWritePhase / EndReadPhase. Every scratch file it lists goes to fileListPtr;
    // every file it creates itself it also records with NoteCreatedFile.
    virtual SInt32 ReadPhase(FileReadWriteWorker* w) = 0;
    virtual SInt32 WritePhase(FileReadWriteWorker* w) = 0;
    // Deletes the listed files this worker created, emptying the list; nothing while
    // the shared-file flag is set.
    virtual SInt32 VCleanupFiles();
    // Calls CleanupFiles first, then makes and lists the sample file; true when a read
    // phase can run on it.
    virtual bool PrepareForReadPhase(FileReadWriteWorker* w) = 0;
    // Called once by StartWorker after the derived values are set; false stops the start.
    virtual bool PrepareWorker() = 0;
    virtual bool CleanupWorker() = 0;

    // The reader thread's body.
    static UInt32 DoReadsThreadControlFunction(void* worker);
    static SInt32 CleanupFiles(FileReadWriteWorker* w);

    // The record of the files this worker created itself, each with its identity taken
    // when it was created: only those are ever written again or deleted, and only while
    // the file at their name is still the one created. A phase notes a file once it has
    // created it (never a path it merely took from a list, nor the shared file). A worker
    // whose storage tells no identity notes the name alone.
    void NoteCreatedFile(char const* path, const FileIdentity& identity);
    void NoteCreatedFile(char const* path);
    bool IsCreatedFile(char const* path) const;
    // The identity noted for a created file; null when the file was not created by this
    // worker or was noted by its name alone.
    const FileIdentity* CreatedFileIdentity(char const* path) const;

    void SafeEnterOutputCS();
    void SafeLeaveOutputCS();

    // Phase and fragment bookkeeping.
    void BeginReadPhase();
    void BeginWritePhase();
    void StartNewReadFragment();
    void StartNewWriteFragment();
    void EndReadPhase();
    void EndWritePhase();
    void UpdateStatistics();
    UInt32 SecondsElapsed();

    // Top transfer times.
    void CollectTopReadTimes(int n);
    void EmptyReadTimeRecordArray();
    void SaveInTopReadTimes(UInt64& ms);
    void FindLowestMaxReadTime(UInt64& lowest, int& index);
    void GetMaxReadTime(_LARGE_INTEGER* out);

    // Accessors.
    void SetTransferSize(SInt32 v) { TransferSize = v; }
    void SetFileList(CFileList* v) { fileListPtr = v; }
    void SetReaderNumber(SInt32 v) { ReaderNumber = v; }
    void SetFileOpenDelayMS(SInt32 v) { FileOpenDelayMS = v; }
    void SetXFERDelayMS(SInt32 v) { XFERDelayMS = v; }
    void SetGlobalReadCritSecPtr(MPCriticalRegionID* v) { GlobalReadCritSecPtr = v; }
    void SetGlobalReadIntervalMS(SInt32 v) { GlobalReadIntervalMS = v; }
    void SetReadThresholdWatch(SInt32 v) { ReadThresholdWatch = v; }
    void SetReadOverThresholdWarnMax(SInt32 v) { ReadOverThresholdWarnMax = v; }
    UInt32 TickCountMaxRead() const { return m_TickCountMaxRead; }
    UInt32 ReadErrCount() const { return results.readErrors; }
    UInt32 ReadsCompleted() const { return results.RQy; }
    UInt32 TotTicksUsedByReads() const { return m_TotTicksUsedByReads; }
    UInt32 TotMSUsedByReadsPerHPC() const { return m_TotMSUsedByReadsPerHPC; }
    SInt32 GetReadsOverThreshold() const { return ReadsOverThreshold; }
    CPtrArray* GetReadTimeRecordPtrArray() { return &ReadTimeRecordPtrArray; }
    SInt32 GetOpenErrs() const { return 0; }

    SInt32 writeSecs;  // budget of one write phase, clock seconds
    SInt32 readSecs;   // budget of one read phase, clock seconds
    SInt32 minTransfersPerFragment;
    SInt32 transfersInFragment;
    UInt32 totalWriteSecs;  // seconds of all closed write phases
    UInt32 totalReadSecs;
    UInt32 readsAtPhaseStart;
    UInt32 writesAtPhaseStart;
    UInt32 readPhaseStart;  // 0 while no read phase is open
    UInt32 writePhaseStart;
    UInt64 bytesReadAtFragStart;
    UInt64 bytesWrittenAtFragStart;
    UInt32 readFragStart;  // 0 while no read fragment is open
    UInt32 writeFragStart;
    SInt32 fileCounter;  // next number for scratch-file names
    SInt32 thresholdWarnings;
    SInt32 ReadOverThresholdWarnMax;  // -1 no limit
    SInt32 lowestTopIndex;
    SInt32 ReadThresholdWatch;  // ms; 0 writes no warning
    SInt32 ReadsOverThreshold;
    UInt32 endTime;
    UInt32 startTime;
    UInt32 m_TotMSUsedByReadsPerHPC;  // sum of all transfer times, ms
    UInt32 m_TickCountMaxRead;        // largest transfer time since the last update, either phase
    MPCriticalRegionID* GlobalReadCritSecPtr;
    SInt32 FileOpenDelayMS;
    SInt32 XFERDelayMS;  // pacing time of one transfer; 0 unpaced
    SInt32 ReaderNumber;
    CFileList* fileListPtr;
    SInt32 TransferSize;  // bytes
    CString reservedText;
    SInt32 GlobalReadIntervalMS;
    CPtrArray ReadTimeRecordPtrArray;  // of ReadTimeRecord*, owned
    UInt64 lowestTopReadTime;
    UInt32 m_TotTicksUsedByReads;  // sum of the non-zero transfer times, ms

protected:
    // Takes a created file off the record; false when it is not on it. identity, when
    // given, receives what was noted (null pointer: the name alone).
    bool TakeCreatedFile(const CString& path, const FileIdentity** identity = nullptr);

private:
    struct CreatedFile {
        CString path;
        bool identified;
        FileIdentity identity;
    };
    SInt32 CreatedFileIndex(const CString& path) const;
    void AddCreatedFile(char const* path, bool identified, const FileIdentity& identity);
    static void DeleteOwnFile(CString& path, const FileIdentity& identity);

    CPtrArray createdFiles;      // of CreatedFile*, owned
    FileIdentity takenIdentity;  // what TakeCreatedFile hands out
};
