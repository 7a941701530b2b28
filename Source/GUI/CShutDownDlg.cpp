#include "CShutDownDlg.h"

#include "LStream.h"

#if __has_include("CIOTesterDlg.h")
#include "CIOTesterDlg.h"
#define IOT_HAS_MAIN_WINDOW 1
#endif

CShutDownDlg::CShutDownDlg(LStream* inStream) : LWindow(inStream), mainDlg(nil) {}

CShutDownDlg::~CShutDownDlg() = default;

void CShutDownDlg::DrawSelf() { LWindow::DrawSelf(); }

void CShutDownDlg::FinishCreateSelf() { LWindow::FinishCreateSelf(); }

void CShutDownDlg::AttemptClose() {}

void CShutDownDlg::SetIOTestMainDlg(CIOTesterDlg& inMainDlg) { mainDlg = &inMainDlg; }

Boolean CShutDownDlg::IsMainDlgTestRunning()
{
#ifdef IOT_HAS_MAIN_WINDOW
    return mainDlg != nil && mainDlg->IsATestRunning();
#else
    return false;  // no main window's class in this build, so no main window to wait for
#endif
}
