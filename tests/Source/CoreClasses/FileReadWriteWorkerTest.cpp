/*
 * Checks the base behaviour of FileReadWriteWorker through ScriptedWorker: starting or refusing to
 * start, transfer sizes and pacing, the statistics, and the clean-up of scratch files. A run goes
 * from SetTestParameters through StartWorker to RunToEnd, which lets the scheduler finish the
 * worker's thread. The statistics tests start no thread: they call the phase and fragment methods
 * themselves, set the byte counts by hand and move a test clock between the calls. Results are in
 * KB per second, so their byte counts are chosen to give round numbers. CleanupTest adds real
 * files in a scratch folder to see which of them VCleanupFiles deletes.
 */
#include "FileReadWriteWorker.h"

#include "COutputMgr.h"
#include "Clocks.h"
#include "IOTestParameterCollectionMgr.h"
#include "ScratchFolder.h"
#include "ScriptedWorker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

class WorkerTest : public ::testing::Test {
protected:
    Clocks::TestClock clock{1};
    Clocks::ScopedClock installed{clock};

    // Parameters that StartWorker accepts. A duration of 0 lets the run end without using any
    // time. Read-write method 1 gives a write phase, 2 a read phase and 0 both.
    static IOTestParameters Settings()
    {
        IOTestParameters p;
        p.drivePath = "Data:Tests:";
        p.durationMinutes = 0;
        p.rwMethod = 1;
        return p;
    }
    static void RunToEnd(ScriptedWorker& w)
    {
        // The predicate is never true, so it is not what ends the wait. A failed ASSERT leaves
        // this helper alone and not the calling test.
        ThreadScheduler::RunUntil([] { return false; });
        ASSERT_TRUE(w.IsDone());
    }
    // The clock counts in microseconds. The factor is widened first, because 3000 seconds would
    // already be 3,000,000,000 and too large for a signed 32-bit integer.
    void Seconds(int n) { clock.Advance(UInt64(n) * 1'000'000); }
};

}  // namespace

TEST_F(WorkerTest, NewWorkerDefaults)
{
    ScriptedWorker w;
    EXPECT_EQ(w.TransferSize, 524288);
    EXPECT_EQ(w.ReaderNumber, -1);
    EXPECT_EQ(w.ReadOverThresholdWarnMax, 50);
    EXPECT_EQ(w.minTransfersPerFragment, 5);
    EXPECT_EQ(w.fileListPtr, nullptr);
    EXPECT_EQ(w.startTime, w.endTime);
    // There is one slot for a longest read time before CollectTopReadTimes asks for more.
    EXPECT_EQ(w.GetReadTimeRecordPtrArray()->GetSize(), 1);
    EXPECT_EQ(w.GetOpenErrs(), 0);
    EXPECT_EQ(w.SecondsElapsed(), 0u);
    EXPECT_FALSE(w.IsDone());
    EXPECT_EQ(FileReadWriteWorker::CleanupFiles(nullptr), -1);
    EXPECT_EQ(w.VCleanupFiles(), -1);  // no list before the start
}

TEST_F(WorkerTest, TransferSizeAndPacingDelay)
{
    struct Case {
        SInt32 sizeKB;
        SInt32 rateKBps;
        SInt32 delayMS;
    };
    // The delay is the size times 1000 divided by the rate, rounded down: 256 * 1000 / 384 = 666.
    // A rate of 0 or -1 means no limit and no delay. In the last row the size in bytes is 2097151
    // * 1024 = 2147482624, just below the signed 32-bit limit.
    const Case cases[] = {
        {256, 384, 666}, {1024, 4096, 250}, {8192, 18432, 444},       {8192, 55296, 148}, {1024, 3891, 263},
        {256, -1, 0},    {256, 0, 0},       {2097151, 1, 2097151000},  // the largest size, at 1 KB/s: no 32-bit overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sizeKB << " KB at " << c.rateKBps << " KB/s");
        ScriptedWorker w;
        IOTestParameters p = Settings();
        p.transferSizeKB = c.sizeKB;
        p.rateKBps = c.rateKBps;
        p.minTransfersPerFragment = 9;
        w.SetTestParameters(p);
        ASSERT_TRUE(w.StartWorker());
        EXPECT_EQ(w.TransferSize, c.sizeKB * 1024);
        EXPECT_EQ(w.XFERDelayMS, c.delayMS);
        EXPECT_EQ(w.ReaderNumber, 0);
        EXPECT_EQ(w.FileOpenDelayMS, 0);
        EXPECT_EQ(w.minTransfersPerFragment, 9);
        EXPECT_EQ(w.fileListPtr, &w.fileList);
        EXPECT_EQ(w.prepareWorkerCalls, 1);
        // The thread is run to its end before the worker goes out of scope.
        RunToEnd(w);
    }
}

