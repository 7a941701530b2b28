/*
 * Draws one picture pane four times and probes its pixels to show that each call of Draw flips the
 * light.
 */
#include <gtest/gtest.h>

#include "CustomPanesFixture.h"

TEST_F(CustomPanesFixture, ActivityLightTogglesOnEveryDraw)
{
    CPicture* light = Find<CPicture>(26);
    ASSERT_NE(light, nullptr);
    Rect f;
    light->CalcLocalFrameRect(f);
    const QRgb green = qRgb(0, 0xFF, 0), black = qRgb(0, 0, 0);
    // Draws 0 and 2 must show green, 1 and 3 black.
    for (int draw = 0; draw < 4; ++draw) {
        light->Draw(nil);
        EXPECT_EQ(At(f.left + 10, f.top + 10), draw % 2 == 0 ? green : black) << draw;
        EXPECT_EQ(At(f.left, f.top), black) << draw;  // the corner outside the oval
        EXPECT_EQ(At(f.right - 1, f.bottom - 1), black) << draw;
    }
}
