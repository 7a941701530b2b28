/*
 * Runs cooperative threads as fibers that give up the processor only by calling in here, so the
 * shared Scheduler carries no lock. A thread that sleeps or waits first files its own Record in
 * the deadline set, a wait list or both; then SwitchAway asks PickNext for the next one, which
 * also moves due sleepers to the ready queue. A finished thread can't free the stack it stands on,
 * so it leaves it in the finished list for the next fiber that runs. Shutdown ends all scheduling
 * and leaves only the main thread running.
 */
#include "ThreadCore.h"

#include "Clocks.h"
#include "Fibers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ThreadCore {

// One thread. Its state says where it is filed: Ready in the ready queue, Sleeping in the deadline
// set, Blocked in a wait list and, with a timeout, in the deadline set too. Running and Suspended
// threads are in none.
struct Record {
    ThreadID id = kNoThreadID;
    void* owner = nullptr;
    Body body = nullptr;
    std::unique_ptr<Fibers::Fiber> fiber;
    State state = State::Suspended;
    bool isMain = false;
    bool held = false;   // passed over while ready (the event loop during a dialog)
    bool timed = false;  // in the deadline set
    UInt64 deadline = 0;
    UInt64 order = 0;  // ties between equal deadlines go first come, first served
    WaitList* waitingOn = nullptr;
    OSStatus wakeResult = noErr;
    OSStatus timeoutResult = noErr;
};

namespace {

struct Scheduler {
    Record main;
    Fibers::Fiber mainFiber;
    Record* current = nullptr;
    std::deque<Record*> ready;
    std::vector<Record*> timed;
    std::unordered_map<ThreadID, Record*> live;            // every thread but the main one
    std::vector<std::unique_ptr<Fibers::Fiber>> finished;  // stacks to release
    ThreadID nextId = kApplicationThreadID + 1;
    UInt64 nextOrder = 0;
    bool shutDown = false;
    void (*hook)(void*) = nullptr;