// Each standard preset, chosen and started: the transfer length and pacing delay of its
// worker and the settings lines the start writes to the log file.
TEST_F(WorkerTest, EachPresetOnceStarted)
{
    struct Yield {
        const char* testName;
        const char* method;  // the Read-Write Method line
        int sizeKB;          // the Transfer Size KB line
        const char* rate;    // the Transfer Rate KBPS line
        int maxFileMB;       // the Max File Size MB line
        SInt32 transferBytes;
        SInt32 delayMS;
    };
    const char* reads = "Sequential Reads";
    const char* writes = "Sequential Writes";
    // The index of a row is the preset ID, so the order of the rows matters.
    const Yield yields[17] = {
        {"Tier-A Reads (~ 4 MB/second)", reads, 1024, "4096", 100, 1048576, 250},
        {"Tier-A Writes (~ 4 MB/second)", writes, 1024, "4096", 100, 1048576, 250},
        {"Tier-B Reads (~ 8 MB/second)", reads, 1024, "8192", 100, 1048576, 125},
        {"Tier-B Writes (~ 8 MB/second)", writes, 1024, "8192", 100, 1048576, 125},
        {"Tier-C Reads (~ 18 MB/second)", reads, 8192, "18432", 200, 8388608, 444},
        {"Tier-C Writes (~ 18 MB/second)", writes, 8192, "18432", 200, 8388608, 444},
        {"Tier-D Reads (~ 27 MB/second)", reads, 8192, "27648", 200, 8388608, 296},
        {"Tier-D Writes (~ 27 MB/second)", writes, 8192, "27648", 200, 8388608, 296},
        {"Tier-E Writes (~ 3.8 MB/sec)", writes, 1024, "3891", 100, 1048576, 263},
        {"Tier-F Writes (~ 5.5 MB/sec)", writes, 1024, "5632", 100, 1048576, 181},
        {"Tier-G Writes (~ 3.3 MB/sec)", writes, 1024, "3379", 100, 1048576, 303},
        {"Tier-H Reads (~ 5 MB/sec)", reads, 1024, "5120", 100, 1048576, 200},
        {"Tier-H Writes (~ 5 MB/sec)", writes, 1024, "5120", 100, 1048576, 200},
        {"Tier-C Dual Reads (~ 36 MB/second)", reads, 8192, "36864", 400, 8388608, 222},
        {"Tier-D Dual Reads (~ 54 MB/second)", reads, 8192, "55296", 800, 8388608, 148},
        {"Unlimited Reads (8192KB)", reads, 8192, "unlimited", 800, 8388608, 0},
        {"Unlimited Writes (8192KB)", writes, 8192, "unlimited", 800, 8388608, 0},
    };
    for (SInt32 id = 0; id < 17; ++id) {
        SCOPED_TRACE(id);
        const Yield& y = yields[id];
        IOTestParameters p = Settings();
        // Settings and the preset ID are all that is given here. Normalizing supplies the name,
        // method, sizes and rate, while the duration of 0 and the path stay as set, as the
        // expected lines show.
        p.presetID = id;
        IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(p);

        ScratchFolder folder;
        const std::string log = folder.Posix("log.txt");
        COutputMgr mgr;
        ASSERT_TRUE(mgr.SetOutputFile(log.c_str()));
        // Measured before any parameter is logged, so that the header can be cut off below without
        // spelling it out.
        const size_t headerSize = ScratchFolder::ReadAll(log).size();
        p.LogToStdOut(mgr);
        mgr.CloseFiles();
        // A logged line ends with its own carriage return and the one the manager adds, hence two
        // before the next line.
        const std::string line = "\r\rTest Parameters - ";
        const std::string expected =
            std::string("Test Parameters - Test Name: ") + y.testName + line + "File Access API: Auto" + line +
            "Read-Write Method: " + y.method + line + "Transfer Size KB: " + std::to_string(y.sizeKB) + line +
            "Transfer Rate KBPS: " + y.rate + line + "Duration Minutes: 0" + line + "LOOP: 0" + line +
            "Max File Size MB: " + std::to_string(y.maxFileMB) + line + "Drive Path To Test: Data:Tests:" + line +
            "Path Is VARNEX: 0" + line + "Shared File Included in Path (for Reads): 0\r\r";
        const std::string written = ScratchFolder::ReadAll(log).substr(headerSize);
        // The closing lines follow in the file, so only as much as expected is compared.
        EXPECT_EQ(written.substr(0, expected.size()), expected);

        ScriptedWorker w;
        w.SetTestParameters(p);
        ASSERT_TRUE(w.StartWorker());
        EXPECT_EQ(w.TransferSize, y.transferBytes);
        EXPECT_EQ(w.XFERDelayMS, y.delayMS);
        RunToEnd(w);
    }
}

