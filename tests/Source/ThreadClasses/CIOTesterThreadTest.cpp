/*
 * Runs the reader thread from start to end on a test clock and compares the phases it went
 * through, and when, with what each set of parameters should give. The fixture builds the
 * parameters and drives the scheduler, while the scripted worker records each call, its time and
 * its budget. Parameters, scripted stops and the output manager are set before the run, because
 * the thread does its work inside it. Afterwards the tests read the recorded order, times and
 * totals.
 */
#include "CIOTesterThread.h"

#include "../CoreClasses/ScriptedWorker.h"
#include "COutputMgr.h"
#include "Clocks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ReaderThreadTest : public ::testing::Test {
protected:
    Clocks::TestClock clock{1};
    Clocks::ScopedClock installed{clock};

    static IOTestParameters Settings(SInt32 rwMethod, bool loop)
    {
        IOTestParameters p;
        p.drivePath = "Data:Tests:";
        p.rwMethod = rwMethod;
        p.loop = loop;
        p.durationMinutes = 2;
        return p;
    }

    // Starts the worker and lets the scheduler run until its reader thread is gone.
    static void Run(ScriptedWorker& w)
    {
        // A failed assertion here returns from this function only, so the calling test still goes
        // on to its own checks.
        ASSERT_TRUE(w.StartWorker());
        EXPECT_FALSE(w.IsDone());  // the thread runs at the caller's next yield
        // The condition never holds, so it cannot be what ends the run; the live thread count
        // below confirms that the thread has gone.
        ThreadScheduler::RunUntil([] { return false; });
        EXPECT_TRUE(w.IsDone());
        EXPECT_FALSE(w.running);
        EXPECT_EQ(ThreadScheduler::LiveThreadCount(), 0);
    }
};

}  // namespace

TEST_F(ReaderThreadTest, PhaseOrderForEachMethodWithAndWithoutLoopAndStop)
{
    struct Case {
        const char* name;
        SInt32 rwMethod;
        bool loop;
        // Counts W and R entries together: with 3 in a looped mixed run the stop comes in the
        // second W, and that pass still finishes its P, C and R steps.
        int phasesBeforeStop;
        bool stopFirst;
        bool prepareSucceeds;
        // One letter per recorded call. A failed preparation drops only the R: "PCRCC" becomes
        // "PCCC".
        const char* order;
    };
    const Case cases[] = {
        {"mixed", 0, false, -1, false, true, "WCPCRCC"},
        {"writes only", 1, false, -1, false, true, "WC"},
        {"reads only", 2, false, -1, false, true, "PCRCC"},
        {"reads only, preparation fails", 2, false, -1, false, false, "PCCC"},
        {"mixed, preparation fails", 0, false, -1, false, false, "WCPCCC"},
        {"writes only, loop, stop in the third phase", 1, true, 3, false, true, "WWWC"},
        {"reads only, loop, stop in the second phase", 2, true, 2, false, true, "PCRCPCRCC"},
        {"mixed, loop, stop in the third phase", 0, true, 3, false, true, "WCPCRCWCPCRCC"},
        {"unknown method runs as mixed", 9, false, -1, false, true, "WCPCRCC"},
        {"stop before the thread first runs: one pass", 0, true, -1, true, true, "WCPCRCC"},
        {"writes only, stop first", 1, true, -1, true, true, "WC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWorker w;
        w.SetTestParameters(Settings(c.rwMethod, c.loop));
        w.phasesBeforeStop = c.phasesBeforeStop;
        w.prepareSucceeds = c.prepareSucceeds;
        if (c.stopFirst) {
            w.SetStop();
        }
        Run(w);
        EXPECT_EQ(w.Order(), c.order);
        if (c.stopFirst) {
            EXPECT_EQ(w.results.WQy + w.results.RQy, 0u);  // each phase ended at its first stop check
        }
    }
}

TEST_F(ReaderThreadTest, TwoMinuteWritesThenReadsOnTheTestClock)
{
    ScriptedWorker w;
    // Two minutes are 120 seconds, which the mixed method splits into 60 for writing and 60 for
    // reading.
    w.SetTestParameters(Settings(0, false));
    const UInt32 before = CTime::GetCurrentTime();
    Run(w);

    ASSERT_EQ(w.Order(), "WCPCRCC");
    EXPECT_EQ(w.writeSecs, 60);
    EXPECT_EQ(w.readSecs, 60);
    EXPECT_EQ(w.calls[0].budget, 60);
    EXPECT_EQ(w.calls[4].budget, 60);
    EXPECT_EQ(w.startTime, before);
    EXPECT_EQ(w.calls[0].at, w.startTime);       // the write phase at once
    EXPECT_EQ(w.calls[4].at, w.startTime + 60);  // the read phase after its minute
    EXPECT_EQ(w.endTime, w.startTime + 120);
    EXPECT_EQ(w.totalWriteSecs, 60u);
    EXPECT_EQ(w.totalReadSecs, 60u);
    EXPECT_EQ(w.results.WQy, 60u);
    EXPECT_EQ(w.results.RQy, 60u);

    IOTestResults snapshot;
    w.GetTestResults(snapshot);
    EXPECT_EQ(snapshot.elapsedSecs, 120u);
    // One write per clock second at 262144 bytes each: 60 of them make 15728640 bytes.
    EXPECT_EQ(snapshot.bytesWritten, 60u * 262144u);
    EXPECT_EQ(snapshot.kind, 0);
    EXPECT_TRUE(snapshot.hasRead);
    EXPECT_TRUE(snapshot.hasWrite);
}

TEST_F(ReaderThreadTest, EndingLineAndOneSecondPauseOnlyWithAnOutputManager)
{
    {
        COutputMgr mgr;
        CString status;
        mgr.SetOutputCStrPtr(&status);
        ScriptedWorker w;
        IOTestParameters p = Settings(1, false);
        // With no duration, what the clock shows beyond endTime is the pause alone.
        p.durationMinutes = 0;
        w.SetTestParameters(p);
        w.SetOutputMgr(&mgr);
        Run(w);
        const std::string line = status.GetChars();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(line.rfind("Ending reader #: 0 ", 0), 0u) << line;
        EXPECT_EQ(line.back(), '\r');
        // Only the length of the date and time is compared: 20 fixed characters plus that text.
        EXPECT_EQ(line.size(), std::string("Ending reader #: 0 \r").size() + CTime::GetCurrentDateTime().GetLength());
        EXPECT_GE(CTime::GetCurrentTime() - w.endTime, 1u);
        EXPECT_EQ(w.SecondsElapsed(), w.endTime - w.startTime);
    }
    {
        ScriptedWorker w;
        IOTestParameters p = Settings(1, false);
        p.durationMinutes = 0;
        w.SetTestParameters(p);
        Run(w);
        EXPECT_EQ(CTime::GetCurrentTime(), w.endTime);  // no pause
    }
}

TEST_F(ReaderThreadTest, LoopedWritesRunUntilStopped)
{
    ScriptedWorker w;
    w.SetTestParameters(Settings(1, true));
    w.phasesBeforeStop = 4;
    Run(w);
    EXPECT_EQ(w.Order(), "WWWWC");
    // Writes alone get the whole 120 seconds per phase, not half, so four phases take 480.
    EXPECT_EQ(w.endTime - w.startTime, 4u * 120u);
    EXPECT_EQ(w.results.WQy, 480u);
}
