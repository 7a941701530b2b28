// The chart's zoom slider: a click on the track away from the thumb jumps the value there
// at once, then the usual tracking goes on from the new place.
#pragma once

#include "LScrollBar.h"

class LStream;

class CSlider : public LSlider {
public:
    enum : ClassIDT { class_ID = FOUR_CHAR_CODE("Sldr") };

    explicit CSlider(LStream* inStream);
    ~CSlider() override;

    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
};
