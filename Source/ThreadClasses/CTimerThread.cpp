#include "CTimerThread.h"

#include "CIOTesterDlg.h"

namespace {
const UInt32 kTickMS = 333;
}

// Published from the start, so that the engine's workers can always yield to it.
ThreadID CTimerThread::m_threadID = kNoThreadID;

CTimerThread::CTimerThread()
    : LThread(false, thread_DefaultStack, threadOption_Suspended)
{
    AddAttachment(new LYieldAttachment(-1));
    m_threadID = GetThreadID();
}

CTimerThread::~CTimerThread() {}

void* CTimerThread::Run()
{
    // For the life of the window, which is the life of the program: the window lets go of
    // its timer only when it is destroyed.
    while (target != nil) {
        target->OnTimer();
        Sleep(kTickMS);
    }
    return nil;
}
