/*
 * Run passes target to the worker's control function untested, so the thread stays suspended until
 * its creator has set it.
 */
#include "CIOTesterThread.h"

#include "FileReadWriteWorker.h"

CIOTesterThread::CIOTesterThread()
    : LThread(false, thread_DefaultStack, threadOption_Suspended, nil), LAttachable(), target(nullptr)
{
    AddAttachment(new LYieldAttachment(-1));
}

CIOTesterThread::~CIOTesterThread() = default;

void* CIOTesterThread::Run()
{
    FileReadWriteWorker::DoReadsThreadControlFunction(target);
    return nullptr;
}
