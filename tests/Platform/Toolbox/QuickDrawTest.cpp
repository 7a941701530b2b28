/*
 * Draws through the QuickDraw calls into a QImage and reads the pixels back, so each expectation
 * is about what really landed in the image. A fixture makes a white image, wraps it in a port and
 * sets that port current; the drawing calls then act on the current port, which is why tests that
 * switch ports or worlds must switch back before drawing to the fixture's image again. Most tests
 * compare the non-white pixels with a set or formula worked out by hand. Text and pen details that
 * pixels can't show are read from a recorder's log instead. A last test checks which font family
 * and size a QuickDraw font number resolves to.
 */
#include "QuickDraw.h"

#include "ImagePort.h"
#include "QDRecorder.h"
#include "StColorState.h"
#include "StPortState.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Both constants carry full alpha, because QImage::pixel reports an RGB32 pixel as opaque; a value
// without the 0xFF byte would not compare equal.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// A window-like port over a white image, current while the fixture lives.
class PortFixture : public ::testing::Test {
protected:
    void SetUp() override { Make(1); }
    void TearDown() override { Drop(); }

    // Width and height are in QuickDraw pixels; the image is ratio times larger each way, so
    // Make(2, 20, 15) gives 40 by 30 image pixels. The port is given the address of mImage, so
    // call Drop before calling Make a second time: assigning a new image under a live port would
    // change the pixels it draws into.
    void Make(int ratio, int width = 40, int height = 30)
    {
        mImage = QImage(width * ratio, height * ratio, QImage::Format_RGB32);
        mImage.fill(Qt::white);
        mPort = NewImagePort(&mImage, ratio);
        mRatio = ratio;
        SetPort(mPort);
    }
    void Drop()
    {
        // The port goes before the image it draws into, since TearDown runs before the fixture's
        // members are destroyed.
        DisposeSurfacePort(mPort);
        mPort = nullptr;
    }
    // The colour of QuickDraw pixel (h, v) of the image (its top-left image pixel).
    QRgb At(int h, int v) const { return mImage.pixel(h * mRatio, v * mRatio); }
    // Any colour but pure white counts as lit, so white drawing is invisible to this check and to
    // LitPixels.
    bool Lit(int h, int v) const { return At(h, v) != kWhite; }
    // The set of lit QuickDraw pixels.
    std::set<std::pair<int, int>> LitPixels() const
    {
        // Comparing whole sets catches stray pixels as well as missing ones. Only the top-left
        // image pixel of each block is sampled, so at ratio 2 the other three need their own
        // check.
        std::set<std::pair<int, int>> lit;
        for (int v = 0; v < mImage.height() / mRatio; ++v)
            for (int h = 0; h < mImage.width() / mRatio; ++h)
                if (Lit(h, v)) lit.insert({h, v});
        return lit;
    }

    // Tests may refill this image directly to start a new picture; that leaves the port's pen,
    // colours, clip and origin as they were.
    QImage mImage;
    GrafPtr mPort = nullptr;
    int mRatio = 1;
};

TEST_F(PortFixture, OnePixelLineSetsExactlyItsPathAndNothingBeside)
{
    MoveTo(2, 4);
    LineTo(11, 7);  // slope 1/3: the path has no ties
    std::set<std::pair<int, int>> expected;
    for (int i = 0; i <= 9; ++i) {
        // The line falls 3 rows over 9 columns, so the offset at column i is 3i/9, and adding 4
        // before the integer division rounds to the nearest row. For i = 1 this is 7/9 = 0, for i
        // = 2 it is 10/9 = 1, and for i = 5 it is 19/9 = 2.
        const int num = i * 3;
        expected.insert({2 + i, 4 + (num + 4) / 9});  // nearest row of 4 + i/3
    }
    EXPECT_EQ(LitPixels(), expected);
    for (const auto& [h, v] : expected) EXPECT_EQ(At(h, v), kBlack) << h << "," << v;

    Point pen;
    // LineTo must leave the pen on its end point, which is what lets calls be chained into a path.
    GetPen(&pen);
    EXPECT_EQ(pen.h, 11);
    EXPECT_EQ(pen.v, 7);
}

