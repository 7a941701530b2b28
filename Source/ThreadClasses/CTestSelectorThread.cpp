/*
 * Hands one selector's choice to a cooperative thread: Run passes target to the selector's static
 * control function, then ends.
 */
#include "CTestSelectorThread.h"

#include "IOTestSelector.h"

CTestSelectorThread::CTestSelectorThread() : LThread(false, thread_DefaultStack, threadOption_Suspended)
{
    AddAttachment(new LYieldAttachment(-1));
}

CTestSelectorThread::~CTestSelectorThread() {}

void* CTestSelectorThread::Run()
{
    IOTestSelector::CheckAndSelectTest_ThreadControlFunc(target);
    return nil;
}
