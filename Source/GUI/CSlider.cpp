/*
 * Lets SliderJump decide from the frame's width, its left edge and the click whether to move the
 * value, then calls LControl's click handling directly in either case.
 */
#include "CSlider.h"

#include "CTrackClick.h"

CSlider::CSlider(LStream* inStream) : LSlider(inStream) {}

CSlider::~CSlider() {}

void CSlider::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    SDimension16 size;
    SPoint32 location;
    GetFrameSize(size);
    GetFrameLocation(location);
    SInt32 target = 0;
    if (CTrackClick::SliderJump(GetValue(), GetMinValue(), GetMaxValue(), size.width, location.h,
                                inMouseDown.wherePort.h, target))
        SetValue(target);
    LControl::ClickSelf(inMouseDown);
}
