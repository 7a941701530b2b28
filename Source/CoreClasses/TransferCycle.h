// The transfer cycle that every access-method worker runs: one write or read phase, the
// scratch-name search and the read preparation. A worker supplies only what differs for
// its way of reaching the storage: how a file is probed, opened, moved, judged and closed,
// how the sample file is made, its yield budget, its phase clock and its message texts.
// Everything whose order matters (the fragment roll-over before the length, the delay
// update, the yield clock, end-of-file reads counted as attempts but not as transfers)
// lives here, once.
//
// A phase is a short driver over named steps: set up the phase, choose the next file, open
// it for the phase, transfer the file, after the file, end the phase. Each transfer is one
// record (direction, buffer, length, the two clock readings, the bytes moved, the outcome)
// handed from the move to the judgement and to the counting.
//
// Timing is honest: only the worker's I/O call lies between the two microsecond readings,
// and a transfer costs constant work and no allocation.
#pragma once

#include "COutputMgr.h"
#include "CString.h"
#include "CTime.h"
#include "FileReadWriteWorker.h"
#include "MacTypes.h"

#include <cstdio>
#include <memory>

class TransferCycle {
public:
    enum Direction { kWrite, kRead };

    // One message: printf format (its last "%s" takes the date-time text), mask, level.
    // A null format writes nothing (a line the worker does not have, or writes itself).
    struct Line {
        const char* format;
        int mask;
        int level;
    };

    // The worker's message texts. The argument lists are fixed per line (see the table
    // of each worker); the two flags say which of the two argument forms a worker uses.
    struct Texts {
        Line openErrorWrite;      // name, [slash path,] error number
        Line openErrorRead;       // name, error number
        bool openErrorNamesPath;  // the write line also carries the slash path
        Line writerOpened;        // reader, name
        Line readerOpened;        // reader, name
        Line writeOverThreshold;  // reader, ms
        Line readOverThreshold;   // reader, ms
        Line writeWarningsMax;    // reader
        Line readWarningsMax;     // reader
        Line writeError;          // name, error number
        Line readError;           // name, error number
        Line endOfFile;           // reader, name[, error number]
        bool endOfFileNumbered;
        Line inexactRead;        // expected, read (long)
        Line preparing;          // reader
        Line preparingFill;      // reader
        Line sampleCreateError;  // name, error number
        Line spaceWarning;       // high, low (unsigned long)
        Line finishing;          // none
        Line sampleWriteError;   // name, error number
    };
    // The texts of the platform-file-API and POSIX workers.
    static const Texts kStandardTexts;

    // What differs between the workers beside their calls.
    struct Traits {
        UInt64 yieldBudgetMicros;      // the longest an unpaced loop runs between yields
        bool readYieldsToTimer;        // the write phase always yields to the timer thread
        UInt32 sampleBlockBytes;       // the sample file is written in blocks of this size,
        UInt32 sampleMarkOffset;       // each written while (block start + mark) < size
        bool fillNeedsAWrite;          // the sample is refused when no block was written
        bool sampleMinimum;            // below 1 MiB there is no read phase
        bool fillYieldsToEveryThread;  // the fill's yield to the timer is followed by one to all
        const Texts* texts;
    };

    // How one transfer ended, judged after the timed call.
    struct Outcome {
        enum Kind { kMoved, kEndOfFile, kFailed } kind;
        int number;               // the error number of the message lines
        bool countsBytes = true;  // false: the transfer moved no data, so the rates count none
        bool endsFile = false;    // a moved transfer after which the file is at its end
    };

    // One transfer, from the call through its judgement to the counting.
    struct Transfer {
        Direction direction;
        void* buffer;
        UInt32 length;       // bytes asked of the call
        UInt64 startMicros;  // the microsecond clock just before the call
        UInt64 endMicros;    // and just after it
        SInt64 moved;        // what the call returned: the bytes moved, or -1
        Outcome outcome;
    };

    // How an open went.
    struct OpenResult {
        bool ok;
        bool nameTaken;        // an exclusive create found the name in use (EEXIST)
        int number;            // the error number of the message line
        bool created = false;  // the open made a new file, whose identity follows
        FileIdentity identity = {};
    };

    TransferCycle(FileReadWriteWorker& worker, const Traits& traits);
    virtual ~TransferCycle();

    TransferCycle(const TransferCycle&) = delete;
    TransferCycle& operator=(const TransferCycle&) = delete;

    // One phase in the direction. Returns 0.
    SInt32 RunPhase(Direction direction);
    // True when the sample file is ready for a read phase.
    virtual bool PrepareSample();