TEST_F(PortFixture, LinesWithAWidePenHangBelowAndRight)
{
    PenSize(2, 3);
    MoveTo(5, 5);
    // The pen's top-left corner follows the path, so the far edges are 9 + 2 - 1 = 10 across and 5
    // + 3 - 1 = 7 down.
    LineTo(9, 5);  // horizontal: h 5..10, v 5..7
    std::set<std::pair<int, int>> expected;
    for (int h = 5; h <= 10; ++h)
        for (int v = 5; v <= 7; ++v) expected.insert({h, v});
    EXPECT_EQ(LitPixels(), expected);

    mImage.fill(Qt::white);
    // Whitening the image did not touch the port, so the 2 by 3 pen has to be reset here.
    PenSize(1, 1);
    MoveTo(20, 10);
    LineTo(20, 10);  // a line to its own start is one pixel
    EXPECT_EQ(LitPixels(), (std::set<std::pair<int, int>>{{20, 10}}));
}

TEST_F(PortFixture, FrameRectDrawsTheInsideBorderWithThePen)
{
    PenSize(2, 2);
    const Rect r{5, 4, 15, 20};  // top, left, bottom, right
    FrameRect(&r);
    for (int v = 0; v < 30; ++v) {
        for (int h = 0; h < 40; ++h) {
            // The rectangle is half open: h 4..19 and v 5..14 are inside. The 2 by 2 pen stays
            // within it, giving columns 4, 5, 18, 19 and rows 5, 6, 13, 14 as the border.
            const bool inside = h >= 4 && h < 20 && v >= 5 && v < 15;
            const bool border = inside && (h < 6 || h >= 18 || v < 7 || v >= 13);
            EXPECT_EQ(Lit(h, v), border) << h << "," << v;
        }
    }
}

TEST_F(PortFixture, PaintRectFillsHalfOpenExtentAndEraseUsesBackColour)
{
    const Rect r{3, 2, 6, 7};
    PaintRect(&r);
    // Bottom and right are excluded: {3, 2, 6, 7} covers v 3..5 and h 2..6, fifteen pixels.
    for (int v = 0; v < 10; ++v)
        for (int h = 0; h < 10; ++h) EXPECT_EQ(Lit(h, v), h >= 2 && h < 7 && v >= 3 && v < 6) << h << "," << v;

    const RGBColor back{0x1234, 0x5678, 0x9ABC};
    RGBBackColor(&back);
    // A single pixel, h 3 and v 4, inside the black area. Its neighbour at h 4 must stay black,
    // which shows that erasing stops at the excluded right edge.
    const Rect e{4, 3, 5, 4};
    EraseRect(&e);
    EXPECT_EQ(At(3, 4), qRgb(0x12, 0x56, 0x9A));
    EXPECT_EQ(At(4, 4), kBlack);

    // Inverting turns the painted corner pixel white and the white ones black.
    const Rect inv{2, 1, 4, 3};
    // Covers h 1..2 and v 2..3. Of these four pixels just (2, 3) was painted before, so it is the
    // one that turns white.
    InvertRect(&inv);
    EXPECT_EQ(At(1, 2), kBlack);
    EXPECT_EQ(At(2, 2), kBlack);
    EXPECT_EQ(At(1, 3), kBlack);
    EXPECT_EQ(At(2, 3), kWhite);
    EXPECT_EQ(At(3, 3), kBlack) << "outside the inverted rectangle";
}

TEST_F(PortFixture, ColoursTakeTheHighByteOfEachChannel)
{
    // The low byte is cut off, not rounded: 0x00FF paints as 0x00 and 0x8001 as 0x80.
    const struct {
        RGBColor color;
        QRgb expected;
    } cases[] = {
        {{0x9000, 0x3A00, 0xAC00}, qRgb(0x90, 0x3A, 0xAC)},
        {{0x7777, 0x7777, 0x7777}, qRgb(0x77, 0x77, 0x77)},
        {{0x00FF, 0xFFFF, 0x8001}, qRgb(0x00, 0xFF, 0x80)},
    };
    for (const auto& c : cases) {
        RGBForeColor(&c.color);
        const Rect r{0, 0, 1, 1};
        PaintRect(&r);
        EXPECT_EQ(At(0, 0), c.expected);
        RGBColor back;
        GetForeColor(&back);
        // The port keeps all 16 bits even though painting uses 8: a red of 0x00FF is painted as 0
        // but read back as 0x00FF.
        EXPECT_EQ(back.red, c.color.red);
    }
}

