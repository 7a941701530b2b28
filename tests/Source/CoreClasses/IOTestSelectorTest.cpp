/*
 * Checks both ways in which a selector settles its access method: a nonzero setting is taken at
 * once, while 0 starts a thread that has to be waited for.
 */
#include "IOTestSelector.h"

#include "LThread.h"

#include <gtest/gtest.h>

TEST(IOTestSelectorTest, AFixedMethodIsTakenAtOnceWithoutAThread)
{
    for (SInt32 method : {1, 2, 3, 7}) {
        IOTestSelector selector;
        IOTestParameters settings;
        settings.accessAPI = method;
        const int threads = ThreadScheduler::LiveThreadCount();
        selector.BeginTestSelection(settings);
        EXPECT_TRUE(selector.IsDone());
        EXPECT_EQ(selector.GetSelectedFileAccessMethod(), method);
        EXPECT_EQ(ThreadScheduler::LiveThreadCount(), threads);
    }
}

TEST(IOTestSelectorTest, TheAutomaticChoiceRunsOnItsThreadAndPicksThePlatformFileAPI)
{
    IOTestSelector selector;
    IOTestParameters settings;
    settings.accessAPI = 0;
    settings.drivePath = "Nowhere:at:all:";
    // Starts at 3, so the 1 expected below must come from the automatic choice.
    selector.method = 3;
    selector.BeginTestSelection(settings);
    // The choice stays open until RunUntil() gives the thread its turn.
    EXPECT_FALSE(selector.IsDone());
    EXPECT_STREQ(selector.params.drivePath.GetChars(), "Nowhere:at:all:");
    ThreadScheduler::RunUntil([&] { return selector.IsDone(); });
    EXPECT_TRUE(selector.IsDone());
    EXPECT_EQ(selector.GetSelectedFileAccessMethod(), 1);
    EXPECT_EQ(IOTestSelector::CheckAndSelectTest_ThreadControlFunc(nullptr), -1);
}
