#include "MACWorker.h"
#include "PosixFileWorker.h"

#include "CTimerThread.h"
#include "FifoWatchdog.h"
#include "Threads.h"
#include "TransferCycle.h"
#include "WorkerRig.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

namespace {

class TransferCycleTest : public WorkerRig {};

}  // namespace

// A shared file that gives the read phase nothing it counts (empty, or, through a
// stream, shorter than one transfer) ends each pass at once; the passes come a second
// apart, not thousands a second into the log.
TEST_F(TransferCycleTest, APassThatReadsNothingIsRetriedASecondLater)
{
    struct Case {
        const char* worker;
        size_t bytes;
    };
    const Case cases[] = {{"MAC", 0}, {"Posix", 0}, {"Posix", 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.worker << " " << c.bytes << " bytes");
        std::unique_ptr<FileReadWriteWorker> w;
        if (std::string(c.worker) == "MAC") {
            w = std::make_unique<MACWorker>();
        } else {
            w = std::make_unique<PosixFileWorker>();
        }
        ScratchFolder::Write(folder.Posix("shared.dat"), Bytes(c.bytes, 'U'));
        IOTestParameters p = Settings(folder.Colon("shared.dat"));
        p.sharedFile = true;
        Ready(*w, p, 5);
        const int before = Count("log", "EOF detected reader 0 file " + folder.Colon("shared.dat"));
        bool prepared = false;
        OnThread([&] {
            prepared = w->PrepareForReadPhase(w.get());
            w->ReadPhase(w.get());
        });
        ASSERT_TRUE(prepared);
        const int passes = Count("log", "EOF detected reader 0 file " + folder.Colon("shared.dat")) - before;
        EXPECT_GE(passes, 4);
        EXPECT_LE(passes, 6);
        EXPECT_EQ(w->results.RQy, 0u);
        EXPECT_EQ(w->results.readErrors, 0u);
        EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("shared.dat")), Bytes(c.bytes, 'U'));
    }
}

namespace {

std::unique_ptr<FileReadWriteWorker> MakeWorker(const std::string& which)
{
    if (which == "MAC") {
        return std::make_unique<MACWorker>();
    }
    return std::make_unique<PosixFileWorker>();
}

// The open-error line of each worker for a file of the scratch folder.
std::string OpenErrorLine(const std::string& which, const ScratchFolder& folder, const std::string& name, int error)
{
    if (which == "MAC") {
        return "Error opening file " + folder.Colon(name) + " " + folder.Posix(name) + " err no " +
               std::to_string(error) + " ";
    }
    return "Error opening file " + folder.Colon(name) + " err no -1 ";
}

}  // namespace

// A write phase writes only into files it made: a listed name it did not create is
// created exclusively, so a file already there is refused, not written.
TEST_F(TransferCycleTest, AListedNameTheWorkerDidNotCreateIsNeverWritten)
{
    for (const char* which : {"MAC", "Posix"}) {
        SCOPED_TRACE(which);
        std::unique_ptr<FileReadWriteWorker> w = MakeWorker(which);
        ScratchFolder::Write(folder.Posix("user.dat"), "the user's data");
        Ready(*w, Settings(), 2);
        w->fileList.AddFile(folder.Colon("user.dat").c_str());
        OnThread([&] { w->WritePhase(w.get()); });
        w->VCleanupFiles();

        EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("user.dat")), "the user's data");
        EXPECT_EQ(w->results.WQy, 0u);
        EXPECT_GE(w->results.writeErrors, 1u);
        EXPECT_EQ(FileMask(OpenErrorLine(which, folder, "user.dat", EEXIST)), 2);
    }
}

// Someone removes a scratch file between two passes and puts their own file at its name:
// the next pass refuses it as an open failure, and the clean-up leaves it.
TEST_F(TransferCycleTest, AUserFilePutAtAScratchNameSurvivesTheNextPassAndTheCleanUp)
{
    for (const char* which : {"MAC", "Posix"}) {
        SCOPED_TRACE(which);
        std::unique_ptr<FileReadWriteWorker> w = MakeWorker(which);
        Ready(*w, Settings(), 1);
        OnThread([&] { w->WritePhase(w.get()); });
        ASSERT_TRUE(Exists(folder.Posix("IOT0.tio")));
        const UInt32 writes = w->results.WQy;
        const int before = Count("errors", OpenErrorLine(which, folder, "IOT0.tio", EEXIST));

        std::filesystem::remove(folder.Posix("IOT0.tio"));
        ScratchFolder::Write(folder.Posix("IOT0.tio"), "mine");
        w->writeSecs = 3;
        OnThread([&] { w->WritePhase(w.get()); });
        w->VCleanupFiles();

        EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("IOT0.tio")), "mine");
        EXPECT_EQ(w->results.WQy, writes);
        const std::string line = OpenErrorLine(which, folder, "IOT0.tio", EEXIST);
        EXPECT_GE(w->results.writeErrors, 2u);
        EXPECT_EQ(Count("errors", line) - before, int(w->results.writeErrors));
        std::filesystem::remove(folder.Posix("IOT0.tio"));
    }
}