// The middle bar of a seven-segment digit: six vertices, closed back to the first.
TEST_F(PortFixture, PaintPolyFillsAHexagonInsideOnly)
{
    const Point hexagon[] = {{12, 0}, {14, 3}, {14, 8}, {12, 11}, {11, 8}, {11, 3}};  // (v, h)
    // Local (0, 0) now lies at image (10, 5), hence the + 10 and + 5 in the expected pixels below.
    SetOrigin(-10, -5);                                                               // cell at h 10, v 5 of the image
    PolyHandle poly = OpenPoly();
    ASSERT_NE(poly, nullptr);
    MoveTo(hexagon[0].h, hexagon[0].v);
    // The first LineTo goes to the vertex the pen is already on, and no line leads back from the
    // last vertex to the first, so closing the outline is left to the polygon calls.
    for (const Point& p : hexagon) LineTo(p.h, p.v);
    ClosePoly();
    EXPECT_TRUE(LitPixels().empty()) << "nothing is drawn while a polygon is open";
    PaintPoly(poly);
    KillPoly(poly);

    // A pixel is inside when its centre is: row 11 (the short upper half) spans 1..8,
    // row 12 (through the tips) 1..9, row 13 2..8; nothing else is lit.
    std::set<std::pair<int, int>> expected;
    // Row 11 is tested at v 11.5, where the slanted sides are at h 1.5 and 9.5. The centre of
    // pixel 1 lies on the left side and counts as inside; that of pixel 9 lies on the right side
    // and does not.
    for (int h = 1; h <= 8; ++h) expected.insert({h + 10, 11 + 5});
    // At v 12.5 the sides are at h 0.75 and 10.25, so the centres from 1.5 to 9.5 are inside and
    // the tips at h 0 and 10 stay white.
    for (int h = 1; h <= 9; ++h) expected.insert({h + 10, 12 + 5});
    // At v 13.5 the sides are at h 2.25 and 8.75, which leaves the centres 2.5 to 8.5.
    for (int h = 2; h <= 8; ++h) expected.insert({h + 10, 13 + 5});
    EXPECT_EQ(LitPixels(), expected);
}

TEST_F(PortFixture, SetOriginShiftsLocalCoordinatesAndClipKeepsOutsideUntouched)
{
    SetOrigin(100, 50);  // local (100, 50) is image (0, 0)
    // The clip is in local coordinates: less the origin (100, 50) it is image h 3..9 and v 2..9.
    const Rect clip{52, 103, 60, 110};
    ClipRect(&clip);
    // Larger than the image on all sides, so it is the clip alone that shapes the result.
    const Rect everything{0, 0, 200, 200};
    PaintRect(&everything);
    for (int v = 0; v < 30; ++v)
        for (int h = 0; h < 40; ++h) EXPECT_EQ(Lit(h, v), h >= 3 && h < 10 && v >= 2 && v < 10) << h << "," << v;

    // Point takes v first. Global is local less the origin: 103 - 100 = 3 and 52 - 50 = 2, and the
    // way back must give the same point.
    Point pt{52, 103};
    LocalToGlobal(&pt);
    EXPECT_EQ(pt.h, 3);
    EXPECT_EQ(pt.v, 2);
    GlobalToLocal(&pt);
    EXPECT_EQ(pt.h, 103);
    EXPECT_EQ(pt.v, 52);

    Rect bounds;
    // Moving the origin moves the reported bounds too; their size remains 40 by 30.
    GetPortBounds(mPort, &bounds);
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.top, 50);
    EXPECT_EQ(bounds.right, 140);
    EXPECT_EQ(bounds.bottom, 80);
}

