#include "SelfTestFileWorker.h"

#include "WorkerRig.h"

#include <unistd.h>

namespace {

class SelfTestFileWorkerTest : public WorkerRig {
protected:
    SelfTestFileWorker w;
};

}  // namespace

TEST_F(SelfTestFileWorkerTest, EveryPacedTransferSleepsTheWholeDelayAndMovesNoBytes)
{
    // A finer step than the rig's keeps clock readings from using up the phase, so the sleeps
    // alone decide the count.
    clock.SetStep(1);
    IOTestParameters p = Settings();
    p.transferSizeKB = 256;
    p.rateKBps = 2560;  // 100 ms per transfer
    Ready(w, p, 3);
    OnThread([&] { w.WritePhase(&w); });

    // Three seconds at 100 ms each give 30 transfers, with one either way for the edges.
    EXPECT_GE(w.results.WQy, 29u);
    EXPECT_LE(w.results.WQy, 31u);
    EXPECT_EQ(w.results.bytesWritten, 0u);
    EXPECT_EQ(w.m_TickCountMaxRead, 0u);
    EXPECT_EQ(w.fileCounter, 0);
    // Four transfers of 256 KB make a pass of the 1 MB file, then the name is reported again.
    const std::string opened = std::string("Writer 0 opened file ") + "SELF-TEST-NULL-FILE ";
    // Adding 3 rounds up, so a pass just begun counts: 30 transfers give 33 / 4 = 8 openings.
    EXPECT_EQ(Count("log", opened), int((w.results.WQy + 3) / 4));
}

TEST_F(SelfTestFileWorkerTest, AReadPassEndsAtTheMaximumFileSizeWithoutAnEndOfFileRead)
{
    clock.SetStep(1);
    IOTestParameters p = Settings();
    p.transferSizeKB = 256;
    p.rateKBps = 2560;  // 100 ms per transfer
    Ready(w, p, 3);
    OnThread([&] {
        ASSERT_TRUE(w.PrepareForReadPhase(&w));
        w.ReadPhase(&w);
    });

    EXPECT_GE(w.results.RQy, 29u);
    EXPECT_EQ(w.results.bytesRead, 0u);
    // Four reads of 256 KB walk the 1 MB file; the fourth ends the pass, and no read of
    // nothing follows it.
    EXPECT_EQ(Count("log", "Reader 0 opened file SELF-TEST-NULL-FILE "), int((w.results.RQy + 3) / 4));
    EXPECT_EQ(Count("log", "EOF detected"), 0);
}

TEST_F(SelfTestFileWorkerTest, ReadsOfNoBytesEndEachPassWithTheEndOfFileLine)
{
    IOTestParameters p = Settings();
    p.transferSizeKB = 0;
    Ready(w, p, 1);
    bool prepared = false;
    OnThread([&] {
        prepared = w.PrepareForReadPhase(&w);
        w.ReadPhase(&w);
    });
    EXPECT_TRUE(prepared);
    EXPECT_EQ(w.results.RQy, 0u);
    const int eof = Count("log", "EOF detected reader 0 file SELF-TEST-NULL-FILE ");
    EXPECT_GT(eof, 0);
    EXPECT_EQ(Count("log", "Reader 0 opened file SELF-TEST-NULL-FILE "), eof);
    EXPECT_EQ(FileMask("Preparing reader 0 for read test.  ** Creating the test file may be time-consuming ** "), 1);
}

TEST_F(SelfTestFileWorkerTest, ThePlaceholderIsNeverDeleted)
{
    // A file of the placeholder's name where a relative name would resolve, and one in
    // the tested folder.
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(folder.Posix().c_str()), 0);
    ScratchFolder::Write(folder.Posix("SELF-TEST-NULL-FILE"), "mine");
    IOTestParameters p = Settings();
    p.transferSizeKB = 256;
    p.rateKBps = 2560;
    w.SetTestParameters(p);
    w.SetOutputMgr(&out);
    ASSERT_TRUE(w.StartWorker());
    ThreadScheduler::RunUntil([&] { return w.IsDone(); });
    // The working directory belongs to the whole process, so it is restored before the results are
    // checked.
    ASSERT_EQ(chdir(previous), 0);
    free(previous);

    EXPECT_TRUE(w.IsDone());
    EXPECT_GT(w.results.WQy, 0u);
    EXPECT_GT(w.results.RQy, 0u);
    EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("SELF-TEST-NULL-FILE")), "mine");
}

TEST_F(SelfTestFileWorkerTest, AStoppedPreparationFails)
{
    Ready(w, Settings(), 1);
    bool prepared = true;
    w.SetStop();
    OnThread([&] { prepared = w.PrepareForReadPhase(&w); });
    EXPECT_FALSE(prepared);
    EXPECT_EQ(w.results.readErrors, 0u);
}