    // True when the settings' path can hold the worker's files: the scratch folder's first
    // scratch name fits a path and the layer can map it, and so can a shared read file. A
    // folder that maps but does not exist passes (its phases then say so, once a second).
    static bool PathCanHoldScratchFiles(const IOTestParameters& params);

    // The name the self-test reports as its file; it names no file.
    static const char* const kNullFileName;
    // The largest count kept; counters stop here.
    static constexpr UInt32 kCountLimit = 0x7fffffff;

protected:
    // How the making of the sample file went.
    enum class SampleStart { kMade, kReady, kRefused };
    // Where the fill of the sample file stands.
    struct Fill {
        int number;   // the error number of the failure line
        bool failed;  // a step failed: no more blocks
        bool good;    // the sample is ready so far
    };

    // ---- what each worker supplies ----
    // The phase clock in whole seconds (only differences are used).
    virtual UInt32 PhaseClock();
    // True when a candidate scratch name is in use.
    virtual bool Exists(const char* name) = 0;
    // Opens a file for a phase. In a write phase, own null: the file is created, never
    // opened over an existing one, and the result says its identity; own set: the
    // worker's own file is reopened without creating one, and refused (an open failure)
    // unless it is still that file.
    virtual OpenResult Open(Direction direction, const char* name, const FileIdentity* own) = 0;
    // The slash path that the last Open tried (the platform-file-API worker's open-error
    // line names it).
    virtual const char* OpenErrorPath();
    // The name of a new write file when no listed one serves: the scratch-name search by
    // default.
    virtual bool MakeNewName(const CString& directory, CString& name);
    // When no new name can be had, false ends the phase (the default); true tries again
    // after the same wait as a failed open, until the phase's time is up.
    virtual bool RetryWithoutName();
    // The listed path that a write phase never takes up while the shared-file flag is set:
    // drivePath by default.
    virtual const char* SharedReadFile();
    // The name the lines of an opened file carry: the listed name by default.
    virtual const char* OpenedName(const CString& name);
    // The read phase's end-of-file line.
    virtual void LogEndOfFile(const char* name, const Outcome& outcome);
    // The worker's own set-up of an opened file (cache control, seek); returns the
    // volume's byte count that caps a written file, or no cap (UINT64_MAX).
    virtual UInt64 SetUpFile(Direction direction) = 0;
    // The I/O call of the transfer, and nothing else; returns the bytes moved or -1.
    virtual SInt64 Move(const Transfer& transfer) = 0;
    // What the call's result means (an end of file is a read's outcome).
    virtual Outcome Judge(const Transfer& transfer) = 0;
    // Closes the file: 0, or the error number of a close that lost written data.
    virtual int Close() = 0;
    // The write phase's block and the read phase's buffer: T + 10 bytes, or null when they
    // cannot be had. Freed by ReleaseBuffer at the end of the phase.
    virtual void* TakeBuffer(Direction direction, UInt32 bytes);
    virtual void ReleaseBuffer(Direction direction, void* buffer);
    // Fills the write phase's block of T bytes with the data it writes.
    virtual void FillWriteBlock(void* block, UInt32 bytes);

    // Makes the sample file that a read phase reads, in name, and its size: kReady when
    // the shared file is there to be read as it stands, kRefused when there is no read
    // phase. By default the shared file, or a searched scratch name, is created.
    virtual SampleStart MakeSample(CString& name, UInt64& sampleSize);
    // Creates the sample file exclusively and keeps it open for the fill. A file that
    // was made is reported as created with its identity, even when the step then failed.
    virtual OpenResult CreateSample(const char* name);
    // The sample size for the maximum bytes (may write the space warning).
    virtual UInt64 SampleSize(UInt64 maximumBytes);
    // 0, or the error number that ends the preparation before the fill.
    virtual int OpenSampleForFill(UInt64 sampleSize);
    // Writes one block of the sample, length bytes (a whole block, or the part of the
    // last one that lies below the sample size) at the offset; false with the error
    // number on failure.
    virtual bool FillBlock(UInt64 offset, UInt32 length, int& number);
    // 0, or the error number of a failed close.
    virtual int CloseSample();
    // The fill's working buffer (a block of sample data) and its release, around the fill.
    virtual bool TakeFillBuffer();
    virtual void ReleaseFillBuffer();
    // Ends the fill: the buffer goes, the file is closed, and the sample is judged; true
    // when a read phase can run on it.
    virtual bool FinishSample(const CString& name, Fill fill);