    Scheduler()
    {
        main.id = kApplicationThreadID;
        main.isMain = true;
        main.state = State::Running;
        current = &main;
    }
};

// Never destroyed: threads alive at exit stay reachable, and nothing runs after teardown.
Scheduler& S()
{
    static Scheduler* scheduler = new Scheduler;
    return *scheduler;
}

Fibers::Fiber& FiberOf(Record* r)
{
    return r->isMain ? S().mainFiber : *r->fiber;
}

void Announce(Record* r)
{
    if (S().hook != nullptr) {
        S().hook(r->owner);
    }
}

void ReleaseFinished()
{
    S().finished.clear();
}

// The timed flag, like waitingOn in Unwait, must match real membership, since the result of find
// is erased without a check.
void Untime(Record* r)
{
    if (r->timed) {
        auto& timed = S().timed;
        timed.erase(std::find(timed.begin(), timed.end(), r));
        r->timed = false;
    }
}

void Unqueue(Record* r)
{
    auto& ready = S().ready;
    auto it = std::find(ready.begin(), ready.end(), r);
    if (it != ready.end()) {
        ready.erase(it);
    }
}

void Unwait(Record* r)
{
    if (r->waitingOn != nullptr) {
        auto& waiters = r->waitingOn->waiters;
        waiters.erase(std::find(waiters.begin(), waiters.end(), r));
        r->waitingOn = nullptr;
    }
}

void MakeReady(Record* r)
{
    r->state = State::Ready;
    S().ready.push_back(r);
}

void SetDeadline(Record* r, UInt64 microseconds)
{
    const UInt64 now = Clocks::Current().MonotonicMicroseconds();
    // Comparing with the room left up to kForever avoids wrapping: a delay too large for the clock
    // becomes kForever, which PickNext treats as no deadline.
    r->deadline = microseconds > kForever - now ? kForever : now + microseconds;
    r->order = S().nextOrder++;
    r->timed = true;
    S().timed.push_back(r);
}

UInt64 EarliestDeadline()
{
    UInt64 earliest = kForever;
    for (const Record* r : S().timed) {
        earliest = std::min(earliest, r->deadline);
    }
    return earliest;
}

// Moves the sleepers and timed waiters that are due to the back of the ready queue.
void PromoteDue()
{
    auto& timed = S().timed;
    if (timed.empty()) {
        return;
    }
    const UInt64 now = Clocks::Current().MonotonicMicroseconds();
    // Collected first because Untime erases from the vector being walked. With now 400 and
    // deadlines 500, 300, 300, the two 300s join the queue in the order they were set, and 500
    // stays.
    std::vector<Record*> due;
    for (Record* r : timed) {
        if (r->deadline <= now) {
            due.push_back(r);
        }
    }
    if (due.empty()) {
        return;
    }
    std::sort(due.begin(), due.end(), [](const Record* a, const Record* b) {
        return a->deadline != b->deadline ? a->deadline < b->deadline : a->order < b->order;
    });
    for (Record* r : due) {
        Untime(r);
        // A waiter that times out must leave its wait list as well, or a later WakeFirst would
        // queue it twice.
        if (r->state == State::Blocked) {
            Unwait(r);
            r->wakeResult = r->timeoutResult;
        }
        MakeReady(r);
    }
}

// The first ready thread that is not held.
std::deque<Record*>::iterator FirstRunnable()
{
    auto& ready = S().ready;
    return std::find_if(ready.begin(), ready.end(), [](const Record* r) { return !r->held; });
}

bool AnyRunnable()
{
    return FirstRunnable() != S().ready.end();
}

// The next thread to run; waits on the clock while none is ready.
Record* PickNext()
{
    for (;;) {
        PromoteDue();
        auto it = FirstRunnable();
        if (it != S().ready.end()) {
            Record* next = *it;
            S().ready.erase(it);
            return next;
        }
        const UInt64 earliest = EarliestDeadline();
        // No deadline can end the wait, and no fiber can run to wake another. Ready threads that
        // are held don't count, so a queue of only those ends here too.
        if (earliest == kForever) {
            std::fprintf(stderr, "cooperative threads: every thread waits for another\n");
            std::abort();
        }
        Clocks::Current().WaitUntil(earliest);
    }
}

// The current thread has put itself in the queue, a deadline set or a wait list: give the
// processor to the next thread (which may be the current one again).
void SwitchAway()
{
    Record* self = S().current;
    Record* next = PickNext();
    next->state = State::Running;
    // The caller may be picked itself, for instance as the only sleeper once its time is up; there
    // is then no switch and no hook call.
    if (next == self) {
        return;
    }
    S().current = next;
    Announce(next);
    Fibers::Fiber::Switch(FiberOf(self), FiberOf(next));
    // Reached only when a later switch comes back to self; the thread that switched here may have
    // just ended and left its stack.
    ReleaseFinished();
}

// The first code every new fiber runs.
void FiberEntry(void* arg)
{
    Record* r = static_cast<Record*>(arg);
    ReleaseFinished();
    if (r->owner != nullptr) {
        try {
            r->body(r->owner);
        } catch (...) {
        }
    }
    // The thread is over: forget it, leave its stack to the next fiber to release.
    Fibers::Fiber* fiber = r->fiber.get();
    // The Fiber moves to the finished list before the Record is deleted, so the stack in use here
    // stays valid until the switch. After the delete, Record pointers to this thread are dead,
    // while Find with its ID gives null.
    S().finished.push_back(std::move(r->fiber));
    S().live.erase(r->id);
    delete r;
    Record* next = PickNext();
    next->state = State::Running;
    S().current = next;
    Announce(next);
    Fibers::Fiber::SwitchForGood(*fiber, FiberOf(next));
}

}  // namespace

