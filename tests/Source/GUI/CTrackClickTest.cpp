#include <gtest/gtest.h>

#include "CTrackClick.h"

namespace {

struct Click {
    SInt32 value, minimum, maximum;
    SInt16 width;
    SInt32 left, x;
    bool jumps;
    SInt32 target;
};

}  // namespace

TEST(CTrackClick, SliderJumpsToTheClickedPlace)
{
    const Click cases[] = {
        {0, 0, 25, 100, 0, 30, true, 8},   // 7.5000005 in single precision: raised
        {0, 0, 25, 100, 40, 70, true, 8},  // the same click on a bar further right
        {0, 0, 100, 200, 0, 100, true, 50},
        {0, 0, 100, 200, 0, 10, false, 0},  // within 15 of the thumb
        {0, 0, 100, 200, 0, 15, false, 0},
        {0, 0, 100, 200, 0, 16, true, 8},
        {1, 0, 1, 100, 0, 50, true, 0},       // an exact half is not raised
        {50, 0, 100, 200, 0, -500, true, 0},  // left of the track: the minimum
        {50, 0, 100, 200, 0, 9000, true, 100},
        {5, 5, 5, 200, 0, 150, false, 0},  // no range: the base control alone
        {7, 5, 12, 0, 0, 150, false, 0},   // no track
        // The whole 32-bit range: the difference wraps to -1 as the control's arithmetic has it,
        // and the value still stays inside the range.
        {-2147483647 - 1, -2147483647 - 1, 2147483647, 100, 0, 100, true, -2147483647 - 1},
    };
    for (const Click& c : cases) {
        SInt32 target = -12345;
        const bool jumps = CTrackClick::SliderJump(c.value, c.minimum, c.maximum, c.width, c.left, c.x, target);
        EXPECT_EQ(jumps, c.jumps) << c.minimum << ".." << c.maximum << " at " << c.value << ", x " << c.x;
        EXPECT_EQ(target, c.jumps ? c.target : -12345)
            << c.minimum << ".." << c.maximum << " at " << c.value << ", x " << c.x;
    }
}

TEST(CTrackClick, ScrollBarMeasuresFromItsArrows)
{
    const struct {
        SInt32 style;
        Click click;
    } cases[] = {
        // One arrow at each end: past the left arrow the track starts 12 pixels in.
        {1, {0, 0, 100, 200, 0, 106, true, 50}},
        {1, {0, 0, 100, 200, 0, 30, false, 0}},  // within 30 of the thumb
        {1, {100, 0, 100, 200, 0, 5, true, 0}},  // on the left arrow
        {1, {0, 0, 100, 200, 50, 156, true, 50}},
        // Both arrows at the right end: the last 24 pixels measure from their own start.
        {2, {50, 0, 100, 200, 0, 190, true, 8}},
        {2, {50, 0, 100, 200, 0, 176, true, 0}},   // the arrows' first pixel: their own start
        {2, {50, 0, 100, 200, 0, 175, true, 99}},  // the last pixel before them: the track's
        {2, {50, 0, 100, 200, 0, 40, true, 23}},
        {2, {50, 0, 100, 200, 0, 75, false, 0}},
        {0, {50, 0, 100, 200, 0, 190, true, 8}},  // any style but 1 reads as 2
        {2, {50, 0, 100, 24, 0, 2, false, 0}},    // arrows only, no track
    };
    for (const auto& c : cases) {
        SInt32 target = -12345;
        const Click& k = c.click;
        const bool jumps =
            CTrackClick::ScrollJump(c.style, k.value, k.minimum, k.maximum, k.width, k.left, k.x, target);
        EXPECT_EQ(jumps, k.jumps) << "style " << c.style << ", x " << k.x;
        EXPECT_EQ(target, k.jumps ? k.target : -12345) << "style " << c.style << ", x " << k.x;
    }
}