TEST_F(WorkerTest, StartRefusals)
{
    struct Case {
        const char* name;
        const char* path;
        SInt32 sizeKB;
        bool prepareSucceeds;
        int prepareCalls;
    };
    // A size of 2097152 KB is 2147483648 bytes, one more than a signed 32-bit integer can hold.
    // The expected call count of 0 shows that the path and the size are checked before any
    // preparation is tried.
    const Case cases[] = {
        {"empty path", "", 256, true, 0},
        {"size of 2 GiB does not fit", "Data:", 2097152, true, 0},
        {"size far beyond", "Data:", 0x7fffffff, true, 0},
        {"negative size", "Data:", -1, true, 0},
        {"zero size", "Data:", 0, true, 0},
        {"preparation fails", "Data:", 256, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWorker w;
        IOTestParameters p = Settings();
        p.drivePath = c.path;
        p.transferSizeKB = c.sizeKB;
        w.SetTestParameters(p);
        w.prepareWorkerSucceeds = c.prepareSucceeds;
        EXPECT_FALSE(w.StartWorker());
        EXPECT_EQ(w.prepareWorkerCalls, c.prepareCalls);
        // A refused start leaves no thread behind, and the worker does not count as done because
        // it never ran.
        EXPECT_EQ(ThreadScheduler::LiveThreadCount(), 0);
        EXPECT_FALSE(w.IsDone());
    }
}

TEST_F(WorkerTest, PhaseBudgetsStopAtTheLargest32BitCount)
{
    for (SInt32 method : {0, 1, 2}) {
        ScriptedWorker w;
        IOTestParameters p = Settings();
        p.rwMethod = method;
        // This many minutes, turned into seconds, goes far beyond 32 bits. The budgets must stop
        // at the largest signed value instead of wrapping round.
        p.durationMinutes = 0x7fffffff;
        w.SetTestParameters(p);
        // Requested before the start, so the run ends without working through its enormous budget.
        w.SetStop();
        ASSERT_TRUE(w.StartWorker());
        RunToEnd(w);
        if (method != 2) {
            EXPECT_EQ(w.writeSecs, 0x7fffffff) << method;
        }
        if (method != 1) {
            EXPECT_EQ(w.readSecs, 0x7fffffff) << method;
        }
    }
}

// ---- Statistics ----

TEST_F(WorkerTest, AverageRates)
{
    struct Case {
        UInt64 bytes;
        UInt32 seconds;
        UInt32 kbps;
    };
    // The rate is bytes / 1024 / seconds: 1048576 bytes in 2 seconds give 512. 1000 bytes are less
    // than 1 KB and give 0, and so do zero seconds, without a division. 3 << 40 bytes in a second
    // give 3 << 30, which still fits an unsigned 32-bit count.
    const Case cases[] = {{1048576, 2, 512},
                          {1000, 3, 0},
                          {1048576, 0, 0},
                          {3ull << 40, 1, 3u << 30},
                          {8ull << 40, 1, 0xffffffffu}};  // beyond 32 bits: the largest count
    for (const Case& c : cases) {
        ScriptedWorker w;
        w.results.hasRead = true;
        w.results.hasWrite = true;
        w.totalReadSecs = c.seconds;
        w.totalWriteSecs = c.seconds;
        w.results.bytesRead = c.bytes;
        w.results.bytesWritten = c.bytes;
        w.UpdateStatistics();
        EXPECT_EQ(w.results.RAv, c.kbps) << c.bytes << " / " << c.seconds;
        EXPECT_EQ(w.results.WAv, c.kbps) << c.bytes << " / " << c.seconds;
    }
}

TEST_F(WorkerTest, CurrentRateOverTheFragmentAndTheSameSecond)
{
    ScriptedWorker w;
    w.BeginReadPhase();
    w.results.hasRead = true;
    Seconds(5);
    // 500 KB in 5 seconds make 100 KB per second, both for the fragment and for the whole phase.
    w.results.bytesRead += 5 * 100 * 1024;
    w.StartNewReadFragment();
    EXPECT_EQ(w.results.RCr, 100u);
    EXPECT_EQ(w.results.RAv, 100u);
    EXPECT_EQ(w.transfersInFragment, 0);

    // The next update within the fragment's first second keeps the rate.
    w.results.bytesRead += 1024 * 1024;
    // No second has passed since the new fragment began, so there is no time to divide by and the
    // previous rate stays.
    w.UpdateStatistics();
    EXPECT_EQ(w.results.RCr, 100u);

    Seconds(2);
    w.UpdateStatistics();
    // The megabyte is counted from the start of the fragment, 2 seconds ago: 1024 / 2 = 512.
    // Counting the whole phase would give a different figure.
    EXPECT_EQ(w.results.RCr, 512u);
    w.EndReadPhase();
    // Both fragments count, 5 + 2 seconds. The start times go back to 0, which marks a phase that
    // is not open.
    EXPECT_EQ(w.totalReadSecs, 7u);
    EXPECT_EQ(w.readPhaseStart, 0u);
    EXPECT_EQ(w.readFragStart, 0u);
    EXPECT_EQ(w.results.kind, 0);
}

TEST_F(WorkerTest, FirstWritePhaseLeavesWriteFiguresAlone)
{
    ScriptedWorker w;
    w.m_TickCountMaxRead = 77;
    w.BeginWritePhase();  // hasWrite not yet set
    EXPECT_EQ(w.results.kind, 2);
    EXPECT_EQ(w.results.WAv, 0u);
    EXPECT_EQ(w.results.WCr, 0u);
    EXPECT_EQ(w.results.WTm, 0u);
    // The peak survives because the update made at the beginning of the phase passes over write
    // figures until hasWrite is set.
    EXPECT_EQ(w.TickCountMaxRead(), 77u);
    EXPECT_NE(w.writeFragStart, 0u);
    EXPECT_EQ(w.writePhaseStart, w.writeFragStart);
}

TEST_F(WorkerTest, ReadPhaseOfAMixedTestAfterItsWritePhase)
{
    ScriptedWorker w;
    w.BeginWritePhase();
    w.results.hasWrite = true;
    Seconds(4);
    w.results.bytesWritten = 4 * 1024 * 1024;
    w.m_TickCountMaxRead = 40;
    // Starting a new fragment updates the statistics first, which moves the peak of 40 into WTm
    // and sets the running peak back to 0.
    w.StartNewWriteFragment();
    EXPECT_EQ(w.results.WTm, 40u);  // a write-phase update takes the peak
    EXPECT_EQ(w.TickCountMaxRead(), 0u);
    w.EndWritePhase();

    w.m_TickCountMaxRead = 33;
    w.BeginReadPhase();  // the first read phase: hasRead not yet set
    w.results.hasRead = true;
    // With the write phase closed its current figures are 0, while the average keeps the 4096 KB
    // over 4 seconds.
    EXPECT_EQ(w.results.WTm, 0u);
    EXPECT_EQ(w.results.WCr, 0u);
    EXPECT_EQ(w.results.WAv, 1024u);
    EXPECT_EQ(w.TickCountMaxRead(), 33u);

    Seconds(5);
    w.results.bytesRead = 5 * 2048 * 1024;
    w.StartNewReadFragment();
    EXPECT_EQ(w.results.RTm, 33u);  // the one peak, taken by the read update
    EXPECT_EQ(w.results.RCr, 2048u);
    EXPECT_EQ(w.results.RAv, 2048u);
    EXPECT_EQ(w.results.WTm, 0u);  // no write phase open
    EXPECT_EQ(w.results.WCr, 0u);
    EXPECT_EQ(w.results.WAv, 1024u);  // over the closed write phase
    w.EndReadPhase();

    // A later read phase: its begin's update runs before a fragment is open.
    w.m_TickCountMaxRead = 12;
    w.BeginReadPhase();
    // hasRead is set by now, so this begin does update the read figures: it takes the peak of 12
    // and shows a current rate of 0. The average still covers the first phase alone.
    EXPECT_EQ(w.results.RCr, 0u);
    EXPECT_EQ(w.results.RTm, 12u);
    EXPECT_EQ(w.results.RAv, 2048u);
    Seconds(5);
    w.results.bytesRead += 5 * 1024 * 1024;
    w.UpdateStatistics();
    // The current rate covers this phase, 5120 KB in 5 seconds. The average covers both read
    // phases: 10240 + 5120 KB over 10 seconds make 1536.
    EXPECT_EQ(w.results.RCr, 1024u);
    EXPECT_EQ(w.results.RAv, 1536u);
}

TEST_F(WorkerTest, KeptTopTimes)
{
    ScriptedWorker w;
    UInt64 ms = 30;
    w.SaveInTopReadTimes(ms);
    ms = 20;
    w.SaveInTopReadTimes(ms);
    Seconds(3);
    ms = 45;
    const UInt32 third = CTime::GetCurrentTime();
    // With a single slot the 45 replaces the 30, while the 20 before it was too small to be kept.
    // The time of the record moves along with its value.
    w.SaveInTopReadTimes(ms);
    ReadTimeRecord* kept = static_cast<ReadTimeRecord*>(w.GetReadTimeRecordPtrArray()->GetAt(0));
    EXPECT_EQ(kept->readMS, 45u);
    EXPECT_EQ(kept->atTime, third);
    EXPECT_EQ(w.lowestTopReadTime, 45u);

    Seconds(3);
    // The clock has moved on by 3 seconds, so a replacement by the equal value would show as a
    // changed time.
    w.SaveInTopReadTimes(ms);  // equal: nothing
    EXPECT_EQ(kept->atTime, third);

    _LARGE_INTEGER largest;
    largest.QuadPart = -1;
    w.GetMaxReadTime(&largest);
    EXPECT_EQ(largest.QuadPart, 45);
    // A null pointer is accepted, and the call must simply return.
    w.GetMaxReadTime(nullptr);
}

TEST_F(WorkerTest, LowestKeptTimeKeepsTheEarlierOfTies)
{
    ScriptedWorker w;
    w.CollectTopReadTimes(3);
    CPtrArray* records = w.GetReadTimeRecordPtrArray();
    ASSERT_EQ(records->GetSize(), 3);
    // In the second row the value 5 stands at index 1 and 2, and index 1 is expected. In the third
    // row the 3 at index 2 is the lowest.
    const UInt64 values[][3] = {{10, 10, 10}, {10, 5, 5}, {7, 9, 3}};
    const int lowestIndex[] = {0, 1, 2};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            static_cast<ReadTimeRecord*>(records->GetAt(j))->readMS = values[i][j];
        }
        // Start values that no row contains, so both results have to be written by the call.
        UInt64 lowest = 99;
        int index = -1;
        w.FindLowestMaxReadTime(lowest, index);
        EXPECT_EQ(index, lowestIndex[i]) << i;
        EXPECT_EQ(lowest, values[i][lowestIndex[i]]) << i;
    }
    w.CollectTopReadTimes(0);  // nothing
    EXPECT_EQ(records->GetSize(), 3);
    // Emptying clears the records but keeps the slots, which then hold null.
    w.EmptyReadTimeRecordArray();
    EXPECT_EQ(records->GetSize(), 3);
    EXPECT_EQ(records->GetAt(0), nullptr);
    UInt64 lowest = 99;
    int index = -1;
    // A null slot counts as a time of 0, so the first one is the lowest and would be the next to
    // be filled.
    w.FindLowestMaxReadTime(lowest, index);  // empty slots
    EXPECT_EQ(lowest, 0u);
    EXPECT_EQ(index, 0);
}

