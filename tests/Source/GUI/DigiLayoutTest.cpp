#include <gtest/gtest.h>

#include <string>

#include "DigiLayout.h"

namespace {

// "1@35 2@49" : each cell's glyph and its offset from the pane's left edge; an unlit digit
// cell (a digit outside 0..9) reads "#".
std::string Cells(const DigiLayout& row)
{
    std::string out;
    for (int i = 0; i < row.count(); ++i) {
        const DigiLayout::Cell& c = row[i];
        if (!out.empty()) out += ' ';
        if (c.isDigit)
            out += (c.digit >= 0 && c.digit <= 9) ? char('0' + c.digit) : '#';
        else
            out += c.glyph;
        out += '@' + std::to_string(c.h);
    }
    return out;
}

std::string Number(SInt32 v)
{
    int memo = 0;
    return Cells(DigiLayout::ForNumber(v, memo));
}

std::string Float(float v)
{
    return Cells(DigiLayout::ForFloat(v));
}

std::string Text(const char* s)
{
    int memo = 0;
    std::string cells = Cells(DigiLayout::ForString(s, memo));
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_EQ(memo, 0) << "the leading-zero memo outlives the draw of " << s;
    return cells;
}

}  // namespace

TEST(DigiLayout, NumbersAreCentredOnSixtyThree)
{
    // Digits are 14 pixels apart and n of them start at 63 - 7 * n: four start at 35, one at 56,
    // ten at -7.
    EXPECT_EQ(Number(1234), "1@35 2@49 3@63 4@77");
    EXPECT_EQ(Number(0), "0@56");
    EXPECT_EQ(Number(99), "9@49 9@63");
    // Ten digits start left of the frame; the pane's clip cuts them.
    EXPECT_EQ(Number(2147483647), "2@-7 1@7 4@21 7@35 4@49 8@63 3@77 6@91 4@105 7@119");
    // A negative value: one cell, unlit.
    EXPECT_EQ(Number(-5), "#@56");
}

// The window hands over values of two decimals, which a float holds only nearly: the
// display shows the nearest hundredth.
TEST(DigiLayout, FloatsShowTheNearestHundredth)
{
    const struct {
        float value;
        const char* cells;
    } cases[] = {
        {12.5f, "1@32 2@46 .@60 5@65 0@79"},
        {0.75f, "0@39 .@53 7@58 5@72"},
        {1.05f, "1@39 .@53 0@58 5@72"},  // just below 1.05 in single precision
        {3.79f, "3@39 .@53 7@58 9@72"},  // just below as well
        {0.52f, "0@39 .@53 5@58 2@72"},
        {0.29f, "0@39 .@53 2@58 9@72"},
        {12.345f, "1@32 2@46 .@60 3@65 5@79"},  // 12.3450002...
        {0.999f, "1@39 .@53 0@58 0@72"},        // rounds up into the whole-number form
        {0.0f, "0@39 .@53 0@58 0@72"},
        {1.0f, "1@39 .@53 0@58 0@72"},
        {9999999.0f, "9@-2 9@12 9@26 9@40 9@54 9@68 9@82 .@96 0@101 0@115"},
    };
    for (const auto& c : cases) EXPECT_EQ(Float(c.value), c.cells) << c.value;
}

TEST(DigiLayout, FloatsBeyondTheCellsStayInsideTheRow)
{
    // Huge and infinite values must still give at least one cell and no more than the row can
    // hold; not-a-number gives an empty row.
    for (float v : {1e9f, 3e38f, -3e38f, 1.0f / 0.0f}) {
        DigiLayout row = DigiLayout::ForFloat(v);
        EXPECT_LE(row.count(), DigiLayout::kMaxCells) << v;
        EXPECT_GT(row.count(), 0) << v;
    }
    EXPECT_EQ(DigiLayout::ForFloat(0.0f / 0.0f).count(), 0);
}

TEST(DigiLayout, TextForms)
{
    const struct {
        const char* text;
        const char* cells;
    } cases[] = {
        {"00", "0@49 0@63"},
        {"05", "0@49 5@63"},
        {"01:05", "0@32 1@46 :@60 0@65 5@79"},
        {"12:34", "1@32 2@46 :@60 3@65 4@79"},
        {"01:02:03", "0@16 1@30 :@44 0@49 2@63 :@77 0@82 3@96"},
        {"10:00:00", "1@16 0@30 :@44 0@49 0@63 :@77 0@82 0@96"},
        {"LOOP", "L@35 O@49 O@63 P@77"},
        {"OVERFLOW", "O@45 F@59 L@73"},
        {"-", "-@55"},
        {"0", "-@55"},
        {"5", "-@55"},
        {"", ""},
        {"ERROR", "0@56"},
        {"1:2:3:4", ""},
        {"250", "2@42 5@56 0@70"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.text), c.cells) << '"' << c.text << '"';
}

