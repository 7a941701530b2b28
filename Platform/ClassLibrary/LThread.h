// The class library's cooperative thread.
//
// A thread is created suspended (option threadOption_Suspended) or ready; Resume makes a
// suspended thread ready and never switches to it; Yield lets the other ready threads run
// once, round robin; Sleep takes the current thread out of the ready set until its
// deadline. When Run returns, the thread object is deleted (its stack is freed afterwards,
// never while running on it). An exception never leaves a thread: the fiber's entry
// catches it and the thread ends as if Run had returned.
#pragma once

#include "MacTypes.h"
#include "Threads.h"

class LThread {
public:
    enum EThreadState {
        threadState_Suspended,
        threadState_Ready,
        threadState_Sleeping,
        threadState_Running,
        threadState_Blocked,
        threadState_Completed
    };

    typedef UInt32 EThreadOption;
    static constexpr EThreadOption threadOption_Default = 0;    // ready at once
    static constexpr EThreadOption threadOption_Suspended = 4;  // waits for Resume
    static constexpr UInt32 thread_DefaultStack = 0;            // the layer's 8 MiB

    // inMainThread is true only for the object that stands for the event loop's fiber
    // (UMainThread); every other thread runs its own fiber.
    LThread(Boolean inMainThread, UInt32 inStackSize = thread_DefaultStack,
            EThreadOption inOptions = threadOption_Suspended, void* outResult = nil);
    virtual ~LThread();

    LThread(const LThread&) = delete;
    LThread& operator=(const LThread&) = delete;

    // Makes a suspended thread ready; does not switch.
    virtual void Resume();
    // Sleeps the current thread for the given milliseconds; called on LThread::sThread.
    // Called on another thread that is ready, it takes that one out of the ready set.
    virtual void Sleep(UInt32 inMilliseconds);
    // Lets every other ready thread run once (inYieldTo: run that one first when ready).
    static void Yield(const LThread* inYieldTo = nil);

    EThreadState GetState() const;
    ThreadID GetThreadID() const { return mThreadID; }
    Boolean IsCurrent() const { return sThread == this; }
    Boolean IsMainThread() const { return mIsMain; }

    // The thread that is running now.
    static LThread* sThread;

protected:
    // The thread's body; its result is stored through outResult. The object is deleted
    // once it returns.
    virtual void* Run() = 0;

private:
    friend class ThreadScheduler;
    ThreadID mThreadID = kNoThreadID;
    Boolean mIsMain;
    void* mResultPtr;
    void* mImpl = nullptr;  // the scheduler's record of this thread
};

// The cooperative scheduler as the event loop, a test or a head-less program drives it.
class ThreadScheduler {
public:
    // True when a thread other than the current one is ready to run now (sleepers whose
    // deadline has passed count as ready).
    static bool AnyThreadReady();
    // Microseconds on the layer's clock until the earliest sleeper is due (0 when one is
    // due now), or -1 when no thread sleeps.
    static SInt64 MicrosecondsUntilNextWake();
    // Head-less driving from the main fiber: yields and waits for sleepers (on the clock
    // in force, so a test clock jumps) until done() is true or no other thread is left.
    template <class Done> static void RunUntil(Done done)
    {
        while (!done() && OtherThreadsExist()) {
            if (!AnyThreadReady()) {
                WaitForNextWake();
            }
            LThread::Yield();
        }
    }
    // True while a thread other than the caller is ready or sleeping, so that it will run
    // without the caller's help (suspended threads and threads waiting forever on a region
    // do not count).
    static bool OtherThreadsExist();
    // Waits (on the clock in force) until the earliest sleeper is due.
    static void WaitForNextWake();
    // The event loop has ended: no other thread runs again. Threads still alive are
    // abandoned and their stacks released.
    static void Shutdown();
    static bool IsShutDown();
    // Number of live threads other than the main one (tests).
    static int LiveThreadCount();

private:
    friend class LThread;
    // A thread's fiber body: Run, its result through outResult, then the object's deletion.
    static void RunThread(void* thread);
};