// A FIFO as the shared read file: each open is refused at once (the existing open-error
// line, once a second); nothing waits for a writer.
TEST_F(TransferCycleTest, AFIFOAsTheSharedFileIsAnOpenFailureNotAFreeze)
{
    ASSERT_EQ(mkfifo(folder.Posix("shared.fifo").c_str(), 0666), 0);
    for (const char* which : {"MAC", "Posix"}) {
        SCOPED_TRACE(which);
        std::unique_ptr<FileReadWriteWorker> w = MakeWorker(which);
        IOTestParameters p = Settings(folder.Colon("shared.fifo"));
        p.sharedFile = true;
        Ready(*w, p, 3);
        FifoWatchdog watchdog(folder.Posix("shared.fifo"));
        OnThread([&] {
            if (w->PrepareForReadPhase(w.get())) {
                w->ReadPhase(w.get());
            }
        });
        EXPECT_FALSE(watchdog.Fired()) << "an open waited on the FIFO";
        EXPECT_EQ(w->results.RQy, 0u);
        const std::string line =
            std::string(which) == "MAC"
                ? "Error opening file " + folder.Colon("shared.fifo") + " err no " + std::to_string(ENXIO) + " "
                : "Error opening file " + folder.Colon("shared.fifo") + " err no -1 ";
        EXPECT_GE(w->results.readErrors, 2u);
        EXPECT_LE(w->results.readErrors, 4u);
        EXPECT_EQ(Count("errors", line), int(w->results.readErrors));
    }
}

