/*
 * Gives a ThreadCore record an object face: the constructor takes over the main record or creates
 * a new one, and the methods pass that record on. The running-thread pointer sThread is kept by a
 * switch hook, so no method here sets it directly. A created thread enters at RunThread, which
 * runs the body, stores its result and deletes the object.
 */
#include "LThread.h"

#include "ThreadCore.h"

LThread* LThread::sThread = nil;

namespace {

void NoteRunningThread(void* owner)
{
    LThread::sThread = static_cast<LThread*>(owner);
}

ThreadCore::Record* RecordOf(void* impl)
{
    return static_cast<ThreadCore::Record*>(impl);
}

}  // namespace

LThread::LThread(Boolean inMainThread, UInt32 inStackSize, EThreadOption inOptions, void* outResult)
    : mIsMain(inMainThread), mResultPtr(outResult)
{
    ThreadCore::SetSwitchHook(&NoteRunningThread);
    ThreadCore::Record* record = nullptr;
    if (inMainThread) {
        record = ThreadCore::Main();
        ThreadCore::SetMainOwner(this);
    } else {
        // Only the suspended bit counts: threadOption_Default (0) gives true,
        // threadOption_Suspended (4) gives false.
        const bool ready = (inOptions & threadOption_Suspended) == 0;
        record = ThreadCore::Create(this, &ThreadScheduler::RunThread, inStackSize, ready);
    }
    mImpl = record;
    mThreadID = ThreadCore::IdOf(record);
}

LThread::~LThread()
{
    ThreadCore::Detach(RecordOf(mImpl));
    mImpl = nullptr;
}

void LThread::Resume()
{
    ThreadCore::Resume(RecordOf(mImpl));
}

void LThread::Sleep(UInt32 inMilliseconds)
{
    // Widened before multiplying: in 32 bits the product would wrap for sleeps above 4294967 ms,
    // about 71 minutes.
    const UInt64 micros = UInt64(inMilliseconds) * 1000;
    if (RecordOf(mImpl) == ThreadCore::Current()) {
        ThreadCore::SleepCurrent(micros);
    } else {
        ThreadCore::SleepOther(RecordOf(mImpl), micros);
    }
}

void LThread::Yield(const LThread* inYieldTo)
{
    ThreadCore::Yield(inYieldTo != nil ? RecordOf(inYieldTo->mImpl) : nullptr);
}

LThread::EThreadState LThread::GetState() const
{
    switch (ThreadCore::StateOf(RecordOf(mImpl))) {
    case ThreadCore::State::Suspended:
        return threadState_Suspended;
    case ThreadCore::State::Ready:
        return threadState_Ready;
    case ThreadCore::State::Sleeping:
        return threadState_Sleeping;
    case ThreadCore::State::Running:
        return threadState_Running;
    case ThreadCore::State::Blocked:
        return threadState_Blocked;
    case ThreadCore::State::Completed:
        break;
    }
    return threadState_Completed;
}

void ThreadScheduler::RunThread(void* thread)
{
    LThread* self = static_cast<LThread*>(thread);
    void* result = nil;
    try {
        result = self->Run();
    } catch (...) {
        // Dropped, as the event loop drops what reaches it; the thread ends.
    }
    // Stored before the deletion because mResultPtr lives in the object. The value is nil when Run
    // threw, and the caller's variable must still exist by then.
    if (self->mResultPtr != nil) {
        *static_cast<void**>(self->mResultPtr) = result;
    }
    // The object must therefore come from new, and no pointer to it may be used once its body has
    // ended.
    delete self;
}

bool ThreadScheduler::AnyThreadReady()
{
    return ThreadCore::AnyReady();
}

SInt64 ThreadScheduler::MicrosecondsUntilNextWake()
{
    return ThreadCore::MicrosecondsUntilNextWake();
}

bool ThreadScheduler::OtherThreadsExist()
{
    return ThreadCore::OthersCanRun();
}

void ThreadScheduler::WaitForNextWake()
{
    ThreadCore::WaitForNextWake();
}

void ThreadScheduler::Shutdown()
{
    ThreadCore::Shutdown();
}

bool ThreadScheduler::IsShutDown()
{
    return ThreadCore::IsShutDown();
}

int ThreadScheduler::LiveThreadCount()
{
    return ThreadCore::LiveThreads();
}