// What the chart does: compose in a world the size of its frame, then copy it back.
TEST_F(PortFixture, OffscreenWorldCopiedBackLandsOnItsFrame)
{
    SetOrigin(-4, -3);         // a pane whose local (0, 0) is window (4, 3)
    Rect frame{2, 5, 12, 25};  // local
    Point tl{frame.top, frame.left}, br{frame.bottom, frame.right};
    LocalToGlobal(&tl);
    LocalToGlobal(&br);
    // The frame in window pixels: top 2 + 3 = 5, left 5 + 4 = 9, bottom 15, right 29. The world
    // takes its 20 by 10 size from this.
    const Rect global{tl.v, tl.h, br.v, br.h};

    CGrafPtr savedPort;
    GDHandle savedDevice;
    // Taken before the switch, since SetGWorld replaces the current port and this is the way back
    // to it.
    GetGWorld(&savedPort, &savedDevice);
    GWorldPtr world = nullptr;
    ASSERT_EQ(NewGWorld(&world, 0, &global, nullptr, nullptr, 0x45), noErr);
    ASSERT_NE(world, nullptr);
    SetGWorld(world, nullptr);
    // Gives the world the pane's local coordinates, so the same frame rectangle serves for drawing
    // here and as both source and destination of the copy.
    SetOrigin(frame.left, frame.top);
    ASSERT_TRUE(LockPixels(GetGWorldPixMap(world)));
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    PaintRect(&frame);
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    MoveTo(frame.left, frame.top);
    // A line includes its end pixel, so it stops one short of the excluded right edge.
    LineTo(frame.right - 1, frame.top);  // top row of the frame in black

    // The window port must be current again before the copy, because the colour calls below act on
    // the current port, and before the world is disposed, so that a dead port is not left current.
    SetGWorld(savedPort, savedDevice);
    {
        StColorState colors;
        // CopyBits tints its result with the current fore and back colours, so they are set to
        // black on white to bring the pixels over unchanged. The object declared above puts the
        // port's own colours back at the closing brace.
        StColorState::Normalize();
        CopyBits(GetPortBitMapForCopyBits(world), GetPortBitMapForCopyBits(savedPort), &frame, &frame, srcCopy,
                 nullptr);
    }
    UnlockPixels(GetGWorldPixMap(world));
    DisposeGWorld(world);

    // Window pixels: frame at h 9..28, v 5..14.
    for (int v = 0; v < 30; ++v) {
        for (int h = 0; h < 40; ++h) {
            QRgb expected = kWhite;
            if (h >= 9 && h < 29 && v >= 5 && v < 15) expected = v == 5 ? kBlack : qRgb(255, 0, 0);
            EXPECT_EQ(At(h, v), expected) << h << "," << v;
        }
    }
}

TEST_F(PortFixture, NewGWorldRefusesAnEmptyBounds)
{
    // Starts as a non-null value to prove that a failed call clears the caller's pointer; starting
    // from nullptr would prove nothing.
    GWorldPtr world = reinterpret_cast<GWorldPtr>(1);
    // Top and bottom are both 5, so the height is zero although the width is 15.
    const Rect empty{5, 5, 5, 20};
    EXPECT_EQ(NewGWorld(&world, 0, &empty, nullptr, nullptr, 0), paramErr);
    EXPECT_EQ(world, nullptr);
}

TEST_F(PortFixture, PixelRatioTwoPaintsEachPixelAsATwoByTwoBlock)
{
    Drop();
    Make(2, 20, 15);
    MoveTo(1, 1);
    LineTo(7, 3);  // slope 1/3
    const Rect r{8, 10, 11, 13};
    // States the default pen size; the reference port below relies on that default and sets none.
    PenSize(1, 1);
    FrameRect(&r);
    const Point hexagon[] = {{2, 12}, {4, 15}, {4, 16}, {2, 19}, {1, 16}, {1, 15}};  // (v, h)
    PolyHandle poly = OpenPoly();
    MoveTo(hexagon[0].h, hexagon[0].v);
    for (const Point& p : hexagon) LineTo(p.h, p.v);
    ClosePoly();
    PaintPoly(poly);
    KillPoly(poly);

    // Every 2x2 block is uniform, and the lit blocks are those a ratio-1 port lights.
    QImage ratio1(20, 15, QImage::Format_RGB32);
    ratio1.fill(Qt::white);
    // The same shapes are drawn again at ratio 1, giving a picture to compare with that doesn't
    // depend on hand-computed pixels.
    GrafPtr reference = NewImagePort(&ratio1, 1);
    SetPort(reference);
    MoveTo(1, 1);
    LineTo(7, 3);
    FrameRect(&r);
    poly = OpenPoly();
    MoveTo(hexagon[0].h, hexagon[0].v);
    for (const Point& p : hexagon) LineTo(p.h, p.v);
    ClosePoly();
    PaintPoly(poly);
    KillPoly(poly);
    // What follows reads just the two images, so no port has to be made current again.
    DisposeSurfacePort(reference);

    int litCount = 0;
    for (int v = 0; v < 15; ++v) {
        for (int h = 0; h < 20; ++h) {
            const QRgb c = mImage.pixel(2 * h, 2 * v);
            EXPECT_EQ(mImage.pixel(2 * h + 1, 2 * v), c);
            EXPECT_EQ(mImage.pixel(2 * h, 2 * v + 1), c);
            EXPECT_EQ(mImage.pixel(2 * h + 1, 2 * v + 1), c);
            EXPECT_EQ(c, ratio1.pixel(h, v)) << h << "," << v;
            litCount += c != kWhite;
        }
    }
    // Two blank images would pass the comparisons above, so this makes sure that something was
    // drawn.
    EXPECT_GT(litCount, 20);
}

