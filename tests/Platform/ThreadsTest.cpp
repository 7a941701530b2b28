/*
 * Checks the cooperative thread scheduler: order of turns, sleeping, deletion, exceptions, stacks
 * and shutdown. Threads run on stacks of their own and give up control by yielding, sleeping or
 * ending, so plain captured variables can be shared without locks. Time comes from a test clock,
 * which lets long sleeps finish at once and makes wake times exact. Most tests end by running the
 * scheduler until their threads are gone; those that shut it down or overflow a stack run in child
 * processes.
 */
#include <gtest/gtest.h>

#include "Clocks.h"
#include "Fibers.h"
#include "LAttachable.h"
#include "LThread.h"
#include "LambdaThread.h"
#include "Threads.h"
#include "UMainThread.h"

#include <unistd.h>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The clock is declared before the scoped object that is built from it, so it is also destroyed
// after it.
class Threads : public ::testing::Test {
protected:
    Threads() : scoped(clock) {}
    void TearDown() override
    {
        // Every test leaves no thread behind for the next one.
        EXPECT_EQ(ThreadScheduler::LiveThreadCount(), 0);
    }
    UInt64 Now() const { return clock.Now(); }

    Clocks::TestClock clock{0};
    Clocks::ScopedClock scoped;
    std::vector<std::string> log;
};

TEST_F(Threads, ResumeDoesNotSwitchAndYieldRunsEveryReadyThreadOnceRoundRobin)
{
    bool gone[3] = {false, false, false};
    const char* names[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        // i is captured by value because the body first runs after the loop has ended. The flag
        // passed last turns true when the thread is gone.
        StartThread(
            [&, i] {
                log.push_back(std::string(names[i]) + "1");
                LThread::Yield();
                log.push_back(std::string(names[i]) + "2");
            },
            &gone[i]);
    }
    // Starting a thread makes it ready but doesn't switch to it, so nothing is logged until the
    // first yield.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(ThreadScheduler::AnyThreadReady());
    // 0 means a thread can run now, a positive number is the time until the next sleeper is due,
    // and -1 means there is nothing to wait for.
    EXPECT_EQ(ThreadScheduler::MicrosecondsUntilNextWake(), 0);

    // One yield from the main thread runs all three up to their own Yield and then comes back
    // here. The second yield lets them finish.
    LThread::Yield();
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1", "C1"}));
    LThread::Yield();
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1", "C1", "A2", "B2", "C2"}));
    EXPECT_TRUE(gone[0] && gone[1] && gone[2]);
    EXPECT_FALSE(ThreadScheduler::AnyThreadReady());
    EXPECT_EQ(ThreadScheduler::MicrosecondsUntilNextWake(), -1);
}