// Only a file that gave nothing since it was opened waits a second before the next try:
// a write that fails at once on a full disk does; one that fails after good transfers of
// its file goes straight on.
TEST_F(TransferCycleTest, OnlyAFileThatMovedNothingWaitsASecond)
{
    struct Case {
        const char* name;
        size_t occupied;  // of a 1 MiB file system
        int fewestErrors;
        int mostErrors;
    };
    const Case cases[] = {
        {"the first write fails", 1 << 20, 2, 4},
        {"the third write fails", 256 << 10, 20, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TmpfsMount small(folder.Posix("small"), "size=1m");
        REQUIRE_MOUNTED(small);
        ScratchFolder::Write(folder.Posix("small/other"), Bytes(c.occupied, 'o'));
        MACWorker w;
        IOTestParameters p = Settings(folder.Colon("small:"));
        p.transferSizeKB = 512;
        p.noCache = false;
        Ready(w, p, 3);
        const std::string line = "Error writing file " + folder.Colon("small:IOT0.tio") + " err no =28 ";
        const int before = Count("errors", line);
        OnThread([&] { w.WritePhase(&w); });
        w.VCleanupFiles();
        EXPECT_GE(int(w.results.writeErrors), c.fewestErrors);
        EXPECT_LE(int(w.results.writeErrors), c.mostErrors);
        EXPECT_EQ(Count("errors", line) - before, int(w.results.writeErrors));
    }
}

// The POSIX worker's last buffer of a file reaches the disk only at the close: a close
// that cannot write it is one write error, with the write-error line.
TEST_F(TransferCycleTest, APosixCloseThatLosesDataIsAWriteError)
{
    TmpfsMount small(folder.Posix("small"), "size=1m");
    REQUIRE_MOUNTED(small);
    ScratchFolder::Write(folder.Posix("small/other"), Bytes(4096, 'o'));  // one page less than the file
    clock.SetStep(1);
    PosixFileWorker w;
    IOTestParameters p = Settings(folder.Colon("small:"));
    p.transferSizeKB = 1;
    Ready(w, p, 1);
    OnThread([&] { w.WritePhase(&w); });
    w.VCleanupFiles();
    const std::string line = "Error writing file " + folder.Colon("small:IOT0.tio") + " err no =-1 ";
    EXPECT_GE(w.results.writeErrors, 1u);
    EXPECT_EQ(Count("errors", line), int(w.results.writeErrors));
    EXPECT_EQ(FileMask(line), 2);
}

// Past the count limit the counts stop and say so, while the byte totals and the rates
// still follow the data moved.
TEST_F(TransferCycleTest, CountsStopAtTheirLimitWhileBytesAndRatesGoOn)
{
    for (const TransferCycle::Direction direction : {TransferCycle::kWrite, TransferCycle::kRead}) {
        const bool writing = direction == TransferCycle::kWrite;
        SCOPED_TRACE(writing ? "writes" : "reads");
        clock.SetStep(1);
        MACWorker w;
        IOTestParameters p = Settings();
        p.rateKBps = 640;  // 64 KB each 100 ms
        Ready(w, p, 8);
        (writing ? w.results.WQy : w.results.RQy) = TransferCycle::kCountLimit - 2;
        OnThread([&] {
            if (writing) {
                w.WritePhase(&w);
            } else {
                ASSERT_TRUE(w.PrepareForReadPhase(&w));
                w.ReadPhase(&w);
            }
        });
        w.UpdateStatistics();
        const UInt64 bytes = writing ? w.results.bytesWritten : w.results.bytesRead;
        EXPECT_EQ(writing ? w.results.WQy : w.results.RQy, TransferCycle::kCountLimit);
        EXPECT_TRUE(writing ? w.results.writeOverflow : w.results.readOverflow);
        EXPECT_NEAR(double(bytes) / 8 / 1024, 640.0, 40.0);
        const UInt32 average = writing ? w.results.WAv : w.results.RAv;
        EXPECT_EQ(average, UInt32(bytes / (writing ? w.totalWriteSecs : w.totalReadSecs) / 1024));
        EXPECT_NEAR(double(average), 640.0, 40.0);
        w.VCleanupFiles();
    }
}

// A path the layer refuses, or a folder with no room for a scratch name, cannot start
// (the window then shows its alert); a folder that maps but does not exist starts, and
// its phases report each failed open.
TEST_F(TransferCycleTest, StartRefusesAPathThatCanHoldNoScratchFile)
{
    struct Case {
        std::string path;
        bool sharedFile;
        bool starts;
    };
    const std::string longFolder = folder.Colon(std::string(240, 'f') + ":");
    const Case cases[] = {
        {folder.Colon("..:"), false, false},
        {":tests:", false, false},
        {"tests", false, false},
        {"Nowhere:tests:", false, false},
        {"Root:tmp:\xff\xfe:", false, false},
        {longFolder, false, false},
        {folder.Colon("..:clip.mov"), true, false},
        {folder.Colon("missing:"), false, true},
        {folder.Colon(), false, true},
        {folder.Posix(), false, true},
    };
    for (const char* which : {"MAC", "Posix"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << which << " " << c.path);
            std::unique_ptr<FileReadWriteWorker> w = MakeWorker(which);
            IOTestParameters p = Settings(c.path);
            p.sharedFile = c.sharedFile;
            w->SetTestParameters(p);
            w->SetOutputMgr(&out);
            EXPECT_EQ(w->StartWorker(), c.starts);
            if (c.starts) {
                w->SetStop();
                ThreadScheduler::RunUntil([&] { return w->IsDone(); });
                EXPECT_TRUE(w->IsDone());
            } else {
                EXPECT_EQ(ThreadScheduler::LiveThreadCount(), 0);
            }
        }
    }
}

