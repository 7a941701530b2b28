/*
 * Checks how messages travel between broadcasters and listeners: their order, what deleting either
 * side in mid-delivery does, and the on and off switches at both ends. A test links recorders to
 * one or two broadcasters, and the recorders append "name:message" to one shared log, so comparing
 * that log shows both who heard a message and in which order. A recorder can also carry a hook
 * that runs during delivery, which lets a test broadcast again or delete an object while a
 * broadcast is still under way.
 */
#include <gtest/gtest.h>

#include "LBroadcaster.h"
#include "LListener.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class Recorder : public LListener {
public:
    Recorder(std::vector<std::string>& log, std::string name) : mLog(log), mName(std::move(name)) {}
    void ListenToMessage(MessageT message, void*) override
    {
        // Logged before the hook runs, so a message the hook sends appears after the one that
        // caused it.
        mLog.push_back(mName + ":" + std::to_string(message));
        if (onMessage) onMessage(message);
    }
    std::function<void(MessageT)> onMessage;

private:
    // Borrowed from the test, so the log must be declared before the recorders that write to it.
    std::vector<std::string>& mLog;
    std::string mName;
};

TEST(Broadcaster, MessagesNestSynchronouslyInListenerOrder)
{
    std::vector<std::string> log;
    LBroadcaster outer, inner;
    Recorder a(log, "a"), b(log, "b"), c(log, "c");
    outer.AddListener(&a);
    outer.AddListener(&b);
    inner.AddListener(&c);
    a.onMessage = [&](MessageT m) {
        if (m == 1) inner.BroadcastMessage(2);
    };
    c.onMessage = [&](MessageT m) {
        if (m == 2) outer.BroadcastMessage(3);  // re-entering the outer broadcaster
    };
    // Message 1 reaches a, whose hook sends 2 to c, whose hook sends 3 to a and b. Only when those
    // calls return does 1 move on to b, hence "b:1" last.
    outer.BroadcastMessage(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "c:2", "a:3", "b:3", "b:1"}));
}

TEST(Broadcaster, LinksDropAtBothEndsWhenEitherSideIsDeleted)
{
    std::vector<std::string> log;
    Recorder keeper(log, "k");
    auto* broadcaster = new LBroadcaster;
    auto* listener = new Recorder(log, "l");
    broadcaster->AddListener(listener);
    broadcaster->AddListener(&keeper);
    EXPECT_TRUE(listener->HasBroadcaster(broadcaster));
    delete listener;
    EXPECT_FALSE(broadcaster->HasListener(listener));
    broadcaster->BroadcastMessage(5);
    EXPECT_EQ(log, (std::vector<std::string>{"k:5"}));
    delete broadcaster;
    EXPECT_FALSE(keeper.HasBroadcaster(broadcaster));
}

TEST(Broadcaster, ListenerDeletedDuringABroadcastIsNotCalled)
{
    std::vector<std::string> log;
    LBroadcaster broadcaster;
    Recorder first(log, "first");
    auto* second = new Recorder(log, "second");
    broadcaster.AddListener(&first);
    broadcaster.AddListener(second);
    first.onMessage = [&](MessageT) { delete second; };
    broadcaster.BroadcastMessage(7);
    EXPECT_EQ(log, (std::vector<std::string>{"first:7"}));
}

TEST(Broadcaster, BroadcasterDeletedByItsListenerStopsAtOnce)
{
    std::vector<std::string> log;
    auto* broadcaster = new LBroadcaster;
    Recorder first(log, "first"), second(log, "second");
    broadcaster->AddListener(&first);
    broadcaster->AddListener(&second);
    // Taken while the broadcaster still exists; afterwards the token answers whether it is gone.
    auto alive = broadcaster->GetAliveToken();
    first.onMessage = [&](MessageT) { delete broadcaster; };
    broadcaster->BroadcastMessage(8);
    EXPECT_EQ(log, (std::vector<std::string>{"first:8"}));
    EXPECT_FALSE(IsAlive(alive));
    EXPECT_FALSE(second.HasBroadcaster(broadcaster));
}

TEST(Broadcaster, StoppedBroadcasterAndListenerHearNothing)
{
    std::vector<std::string> log;
    LBroadcaster broadcaster;
    Recorder a(log, "a");
    broadcaster.AddListener(&a);
    broadcaster.AddListener(&a);  // once only
    // Message 1 is stopped at the broadcaster and 2 at the listener, and neither is kept for
    // later. The single "a:3" also shows that the repeated AddListener made no second link.
    broadcaster.StopBroadcasting();
    broadcaster.BroadcastMessage(1);
    broadcaster.StartBroadcasting();
    a.StopListening();
    broadcaster.BroadcastMessage(2);
    a.StartListening();
    broadcaster.BroadcastMessage(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:3"}));
}

}  // namespace
