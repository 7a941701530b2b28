/*
 * Checks seven-segment cells first as segment codes and then as pixels. The code tests turn a code
 * into segment names and compare them with literal lists. The drawing tests set a cell's position,
 * draw it with setNumber or setChar on a TestPort, and sample the image through DigiProbe. The
 * position has to come first, because the same cell object is moved and drawn again within a test.
 */
#include <gtest/gtest.h>

#include <string>

#include "DigiChar.h"

namespace {

// The segments a code lights, as the letters t ul ur m ll lr b.
std::string Lit(long code)
{
    // The order must follow the index that DigiChar::Lights takes: indexes 2 and 5 alone read "ur
    // lr", the digit 1.
    static const char* kNames[7] = {"t", "ul", "ur", "m", "ll", "lr", "b"};
    std::string out;
    for (int i = 0; i < 7; ++i)
        if (DigiChar::Lights(code, i)) out += std::string(out.empty() ? "" : " ") + kNames[i];
    return out;
}

}  // namespace

TEST(DigiChar, GlyphTableLightsTheNamedSegments)
{
    const char* digits[10] = {
        "t ul ur ll lr b", "ur lr",          "t ur m ll b", "t ur m lr b",       "ul ur m lr",
        "t ul m lr b",     "t ul m ll lr b", "t ur lr",     "t ul ur m ll lr b", "t ul ur m lr b",
    };
    for (int d = 0; d <= 9; ++d) EXPECT_EQ(Lit(DigiChar::DigitCode(d)), digits[d]) << d;

    EXPECT_EQ(Lit(DigiChar::GlyphCode('-')), "m");
    EXPECT_EQ(Lit(DigiChar::GlyphCode('F')), "t ul m ll");
    EXPECT_EQ(Lit(DigiChar::GlyphCode('L')), "ul ll b");
    EXPECT_EQ(Lit(DigiChar::GlyphCode('O')), Lit(DigiChar::DigitCode(0)));
    EXPECT_EQ(Lit(DigiChar::GlyphCode('P')), "t ul ur m ll");
    EXPECT_EQ(Lit(DigiChar::kAllSegments), "t ul ur m ll lr b");

    EXPECT_EQ(DigiChar::DigitCode(10), 0);
    EXPECT_EQ(DigiChar::DigitCode(-1), 0);
    EXPECT_EQ(DigiChar::GlyphCode('E'), 0);
    EXPECT_FALSE(DigiChar::Lights(91111111, 7));
}

#include "DigiProbe.h"

namespace {
const RGBColor kLit = {0, 0xFFFF, 0};
const RGBColor kDim = {0, 0x4000, 0};
}  // namespace

TEST(DigiChar, CellsShowLitSegmentsOverUnlitOnes)
{
    TestPort port(300, 40);
    auto at = [&](int h, int v) { return port.At(h, v); };
    const char glyphs[] = "0123456789-FLOP";
    for (int i = 0; glyphs[i] != '\0'; ++i) {
        DigiChar cell;
        // Point takes v before h. A step of 16 keeps glyphs 13 wide apart, and the fifteenth
        // starts at 2 + 16 * 14 = 226, inside the 300 pixel port.
        cell.setLeftStartingPosition(Point{5, static_cast<SInt16>(2 + 16 * i)});
        if (glyphs[i] >= '0' && glyphs[i] <= '9')
            cell.setNumber(glyphs[i] - '0', kLit, kDim);
        else
            cell.setChar(glyphs[i], kLit, kDim);
        EXPECT_EQ(DigiProbe::Segments(at, 5, 2 + 16 * i, kLit, kDim), DigiProbe::Glyph(glyphs[i])) << glyphs[i];
    }
}

TEST(DigiChar, DotsUnknownCharactersAndDigitsOutOfRange)
{
    TestPort port(100, 40);
    auto at = [&](int h, int v) { return port.At(h, v); };
    DigiChar cell;
    cell.setLeftStartingPosition(Point{5, 2});
    cell.setChar(':', kLit, kDim);
    // Dots read from the top down: a colon lights the upper two, a point only the lowest.
    EXPECT_EQ(DigiProbe::Dots(at, 5, 2, kLit, kDim), "LLd");
    cell.setLeftStartingPosition(Point{5, 10});
    cell.setChar('.', kLit, kDim);
    EXPECT_EQ(DigiProbe::Dots(at, 5, 10, kLit, kDim), "ddL");

    cell.setLeftStartingPosition(Point{5, 20});
    cell.setNumber(-3, kLit, kDim);  // the unlit cell only
    EXPECT_EQ(DigiProbe::Segments(at, 5, 20, kLit, kDim), "ddddddd");
    cell.setLeftStartingPosition(Point{5, 40});
    cell.setChar('E', kLit, kDim);  // nothing at all
    EXPECT_EQ(DigiProbe::Segments(at, 5, 40, kLit, kDim), ".......");

    // The segments keep to their cell: 14 pixels a cell, the glyph 13 wide and 25 high.
    cell.setLeftStartingPosition(Point{5, 60});
    cell.setNumber(8, kLit, kDim);
    // An 8 lights all seven segments, so testing for the lit colour is enough. Columns 59 and 73
    // flank the glyph's 60 to 72.
    for (int v = 0; v < 40; ++v) {
        EXPECT_NE(port.At(59, v), Drawn(kLit)) << v;
        EXPECT_NE(port.At(73, v), Drawn(kLit)) << v;
    }
    for (int h = 60; h < 73; ++h) {
        EXPECT_NE(port.At(h, 5), Drawn(kLit)) << h;
        EXPECT_NE(port.At(h, 30), Drawn(kLit)) << h;
    }
}
