/*
 * Works out control geometry in one dimension: positions along the control are 32-bit integers,
 * and Span turns a pair of them back into a rectangle as wide or high as the frame.
 * ScrollBarLayout or SliderLayout first divides the frame; the resulting layout then goes to
 * ThumbRect for drawing, ValueForThumbStart for dragging and HitPart for clicks. Nothing is stored
 * between calls, so a layout must be made again when the frame changes.
 */
#include "UControlGeometry.h"

#include <algorithm>

namespace UControlGeometry {

namespace {

SInt32 Start(const SBarLayout& bar, const Rect& r)
{
    return bar.horizontal ? r.left : r.top;
}

SInt32 End(const SBarLayout& bar, const Rect& r)
{
    return bar.horizontal ? r.right : r.bottom;
}

// A rectangle of the frame's cross extent between two positions along the control.
Rect Span(const Rect& frame, bool horizontal, SInt32 from, SInt32 to)
{
    Rect r = frame;
    if (horizontal) {
        r.left = SInt16(from);
        r.right = SInt16(to);
    } else {
        r.top = SInt16(from);
        r.bottom = SInt16(to);
    }
    return r;
}

}  // namespace

bool IsEmptyRect(const Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The right and bottom edges are excluded, so a pixel where an arrow meets the track belongs to
// just one of them.
bool PointInRect(Point pt, const Rect& r)
{
    return pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom;
}

SBarLayout ScrollBarLayout(const Rect& frame, EArrowLayout arrows)
{
    SBarLayout bar;
    bar.horizontal = (frame.right - frame.left) >= (frame.bottom - frame.top);
    bar.thumbLength = kScrollThumbLength;
    const SInt32 s = bar.horizontal ? frame.left : frame.top;
    const SInt32 e = bar.horizontal ? frame.right : frame.bottom;
    // Short bars shrink their arrows to half the length each: 20 pixels give two arrows of 10 and
    // an empty track.
    const SInt32 a = std::min<SInt32>(kScrollArrowLength, (e - s) / 2);
    if (arrows == EArrowLayout::AtEachEnd) {
        bar.decrementArrow = Span(frame, bar.horizontal, s, s + a);
        bar.incrementArrow = Span(frame, bar.horizontal, e - a, e);
        bar.track = Span(frame, bar.horizontal, s + a, e - a);
    } else {
        bar.decrementArrow = Span(frame, bar.horizontal, e - 2 * a, e - a);
        bar.incrementArrow = Span(frame, bar.horizontal, e - a, e);
        bar.track = Span(frame, bar.horizontal, s, e - 2 * a);
    }
    return bar;
}

SBarLayout SliderLayout(const Rect& frame)
{
    SBarLayout bar;
    bar.horizontal = (frame.right - frame.left) >= (frame.bottom - frame.top);
    bar.thumbLength = kSliderThumbLength;
    bar.track = frame;
    return bar;
}

Rect ThumbRect(const SBarLayout& bar, SInt32 value, SInt32 minValue, SInt32 maxValue)
{
    const SInt32 s = Start(bar, bar.track);
    const SInt32 travel = End(bar, bar.track) - s - bar.thumbLength;
    // Zero travel is accepted here: the thumb then fills the track exactly.
    if (maxValue <= minValue || travel < 0) {
        return Rect{0, 0, 0, 0};
    }
    // The subtraction is done in 64 bits because the full SInt32 range would overflow 32.
    const SInt64 range = SInt64(maxValue) - minValue;
    const SInt64 offset = std::clamp<SInt64>(SInt64(value) - minValue, 0, range);
    // Adding half the divisor rounds to the nearest pixel. With travel 100, range 8 and offset 3,
    // (600 + 8) / 16 gives 38 for the exact 37.5.
    const SInt32 start = s + SInt32((offset * travel * 2 + range) / (range * 2));
    return Span(bar.track, bar.horizontal, start, start + bar.thumbLength);
}

SInt32 ValueForThumbStart(const SBarLayout& bar, SInt32 thumbStart, SInt32 minValue, SInt32 maxValue)
{
    const SInt32 s = Start(bar, bar.track);
    const SInt32 travel = End(bar, bar.track) - s - bar.thumbLength;
    // Zero travel must be refused here, unlike in ThumbRect, because travel is the divisor below.
    if (maxValue <= minValue || travel <= 0) {
        return minValue;
    }
    const SInt64 range = SInt64(maxValue) - minValue;
    const SInt64 along = std::clamp<SInt64>(SInt64(thumbStart) - s, 0, travel);
    // Inverse of the ThumbRect formula, with the same rounding: 38 pixels along a travel of 100
    // with range 8 give (608 + 100) / 200 = 3.
    return SInt32(minValue + (along * range * 2 + travel) / (SInt64(travel) * 2));
}

EControlPart HitPart(const SBarLayout& bar, Point pt, SInt32 value, SInt32 minValue, SInt32 maxValue)
{
    if (PointInRect(pt, bar.decrementArrow)) {
        return kPartDecrementArrow;
    }
    if (PointInRect(pt, bar.incrementArrow)) {
        return kPartIncrementArrow;
    }
    if (!PointInRect(pt, bar.track)) {
        return kPartNone;
    }
    const Rect thumb = ThumbRect(bar, value, minValue, maxValue);
    // Without a thumb there is no before or after, so the track is dead, though the arrows still
    // answer.
    if (IsEmptyRect(thumb)) {
        return kPartNone;
    }
    if (PointInRect(pt, thumb)) {
        return kPartThumb;
    }
    // The point is in the track but off the thumb, so its position along the control settles the
    // side.
    const SInt32 along = bar.horizontal ? pt.h : pt.v;
    return along < Start(bar, thumb) ? kPartPageDecrement : kPartPageIncrement;
}

}  // namespace UControlGeometry
