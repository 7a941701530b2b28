/*
 * Minimises or restores the visible windows in LWindow's list, skips hidden ones and returns
 * noErr.
 */
#include "Windows.h"

#include "LWindow.h"

OSStatus CollapseAllWindows(Boolean inCollapse)
{
    for (LWindow* window : LWindow::GetWindowList()) {
        if (!window->IsVisible()) continue;
        window->GetHostWindow().Minimise(inCollapse);
    }
    return noErr;
}
