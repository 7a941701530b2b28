/*
 * Walks the window list and minimises or restores the Qt host widget of each visible window, then
 * reports noErr.
 */
#include "Windows.h"

#include "LWindow.h"

#include <QWidget>

OSStatus CollapseAllWindows(Boolean inCollapse)
{
    for (LWindow* window : LWindow::GetWindowList()) {
        QWidget* host = window->GetHostWidget();
        if (!window->IsVisible()) continue;
        if (inCollapse) {
            host->showMinimized();
        } else {
            host->showNormal();
        }
    }
    return noErr;
}
