/*
 * Drives critical regions from the main thread and from cooperative threads, on a test clock that
 * starts at 0. A started thread gets its turn when the main thread yields or calls RunUntil, so
 * the tests set the order of events by where they yield. The threads record what they see in
 * captured variables, and the main thread compares these once it has control again. Passing
 * RunUntil a condition that stays false lets the started threads run to their end.
 */
#include <gtest/gtest.h>

#include "Clocks.h"
#include "CriticalRegions.h"
#include "LThread.h"
#include "LambdaThread.h"

#include <string>
#include <vector>

namespace {

// The clock is declared before the scoped object built from it, so it also outlives that object.
// TearDown runs before the destructor, so the thread count is checked while the region still
// exists.
class CriticalRegions : public ::testing::Test {
protected:
    CriticalRegions() : scoped(clock) { EXPECT_EQ(MPCreateCriticalRegion(&region), noErr); }
    ~CriticalRegions() override { MPDeleteCriticalRegion(region); }
    void TearDown() override { EXPECT_EQ(ThreadScheduler::LiveThreadCount(), 0); }

    Clocks::TestClock clock{0};
    Clocks::ScopedClock scoped;
    MPCriticalRegionID region = nullptr;
    std::vector<std::string> log;
};

TEST_F(CriticalRegions, AHeldRegionBlocksOtherThreadsUntilReleasedInTurn)
{
    ASSERT_EQ(MPEnterCriticalRegion(region, kDurationForever), noErr);
    LThread* threads[2];
    const char* names[2] = {"first", "second"};
    for (int i = 0; i < 2; ++i) {
        // The name is copied into the closure because the body runs after the loop, when i is
        // gone. The other captures are references to objects that outlive the threads.
        threads[i] = StartThread([&, name = names[i]] {
            log.push_back(std::string(name) + " waits");
            EXPECT_EQ(MPEnterCriticalRegion(region, kDurationForever), noErr);
            log.push_back(std::string(name) + " holds");
            // Yielding while holding the region gives the second thread a chance to break in. The
            // log proves it can't: "first leaves" comes before "second holds".
            LThread::Yield();
            log.push_back(std::string(name) + " leaves");
            EXPECT_EQ(MPExitCriticalRegion(region), noErr);
        });
    }
    LThread::Yield();
    // Both threads already wait after the first yield. A second one must add nothing to the log,
    // because a blocked thread gets no turn.
    LThread::Yield();
    EXPECT_EQ(log, (std::vector<std::string>{"first waits", "second waits"}));
    EXPECT_EQ(threads[0]->GetState(), LThread::threadState_Blocked);
    EXPECT_FALSE(ThreadScheduler::AnyThreadReady());  // waiting is not a busy spin

    EXPECT_EQ(MPExitCriticalRegion(region), noErr);  // hands it to the first; no switch
    EXPECT_EQ(threads[0]->GetState(), LThread::threadState_Ready);
    EXPECT_EQ(threads[1]->GetState(), LThread::threadState_Blocked);
    // Ownership passed to the first waiter at the exit, before that thread has run. The main
    // thread is therefore no longer the owner, and an enter that may not wait times out.
    EXPECT_EQ(MPEnterCriticalRegion(region, kDurationImmediate), kMPTimeoutErr);
    ThreadScheduler::RunUntil([] { return false; });
    EXPECT_EQ(log, (std::vector<std::string>{"first waits", "second waits", "first holds", "first leaves",
                                             "second holds", "second leaves"}));
    EXPECT_EQ(MPEnterCriticalRegion(region, kDurationImmediate), noErr);
    EXPECT_EQ(MPExitCriticalRegion(region), noErr);
}

TEST_F(CriticalRegions, TheOwnerEntersAgainAndEachEnterNeedsItsExit)
{
    std::vector<OSStatus> seen;
    // Tries the region from a fresh thread and runs that thread to its end. Another thread is
    // needed because an enter by the owner would succeed and show nothing.
    auto probe = [&] {
        StartThread([&] { seen.push_back(MPEnterCriticalRegion(region, kDurationImmediate)); });
        ThreadScheduler::RunUntil([] { return false; });
    };
    ASSERT_EQ(MPEnterCriticalRegion(region, kDurationForever), noErr);
    ASSERT_EQ(MPEnterCriticalRegion(region, kDurationForever), noErr);
    // Two enters less one exit leave the region held, so the next probe records a timeout.
    EXPECT_EQ(MPExitCriticalRegion(region), noErr);
    probe();
    EXPECT_EQ(MPExitCriticalRegion(region), noErr);
    EXPECT_EQ(MPExitCriticalRegion(region), kMPNotOwnerErr);
    StartThread([&] {
        EXPECT_EQ(MPEnterCriticalRegion(region, kDurationForever), noErr);
        LThread::Yield();
        EXPECT_EQ(MPExitCriticalRegion(region), noErr);
    });
    // One yield takes the thread as far as its own Yield, where it holds the region.
    LThread::Yield();
    EXPECT_EQ(MPExitCriticalRegion(region), kMPNotOwnerErr);  // held by the thread
    ThreadScheduler::RunUntil([] { return false; });
    probe();  // the thread that held it last left it: free again
    EXPECT_EQ(seen, (std::vector<OSStatus>{kMPTimeoutErr, noErr}));
    EXPECT_EQ(MPExitCriticalRegion(region), kMPNotOwnerErr);  // taken by the probe, which ended
}

TEST_F(CriticalRegions, AWaitWithATimeoutEndsAtItsDeadline)
{
    ASSERT_EQ(MPEnterCriticalRegion(region, kDurationForever), noErr);
    OSStatus result = noErr;
    UInt64 endedAt = 0;
    StartThread([&] {
        result = MPEnterCriticalRegion(region, 50);
        endedAt = clock.Now();
    });
    ThreadScheduler::RunUntil([] { return false; });
    EXPECT_EQ(result, kMPTimeoutErr);
    // Nobody releases the region, so the wait ends by its timeout: 50 ms is 50,000 microseconds on
    // a clock that started at 0.
    EXPECT_EQ(endedAt, 50'000u);
    EXPECT_EQ(MPExitCriticalRegion(region), noErr);
}

TEST_F(CriticalRegions, DeletingARegionReleasesItsWaitersAndStaleIDsAreRefused)
{
    MPCriticalRegionID doomed = nullptr;
    ASSERT_EQ(MPCreateCriticalRegion(&doomed), noErr);
    ASSERT_EQ(MPEnterCriticalRegion(doomed, kDurationForever), noErr);
    OSStatus result = noErr;
    StartThread([&] { result = MPEnterCriticalRegion(doomed, kDurationForever); });
    // The thread must already be waiting when the region is deleted. Without this yield it would
    // first run afterwards and meet a stale ID, which gives kMPInvalidIDErr and not kMPDeletedErr.
    LThread::Yield();
    // Deleting succeeds although the main thread holds the region and another thread waits for it.
    EXPECT_EQ(MPDeleteCriticalRegion(doomed), noErr);
    ThreadScheduler::RunUntil([] { return false; });
    EXPECT_EQ(result, kMPDeletedErr);
    EXPECT_EQ(MPEnterCriticalRegion(doomed, kDurationForever), kMPInvalidIDErr);
    EXPECT_EQ(MPExitCriticalRegion(doomed), kMPInvalidIDErr);
    EXPECT_EQ(MPDeleteCriticalRegion(doomed), kMPInvalidIDErr);
    EXPECT_EQ(MPEnterCriticalRegion(nullptr, kDurationForever), kMPInvalidIDErr);
}

}  // namespace
