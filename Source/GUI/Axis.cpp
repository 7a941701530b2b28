/*
 * Draws one chart axis with QuickDraw: the line, its ticks or grid lines, and then the value
 * labels. drawAxis takes corner points relative to the chart frame and turns them into port
 * coordinates, then passes the frame origin and the same relative points to writeXValues or
 * writeYValues. Those two draw in the colour and text size that drawAxis has left in the port, so
 * they depend on being called after it. Labels are spaced evenly from minValue to maxValue over
 * noOfDivisions positions.
 */
#include "Axis.h"

#include <cstdio>
#include <cstring>

#include "QuickDraw.h"
#include "StColorState.h"
#include "Truncation.h"

namespace {

const RGBColor kWhite = {0xFFFF, 0xFFFF, 0xFFFF};
const RGBColor kBlack = {0, 0, 0};
const SInt16 kLabelFont = 2001;
const SInt16 kLabelSize = 10;

void DrawCString(const char* text)
{
    DrawText(text, 0, static_cast<SInt16>(std::strlen(text)));
}

}  // namespace

// Splits the value into a whole part and hundredths and prints them as two integers. Hundredths
// below 10 need the ".0" separator to keep two digits: 12.0625 gives 12 and 6, so the text is
// "12.06".
void Axis::labelText(float value, char* out)
{
    const SInt32 whole = Truncation::ToInt32(value);
    const float fraction = (value - static_cast<float>(whole)) * 100.0f;
    const SInt32 hundredths = Truncation::ToInt32(fraction);
    std::snprintf(out, 32, "%d%s%d", static_cast<int>(whole), hundredths < 10 ? ".0" : ".",
                  static_cast<int>(hundredths));
}

// The indent grows by 6 or 7 pixels for each further digit of the whole part; 1234.5 has four
// digits and starts 50 pixels left of the axis.
SInt16 Axis::yLabelIndent(float value)
{
    const SInt32 whole = Truncation::ToInt32(value);
    if (whole >= 100000) return 63;
    if (whole >= 10000) return 57;
    if (whole >= 1000) return 50;
    if (whole >= 100) return 43;
    if (whole >= 10) return 36;
    return 29;
}

void Axis::drawAxis(Rect frame, Point topLeft, Point bottomRight, int which)
{
    if (which != 1 && which != 2) return;
    StColorState saved;
    PenNormal();
    RGBForeColor(&kBlack);
    RGBBackColor(&kWhite);

    const SInt32 n = noOfDivisions;
    // The sums are made in 32 bits and clamped only when drawn, because two 16-bit coordinates can
    // add up to more than a QuickDraw coordinate holds.
    const SInt32 left = frame.left + topLeft.h;
    const SInt32 right = frame.left + bottomRight.h;
    const SInt32 top = frame.top + topLeft.v;
    const SInt32 bottom = frame.top + bottomRight.v;
    const SInt32 width = bottomRight.h - topLeft.h;
    const SInt32 height = bottomRight.v - topLeft.v;
    using Truncation::ClampToSInt16;
    using Truncation::ToCoord;

    if (which == 1) {
        PenSize(2, 2);
        MoveTo(ClampToSInt16(left), ClampToSInt16(bottom));
        LineTo(ClampToSInt16(right), ClampToSInt16(bottom));
        PenSize(1, 1);
        TextSize(kLabelSize);
        TextFont(kLabelFont);
        for (SInt32 i = 0; i < n; ++i) {
            // The first tick lies on the left end and the last on the right: width 500 with n = 5
            // gives 0, 125, 250, 375 and 500. A single division stays at 0, which avoids dividing
            // by zero.
            const double offset = n > 1 ? static_cast<double>(i) * width / (n - 1) : 0.0;
            const SInt16 h = ToCoord(left + offset);
            MoveTo(h, ClampToSInt16(bottom - 2));
            LineTo(h, ClampToSInt16(bottom + 2));
        }
        RGBForeColor(&kWhite);
        writeXValues(Point{frame.top, frame.left}, topLeft, bottomRight);
    } else {
        PenSize(2, 2);
        MoveTo(ClampToSInt16(left), ClampToSInt16(top));
        LineTo(ClampToSInt16(left), ClampToSInt16(bottom));
        PenSize(1, 1);
        MoveTo(ClampToSInt16(right), ClampToSInt16(top));
        LineTo(ClampToSInt16(right), ClampToSInt16(bottom));
        TextSize(kLabelSize);
        // The same step goes on to writeYValues, so that each label lands on its grid line.
        const float pixelStep = n > 1 ? static_cast<float>(static_cast<double>(height) / (n - 1)) : 0.0f;
        for (SInt32 i = 0; i < n; ++i) {
            const SInt16 v = ToCoord(static_cast<float>(bottom) - static_cast<float>(i) * pixelStep);
            MoveTo(ClampToSInt16(left - 2), v);
            LineTo(ClampToSInt16(right), v);
        }
        RGBForeColor(&kWhite);
        PenSize(1, 1);
        writeYValues(Point{frame.top, frame.left}, topLeft, bottomRight, pixelStep);
    }
}

void Axis::writeXValues(Point frameTopLeft, Point topLeft, Point bottomRight)
{
    const SInt32 n = noOfDivisions;
    if (n <= 0) return;
    // Whole pixels here: a width of 500 with 7 divisions gives a spacing of 83.
    const SInt32 spacing = n > 1 ? (bottomRight.h - topLeft.h) / (n - 1) : 0;
    const float step = n > 1 ? (maxValue - minValue) / static_cast<float>(n - 1) : 0.0f;
    const SInt32 baseline = frameTopLeft.v + bottomRight.v + 14;
    float running = minValue;
    char text[32];
    for (SInt32 i = 0; i < n; ++i) {
        labelText(running, text);
        MoveTo(Truncation::ClampToSInt16(std::int64_t(frameTopLeft.h) + topLeft.h - 12 + std::int64_t(i) * spacing),
               Truncation::ClampToSInt16(baseline));
        DrawCString(text);
        running += step;
    }
}

void Axis::writeYValues(Point frameTopLeft, Point topLeft, Point bottomRight, float pixelStep)
{
    const SInt32 n = noOfDivisions;
    const float bottom = static_cast<float>(frameTopLeft.v + bottomRight.v);
    const SInt32 axis = frameTopLeft.h + topLeft.h;
    char text[32];
    auto drawLabel = [&](SInt32 i, float value) {
        labelText(value, text);
        MoveTo(Truncation::ClampToSInt16(axis - yLabelIndent(value)),
               Truncation::ToCoord(bottom - static_cast<float>(i) * pixelStep + 5.0f));
        DrawCString(text);
    };
    if (n > 1) {
        const float step = (maxValue - minValue) / static_cast<float>(n - 1);
        float running = minValue;
        for (SInt32 i = 0; i < n - 1; ++i) {
            drawLabel(i, running);
            running += step;
        }
    }
    // The top label prints maxValue itself, not the running sum, which may have drifted through
    // float rounding. With one division or fewer it is the only label and sits at the bottom.
    drawLabel(n > 1 ? n - 1 : 0, maxValue);
}
