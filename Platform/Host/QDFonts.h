// How the program's font numbers, sizes and faces become Qt fonts.
#pragma once

#include "HostSurface.h"

#include <QFont>

namespace Host {

// The application and system fonts (and the program's own number 2001) are DejaVu Sans;
// the classic monospaced numbers are DejaVu Sans Mono, the serif ones DejaVu Serif. Sizes
// are pixels; size 0 is the default of 12 pixels.
QFont QDFont(const FontRequest& request);
inline QFont QDFont(std::int16_t fontNumber, std::int16_t size, unsigned face)
{
    return QDFont(FontRequest{fontNumber, size, face});
}
int QDPixelSize(std::int16_t size);

}  // namespace Host
