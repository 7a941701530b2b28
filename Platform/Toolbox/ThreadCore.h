// The cooperative scheduler behind the Thread Manager, LThread and the critical regions.
// Internal to the layer: the program uses Threads.h, LThread.h and CriticalRegions.h.
//
// Every thread is a fiber of the one process thread. The thread that first uses the
// scheduler (the event loop, a test's main, a head-less program) is the main thread; it
// exists without a fiber of its own. Ready threads wait in one queue; a yield puts the
// caller at its back, so every thread that was ready runs once before the caller goes on.
// Sleepers and timed waiters are kept with their deadlines on the layer's clock and join the
// back of the queue, earliest first, when they are due. When nothing is ready, the thread
// that has to give up the processor waits on the clock for the earliest deadline.
#pragma once

#include "MacTypes.h"
#include "Threads.h"

#include <cstddef>
#include <deque>

namespace ThreadCore {

struct Record;

enum class State { Suspended, Ready, Sleeping, Running, Blocked, Completed };

// Runs a thread's work on its fiber; whatever it throws is dropped.
using Body = void (*)(void* owner);

constexpr UInt64 kForever = ~UInt64(0);

// Threads waiting for something (a critical region), first come first served.
struct WaitList {
    std::deque<Record*> waiters;
};

// A new thread that will run body(owner) on its own fiber. Suspended unless ready.
Record* Create(void* owner, Body body, std::size_t stackBytes, bool ready);
// The main thread's record (made on first use), and its owner object (UMainThread).
Record* Main();
void SetMainOwner(void* owner);
// The owner object is going away: a thread that has not run is dropped at once, one that
// is switched out is abandoned (its stack released); the running one ends after its body.
void Detach(Record* record);

// Called after every switch with the owner of the thread that now runs (may be null).
void SetSwitchHook(void (*hook)(void* owner));

Record* Current();
ThreadID IdOf(const Record* record);
State StateOf(const Record* record);
// The live thread of that ID (kCurrentThreadID is the current one), or null.
Record* Find(ThreadID id);

void Resume(Record* record);
// Lets every other ready thread run once; `first` runs first when it is ready.
void Yield(Record* first);
void SleepCurrent(UInt64 microseconds);
// Takes another, ready thread out of the ready set for the given time.
void SleepOther(Record* record, UInt64 microseconds);

// Blocks the current thread on the list until Wake hands it a result or the timeout (in
// microseconds, kForever for none) passes, which gives timeoutResult.
OSStatus Wait(WaitList& list, UInt64 timeoutMicroseconds, OSStatus timeoutResult);
// Makes the first waiter ready with the result and returns its ID (kNoThreadID when none
// waits). Never switches.
ThreadID WakeFirst(WaitList& list, OSStatus result);
void WakeAll(WaitList& list, OSStatus result);

// A held thread stays in the ready queue but is passed over until it is let go (the event
// loop while another thread's dialog runs its own loop).
void Hold(Record* record, bool held);

bool AnyReady();
SInt64 MicrosecondsUntilNextWake();
bool OthersCanRun();
void WaitForNextWake();
void Shutdown();
bool IsShutDown();
int LiveThreads();

}  // namespace ThreadCore
