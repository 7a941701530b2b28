// The transfer cycle that every access-method worker runs: one write or read phase
// (steps C1 to C16), the scratch-name search (S1 to S4) and the read preparation
// (P1 to P12). A worker supplies only what differs for its way of reaching the storage:
// how a file is probed, opened, moved, judged and closed, how the sample file is made,
// its yield budget, its phase clock and its message texts. Everything whose order matters
// (the fragment roll-over before the length, the delay update, the yield clock, end-of-file
// reads counted as attempts but not as transfers) lives here, once.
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
        Line inexactRead;         // expected, read (long)
        Line preparing;           // reader
        Line preparingFill;       // reader
        Line sampleCreateError;   // name, error number
        Line spaceWarning;        // high, low (unsigned long)
        Line finishing;           // none
        Line sampleWriteError;    // name, error number
    };
    // The texts of the platform-file-API and POSIX workers.
    static const Texts kStandardTexts;

    // What differs between the workers beside their calls.
    struct Traits {
        UInt64 yieldBudgetMicros;  // C9, P9
        bool readYieldsToTimer;    // the write phase always yields to the timer thread
        bool movesData;            // false: the self-test, which moves and counts no bytes
        UInt32 sampleBlockBytes;   // P9: the sample file is written in blocks of this size,
        UInt32 sampleMarkOffset;   //     each written while (block start + mark) < size
        bool fillNeedsAWrite;      // P12 fails when no block was written (stopped at once)
        bool sampleMinimum;        // P7: below 1 MiB there is no read phase
        const Texts* texts;
    };

    // How one transfer ended, judged after the timed call (C13).
    struct Outcome {
        enum Kind { kMoved, kEndOfFile, kFailed } kind;
        int number;  // the error number of the message lines
    };

    // How an open went (C4, P5).
    struct OpenResult {
        bool ok;
        bool nameTaken;         // an exclusive create found the name in use (EEXIST)
        int number;             // the error number of the message line
        bool created = false;   // the open made a new file, whose identity follows
        FileIdentity identity = {};
    };

    TransferCycle(FileReadWriteWorker& worker, const Traits& traits);
    virtual ~TransferCycle();

    TransferCycle(const TransferCycle&) = delete;
    TransferCycle& operator=(const TransferCycle&) = delete;

    // One phase, C1 to C16. Returns 0.
    SInt32 RunPhase(Direction direction);
    // P1 to P12: true when the sample file is ready for a read phase.
    bool PrepareSample();

    // True when the settings' path can hold the worker's files: the scratch folder's first
    // scratch name fits a path and the layer can map it, and so can a shared read file. A
    // folder that maps but does not exist passes (its phases then say so, once a second).
    static bool PathCanHoldScratchFiles(const IOTestParameters& params);

    // The name the self-test reports as its file; it names no file.
    static const char* const kNullFileName;
    // The largest count kept; counters stop here.
    static constexpr UInt32 kCountLimit = 0x7fffffff;

protected:
    // ---- what each worker supplies ----
    // The phase clock in whole seconds (only differences are used).
    virtual UInt32 PhaseClock();
    // S3: true when the candidate name is in use.
    virtual bool Exists(const char* name) = 0;
    // Opens a file for a phase. In a write phase, own null: the file is created, never
    // opened over an existing one, and the result says its identity; own set: the
    // worker's own file is reopened without creating one, and refused (an open failure)
    // unless it is still that file.
    virtual OpenResult Open(Direction direction, const char* name, const FileIdentity* own) = 0;
    // The slash path that the last Open tried (the platform-file-API worker's open-error
    // line names it).
    virtual const char* OpenErrorPath();
    // C3 of the write phase when a new file is needed: the scratch-name search by default.
    virtual bool MakeNewName(const CString& directory, CString& name);
    // C3: when no name can be had, false ends the phase (the default); true goes back to
    // C2 after the same wait as a failed open, so the phase tries again until its time is up.
    virtual bool RetryWithoutName();
    // The listed path that a write phase never takes up while the shared-file flag is set:
    // drivePath by default.
    virtual const char* SharedReadFile();
    // The name the lines of an opened file carry (C5, C13): the listed name by default.
    virtual const char* OpenedName(const CString& name);
    // C13 of the read phase: the end-of-file line.
    virtual void LogEndOfFile(const char* name, const Outcome& outcome);
    // C5's own part (cache control, seek); returns the volume's byte count that caps a
    // written file, or no cap (UINT64_MAX).
    virtual UInt64 SetUpFile(Direction direction) = 0;
    // C11: the I/O call, and nothing else; returns the bytes moved or -1.
    virtual SInt64 Move(Direction direction, void* buffer, UInt32 length) = 0;
    // C11/C13: what the call's result means.
    virtual Outcome Judge(Direction direction, SInt64 moved) = 0;
    // Closes the file: 0, or the error number of a close that lost written data.
    virtual int Close() = 0;
    // The write phase's block and the read phase's buffer: T + 10 bytes, or null when they
    // cannot be had. Freed by ReleaseBuffer at the end of the phase.
    virtual void* TakeBuffer(Direction direction, UInt32 bytes);
    virtual void ReleaseBuffer(Direction direction, void* buffer);

    // Creates the sample file exclusively and keeps it open for the fill. A file that
    // was made is reported as created with its identity, even when the step then failed.
    virtual OpenResult CreateSample(const char* name);
    // P6: the sample size for the maximum bytes (may write the space warning).
    virtual UInt64 SampleSize(UInt64 maximumBytes);
    // P8: 0, or the error number that ends the preparation before the fill.
    virtual int OpenSampleForFill(UInt64 sampleSize);
    // Writes one block of the sample, length bytes (a whole block, or the part of the
    // last one that lies below the sample size) at the offset; false with the error
    // number on failure.
    virtual bool FillBlock(UInt64 offset, UInt32 length, int& number);
    // P11: 0, or the error number of a failed close.
    virtual int CloseSample();
    // P9's working buffer (a block of sample data) and its release, around the fill.
    virtual bool TakeFillBuffer();
    virtual void ReleaseFillBuffer();

    // ---- what the workers may use ----
    // Writes one line through the output manager's protocol (nothing without one); the
    // date-time text is appended as the last argument.
    template <class... Args> void Log(const Line& line, Args... args);
    bool StopAsked() const;
    COutputMgr* OutputManager() const;
    // The directory part of a path, in its own form: up to the last ":" of a colon path,
    // up to the last "/" of a POSIX path (one that begins with "/").
    static CString DirectoryOf(CString path);

    FileReadWriteWorker& w;
    const Traits& traits;

private:
    // The scratch name of a number in a directory (a separator added when the directory
    // has none at its end); false when it does not fit a path.
    static bool ScratchName(const char* directory, long number, CString& name);
    // S1 to S4 in the directory; false when none of the 13,000 names is free.
    bool FindScratchName(CString directory, CString& name);
    // C3 of the write phase; false when no name is free. newName says a search made it.
    bool ChooseWriteFile(const CString& directory, CString& name, bool& newName);
    // Sleeps in slices of at most 250 ms, checking stop between them; false on a stop.
    bool SleepChecked(UInt32 milliseconds);
    void YieldTo(bool toTimer);
    void CountError(Direction direction);
    void Bookkeep(Direction direction, UInt64 ms, SInt64& delay);
    static UInt64 Micros();
    UInt64 MaximumFileBytes() const;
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
