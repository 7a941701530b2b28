// The main window's timer thread: it calls the window every 333 ms for as long as the
// window exists, which is the life of the program.
//
// Its Thread Manager ID is published in m_threadID, so that the workers can yield
// straight to it and the window's polling keeps running during unpaced transfers. Until
// a timer thread exists the ID names no ready thread, and a yield to it is a plain yield.
#pragma once

#include "LAttachable.h"
#include "LThread.h"

class CIOTesterDlg;

class CTimerThread : public LThread, public LAttachable {
public:
    // Starts suspended; sets m_threadID to the new thread's ID.
    CTimerThread();
    virtual ~CTimerThread();

    // The ID of the timer thread; kNoThreadID while none was made.
    static ThreadID m_threadID;

    // The window this thread serves, set by its creator right after construction.
    CIOTesterDlg* target = nil;

protected:
    void* Run() override;
};
