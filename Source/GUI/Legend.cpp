/*
 * Paints the legend from back to front: a strip in the graph colour, a black shadow, the box, then
 * one row per series. The order matters because each layer covers part of the one before. Mode 1
 * leaves the row markers black, mode 2 paints them again in the series colours, and other modes
 * draw nothing.
 */
#include "Legend.h"

#include <cstring>

#include "QuickDraw.h"
#include "Series.h"
#include "Truncation.h"

namespace {

const RGBColor kBlack = {0, 0, 0};

// Corners are summed in 64 bits and brought into QuickDraw's 16-bit range only here, so a large
// offset cannot wrap round to the opposite side.
Rect Box(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    using Truncation::ClampToSInt16;
    Rect r;
    r.left = ClampToSInt16(left);
    r.top = ClampToSInt16(top);
    r.right = ClampToSInt16(right);
    r.bottom = ClampToSInt16(bottom);
    return r;
}

// The marker of one row: a dot on a short line.
void DrawMarker(std::int64_t x0, std::int64_t y)
{
    Rect dot = Box(x0 + 5, y + 5, x0 + 15, y + 15);
    PaintOval(&dot);
    MoveTo(Truncation::ClampToSInt16(x0 + 3), Truncation::ClampToSInt16(y + 10));
    LineTo(Truncation::ClampToSInt16(x0 + 16), Truncation::ClampToSInt16(y + 10));
}

}  // namespace

void Legend::drawLegend(Rect frame, Series** series, int count, RGBColor graphBack, int mode)
{
    if (mode != 1 && mode != 2) return;
    TextSize(10);
    TextFont(2001);
    const std::int64_t x0 = std::int64_t(frame.left) + ptRelativeTopLeft.h;
    const std::int64_t y0 = std::int64_t(frame.top) + ptRelativeTopLeft.v;
    const std::int64_t x1 = std::int64_t(frame.left) + ptRelativeBottomRight.h;
    const std::int64_t y1 = std::int64_t(frame.top) + ptRelativeBottomRight.v;

    RGBForeColor(&graphBack);
    Rect strip = Box(x0, frame.top, std::int64_t(frame.right) + frame.left, frame.bottom);
    PaintRect(&strip);

    RGBForeColor(&kBlack);
    Rect shadow = Box(x0 + 3, y0 + 3, x1 + 3, y1 + 3);
    PaintRect(&shadow);

    RGBForeColor(&backColor);
    Rect box = Box(x0, y0, x1, y1);
    PaintRect(&box);

    // The texts start 20 pixels into the box; when one of them would run past its right
    // edge, all of them are drawn in the condensed face.
    bool condensed = false;
    // TextWidth measures with the port's current font and size, so both are set before this loop.
    // In a box from 100 to 180 the texts start at 120: a width of 60 fits, 61 condenses every row.
    for (int k = 0; k < count && series != nullptr; ++k) {
        const char* text = series[k] != nullptr ? series[k]->get_seriesText() : nullptr;
        if (text != nullptr && x0 + 20 + TextWidth(text, 0, static_cast<SInt16>(std::strlen(text))) > x1)
            condensed = true;
    }
    TextFace(condensed ? condense : normal);

    RGBForeColor(&kBlack);
    // Rows are 20 pixels apart. A slot without a series or text keeps its row and black marker, so
    // the rows below stay in place.
    for (int k = 0; k < count; ++k) {
        const std::int64_t y = y0 + 20 * k;
        DrawMarker(x0, y);
        const char* text = series != nullptr && series[k] != nullptr ? series[k]->get_seriesText() : nullptr;
        if (text != nullptr) {
            MoveTo(Truncation::ClampToSInt16(x0 + 20), Truncation::ClampToSInt16(y + 14));
            DrawText(text, 0, static_cast<SInt16>(std::strlen(text)));
        }
    }
    // The face belongs to the port and would otherwise carry over to text drawn later.
    TextFace(normal);

    if (mode == 2) {
        for (int k = 0; k < count; ++k) {
            if (series == nullptr || series[k] == nullptr) continue;
            RGBColor colour = series[k]->get_seriesColor();
            RGBForeColor(&colour);
            // The same position as in the first pass, so the coloured marker exactly covers the
            // black one.
            DrawMarker(x0, y0 + 20 * k);
        }
    }
}