TEST_F(Threads, YieldToRunsAReadyThreadFirstAndFallsBackToAPlainYield)
{
    bool stop = false;
    // name is copied because it is a parameter and is gone when the thread runs. stop and log stay
    // shared by reference.
    auto looper = [&](const char* name) {
        return StartThread([&, name] {
            while (!stop) {
                log.push_back(name);
                LThread::Yield();
            }
        });
    };
    looper("A");
    LThread* b = looper("B");
    LThread* c = looper("C");
    // Built directly and not through StartThread, so it stays suspended: nothing in this test
    // resumes it.
    LambdaThread* suspended = new LambdaThread([&] { log.push_back("S"); });
    LThread* sleeper = StartThread([&] {
        LThread::sThread->Sleep(1000);
        log.push_back("Z");
    });
    LThread::Yield();  // the sleeper goes to sleep
    ASSERT_EQ(sleeper->GetState(), LThread::threadState_Sleeping);
    // Drops the entries of the first round, so that the log below holds one round at a time.
    log.clear();

    // The order follows from a queue in which a thread that has run goes to the back. From A, B,
    // C, choosing C gives C, A, B. Choosing B next gives B, C, A, and plain yields then repeat
    // that order.
    LThread::Yield(c);
    EXPECT_EQ(log, (std::vector<std::string>{"C", "A", "B"}));
    log.clear();
    YieldToThread(b->GetThreadID());
    EXPECT_EQ(log, (std::vector<std::string>{"B", "C", "A"}));
    // Not ready, or no such thread: the round robin goes on as a plain yield.
    const std::vector<std::string> plain{"B", "C", "A"};
    log.clear();
    LThread::Yield(suspended);
    EXPECT_EQ(log, plain);
    log.clear();
    // Naming a sleeping thread doesn't wake it before its deadline.
    YieldToThread(sleeper->GetThreadID());
    EXPECT_EQ(log, plain);
    log.clear();
    YieldToThread(999999);
    EXPECT_EQ(log, plain);
    EXPECT_EQ(suspended->GetState(), LThread::threadState_Suspended);

    stop = true;
    // A suspended thread counts as live, so TearDown would fail if it were left.
    delete suspended;  // never started: dropped at once
    // The loopers see stop on their next turn and end. The sleeper is still waiting for its
    // deadline, so "Z" is the last entry.
    ThreadScheduler::RunUntil([] { return false; });
    EXPECT_EQ(log.back(), "Z");
}

