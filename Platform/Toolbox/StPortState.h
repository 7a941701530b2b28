// Saves the current port's drawing state (clip, pen, colours, text font, size and face) on
// construction and puts it back on destruction, into the port that was current then, also
// when the drawing in between throws.
#pragma once

#include "QuickDraw.h"

class StPortState {
public:
    StPortState();
    ~StPortState();
    StPortState(const StPortState&) = delete;
    StPortState& operator=(const StPortState&) = delete;

    // The port that was current on construction (null for none).
    GrafPtr Port() const { return mPort; }

private:
    GrafPtr mPort;
    Rect mClip;
    int mPen[4];
    RGBColor mFore;
    RGBColor mBack;
    SInt16 mTextFont;
    SInt16 mTextSize;
    Style mTextFace;
};
