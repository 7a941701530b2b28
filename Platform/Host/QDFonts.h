// How the program's font numbers, sizes and faces become Qt fonts.
#pragma once

#include "QuickDraw.h"

#include <QFont>

namespace Host {

// The application and system fonts (and the program's own number 2001) are DejaVu Sans;
// the classic monospaced numbers are DejaVu Sans Mono, the serif ones DejaVu Serif. Sizes
// are pixels; size 0 is the default of 12 pixels.
QFont QDFont(SInt16 fontNumber, SInt16 size, Style face);
int QDPixelSize(SInt16 size);

}  // namespace Host
