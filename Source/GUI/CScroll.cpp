/*
 * Moves the value to the clicked place before normal tracking begins, leaving the geometry to
 * CTrackClick::ScrollJump.
 */
#include "CScroll.h"

#include "CTrackClick.h"

CScroll::CScroll(LStream* inStream) : LScrollBar(inStream) {}

CScroll::~CScroll() {}

void CScroll::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    SDimension16 size;
    SPoint32 location;
    GetFrameSize(size);
    GetFrameLocation(location);
    SInt32 target = 0;
    if (CTrackClick::ScrollJump(arrowStyle, GetValue(), GetMinValue(), GetMaxValue(), size.width, location.h,
                                inMouseDown.wherePort.h, target))
        SetValue(target);
    // Runs with or without a jump, so every click still gets tracked.
    LControl::ClickSelf(inMouseDown);
}