TEST_F(PortFixture, OvalsAndRoundRectsStayInsideTheirRectangle)
{
    const RGBColor green{0, 0xFFFF, 0};
    RGBForeColor(&green);
    const Rect dot{10, 10, 12, 12};  // the smallest chart dot: a 2x2 square
    PaintOval(&dot);
    EXPECT_EQ(LitPixels(), (std::set<std::pair<int, int>>{{10, 10}, {11, 10}, {10, 11}, {11, 11}}));

    mImage.fill(Qt::white);
    // A circle over h and v 2..11. The points tested at (2, 7) and (7, 11) are in its outermost
    // column and row, so it must fill its rectangle to the edge as well as stay inside it.
    const Rect oval{2, 2, 12, 12};
    PaintOval(&oval);
    EXPECT_TRUE(Lit(7, 7));
    EXPECT_TRUE(Lit(2, 7));
    EXPECT_TRUE(Lit(7, 11));
    EXPECT_FALSE(Lit(2, 2)) << "corners stay clear";
    EXPECT_FALSE(Lit(11, 11));
    for (const auto& [h, v] : LitPixels()) {
        EXPECT_TRUE(h >= 2 && h < 12 && v >= 2 && v < 12) << h << "," << v;
    }

    mImage.fill(Qt::white);
    PenSize(4, 4);
    // Covers h 1..38 and v 1..28. With a pen 4 high the top edge takes v 1..4, so v 5 is the first
    // clear row.
    const Rect rr{1, 1, 29, 39};
    // The 30 by 30 corner ovals are taller than the rectangle's 28 rows, so the side edges are
    // tested near mid-height, at v 15, where even a curved side reaches the edge.
    FrameRoundRect(&rr, 30, 30);
    EXPECT_TRUE(Lit(20, 1));  // top edge, full pen height
    EXPECT_TRUE(Lit(20, 4));
    EXPECT_FALSE(Lit(20, 5));
    EXPECT_TRUE(Lit(1, 15));   // left edge
    EXPECT_TRUE(Lit(38, 15));  // right edge
    EXPECT_FALSE(Lit(1, 1)) << "the corner is rounded";
    EXPECT_FALSE(Lit(20, 15)) << "the inside stays clear";
}

TEST_F(PortFixture, RecorderCapturesTextWhereAndHowItWasDrawn)
{
    QuickDraw::DrawLog log;
    // Declared after the log so that it is destroyed first: the recorder is gone before the log it
    // writes to.
    QuickDraw::ScopedDrawRecorder scope(&log);
    SetOrigin(-10, 0);
    TextFont(2001);
    TextSize(10);
    TextFace(bold);
    const RGBColor white{0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&white);
    MoveTo(3, 25);
    // A Pascal string: the first byte, 9, is the length of "(Seconds)" and isn't drawn.
    DrawString(reinterpret_cast<const unsigned char*>("\x09(Seconds)"));
    // Skips 1 byte and draws 4, so "0.05" is taken from the middle of the buffer.
    DrawText("x0.05y", 1, 4);

    ASSERT_EQ(log.texts.size(), 2u);
    const QuickDraw::DrawTextRecord& first = log.texts[0];
    EXPECT_EQ(first.text, "(Seconds)");
    EXPECT_EQ(first.where.h, 3);
    EXPECT_EQ(first.where.v, 25);
    // The record holds both positions: local h 3 with the origin at -10 is global 13.
    EXPECT_EQ(first.global.h, 13);
    EXPECT_EQ(first.font, 2001);
    EXPECT_EQ(first.size, 10);
    EXPECT_EQ(first.face, bold);
    EXPECT_EQ(first.color.red, 0xFFFF);
    // Measured while the font, size and face set above are still current; the recorded width must
    // match what callers use for layout.
    EXPECT_EQ(first.width, StringWidth(reinterpret_cast<const unsigned char*>("\x09(Seconds)")));
    EXPECT_GT(first.width, 0);
    // The pen advanced by the text's width: the second text starts where the first ended.
    EXPECT_EQ(log.texts[1].text, "0.05");
    EXPECT_EQ(log.texts[1].where.h, 3 + first.width);
    EXPECT_EQ(log.texts[1].where.v, 25);
    EXPECT_TRUE(log.shapes.empty()) << "shapes only when asked for";
}

