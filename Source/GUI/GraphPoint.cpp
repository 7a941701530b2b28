/*
 * Scales a point's values to pixels and paints its dot. drawPointMark takes the offset from
 * markOffset, which reads the current limits of both axes, so the axis ranges must be set before
 * any point is drawn.
 */
#include "GraphPoint.h"

#include "Axis.h"
#include "QuickDraw.h"
#include "Truncation.h"

namespace {

// pixels / (high - low) x (value - low) in single precision, truncated; an empty range
// puts the value at 0.
SInt16 Offset(SInt32 pixels, float low, float high, float value)
{
    const float range = high - low;
    if (range == 0.0f) return 0;
    return Truncation::ToCoord(static_cast<float>(pixels) / range * (value - low));
}

}  // namespace

Point GraphPoint::markOffset(SInt32 width, SInt32 height, Axis& xaxis, Axis& yaxis)
{
    Point offset;
    offset.h = Offset(width, xaxis.get_minValue(), xaxis.get_maxValue(), xValue);
    offset.v = Offset(height, yaxis.get_minValue(), yaxis.get_maxValue(), yValue);
    return offset;
}

Point GraphPoint::drawPointMark(Rect frame, Point topLeft, Point bottomRight, Axis* xaxis, Axis* yaxis)
{
    if (xaxis == nullptr || yaxis == nullptr) return Point{0, 0};
    const Point offset = markOffset(bottomRight.h - topLeft.h, bottomRight.v - topLeft.v, *xaxis, *yaxis);
    const std::int64_t h = std::int64_t(frame.left) + topLeft.h + offset.h;
    // Screen coordinates grow downwards, so the offset is subtracted from the bottom line: with a
    // frame top of 0, a bottom of 200 and an offset of 50, the centre lies at 150.
    const std::int64_t v = std::int64_t(frame.top) + bottomRight.v - offset.v;
    Rect dot;
    dot.left = Truncation::ClampToSInt16(h - ptRadius);
    dot.top = Truncation::ClampToSInt16(v - ptRadius);
    dot.right = Truncation::ClampToSInt16(h + ptRadius);
    dot.bottom = Truncation::ClampToSInt16(v + ptRadius);
    PaintOval(&dot);
    return offset;
}
