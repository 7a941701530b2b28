/*
 * Keeps the scroll bar arrow layout and a running count of alert sounds in process-wide variables,
 * and passes each alert on to the host.
 */
#include "Appearance.h"

#include "HostServices.h"

namespace {
ThemeScrollBarArrowStyle gArrowStyle = kThemeScrollBarArrowsSingle;
UInt32 gBeeps = 0;
}  // namespace

OSStatus GetThemeScrollBarArrowStyle(ThemeScrollBarArrowStyle* outStyle)
{
    if (outStyle == nullptr) {
        return paramErr;
    }
    *outStyle = gArrowStyle;
    return noErr;
}

void SetThemeScrollBarArrowStyle(ThemeScrollBarArrowStyle inStyle)
{
    gArrowStyle = inStyle;
}

void SysBeep(SInt16)
{
    // Counted before the host is called, so the count does not depend on what the host does.
    ++gBeeps;
    Host::Beep();
}

UInt32 CountSysBeeps()
{
    return gBeeps;
}
