#include "Windows.h"

#include "LWindow.h"
#include "WindowHost.h"

OSStatus CollapseAllWindows(Boolean inCollapse)
{
    for (LWindow* window : LWindow::GetWindowList()) {
        if (!window->IsVisible()) continue;
        static_cast<Host::WindowHost*>(window->GetHostWidget())->Minimise(inCollapse);
    }
    return noErr;
}