TEST_F(Threads, SleepWakesAtItsDeadlineAndNotBefore)
{
    UInt64 wokeAt = 0;
    LThread* t = StartThread([&] {
        LThread::sThread->Sleep(500);
        wokeAt = Now();
    });
    LThread::Yield();
    EXPECT_EQ(t->GetState(), LThread::threadState_Sleeping);
    EXPECT_FALSE(ThreadScheduler::AnyThreadReady());
    EXPECT_EQ(ThreadScheduler::MicrosecondsUntilNextWake(), 500'000);

    // One microsecond short of the 500,000 that 500 ms make, to show that the sleeper isn't woken
    // early.
    clock.Advance(499'999);
    LThread::Yield();
    EXPECT_EQ(wokeAt, 0u);
    EXPECT_EQ(ThreadScheduler::MicrosecondsUntilNextWake(), 1);

    clock.Advance(1);
    // A sleeper whose deadline has come counts as ready at once, before any yield.
    EXPECT_TRUE(ThreadScheduler::AnyThreadReady());
    LThread::Yield();
    EXPECT_EQ(wokeAt, 500'000u);
}

TEST_F(Threads, WaitingForSleepersJumpsTheTestClockToEachDeadlineInTurn)
{
    std::vector<std::pair<int, UInt64>> woke;
    // The sleeps start out of order and one length occurs twice. Threads must wake by deadline,
    // and two with the same deadline both see the same time.
    for (int ms : {300, 100, 200, 100}) {
        StartThread([&, ms] {
            LThread::sThread->Sleep(ms);
            woke.emplace_back(ms, Now());
        });
    }
    // No thread is ready while all four sleep, so the scheduler moves the test clock on to the
    // next deadline.
    ThreadScheduler::RunUntil([] { return false; });
    EXPECT_EQ(woke,
              (std::vector<std::pair<int, UInt64>>{{100, 100'000}, {100, 100'000}, {200, 200'000}, {300, 300'000}}));
}

TEST_F(Threads, AMainThreadThatSleepsWaitsOnTheClockWhileOthersRun)
{
    // Creating this object makes it the current thread; without one, sThread is null while the
    // main thread runs.
    auto* mainThread = new UMainThread;
    EXPECT_EQ(LThread::sThread, mainThread);
    int turns = 0;
    bool stop = false;
    LThread* seen = nullptr;
    StartThread([&] {
        seen = LThread::sThread;
        while (!stop) {
            ++turns;
            LThread::sThread->Sleep(100);
        }
    });
    // The main thread's sleep returns at its own deadline, and the worker gets its turns in the
    // meantime.
    mainThread->Sleep(1000);
    EXPECT_EQ(LThread::sThread, mainThread);
    EXPECT_EQ(Now(), 1'000'000u);
    EXPECT_EQ(turns, 10);  // at 0, 100, ..., 900 ms; the one due at 1000 ms runs after main
    EXPECT_NE(seen, mainThread);
    EXPECT_NE(seen, nullptr);
    // The worker is still asleep or due at this point. It has to see stop and end before the test
    // does.
    stop = true;
    ThreadScheduler::RunUntil([] { return false; });
    delete mainThread;
    EXPECT_EQ(LThread::sThread, nullptr);
}

TEST_F(Threads, AThreadIsDeletedAfterRunAndItsStackReleased)
{
    // A count taken beforehand, so that the checks compare differences and don't depend on stacks
    // that were mapped earlier.
    const std::size_t stacksBefore = Fibers::Fiber::MappedStacks();
    bool gone = false;
    void* result = nullptr;
    int value = 42;
    LThread* seen = nullptr;
    auto* t =
        new LambdaThread([&] { seen = LThread::sThread; }, &gone, LThread::threadOption_Suspended, &result, &value);
    // The stack is mapped when the thread is created, even though the thread is still suspended.
    EXPECT_EQ(Fibers::Fiber::MappedStacks(), stacksBefore + 1);
    EXPECT_EQ(ThreadScheduler::LiveThreadCount(), 1);
    t->Resume();
    EXPECT_EQ(t->GetState(), LThread::threadState_Ready);
    LThread::Yield();
    EXPECT_EQ(seen, t);
    EXPECT_TRUE(gone);
    // The thread's result is the pointer handed in at creation, and it has been stored by the time
    // the thread is gone.
    EXPECT_EQ(result, &value);
    EXPECT_EQ(LThread::sThread, nullptr);  // the main thread without a UMainThread object
    EXPECT_EQ(Fibers::Fiber::MappedStacks(), stacksBefore);
    EXPECT_EQ(ThreadScheduler::LiveThreadCount(), 0);
}

TEST_F(Threads, AnExceptionThrownInRunIsDroppedAndTheThreadEnds)
{
    bool gone[2] = {false, false};
    int laterTurns = 0;
    // This thread throws on its first turn. The next one throws after a yield, when it has already
    // been switched out and back in.
    StartThread([] { throw std::runtime_error("lost"); }, &gone[0]);
    StartThread(
        [] {
            LThread::Yield();
            throw 7;
        },
        &gone[1]);
    StartThread([&] {
        // The yield in the loop header gives this thread three counted turns, which shows that the
        // scheduler goes on after both exceptions.
        for (int i = 0; i < 3; ++i, LThread::Yield()) {
            ++laterTurns;
        }
    });
    ThreadScheduler::RunUntil([] { return false; });
    EXPECT_TRUE(gone[0]);
    EXPECT_TRUE(gone[1]);
    EXPECT_EQ(laterTurns, 3);
}

// Rethrows the exception being handled to read its text. It must be called from inside a handler,
// since a bare throw with nothing to rethrow ends the program.
std::string CurrentMessage()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The C++ runtime records handled exceptions per system thread, not per stack. Threads that share
// one system thread need that record switched along with the stack, or a handler could see another
// thread's exception.
TEST_F(Threads, EachThreadKeepsItsOwnExceptionBeingHandled)
{
    std::string seenByThread;
    StartThread([&] {
        try {
            throw std::runtime_error("thread");
        } catch (...) {
            LThread::Yield();
            seenByThread = CurrentMessage();
        }
    });
    try {
        throw std::runtime_error("main");
    } catch (...) {
        LThread::Yield();  // the thread yields from inside its own handler
        EXPECT_EQ(CurrentMessage(), "main");
        // The thread now finishes its handler and ends, while the main thread is still inside its
        // own. The main thread's exception must survive that too.
        LThread::Yield();
        EXPECT_EQ(CurrentMessage(), "main");
    }
    EXPECT_EQ(seenByThread, "thread");
    EXPECT_FALSE(std::current_exception());
}

// Uses about `kilobytes` of stack.
int Recurse(int kilobytes)
{
    // Volatile accesses at both ends keep the compiler from dropping the array, so each level
    // really takes its kilobyte.
    volatile char frame[1024];
    frame[0] = char(kilobytes);
    frame[sizeof frame - 1] = 1;
    if (kilobytes <= 1) {
        return frame[0] + frame[sizeof frame - 1];
    }
    // The addition after the call keeps the frame in use until the deeper call returns. The last
    // level gives 1 + 1 and the others add 1, so Recurse(3) is 4 and Recurse(n) is n + 1.
    return Recurse(kilobytes - 1) + frame[sizeof frame - 1];
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer makes stack frames larger, so a smaller depth is used with it.
constexpr int kDeepKilobytes = 2 * 1024;
#else
constexpr int kDeepKilobytes = 5 * 1024;
#endif

TEST_F(Threads, AThreadCanUseMegabytesOfStack)
{
    int sum = 0;
    StartThread([&] { sum = Recurse(kDeepKilobytes); });
    ThreadScheduler::RunUntil([] { return false; });
    EXPECT_EQ(sum, 1 + kDeepKilobytes);
}

TEST_F(Threads, YieldAttachmentAnswersTheEventMessageWithOneYield)
{
    int turns = 0;
    bool stop = false;
    StartThread([&] {
        while (!stop) {
            ++turns;
            LThread::Yield();
        }
    });
    LAttachable host;
    auto* attachment = new LYieldAttachment(-1);
    host.AddAttachment(attachment);
    EXPECT_EQ(attachment->GetOwnerHost(), &host);

    // The looping thread adds one to turns whenever it runs, so turns counts the yields made by
    // the attachment.
    EXPECT_TRUE(host.ExecuteAttachments(msg_Event, nullptr));
    EXPECT_EQ(turns, 1);
    // Another message must not cause a yield.
    host.ExecuteAttachments(msg_Event + 1, nullptr);
    EXPECT_EQ(turns, 1);
    host.ExecuteAttachments(msg_Event, nullptr);
    EXPECT_EQ(turns, 2);

    // Removing the attachment detaches it without deleting it, which is why it can be added again
    // below.
    host.RemoveAttachment(attachment);
    host.ExecuteAttachments(msg_Event, nullptr);
    EXPECT_EQ(turns, 2);
    host.AddAttachment(attachment);  // owned again: deleted with the host
    // The thread refers to stop and turns on this stack, so it has to end before the test returns.
    stop = true;
    ThreadScheduler::RunUntil([] { return false; });
}

// A phase of the program: a paced worker, an unpaced one yielding to the timer thread on a
// quarter-second budget, and the timer thread ticking every 333 ms, for two minutes.
TEST_F(Threads, TwoMinutesOfSleepsAndYieldsRunOnTheTestClock)
{
    // The unpaced loop below spins on the clock without sleeping. On a clock that stood still it
    // would not get past its first 251 ms.
    clock.SetStep(50);
    UInt32 start = 0;
    GetSteadyDateTime(&start);
    auto elapsed = [&] {
        UInt32 now = 0;
        GetSteadyDateTime(&now);
        return now - start;
    };
    bool pacedDone = false;
    bool unpacedDone = false;
    int timerTicks = 0;
    int pacedTransfers = 0;
    auto* timer = StartThread([&] {
        // The timer runs until both workers are done, so there is a thread to yield to for as long
        // as the unpaced one needs it.
        while (!(pacedDone && unpacedDone)) {
            ++timerTicks;
            LThread::sThread->Sleep(333);
        }
    });
    const ThreadID timerID = timer->GetThreadID();
    StartThread([&] {
        while (elapsed() < 120) {
            ++pacedTransfers;
            LThread::sThread->Sleep(10);
        }
        pacedDone = true;
    });
    StartThread([&] {
        UnsignedWide lastYield;
        Microseconds(&lastYield);
        while (elapsed() < 120) {
            UnsignedWide now;
            Microseconds(&now);
            // Only the low 32 bits are compared. The unsigned difference stays right when the
            // counter wraps, as long as the gap is below 2^32 microseconds, about 71 minutes.
            if (now.lo - lastYield.lo >= 251'000) {
                // If the timer is asleep this is a plain yield, and that is how the paced worker
                // gets its turns.
                YieldToThread(timerID);
                lastYield = now;
            }
        }
        unpacedDone = true;
    });
    ThreadScheduler::RunUntil([&] { return pacedDone && unpacedDone && timerTicks > 0; });
    // The timer may still be asleep when both workers are done. This lets it wake, see the flags
    // and end.
    ThreadScheduler::RunUntil([] { return false; });

    // The time is read in whole seconds, so the run may end up to one second past the 120.
    EXPECT_GE(elapsed(), 120u);
    EXPECT_LE(elapsed(), 121u);
    // The unpaced loop holds the processor for 251 ms between its yields: the paced one gets
    // one turn per yield, and the timer (333 ms) every second yield.
    EXPECT_NEAR(pacedTransfers, 120'000 / 251, 3);
    // The divisions give 478 turns for the paced worker and 239 for the timer. At the first yield
    // after 251 ms the timer still sleeps; at the second, after 502 ms, it is due.
    EXPECT_NEAR(timerTicks, 120'000 / 502, 3);
}

// After Shutdown a fresh process is needed, so these run in child processes.
TEST(ThreadsShutdown, NothingRunsAfterTheEventLoopHasEnded)
{
    // The child can report just an exit code, so its checks are joined into one. One yield gives
    // both endless threads a turn, hence 2 runs; a third thread is created before the shutdown and
    // resumed after it. The clock ends at 1,000,000 plus 50 ms, which is 1,050,000.
    EXPECT_EXIT(
        {
            Clocks::TestClock clock(0);
            Clocks::ScopedClock scoped(clock);
            int runs = 0;
            StartThread([&] {
                for (;;) {
                    ++runs;
                    // This thread is asleep at the shutdown while the next one is ready to run, so
                    // both states are covered.
                    LThread::sThread->Sleep(10);
                }
            });
            StartThread([&] {
                for (;;) {
                    ++runs;
                    LThread::Yield();
                }
            });
            LThread::Yield();
            const int before = runs;
            auto* later = new LambdaThread([&] { ++runs; });
            ThreadScheduler::Shutdown();
            later->Resume();
            LThread::Yield();
            YieldToThread(later->GetThreadID());
            ThreadScheduler::RunUntil([] { return false; });
            clock.Advance(1'000'000);
            const bool idle = !ThreadScheduler::AnyThreadReady() && ThreadScheduler::MicrosecondsUntilNextWake() == -1;
            UMainThread mainThread;
            mainThread.Sleep(50);  // the main thread alone still sleeps on the clock
            const bool slept = clock.Now() == 1'050'000;
            delete later;
            std::exit(before == 2 && runs == before && idle && slept && ThreadScheduler::IsShutDown() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ThreadsShutdown, ShutdownFromAThreadReturnsToTheMainThreadForGood)
{
    EXPECT_EXIT(
        {
            bool after = false;
            StartThread([&] {
                // This call doesn't return to the thread. Control goes back to the main thread's
                // Yield, so after must still be false.
                ThreadScheduler::Shutdown();
                after = true;
            });
            LThread::Yield();
            std::exit(!after && ThreadScheduler::IsShutDown() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Volatile, so the compiler has to read it on each call and can't treat the recursion as endless.
volatile bool gKeepGoing = true;

// Frames larger than the guard: without page-by-page probing they would step over it.
constexpr std::size_t kHugeFrame = std::size_t(96) << 10;

// Recurses until the stack runs out. frame[0] is added after the inner call returns, so the frame
// must stay and the call can't become a jump.
int Bottomless(int depth)
{
    volatile char frame[kHugeFrame];
    frame[0] = char(depth);
    return gKeepGoing ? Bottomless(depth + 1) + frame[0] : frame[0];
}

// The inaccessible mapping right below the readable stack that holds `local`, from the
// process's own map of its memory.
std::pair<std::uintptr_t, std::uintptr_t> GuardBelow(const void* local)
{
    const auto at = reinterpret_cast<std::uintptr_t>(local);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::uintptr_t prevLow = 0, prevHigh = 0;
    std::string prevPerms;
    // The map lists regions by rising address, so the one read just before is the nearest below.
    while (std::getline(maps, line)) {
        std::uintptr_t low = 0, high = 0;
        char perms[5] = {};
        // The low and high address and the permissions are enough; the rest of the line is
        // ignored. Four permission characters and a NUL fill perms.
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &low, &high, perms) != 3) continue;
        if (low <= at && at < high) {
            // The region below counts as a guard if it ends exactly where the stack begins and
            // allows no access at all. Otherwise the pair of zeros stands for no guard.
            return prevHigh == low && prevPerms == "---p" ? std::make_pair(prevLow, prevHigh)
                                                          : std::make_pair(std::uintptr_t(0), std::uintptr_t(0));
        }
        prevLow = low;
        prevHigh = high;
        prevPerms = perms;
    }
    return {0, 0};
}

// Filled in by the thread before it overflows its stack. The signal handler can't look the range
// up itself, because reading a file through a stream isn't allowed there.
std::uintptr_t gGuardLow = 0;
std::uintptr_t gGuardHigh = 0;

// Tells by the faulting address whether the overflow stopped in the guard, and ends the process
// with 3 if so and 4 if not. It must not return, since the faulting access would then be tried
// again. write and _exit may be called from a signal handler, unlike printf and exit.
void OnOverflow(int, siginfo_t* info, void*)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const bool inGuard = gGuardLow <= address && address < gGuardHigh;
    const char* text = inGuard ? "fault in the guard\n" : "fault outside the guard\n";
    [[maybe_unused]] ssize_t n = write(2, text, std::strlen(text));
    _exit(inGuard ? 3 : 4);
}

TEST(ThreadsStack, OverflowHitsTheGuardPage)
{
    // Passing needs both exit code 3 and the handler's message on stderr, so a crash of another
    // kind doesn't count. The setup order matters: the alternate stack and the handlers have to be
    // in place before the thread starts to recurse.
    EXPECT_EXIT(
        {
            // The fault is taken on a stack of its own: the fiber's stack has no room left.
            static char altStack[1 << 16];
            stack_t alt{};
            alt.ss_sp = altStack;
            alt.ss_size = sizeof altStack;
            sigaltstack(&alt, nullptr);
            struct sigaction action {};
            action.sa_sigaction = OnOverflow;
            action.sa_flags = SA_SIGINFO | SA_ONSTACK;
            sigaction(SIGSEGV, &action, nullptr);
            sigaction(SIGBUS, &action, nullptr);
            StartThread([] {
                volatile char here = 0;
                // The address of a local variable leads to this thread's own stack in the memory
                // map.
                std::tie(gGuardLow, gGuardHigh) = GuardBelow(const_cast<const char*>(&here));
                // The guard must be at least 64 KiB. A guard that wasn't found is 0 to 0 and also
                // ends here, with exit code 5.
                if (gGuardHigh - gGuardLow < (std::uintptr_t(64) << 10)) {
                    std::fprintf(stderr, "guard of %zu bytes\n", std::size_t(gGuardHigh - gGuardLow));
                    _exit(5);
                }
                Bottomless(0);
            });
            LThread::Yield();
        },
        ::testing::ExitedWithCode(3), "fault in the guard");
}

}  // namespace
