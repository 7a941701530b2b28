// The chart's position scroll bar: a click on the track away from the thumb jumps the
// value there at once, then the usual tracking goes on from the new place.
#pragma once

#include "LScrollBar.h"

class LStream;

class CScroll : public LScrollBar {
public:
    enum : ClassIDT { class_ID = FOUR_CHAR_CODE("Scrl") };

    explicit CScroll(LStream* inStream);
    ~CScroll() override;

    void ClickSelf(const SMouseDownEvent& inMouseDown) override;

    // 1: one arrow at each end of the bar; 2: both arrows together at the right end.
    SInt32 arrowStyle = 1;
};
