#include "CTimerThread.h"

#include "CIOTesterDlg.h"

#include "LException.h"

namespace {
const UInt32 kTickMS = 333;
}

// Published from the start, so that the engine's workers can always yield to it.
ThreadID CTimerThread::m_threadID = kNoThreadID;

CTimerThread::CTimerThread() : LThread(false, thread_DefaultStack, threadOption_Suspended)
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
        // A failure inside one tick (a draw that throws) ends that tick, never the thread:
        // the test is still polled, so Stop and Quit can finish it.
        long failure = 0;
        bool failed = false;
        try {
            target->OnTimer();
        } catch (const LException& error) {
            failed = true;
            failure = error.GetErrorCode();
        } catch (...) {
            failed = true;
        }
        if (failed && target != nil) {
            target->ReportTickFailure(failure);
        }
        Sleep(kTickMS);
    }
    return nil;
}