TEST_F(WorkerTest, SnapshotsCarryNewDataAndTheRunsElapsedTime)
{
    ScriptedWorker w;
    IOTestResults snapshot;
    snapshot.newData = false;
    snapshot.elapsedSecs = 99;
    w.GetTestResults(snapshot);
    EXPECT_TRUE(snapshot.newData);
    EXPECT_EQ(snapshot.elapsedSecs, 0u);  // the thread has not started

    IOTestParameters p = Settings();
    p.durationMinutes = 1;
    w.SetTestParameters(p);
    ASSERT_TRUE(w.StartWorker());
    RunToEnd(w);
    // The clock goes on long after the run has ended. The elapsed time must stay at the 60 seconds
    // of the run.
    Seconds(1000);
    w.GetTestResults(snapshot);
    EXPECT_TRUE(snapshot.newData);
    EXPECT_EQ(snapshot.elapsedSecs, 60u);
    // Taking a snapshot clears the flag in the worker, while the copy handed out has it set.
    EXPECT_EQ(w.results.newData, false);
    EXPECT_EQ(snapshot.WQy, 60u);
}

TEST(IOTestResults, ClearKeepsTheSettings)
{
    IOTestResults r;
    EXPECT_TRUE(r.newData);
    EXPECT_EQ(r.kind, 0);
    r.RQy = 5;
    r.bytesWritten = 1ull << 40;
    r.readOverflow = true;
    r.params.durationMinutes = 9;
    IOTestResults copy;
    copy = r;
    EXPECT_EQ(copy.bytesWritten, 1ull << 40);
    EXPECT_EQ(copy.params.durationMinutes, 9);
    r.newData = false;
    // Clearing sets the figures to zero but leaves the parameters, and it turns newData on again
    // so that the cleared state counts as news.
    r.ClearResults();
    EXPECT_EQ(r.RQy, 0u);
    EXPECT_EQ(r.bytesWritten, 0u);
    EXPECT_FALSE(r.readOverflow);
    EXPECT_TRUE(r.newData);
    EXPECT_EQ(r.params.durationMinutes, 9);
}

