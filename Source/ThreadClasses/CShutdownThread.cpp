/*
 * Polls the main window's test every 333 ms, then unloads the plug-ins and sends the quit command.
 * Run enters itself in target->poller, and the destructor takes that entry back.
 */
#include "CShutdownThread.h"

#include "CIOTester.h"
#include "CShutDownDlg.h"
#include "ZORLANLoader.h"

CShutdownThread::CShutdownThread()
    : LThread(false, thread_DefaultStack, threadOption_Suspended, nil), LAttachable(), target(nil)
{
    AddAttachment(new LYieldAttachment(-1));
}

CShutdownThread::~CShutdownThread()
{
    // An entry that names another thread is left alone.
    if (target != nil && target->poller == this) {
        target->poller = nil;
    }
}

void* CShutdownThread::Run()
{
    if (target == nil) {
        return nil;
    }
    target->poller = this;
    while (target->IsMainDlgTestRunning()) {
        Sleep(kPollIntervalMS);
        if (target == nil) {  // the window went while this thread slept
            return nil;
        }
    }
    ZORLANLoader::UnLoadZORLANLibrary();
    char quitAtOnce = 0;  // a parameter: quit without asking the main window again
    target->ProcessCommand(cmd_QuitApp, &quitAtOnce);
    return nil;
}
