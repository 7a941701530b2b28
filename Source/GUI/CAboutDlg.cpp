/*
 * Creates the about window and leaves its completion to LWindow.
 */
#include "CAboutDlg.h"

#include "LStream.h"

CAboutDlg::CAboutDlg(LStream* inStream) : LWindow(inStream), LListener() {}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::FinishCreateSelf()
{
    LWindow::FinishCreateSelf();
}
