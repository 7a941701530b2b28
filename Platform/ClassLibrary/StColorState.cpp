/*
 * Copies fields out of the port structure and later writes them straight back, so the saved port
 * must still exist when the object is destroyed. Nested objects restore correctly when destroyed
 * in reverse order.
 */
#include "StColorState.h"

#include "QDPort.h"

StColorState::StColorState()
    : mPort(nullptr), mFore{0, 0, 0}, mBack{0xFFFF, 0xFFFF, 0xFFFF}, mPenLocation{0, 0}, mPenSize{1, 1}
{
    GetPort(&mPort);
    if (mPort != nullptr) {
        mFore = mPort->fore;
        mBack = mPort->back;
        // Point lists v before h, hence the vertical value first.
        mPenLocation = Point{SInt16(mPort->penV), SInt16(mPort->penH)};
        mPenSize = Point{SInt16(mPort->penHeight), SInt16(mPort->penWidth)};
    }
}

StColorState::~StColorState()
{
    if (mPort != nullptr) {
        mPort->fore = mFore;
        mPort->back = mBack;
        mPort->penH = mPenLocation.h;
        mPort->penV = mPenLocation.v;
        mPort->penWidth = mPenSize.h;
        mPort->penHeight = mPenSize.v;
    }
}

// Unlike the destructor, this acts on whichever port is current at the call.
void StColorState::Normalize()
{
    const RGBColor black{0, 0, 0};
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&black);
    RGBBackColor(&white);
}