// An unpaced phase gives the timer thread a turn at least once per yield budget, so the
// window keeps drawing through an unlimited test. Without an output manager no message
// yields for it: only the transfer loop's own yield does.
TEST_F(TransferCycleTest, AnUnpacedPhaseYieldsToTheTimerWithinItsBudget)
{
    struct Case {
        const char* worker;
        UInt64 budgetMicros;
    };
    for (const Case& c : {Case{"MAC", 251'000}, Case{"Posix", 501'000}}) {
        SCOPED_TRACE(c.worker);
        std::unique_ptr<FileReadWriteWorker> w = MakeWorker(c.worker);
        IOTestParameters p = Settings();
        p.noCache = false;
        p.maxFileSizeMB = 100;  // one file for the whole phase: no opening resets the yield clock
        Ready(*w, p, 3);
        w->SetOutputMgr(nullptr);
        bool phaseDone = false;
        std::vector<UInt64> turns;
        LambdaThread* timer = StartThread([&] {
            while (!phaseDone) {
                turns.push_back(clock.Now());
                YieldToAnyThread();
            }
        });
        const ThreadID savedTimer = CTimerThread::m_threadID;
        CTimerThread::m_threadID = timer->GetThreadID();
        OnThread([&] {
            const UInt64 start = clock.Now();
            turns.clear();
            turns.push_back(start);
            w->WritePhase(w.get());
            turns.push_back(clock.Now());
            phaseDone = true;
        });
        ThreadScheduler::RunUntil([] { return ThreadScheduler::LiveThreadCount() == 0; });
        CTimerThread::m_threadID = savedTimer;
        ASSERT_GT(w->results.WQy, 10u);
        ASSERT_GE(turns.size(), 3u);
        UInt64 longest = 0;
        for (size_t i = 1; i < turns.size(); ++i) {
            longest = std::max(longest, turns[i] - turns[i - 1]);
        }
        // The budget, and the one transfer that may run past it.
        EXPECT_LE(longest, c.budgetMicros + 20'000);
        w->VCleanupFiles();
    }
}

// A file's last write stops at the maximum file size, when that is not a whole number of
// transfers: the file on disk, rewritten from its start on every pass, is never longer.
TEST_F(TransferCycleTest, TheLastWriteOfAFileStopsAtTheMaximumFileSize)
{
    struct Case {
        SInt32 transferKB;
        SInt32 maxMB;
    };
    const Case cases[] = {{768, 1}, {1000, 3}, {3072, 4}, {64, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transferKB << " KB, " << c.maxMB << " MB");
        clock.SetStep(1);
        MACWorker w;
        IOTestParameters p = Settings();
        p.transferSizeKB = c.transferKB;
        p.maxFileSizeMB = c.maxMB;
        p.noCache = false;
        Ready(w, p, 2);
        w.XFERDelayMS = 50;  // forty transfers
        OnThread([&] { w.WritePhase(&w); });
        const UInt64 transfersPerFile = (UInt64(c.maxMB) * 1024 + c.transferKB - 1) / c.transferKB;
        ASSERT_GT(w.results.WQy, transfersPerFile);  // the file was finished at least once
        EXPECT_EQ(SizeOf(folder.Posix("IOT0.tio")), off_t(c.maxMB) << 20);
        w.VCleanupFiles();
    }
}

// The current-rate fragment rolls over at the first transfer that finds more than four
// whole seconds and at least the minimum count of transfers in it. Paced transfers put
// the phase's last test at a chosen point: transfer t + 1 is tested t pacing times after
// the phase began, with t transfers in the fragment, and the phase ends right after it.
TEST_F(TransferCycleTest, AFragmentRollsOverAfterFourSecondsAndTheMinimumOfTransfers)
{
    struct Case {
        SInt32 pacingMS;
        SInt32 transfers;  // in the fragment at the last test
        UInt32 seconds;    // whole seconds since the fragment began at the last test
        SInt32 minimum;
        bool rolls;
    };
    const Case cases[] = {
        {1000, 5, 5, 5, true}, {500, 9, 4, 5, false}, {1250, 4, 5, 5, false},
        {1250, 4, 5, 4, true}, {2000, 3, 6, 3, true}, {3000, 2, 6, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s, " << c.transfers << " transfers, minimum " << c.minimum);
        ASSERT_EQ(UInt32(c.pacingMS * c.transfers / 1000), c.seconds);
        clock.SetStep(1);
        MACWorker w;
        IOTestParameters p = Settings();
        p.transferSizeKB = 4;
        p.noCache = false;
        Ready(w, p, c.pacingMS * c.transfers / 1000 + 1);
        w.minTransfersPerFragment = c.minimum;
        w.XFERDelayMS = c.pacingMS;
        OnThread([&] { w.WritePhase(&w); });
        ASSERT_EQ(w.results.WQy, UInt32(c.transfers + 1));
        EXPECT_EQ(w.transfersInFragment, c.rolls ? 1 : c.transfers + 1);
        EXPECT_EQ(w.bytesWrittenAtFragStart, c.rolls ? UInt64(c.transfers) * 4096 : 0u);
        w.VCleanupFiles();
    }
}