TEST_F(PortFixture, RecorderReportsShapesWhenAskedAndTextLandsInTheImage)
{
    // The argument asks for shapes as well as text. The recorder is tied to the port, which
    // outlives this local log, so it is detached again below.
    QuickDraw::DrawLog log(true);
    QuickDraw::SetPortRecorder(mPort, &log);
    PenSize(2, 2);
    MoveTo(1, 2);
    LineTo(8, 2);
    TextFont(2001);
    TextSize(10);
    MoveTo(2, 20);
    // The literal is split because a hex escape takes in all hex digits that follow: written
    // together, the three 8s would become part of the length byte.
    DrawString(
        reinterpret_cast<const unsigned char*>("\x03"
                                               "888"));
    QuickDraw::SetPortRecorder(mPort, nullptr);

    // One LineTo gives one record; MoveTo and the pen and text settings give none.
    ASSERT_EQ(log.shapes.size(), 1u);
    EXPECT_EQ(log.shapes[0].kind, QuickDraw::ShapeKind::Line);
    EXPECT_EQ(log.shapes[0].from.h, 1);
    EXPECT_EQ(log.shapes[0].to.h, 8);
    EXPECT_EQ(log.shapes[0].penSize.h, 2);
    ASSERT_EQ(log.texts.size(), 1u);
    // Glyphs sit above the baseline, within the text's advance.
    int inked = 0;
    // The baseline is at v 20 and the text size is 10, so the digits are looked for in rows 10 to
    // 19.
    for (int v = 10; v < 20; ++v)
        for (int h = 2; h < 2 + log.texts[0].width; ++h) inked += Lit(h, v);
    EXPECT_GT(inked, 10);
    EXPECT_FALSE(Lit(2, 22)) << "nothing below the descent of digits";

    // Text obeys the clip like every drawing.
    const Rect clip{0, 0, 5, 5};
    ClipRect(&clip);
    mImage.fill(Qt::white);
    // The pen is far outside the 5 by 5 clip, so a single lit pixel would mean that text ignores
    // it.
    MoveTo(10, 20);
    DrawString(
        reinterpret_cast<const unsigned char*>("\x03"
                                               "888"));
    EXPECT_TRUE(LitPixels().empty());
}

TEST_F(PortFixture, StColorStateRestoresColoursAndPen)
{
    const RGBColor blue{0, 0, 0xFFFF};
    const RGBColor grey{0x7777, 0x7777, 0x7777};
    RGBForeColor(&blue);
    RGBBackColor(&grey);
    PenSize(3, 4);
    MoveTo(5, 6);
    {
        StColorState saved;
        // Acts on the current port, so the saving object has to be constructed first; otherwise it
        // would record black and white.
        StColorState::Normalize();
        RGBColor c;
        GetForeColor(&c);
        EXPECT_EQ(c.red, 0);
        EXPECT_EQ(c.blue, 0);
        GetBackColor(&c);
        EXPECT_EQ(c.red, 0xFFFF);
        EXPECT_EQ(c.green, 0xFFFF);
        // The pen's size and position are changed along with the colours, since all of them must
        // come back.
        PenNormal();
        MoveTo(20, 20);
    }
    RGBColor c;
    GetForeColor(&c);
    EXPECT_EQ(c.blue, 0xFFFF);
    EXPECT_EQ(c.red, 0);
    GetBackColor(&c);
    EXPECT_EQ(c.red, 0x7777);
    Point pen;
    GetPen(&pen);
    EXPECT_EQ(pen.h, 5);
    EXPECT_EQ(pen.v, 6);
    // The pen is 3x4 again: a one-point line paints 3x4 pixels.
    LineTo(5, 6);
    // 3 x 4 = 12 pixels, so this checks the restored size where GetPen checked just the position.
    EXPECT_EQ(LitPixels().size(), 12u);
}