    // ---- what the workers may use ----
    // Writes one line through the output manager (nothing without one); the date-time
    // text is appended as the last argument.
    template <class... Args> void Log(const Line& line, Args... args);
    bool StopAsked() const;
    COutputMgr* OutputManager() const;
    UInt64 MaximumFileBytes() const;
    // The directory part of a path, in its own form: up to the last ":" of a colon path,
    // up to the last "/" of a POSIX path (one that begins with "/").
    static CString DirectoryOf(CString path);
    void CountError(Direction direction);

    FileReadWriteWorker& w;
    const Traits& traits;

private:
    // What a phase carries from file to file.
    struct Phase {
        Direction direction;
        bool writing;
        bool yieldToTimer;
        UInt32 transferBytes;  // T
        SInt64 budget;         // phase clock seconds
        UInt64 maximumBytes;
        void* buffer;
        UInt32 start;          // the phase clock when the phase began
        UInt32 fragmentStart;  // and when its fragment began
        CString directory;     // where a write phase makes its files
    };
    // One opened file of a phase, from its open to its close.
    struct PhaseFile {
        UInt64 volumeBytes;  // the cap of a written file
        const char* name;    // the name its lines carry
        SInt64 delay;        // what the next transfer sleeps first
        UInt64 yieldClock;   // the microsecond clock at the last yield
        UInt64 done = 0;     // bytes written
        bool failed = false;
        bool ended = false;      // the file's end was read
        bool movedSome = false;  // a transfer of this file was counted
    };
    enum class NextFile { kChosen, kRetry, kNone };
    enum class Opening { kOpened, kNameTakenMeanwhile, kRefused };

    // The scratch name of a number in a directory (a separator added when the directory
    // has none at its end); false when it does not fit a path.
    static bool ScratchName(const char* directory, long number, CString& name);
    // The first free scratch name in the directory; false when none of the 13,000 is.
    bool FindScratchName(CString directory, CString& name);
    // The next write file; false when no name is free. newName says a search made it.
    bool ChooseWriteFile(const CString& directory, CString& name, bool& newName);

    // The steps of a phase.
    Phase SetUpPhase(Direction direction);
    bool PhaseIsOver(const Phase& phase);
    NextFile ChooseNextFile(const Phase& phase, CString& name, bool& newName);
    Opening OpenForPhase(const Phase& phase, const CString& name, bool newName);
    void TransferFile(Phase& phase, PhaseFile& file);
    void AfterFile(const Phase& phase, PhaseFile& file);
    void EndPhase(const Phase& phase);
    // The steps of one transfer.
    bool FileIsOver(const Phase& phase, const PhaseFile& file, UInt32 now);
    void RollFragment(Phase& phase, UInt32 now);
    static UInt32 NextLength(const Phase& phase, const PhaseFile& file);
    bool Pace(const Phase& phase, PhaseFile& file);
    void Issue(Transfer& transfer);
    void Bookkeep(const Transfer& transfer, SInt64& delay);
    void Count(const Phase& phase, const Transfer& transfer, PhaseFile& file);

    // The steps of the read preparation.
    SampleStart CreateSampleFile(CString& name);
    Fill StartFill(UInt64 sampleSize);
    void WriteSampleBlocks(UInt64 sampleSize, Fill& fill);

    // Sleeps in slices of at most 250 ms, checking stop between them; false on a stop.
    bool SleepChecked(UInt32 milliseconds);
    void YieldTo(bool toTimer);
    static UInt64 Micros();
};

// The base of the access-method workers that run the transfer cycle: each phase entry
// point builds the worker's cycle over the worker it is given and runs it.
class CycleWorker : public FileReadWriteWorker {
public:
    SInt32 WritePhase(FileReadWriteWorker* w) final;
    SInt32 ReadPhase(FileReadWriteWorker* w) final;
    bool PrepareForReadPhase(FileReadWriteWorker* w) final;
    bool CleanupWorker() override;

    // (later - earlier) / 1000, unsigned 64-bit.
    static UInt64 CalcMilliSecondsDiff(UnsignedWide later, UnsignedWide earlier);

protected:
    // The worker's cycle over w; null when w is not a worker of this kind.
    virtual std::unique_ptr<TransferCycle> MakeCycle(FileReadWriteWorker& w) = 0;
};

template <class... Args> void TransferCycle::Log(const Line& line, Args... args)
{
    COutputMgr* out = OutputManager();
    if (out == nil || line.format == nullptr) {
        return;
    }
    char date[64];
    CString now = CTime::GetCurrentDateTime();
    std::snprintf(date, sizeof date, "%s", now.GetChars());
    out->Write(line.mask, static_cast<COutputMgr::outFileLevels>(line.level), line.format, args..., date);
}