Record* Create(void* owner, Body body, std::size_t stackBytes, bool ready)
{
    auto r = std::make_unique<Record>();
    r->owner = owner;
    r->body = body;
    r->fiber =
        std::make_unique<Fibers::Fiber>(&FiberEntry, r.get(), std::max(stackBytes, Fibers::Fiber::kDefaultStackBytes));
    r->id = S().nextId++;
    Record* record = r.release();
    S().live.emplace(record->id, record);
    if (ready && !S().shutDown) {
        MakeReady(record);
    }
    return record;
}

Record* Main()
{
    return &S().main;
}

void SetMainOwner(void* owner)
{
    S().main.owner = owner;
    if (S().current == &S().main) {
        Announce(&S().main);
    }
}

void Detach(Record* r)
{
    if (r == nullptr) {
        return;
    }
    if (r->isMain) {
        SetMainOwner(nullptr);
        return;
    }
    // For the current thread only the owner is cleared, since deleting its Record would free the
    // stack it runs on. Any other thread leaves every queue first, so that none keeps a dead
    // pointer.
    r->owner = nullptr;
    if (r == S().current) {
        Announce(r);
        return;  // its fiber ends once the body is done
    }
    Unqueue(r);
    Untime(r);
    Unwait(r);
    S().live.erase(r->id);
    delete r;  // not running, so its stack can go now
}

void SetSwitchHook(void (*hook)(void* owner))
{
    S().hook = hook;
}

Record* Current()
{
    return S().current;
}

ThreadID IdOf(const Record* r)
{
    return r != nullptr ? r->id : kNoThreadID;
}

State StateOf(const Record* r)
{
    return r != nullptr ? r->state : State::Completed;
}

Record* Find(ThreadID id)
{
    if (id == kCurrentThreadID) {
        return S().current;
    }
    if (id == kApplicationThreadID) {
        return &S().main;
    }
    auto it = S().live.find(id);
    return it != S().live.end() ? it->second : nullptr;
}

void Resume(Record* r)
{
    if (r != nullptr && !S().shutDown && r->state == State::Suspended) {
        MakeReady(r);
    }
}

// Never waits on the clock, unlike SwitchAway: with nothing else runnable it returns at once. The
// caller joins the back only after that check, so the thread picked is always another one. If D
// yields with A, B, C ready and C as first, C runs and the queue is A, B, D.
void Yield(Record* first)
{
    if (S().shutDown) {
        return;
    }
    PromoteDue();
    auto& ready = S().ready;
    if (!AnyRunnable()) {
        return;
    }
    Record* self = S().current;
    if (first != nullptr && first != self && first->state == State::Ready && !first->held) {
        Unqueue(first);
        ready.push_front(first);
    }
    MakeReady(self);
    const auto it = FirstRunnable();
    Record* next = *it;
    ready.erase(it);
    next->state = State::Running;
    S().current = next;
    Announce(next);
    Fibers::Fiber::Switch(FiberOf(self), FiberOf(next));
    ReleaseFinished();
}

void SleepCurrent(UInt64 microseconds)
{
    if (S().shutDown) {
        // Only the main thread is left; it waits on the clock itself.
        Clocks::ClockSource& clock = Clocks::Current();
        const UInt64 now = clock.MonotonicMicroseconds();
        clock.WaitUntil(now + microseconds);
        return;
    }
    Record* self = S().current;
    self->state = State::Sleeping;
    // A sleep of 0 is due at once, so SwitchAway puts the caller behind the threads already ready:
    // it acts as a yield.
    SetDeadline(self, microseconds);
    SwitchAway();
}

void SleepOther(Record* r, UInt64 microseconds)
{
    if (r == nullptr || S().shutDown || r->state != State::Ready) {
        return;
    }
    Unqueue(r);
    r->state = State::Sleeping;
    SetDeadline(r, microseconds);
}

