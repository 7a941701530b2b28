// Saves the current port's fore and back colours and pen on construction and puts them
// back on destruction (into the port that was current then).
#pragma once

#include "QuickDraw.h"

class StColorState {
public:
    StColorState();
    ~StColorState();
    StColorState(const StColorState&) = delete;
    StColorState& operator=(const StColorState&) = delete;

    // Black on white in the current port.
    static void Normalize();

private:
    GrafPtr mPort;
    RGBColor mFore;
    RGBColor mBack;
    Point mPenLocation;
    Point mPenSize;
};