// A port records into the polygon it has open but never owns it: the caller's handle does.
TEST_F(PortFixture, PolygonsBelongToTheirHandlesNotToThePort)
{
    // A second OpenPoly leaves the first polygon to its caller, no longer recorded into.
    PolyHandle first = OpenPoly();
    ASSERT_NE(first, nullptr);
    MoveTo(2, 2);
    LineTo(8, 2);
    LineTo(8, 8);
    LineTo(2, 8);
    PolyHandle second = OpenPoly();
    ASSERT_NE(second, nullptr);
    MoveTo(20, 2);
    LineTo(26, 2);
    LineTo(26, 8);
    // Closes the second polygon, the one now being recorded; the first is left open for good.
    ClosePoly();
    PaintPoly(first);  // never closed: an empty bounding box, nothing to fill
    EXPECT_TRUE(LitPixels().empty());
    PaintPoly(second);
    // This triangle's slanted side runs from (20, 2) to (26, 8), at h 22.5 for the row tested, so
    // pixel 24 lies well inside.
    EXPECT_TRUE(Lit(24, 4));
    EXPECT_FALSE(Lit(4, 4)) << "the first polygon's points stayed out of the second";
    KillPoly(first);
    KillPoly(second);

    // Killing a polygon that a port other than the current one has open stops that port
    // recording: its lines draw again.
    PolyHandle open = OpenPoly();
    ASSERT_NE(open, nullptr);
    MoveTo(1, 1);
    QImage otherImage(10, 10, QImage::Format_RGB32);
    GrafPtr other = NewImagePort(&otherImage, 1);
    // Makes the other port current, so that KillPoly has to find the port that is recording
    // without the help of the current one.
    SetPort(other);
    KillPoly(open);
    SetPort(mPort);
    MoveTo(30, 20);
    LineTo(34, 20);
    // Lines are held back while a polygon is open, so a lit pixel shows that the port has stopped
    // recording.
    EXPECT_TRUE(Lit(32, 20));
    DisposeSurfacePort(other);
}

TEST_F(PortFixture, StPortStateRestoresClipPenColoursAndText)
{
    QuickDraw::DrawLog log;
    // Font, size and face are checked through the text record further down, which is why this test
    // needs a log.
    QuickDraw::SetPortRecorder(mPort, &log);
    const RGBColor blue{0, 0, 0xFFFF};
    const RGBColor grey{0x7777, 0x7777, 0x7777};
    RGBForeColor(&blue);
    RGBBackColor(&grey);
    PenSize(2, 3);
    MoveTo(5, 6);
    TextFont(4);
    TextSize(9);
    TextFace(bold);
    {
        StPortState saved;
        EXPECT_EQ(saved.Port(), mPort);
        const Rect tiny{0, 0, 1, 1};
        ClipRect(&tiny);
        // No StColorState object is made in this block, so the colours can come back through
        // StPortState alone.
        StColorState::Normalize();
        PenSize(7, 7);
        MoveTo(30, 25);
        TextFont(2);
        TextSize(20);
        TextFace(italic);
    }
    Point pen;
    GetPen(&pen);
    EXPECT_EQ(pen.h, 5);
    EXPECT_EQ(pen.v, 6);
    RGBColor c;
    GetBackColor(&c);
    EXPECT_EQ(c.red, 0x7777);
    DrawString(
        reinterpret_cast<const unsigned char*>("\x01"
                                               "x"));
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0].font, 4);
    EXPECT_EQ(log.texts[0].size, 9);
    EXPECT_EQ(log.texts[0].face, Style(bold));
    EXPECT_EQ(log.texts[0].color.blue, 0xFFFF);
    EXPECT_EQ(log.texts[0].color.red, 0);
    // Detached before the log goes out of scope, because the port lives on until TearDown.
    QuickDraw::SetPortRecorder(mPort, nullptr);
    // The clip is the whole port again and the pen 2 x 3.
    mImage.fill(Qt::white);
    MoveTo(20, 20);
    LineTo(20, 20);
    // 2 x 3 = 6 pixels. They lie at (20, 20), outside the 1 by 1 clip of the block, so any of them
    // being lit shows that the clip is restored too.
    EXPECT_EQ(LitPixels().size(), 6u);
}