// ---- Clean-up ----

namespace {

// Prepares a worker for clean-up without starting it. StartWorker would normally set fileListPtr,
// so SetUp does that by hand, as VCleanupFiles returns -1 without a list.
class CleanupTest : public WorkerTest {
protected:
    ScratchFolder folder;
    ScriptedWorker w;

    void SetUp() override
    {
        IOTestParameters p = Settings();
        p.drivePath = folder.Colon().c_str();
        w.SetTestParameters(p);
        w.fileListPtr = &w.fileList;
        w.fileList.Init();
    }
    // A file the worker made itself: listed and recorded with its identity.
    std::string Created(const std::string& name)
    {
        ScratchFolder::Write(folder.Posix(name), "scratch");
        w.fileList.AddFile(folder.Colon(name).c_str());
        // The file has to exist before this line, because its identity is read from the file on
        // disk.
        w.NoteCreatedFile(folder.Colon(name).c_str(), IdentityOf(folder.Posix(name)));
        return folder.Posix(name);
    }
    static FileIdentity IdentityOf(const std::string& posixPath)
    {
        FileIdentity identity;
        // The identity is taken from an open descriptor and so belongs to the file itself, not to
        // its name.
        const int fd = ::open(posixPath.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_TRUE(fd >= 0 && posix::IdentityOf(fd, identity)) << posixPath;
        ::close(fd);
        return identity;
    }
    // A path that only came onto the list.
    std::string Listed(const std::string& name)
    {
        ScratchFolder::Write(folder.Posix(name), "user data");
        // Put on the list without NoteCreatedFile, so the worker has no claim to the file.
        w.fileList.AddFile(folder.Colon(name).c_str());
        return folder.Posix(name);
    }
};

}  // namespace

TEST_F(CleanupTest, DeletesOnlyTheRegularFilesTheWorkerCreated)
{
    const std::string own1 = Created("IOT0.tio");
    const std::string userFile = Listed("keep.mov");
    const std::string own2 = Created("IOT1.tio");
    w.fileList.AddFile("Data:no-such-volume-file");  // cannot be found: skipped
    // A file the worker made that was replaced by a link to a user's file.
    const std::string target = folder.Posix("precious.dat");
    ScratchFolder::Write(target, "precious");
    const std::string linked = Created("IOT2.tio");
    // The name stays on the list and in the record, but what it leads to is no longer the file
    // that was noted. Neither the link nor its target may be touched.
    std::filesystem::remove(linked);
    ASSERT_EQ(symlink(target.c_str(), linked.c_str()), 0);
    // A placeholder name on the list, though a file of that name exists.
    const std::string placeholder = Listed("SelfTestPlaceholder");
    // A file the worker made that someone replaced by a file of their own; and one noted
    // by its name alone.
    const std::string replaced = Created("IOT3.tio");
    std::filesystem::remove(replaced);
    ScratchFolder::Write(replaced, "theirs");
    ScratchFolder::Write(folder.Posix("IOT4.tio"), "scratch");
    w.fileList.AddFile(folder.Colon("IOT4.tio").c_str());
    // Noted without an identity, which is not enough for a deletion: the file must still be there
    // afterwards.
    w.NoteCreatedFile(folder.Colon("IOT4.tio").c_str());

    // Entries that are skipped or kept do not count as a failure, and the list is emptied all the
    // same.
    EXPECT_EQ(w.VCleanupFiles(), 0);
    EXPECT_TRUE(w.fileList.IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(own1));
    EXPECT_FALSE(std::filesystem::exists(own2));
    EXPECT_EQ(ScratchFolder::ReadAll(userFile), "user data");
    EXPECT_EQ(ScratchFolder::ReadAll(placeholder), "user data");
    EXPECT_TRUE(std::filesystem::is_symlink(linked));
    EXPECT_EQ(ScratchFolder::ReadAll(target), "precious");
    EXPECT_EQ(ScratchFolder::ReadAll(replaced), "theirs");
    EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("IOT4.tio")), "scratch");
    EXPECT_FALSE(w.IsCreatedFile(folder.Colon("IOT0.tio").c_str()));  // the record goes with the file
    // The record is dropped even though the file now under that name was left alone.
    EXPECT_FALSE(w.IsCreatedFile(folder.Colon("IOT3.tio").c_str()));
}

