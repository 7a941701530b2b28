// Appearance, sound and picture services of the Toolbox.
#pragma once

#include "MacTypes.h"

typedef UInt16 ThemeScrollBarArrowStyle;
enum : ThemeScrollBarArrowStyle {
    kThemeScrollBarArrowsSingle = 0,     // one arrow at each end
    kThemeScrollBarArrowsLowerRight = 1  // both arrows together at the right (bottom) end
};

// The theme's scroll bar arrow layout (one at each end unless set otherwise).
OSStatus GetThemeScrollBarArrowStyle(ThemeScrollBarArrowStyle* outStyle);
// Chooses the layout (settings, tests).
void SetThemeScrollBarArrowStyle(ThemeScrollBarArrowStyle inStyle);

// The alert sound; the duration is not used.
void SysBeep(SInt16 inDuration);
// How many times SysBeep sounded since start-up (tests).
UInt32 CountSysBeeps();
