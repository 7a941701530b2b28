#include "CShutdownThread.h"

#include "CIOTester.h"
#include "CShutDownDlg.h"
#include "ZORLANLoader.h"

CShutdownThread::CShutdownThread()
    : LThread(false, thread_DefaultStack, threadOption_Suspended, nil), LAttachable(), target(nil)
{
    AddAttachment(new LYieldAttachment(-1));
}

CShutdownThread::~CShutdownThread() = default;

void* CShutdownThread::Run()
{
    while (target->IsMainDlgTestRunning()) {
        Sleep(kPollIntervalMS);
    }
    ZORLANLoader::UnLoadZORLANLibrary();
    char quitAtOnce = 0;  // a parameter: quit without asking the main window again
    target->ProcessCommand(cmd_QuitApp, &quitAtOnce);
    return nil;
}
