/*
 * Lowers the caller's flag at construction and raises it after the search plus 800 ms; Run writes
 * through target at its end, so the flag must outlive the thread.
 */
#include "CScanVolumesThread.h"

#include "IOTestParameters.h"

CScanVolumesThread::CScanVolumesThread(bool* inDone)
    : LThread(false, thread_DefaultStack, threadOption_Suspended, nil), LAttachable(), target(inDone)
{
    if (target != nil) {
        *target = false;
    }
    AddAttachment(new LYieldAttachment(-1));
}

CScanVolumesThread::~CScanVolumesThread() = default;

void* CScanVolumesThread::Run()
{
    bool searched = false;
    IOTestParameters::InitDefaultPathThreadControlFunction(&searched);
    Sleep(kSettleMS);
    if (target != nil) {
        *target = true;
    }
    return nil;
}
