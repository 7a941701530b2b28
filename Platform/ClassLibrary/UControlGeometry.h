// Geometry of the scroll bars and sliders the layer draws itself: where the arrows, the
// track and the thumb lie in a control's frame, which value a thumb position stands for,
// and which part of the control a point hits.
//
// A control is horizontal when its frame is at least as wide as it is high. Along its
// length a scroll bar holds two arrows of kScrollArrowLength pixels, either one at each
// end or both together at the far (right or bottom) end, and a track with a thumb of
// kScrollThumbLength pixels; a slider is all track, with a thumb of kSliderThumbLength.
// The thumb's start moves linearly from the track's start (minimum) to the track's end
// less the thumb's length (maximum).
#pragma once

#include "MacTypes.h"

namespace UControlGeometry {

enum : SInt16 {
    kScrollArrowLength = 12,
    kScrollThumbLength = 16,
    kSliderThumbLength = 12,
};

// The parts of a control, as hit-testing and tracking name them.
enum EControlPart : SInt16 {
    kPartNone = 0,
    kPartDecrementArrow = 20,  // left or up arrow: value - 1
    kPartIncrementArrow = 21,  // right or down arrow: value + 1
    kPartPageDecrement = 22,   // track before the thumb
    kPartPageIncrement = 23,   // track after the thumb
    kPartThumb = 129,
};

enum class EArrowLayout {
    AtEachEnd,      // the theme's arrow style 0
    TogetherAtEnd,  // any other style: both at the right (bottom) end
};

struct SBarLayout {
    bool horizontal = true;
    Rect decrementArrow{};  // empty for a slider
    Rect incrementArrow{};
    Rect track{};
    SInt16 thumbLength = 0;
};

bool IsEmptyRect(const Rect& r);
bool PointInRect(Point pt, const Rect& r);

SBarLayout ScrollBarLayout(const Rect& frame, EArrowLayout arrows);
SBarLayout SliderLayout(const Rect& frame);

// The thumb's rectangle for a value; empty when the range is empty (max <= min) or the
// track is shorter than the thumb.
Rect ThumbRect(const SBarLayout& bar, SInt32 value, SInt32 minValue, SInt32 maxValue);

// The value whose thumb starts at the given position along the control (h for a
// horizontal control, v for a vertical one), rounded to the nearest and kept in range.
SInt32 ValueForThumbStart(const SBarLayout& bar, SInt32 thumbStart, SInt32 minValue, SInt32 maxValue);

// The part a point hits, given the control's current value.
EControlPart HitPart(const SBarLayout& bar, Point pt, SInt32 value, SInt32 minValue, SInt32 maxValue);

}  // namespace UControlGeometry