// A drawing for a person to look at: the shapes the program uses, at pixel ratio 2.
TEST_F(PortFixture, WritesASampleDrawing)
{
    Drop();
    Make(2, 160, 90);
    const RGBColor frameColor{0x9000, 0x3A00, 0xAC00};
    RGBForeColor(&frameColor);
    PenSize(4, 4);
    const Rect frame{2, 2, 88, 158};
    FrameRoundRect(&frame, 30, 30);
    PenNormal();
    const RGBColor dim{0x2000, 0x2000, 0x2000}, lit{0, 0xFFFF, 0};
    const Point seg[] = {{12, 0}, {14, 3}, {14, 8}, {12, 11}, {11, 8}, {11, 3}};
    for (int i = 0; i < 2; ++i) {
        RGBForeColor(i == 0 ? &dim : &lit);
        // Moving the origin rather than the vertices sets the second bar 14 pixels to the right of
        // the first: local h 0 falls at 20, then at 34.
        SetOrigin(static_cast<SInt16>(-20 - 14 * i), -20);
        PolyHandle poly = OpenPoly();
        MoveTo(seg[0].h, seg[0].v);
        for (const Point& p : seg) LineTo(p.h, p.v);
        ClosePoly();
        PaintPoly(poly);
        KillPoly(poly);
    }
    // Back to the port's own corner, or the grid and curve below would be shifted with the last
    // bar.
    SetOrigin(0, 0);
    const RGBColor black{0, 0, 0};
    RGBForeColor(&black);
    for (SInt16 v = 40; v <= 80; v += 10) {
        MoveTo(60, v);
        LineTo(150, v);
    }
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    PenSize(2, 2);
    MoveTo(60, 80);
    LineTo(100, 50);
    LineTo(150, 60);
    // Centred on (100, 50), the middle vertex of the red curve.
    const Rect dot{48, 98, 52, 102};
    PaintOval(&dot);
    RGBForeColor(&black);
    TextFont(2001);
    TextSize(10);
    MoveTo(60, 30);
    DrawString(reinterpret_cast<const unsigned char*>("\x09(Seconds)"));
    // The macro must expand to a string literal, as QStringLiteral takes nothing else.
    const QString dir = QStringLiteral(IOT_TEST_OUTPUT);
    QDir().mkpath(dir);
    // The test passes if the file can be written; the look of the drawing isn't checked.
    EXPECT_TRUE(mImage.save(dir + QStringLiteral("/quickdraw-sample.png")));
}

}  // namespace

#include "HostApp.h"
#include "QDFonts.h"

#include <QFontInfo>

namespace {

TEST(QDFonts, FontNumbersMapToDejaVuFacesAtPixelSizes)
{
    // Qt needs an application object before fonts can be resolved, and this test has no fixture to
    // make one.
    Host::EnsureApplication();
    const struct {
        SInt16 number;
        const char* family;
    } cases[] = {{2001, "DejaVu Sans"},
                 {systemFont, "DejaVu Sans"},
                 {applFont, "DejaVu Sans"},
                 {4, "DejaVu Sans Mono"},
                 {20, "DejaVu Serif"}};
    for (const auto& c : cases) {
        const QFont font = Host::QDFont(c.number, 10, normal);
        // QFontInfo names the family Qt really found, not the one asked for, so the test also
        // fails when the DejaVu fonts aren't available.
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.family) << c.number;
        EXPECT_EQ(font.pixelSize(), 10);
    }
    // A size of 0 stands for the default, 12 pixels.
    EXPECT_EQ(Host::QDFont(2001, 0, normal).pixelSize(), 12);
    EXPECT_TRUE(Host::QDFont(2001, 10, bold | italic).bold());
}

}  // namespace