// A row too wide for its pane is drawn with narrow cells (glyphs 9 pixels wide, 11 apart;
// dots 4 apart) centred in the pane; one that does not fit even so is a dash. Rows that
// fit stay as they are.
TEST(DigiLayout, RowsTooWideForThePaneGoNarrow)
{
    int memo = 0;
    const struct {
        DigiLayout row;
        SInt16 width;
        bool narrow;
        const char* cells;
    } cases[] = {
        {DigiLayout::ForNumber(987654321, memo), 118, true, "9@10 8@21 7@32 6@43 5@54 4@65 3@76 2@87 1@98"},
        {DigiLayout::ForNumber(987654321, memo), 127, false, "9@0 8@14 7@28 6@42 5@56 4@70 3@84 2@98 1@112"},
        {DigiLayout::ForNumber(2147483647, memo), 118, true, "2@5 1@16 4@27 7@38 4@49 8@60 3@71 6@82 4@93 7@104"},
        {DigiLayout::ForNumber(12345678, memo), 118, false, "1@7 2@21 3@35 4@49 5@63 6@77 7@91 8@105"},
        {DigiLayout::ForFloat(123456.78f), 118, true, "1@14 2@25 3@36 4@47 5@58 6@69 .@80 7@84 8@95"},
        {DigiLayout::ForString("100:00:00", memo), 118, false, "1@9 0@23 0@37 :@51 0@56 0@70 :@84 0@89 0@103"},
        {DigiLayout::ForString("10000:00:00", memo), 118, true,
         "1@6 0@17 0@28 0@39 0@50 :@61 0@65 0@76 :@87 0@91 0@102"},
        {DigiLayout::ForString("1000000000000:00:00", memo), 118, false, "-@53"},
        {DigiLayout::ForString("99999999999999:00:00", memo), 400, false, "-@194"},  // more cells than a row holds
    };
    for (const auto& c : cases) {
        const DigiLayout fitted = c.row.FittedTo(c.width);
        EXPECT_EQ(Cells(fitted), c.cells);
        EXPECT_EQ(fitted.narrow(), c.narrow) << c.cells;
    }
}

TEST(DigiLayout, LeadingZeroMemoServesOnlyTheTextThatSetIt)
{
    int memo = 0;
    DigiLayout::ForString("0", memo);
    EXPECT_EQ(Cells(DigiLayout::ForNumber(7, memo)), "7@56");

    memo = 1;  // a number drawn with the memo set gets the one '0' cell, and clears it
    // The extra zero counts in the centring: two cells start at 63 - 14 = 49, where a lone 7
    // starts at 56.
    EXPECT_EQ(Cells(DigiLayout::ForNumber(7, memo)), "0@49 7@63");
    EXPECT_EQ(memo, 0);
}

TEST(DigiLayout, MalformedClockTextsReadOnlyTheirOwnCharacters)
{
    // Fields that are not two digits each: what ends early reads as 0, nothing past it.
    EXPECT_EQ(Text("1:2"), "1@32 0@46 :@60 0@65 0@79");
    // Digits are read at fixed places, two on each side of the colon's place. In "1:2" the second
    // place holds the colon and reads as 0, the 2 sits where the colon belongs and is skipped, and
    // the last two places lie past the end.
    EXPECT_EQ(Text(":"), "0@53 0@67");
    EXPECT_EQ(Text("9::"), "9@16 0@30 :@44 0@49 0@63 :@77 0@82 0@96");
}

TEST(DigiLayout, Conversions)
{
    EXPECT_EQ(DigiLayout::strToLong(""), 0);
    EXPECT_EQ(DigiLayout::strToLong("0105"), 105);
    EXPECT_EQ(DigiLayout::strToLong("a1b2"), 102);
    EXPECT_EQ(DigiLayout::strToLong("2147483647"), 2147483647);
    EXPECT_EQ(DigiLayout::strToLong("4294967297"), 1);  // wraps as 32-bit arithmetic does

    const struct {
        SInt32 value;
        SInt32 digits;
    } sizes[] = {
        {-100, 1}, {0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {999999999, 9}, {1000000000, 10}, {2147483647, 10},
    };
    for (const auto& s : sizes) EXPECT_EQ(DigiLayout::calcNoOfDigits(s.value), s.digits) << s.value;

    EXPECT_EQ(DigiLayout::charToInt('0'), 0);
    EXPECT_EQ(DigiLayout::charToInt('9'), 9);
    EXPECT_EQ(DigiLayout::charToInt('x'), 0);
    EXPECT_EQ(DigiLayout::pow(10, 0), 1);
    EXPECT_EQ(DigiLayout::pow(10, -3), 1);
    EXPECT_EQ(DigiLayout::pow(10, 3), 1000);
}
