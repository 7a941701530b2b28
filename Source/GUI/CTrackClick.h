// Where a click on a horizontal slider's or scroll bar's track sends the value.
//
// A click away from the thumb jumps the value to the clicked place at once; a click near
// the thumb leaves it alone. The arithmetic is the controls' own: double precision with
// each intermediate result kept in single precision (a slider 0..25 at 0, 100 pixels
// wide, clicked at 30 goes to 8).
#pragma once

#include "MacTypes.h"

class CTrackClick {
public:
    enum : SInt32 { kSliderTolerance = 15, kScrollTolerance = 30, kArrowLength = 12 };

    // The track starts at origin and is length pixels long; value, minimum and maximum
    // come from the control, width and left from its frame, x from the click, all in the
    // coordinates of the view holding the control. True, with target set, when the value
    // is to jump.
    static bool Jump(SInt32 value, SInt32 minimum, SInt32 maximum, SInt16 width, SInt32 left, SInt32 x, SInt32 origin,
                     SInt32 length, SInt32 tolerance, SInt32& target);

    // The slider's track is its whole frame.
    static bool SliderJump(SInt32 value, SInt32 minimum, SInt32 maximum, SInt16 width, SInt32 left, SInt32 x,
                           SInt32& target);
    // The scroll bar's track leaves out its arrows: arrowStyle 1 puts one at each end,
    // any other style both together at the right end.
    static bool ScrollJump(SInt32 arrowStyle, SInt32 value, SInt32 minimum, SInt32 maximum, SInt16 width, SInt32 left,
                           SInt32 x, SInt32& target);
};
