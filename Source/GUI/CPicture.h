// The activity light: each draw alternates between a green light on black and plain black.
#pragma once

#include "LView.h"

class LStream;

class CPicture : public LView {
public:
    enum : ClassIDT { class_ID = FOUR_CHAR_CODE("LPic") };

    explicit CPicture(LStream* inStream);
    ~CPicture() override;

    void DrawSelf() override;

private:
    // The next draw paints the light.
    bool lit = true;
};
