/*
 * Links a wait window with the main window it reports on and the thread polling it; the destructor
 * clears the thread's pointer back, so the thread is not left pointing at a deleted window.
 */
#include "CShutDownDlg.h"

#include "LStream.h"

#include "CIOTesterDlg.h"
#include "CShutdownThread.h"

CShutDownDlg::CShutDownDlg(LStream* inStream) : LWindow(inStream), mainDlg(nil) {}

CShutDownDlg::~CShutDownDlg()
{
    if (poller != nil) {
        poller->target = nil;
    }
}

void CShutDownDlg::DrawSelf() { LWindow::DrawSelf(); }

void CShutDownDlg::FinishCreateSelf() { LWindow::FinishCreateSelf(); }

void CShutDownDlg::AttemptClose() {}

void CShutDownDlg::SetIOTestMainDlg(CIOTesterDlg& inMainDlg) { mainDlg = &inMainDlg; }

Boolean CShutDownDlg::IsMainDlgTestRunning()
{
    return mainDlg != nil && mainDlg->IsATestRunning();
}
