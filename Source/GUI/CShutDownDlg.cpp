/*
 * Ignores close requests, answers the polling thread through a stored callable, and on destruction
 * clears that thread's target so it keeps no pointer to the deleted window.
 */
#include "CShutDownDlg.h"

#include "LStream.h"

#include "CShutdownThread.h"

#include <utility>

CShutDownDlg::CShutDownDlg(LStream* inStream) : LWindow(inStream) {}

CShutDownDlg::~CShutDownDlg()
{
    if (poller != nil) {
        poller->target = nil;
    }
}

void CShutDownDlg::DrawSelf()
{
    LWindow::DrawSelf();
}

void CShutDownDlg::FinishCreateSelf()
{
    LWindow::FinishCreateSelf();
}

void CShutDownDlg::AttemptClose() {}

void CShutDownDlg::SetTestRunningQuestion(std::function<bool()> inTestRunning)
{
    testRunning = std::move(inTestRunning);
}

Boolean CShutDownDlg::IsMainDlgTestRunning()
{
    // An empty callable is tested first, since calling one would throw.
    return testRunning && testRunning();
}