OSStatus Wait(WaitList& list, UInt64 timeoutMicroseconds, OSStatus timeoutResult)
{
    if (S().shutDown) {
        return timeoutResult;  // no other thread will ever let go
    }
    Record* self = S().current;
    self->state = State::Blocked;
    self->waitingOn = &list;
    self->timeoutResult = timeoutResult;
    // Preset for the case where Shutdown takes the main thread out of the list: nothing writes a
    // result then, and Wait returns timeoutResult.
    self->wakeResult = timeoutResult;
    list.waiters.push_back(self);
    if (timeoutMicroseconds != kForever) {
        SetDeadline(self, timeoutMicroseconds);
    }
    SwitchAway();
    return self->wakeResult;
}

ThreadID WakeFirst(WaitList& list, OSStatus result)
{
    if (list.waiters.empty()) {
        return kNoThreadID;
    }
    Record* r = list.waiters.front();
    list.waiters.pop_front();
    r->waitingOn = nullptr;
    // Dropping the deadline keeps PromoteDue from queueing the thread a second time.
    Untime(r);
    r->wakeResult = result;
    MakeReady(r);
    return r->id;
}

void WakeAll(WaitList& list, OSStatus result)
{
    while (WakeFirst(list, result) != kNoThreadID) {
    }
}

void Hold(Record* r, bool held)
{
    if (r != nullptr) {
        r->held = held;
    }
}

bool AnyReady()
{
    if (S().shutDown) {
        return false;
    }
    if (AnyRunnable()) {
        return true;
    }
    if (S().timed.empty()) {
        return false;
    }
    return EarliestDeadline() <= Clocks::Current().MonotonicMicroseconds();
}

// Gives -1 when there is nothing to wait for, 0 when a thread can run now, else the time left:
// deadline 5000 at clock 3000 gives 2000.
SInt64 MicrosecondsUntilNextWake()
{
    if (S().shutDown || (!AnyRunnable() && S().timed.empty())) {
        return -1;
    }
    if (AnyRunnable()) {
        return 0;
    }
    const UInt64 earliest = EarliestDeadline();
    const UInt64 now = Clocks::Current().MonotonicMicroseconds();
    return earliest <= now ? 0 : SInt64(earliest - now);
}

bool OthersCanRun()
{
    if (S().shutDown) {
        return false;
    }
    // Sleepers count even before they are due; threads blocked without a timeout don't.
    auto other = [](const Record* r) { return r != S().current && !r->held; };
    return std::any_of(S().ready.begin(), S().ready.end(), other) ||
           std::any_of(S().timed.begin(), S().timed.end(), other);
}

void WaitForNextWake()
{
    if (S().shutDown || AnyRunnable() || S().timed.empty()) {
        return;
    }
    Clocks::Current().WaitUntil(EarliestDeadline());
}

void Shutdown()
{
    Scheduler& s = S();
    if (s.shutDown) {
        return;
    }
    s.shutDown = true;
    s.ready.clear();
    // The flags are cleared with the set, or a later Detach would have Untime search for an entry
    // that is gone.
    for (Record* r : s.timed) {
        r->timed = false;
    }
    s.timed.clear();
    Record* self = s.current;
    for (auto& [id, r] : s.live) {
        Unwait(r);
        if (r != self) {
            r->state = State::Suspended;
            // The stack goes but the Record stays in live, for Detach to delete later.
            r->fiber.reset();
        }
    }
    Unwait(&s.main);
    ReleaseFinished();
    if (self != &s.main) {
        // The event loop is over: hand the processor back to it for good.
        self->state = State::Suspended;
        Fibers::Fiber* fiber = self->fiber.get();
        // Parked, not freed, since this code still runs on that stack; main releases it when its
        // own Switch call returns.
        s.finished.push_back(std::move(self->fiber));
        s.main.state = State::Running;
        s.current = &s.main;
        Announce(&s.main);
        Fibers::Fiber::SwitchForGood(*fiber, s.mainFiber);
    }
}

bool IsShutDown()
{
    return S().shutDown;
}

int LiveThreads()
{
    return int(S().live.size());
}

}  // namespace ThreadCore
