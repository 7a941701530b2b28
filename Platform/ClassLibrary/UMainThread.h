// The class library's object for the main thread: the fiber of the event loop. Creating one
// starts the cooperative thread package and makes LThread::sThread name it while the
// event loop runs; it lives until the process ends.
#pragma once

#include "LThread.h"

class UMainThread : public LThread {
public:
    UMainThread();
    ~UMainThread() override;

protected:
    // Never called: the main thread's body is the event loop itself.
    void* Run() override;
};
