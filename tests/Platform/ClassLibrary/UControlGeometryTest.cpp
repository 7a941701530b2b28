/*
 * Checks the pure geometry of scroll bars and sliders: a frame is split into arrows and track, a
 * value is turned into a thumb rectangle and back, and a point is matched to the part under it.
 * The layout functions come first, since their SBarLayout is the input of ThumbRect,
 * ValueForThumbStart and HitPart. The same numbers recur throughout: arrows and slider thumbs are
 * 12 long, scroll bar thumbs 16.
 */
#include "UControlGeometry.h"

#include <gtest/gtest.h>

#include <climits>

using namespace UControlGeometry;

namespace {

bool SameRect(const Rect& a, const Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

TEST(UControlGeometry, ScrollBarArrowLayouts)
{
    // Top, left, bottom, right: 200 wide and 16 high, and the longer side makes the bar
    // horizontal. The arrows take 20..32 and 208..220, which leaves the track 32..208.
    const Rect frame{10, 20, 26, 220};
    const SBarLayout each = ScrollBarLayout(frame, EArrowLayout::AtEachEnd);
    EXPECT_TRUE(each.horizontal);
    EXPECT_TRUE(SameRect(each.decrementArrow, Rect{10, 20, 26, 32}));
    EXPECT_TRUE(SameRect(each.incrementArrow, Rect{10, 208, 26, 220}));
    EXPECT_TRUE(SameRect(each.track, Rect{10, 32, 26, 208}));

    // The decrement arrow moves next to the increment arrow. The track keeps its length of 176 but
    // now starts at the frame's edge.
    const SBarLayout together = ScrollBarLayout(frame, EArrowLayout::TogetherAtEnd);
    EXPECT_TRUE(SameRect(together.decrementArrow, Rect{10, 196, 26, 208}));
    EXPECT_TRUE(SameRect(together.incrementArrow, Rect{10, 208, 26, 220}));
    EXPECT_TRUE(SameRect(together.track, Rect{10, 20, 26, 196}));

    const SBarLayout vertical = ScrollBarLayout(Rect{0, 0, 100, 16}, EArrowLayout::AtEachEnd);
    EXPECT_FALSE(vertical.horizontal);
    EXPECT_TRUE(SameRect(vertical.decrementArrow, Rect{0, 0, 12, 16}));
    EXPECT_TRUE(SameRect(vertical.track, Rect{12, 0, 88, 16}));
}

// One value shown on one bar. The bars in the table are horizontal, so the left edge alone gives
// the thumb's position.
struct ThumbCase {
    const char* what;
    SBarLayout bar;
    SInt32 value, lo, hi;
    SInt16 expectLeft;  // -1: no thumb
};

TEST(UControlGeometry, ThumbPositionForValue)
{
    const SBarLayout each = ScrollBarLayout(Rect{0, 0, 16, 200}, EArrowLayout::AtEachEnd);          // track 12..188
    const SBarLayout together = ScrollBarLayout(Rect{0, 0, 16, 200}, EArrowLayout::TogetherAtEnd);  // 0..176
    const SBarLayout slider = SliderLayout(Rect{0, 0, 16, 200});                                    // 0..200, thumb 12
    // The thumb travels the track length less its own length, here 176 - 16 = 160. Value 50 of
    // 0..100 gives 12 + 80 = 92, and 1 of 0..3 gives 12 + 53.3, rounded to 65. In the 32-bit row,
    // hi - lo does not fit an SInt32, so the calculation needs a wider type. The 30 long bar has a
    // track of only 6, too short for the thumb.
    const ThumbCase cases[] = {
        {"minimum at the track's start", each, 0, 0, 100, 12},
        {"maximum at the track's end", each, 100, 0, 100, 172},
        {"middle", each, 50, 0, 100, 92},
        {"rounded to the nearest pixel", each, 1, 0, 3, 65},
        {"below the range shows the minimum", each, -5, 0, 100, 12},
        {"above the range shows the maximum", each, 500, 0, 100, 172},
        {"negative range", each, -50, -100, 0, 92},
        {"arrows together: maximum", together, 100, 0, 100, 160},
        {"arrows together: minimum", together, 0, 0, 100, 0},
        {"slider middle", slider, 50, 0, 100, 94},
        {"slider maximum", slider, 100, 0, 100, 188},
        {"whole 32-bit range", slider, INT32_MAX, INT32_MIN, INT32_MAX, 188},
        {"empty range: no thumb", each, 3, 3, 3, -1},
        {"track shorter than the thumb: no thumb", ScrollBarLayout(Rect{0, 0, 16, 30}, EArrowLayout::AtEachEnd), 1, 0,
         2, -1},
    };
    for (const ThumbCase& c : cases) {
        const Rect thumb = ThumbRect(c.bar, c.value, c.lo, c.hi);
        if (c.expectLeft < 0) {
            EXPECT_TRUE(IsEmptyRect(thumb)) << c.what;
        } else {
            EXPECT_EQ(thumb.left, c.expectLeft) << c.what;
            EXPECT_EQ(thumb.right - thumb.left, c.bar.thumbLength) << c.what;
            EXPECT_EQ(thumb.top, 0) << c.what;
            EXPECT_EQ(thumb.bottom, 16) << c.what;
        }
    }
}

TEST(UControlGeometry, ValueForThumbPositionInvertsThePosition)
{
    const SBarLayout each = ScrollBarLayout(Rect{0, 0, 16, 200}, EArrowLayout::AtEachEnd);
    // The reverse of the thumb formula: (92 - 12) / 160 of the range 0..100 is 50.
    EXPECT_EQ(ValueForThumbStart(each, 92, 0, 100), 50);
    EXPECT_EQ(ValueForThumbStart(each, 12, 0, 100), 0);
    EXPECT_EQ(ValueForThumbStart(each, 172, 0, 100), 100);
    EXPECT_EQ(ValueForThumbStart(each, -300, 0, 100), 0);
    EXPECT_EQ(ValueForThumbStart(each, 900, 0, 100), 100);
    // A range with one value has nothing to divide by, so the answer is that value wherever the
    // thumb is.
    EXPECT_EQ(ValueForThumbStart(each, 50, 7, 7), 7);
    // About six values share each pixel, so the value itself need not survive the round trip, but
    // the pixel must. Value 37 puts the thumb at 12 + 6 = 18, and the value read back from 18 must
    // lead to 18 again.
    for (SInt32 v = 0; v <= 1000; v += 37) {
        const Rect thumb = ThumbRect(each, v, 0, 1000);
        const SInt32 back = ValueForThumbStart(each, thumb.left, 0, 1000);
        EXPECT_EQ(ThumbRect(each, back, 0, 1000).left, thumb.left) << v;
    }
    const SBarLayout slider = SliderLayout(Rect{0, 0, 16, 200});
    EXPECT_EQ(ValueForThumbStart(slider, 188, INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(UControlGeometry, HitPartTable)
{
    const SBarLayout each = ScrollBarLayout(Rect{0, 0, 16, 200}, EArrowLayout::AtEachEnd);
    const SBarLayout together = ScrollBarLayout(Rect{0, 0, 16, 200}, EArrowLayout::TogetherAtEnd);
    // Rows refer to the layouts above instead of copying them. Edges are half open: at value 0 the
    // thumb is 12..28, so 27 hits it and 28 is already the page area. At value 50 it is 92..108.
    struct {
        const SBarLayout& bar;
        SInt16 h;
        SInt32 value;
        EControlPart part;
    } cases[] = {
        {each, 5, 50, kPartDecrementArrow},
        {each, 195, 50, kPartIncrementArrow},
        {each, 12, 0, kPartThumb},
        {each, 27, 0, kPartThumb},
        {each, 28, 0, kPartPageIncrement},
        {each, 91, 50, kPartPageDecrement},
        {each, 100, 50, kPartThumb},
        {each, 108, 50, kPartPageIncrement},
        {together, 180, 50, kPartDecrementArrow},
        {together, 190, 50, kPartIncrementArrow},
        {together, 5, 50, kPartPageDecrement},
        {together, 170, 100, kPartThumb},
        {each, 300, 50, kPartNone},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HitPart(c.bar, Point{8, c.h}, c.value, 0, 100), c.part) << "h " << c.h << " value " << c.value;
    }
    EXPECT_EQ(HitPart(each, Point{8, 100}, 5, 5, 5), kPartNone);  // no thumb in an empty range
    // An empty range takes away the thumb and the page areas, but the arrows still answer.
    EXPECT_EQ(HitPart(each, Point{8, 3}, 5, 5, 5), kPartDecrementArrow);
    const SBarLayout vertical = ScrollBarLayout(Rect{0, 0, 100, 16}, EArrowLayout::AtEachEnd);
    // On a vertical bar the first coordinate decides: 95 lies in the arrow 88..100, and 13 in the
    // thumb 12..28.
    EXPECT_EQ(HitPart(vertical, Point{95, 8}, 0, 0, 10), kPartIncrementArrow);
    EXPECT_EQ(HitPart(vertical, Point{13, 8}, 0, 0, 10), kPartThumb);
}

}  // namespace