TEST_F(CleanupTest, ADirectoryOfAScratchNameIsNotDeleted)
{
    std::filesystem::create_directory(folder.Posix("IOT5.tio"));
    w.fileList.AddFile(folder.Colon("IOT5.tio").c_str());
    // The recorded identity matches the directory exactly, so the refusal rests on its not being a
    // regular file.
    w.NoteCreatedFile(folder.Colon("IOT5.tio").c_str(), IdentityOf(folder.Posix("IOT5.tio")));
    EXPECT_EQ(w.VCleanupFiles(), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Posix("IOT5.tio")));
}

TEST_F(CleanupTest, WithTheSharedFileFlagNothingIsDeletedNorRemoved)
{
    // Created before the flag is set, so this one is on record as the worker's own and would be
    // deleted without the flag.
    const std::string own = Created("IOT0.tio");
    const std::string shared = folder.Posix("shared.mov");
    ScratchFolder::Write(shared, "shared");
    w.params.sharedFile = true;
    w.params.drivePath = folder.Colon("shared.mov").c_str();
    w.fileList.AddFile(folder.Colon("shared.mov").c_str());
    // With the flag set and this path as the drive path, the note is not recorded.
    w.NoteCreatedFile(folder.Colon("shared.mov").c_str(), IdentityOf(shared));  // even one a preparation made
    EXPECT_FALSE(w.IsCreatedFile(folder.Colon("shared.mov").c_str()));

    EXPECT_EQ(w.VCleanupFiles(), 0);
    // The static form has to give the same result as the virtual call.
    EXPECT_EQ(FileReadWriteWorker::CleanupFiles(&w), 0);
    EXPECT_TRUE(std::filesystem::exists(own));
    EXPECT_TRUE(std::filesystem::exists(shared));
    CString out;
    // Both entries are still on the list. The one added last comes off first, and the third call
    // finds the list empty.
    ASSERT_TRUE(w.fileList.RemoveFileThreadSafe(out));
    EXPECT_EQ(std::string(out.GetChars()), folder.Colon("shared.mov"));
    ASSERT_TRUE(w.fileList.RemoveFileThreadSafe(out));
    EXPECT_FALSE(w.fileList.RemoveFileThreadSafe(out));
}
