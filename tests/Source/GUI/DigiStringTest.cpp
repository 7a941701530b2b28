/*
 * Checks the DigiString pane as it appears in a window, from value to pixels. The fixture gives
 * one display known colours and keeps its frame; a test then sets a number, float or text, calls
 * Draw, and compares the window's image with a list of glyphs and offsets. Setting a value leaves
 * the image alone, so every expectation about a new value needs a Draw before it. DigiProbe
 * recognises segments by exact colour, which ties the probes to the colours set here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "CustomPanesFixture.h"
#include "DigiProbe.h"

namespace {

const RGBColor kLightGray = {0x5000, 0x5000, 0x5000};
const RGBColor kDarkGreen = {0, 0x4000, 0};
const RGBColor kLightGreen = {0, 0xFFFF, 0};
const QRgb kBevelGrey = qRgb(0x60, 0x60, 0x60);
const QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);

class DigiStringTest : public CustomPanesFixture {
protected:
    void SetUp() override
    {
        CustomPanesFixture::SetUp();
        display = Find<DigiString>(230);
        // A fatal failure in SetUp keeps the test body from running, so the tests use display
        // without checking it again.
        ASSERT_NE(display, nullptr);
        display->setBackColor(kLightGray);
        // The unlit colour goes first here, while the DigiProbe functions take the lit one first.
        display->setTextColor(kDarkGreen, kLightGreen);
        display->CalcLocalFrameRect(frame);
    }

    // Checks the cells "1@35 :@60 ..." (glyph at offset from the frame's left edge) on the
    // window's image: lit segments of each glyph over unlit ones, colon and point dots.
    void ExpectCells(const std::string& cells)
    {
        auto at = [&](int h, int v) { return At(h, v); };
        std::istringstream in(cells);
        std::string cell;
        while (in >> cell) {
            const char glyph = cell[0];
            // Skips the glyph and the '@': "1@35" gives glyph '1' at frame.left + 35.
            const int h = frame.left + std::stoi(cell.substr(2));
            if (glyph == ':' || glyph == '.')
                EXPECT_EQ(DigiProbe::Dots(at, frame.top, h, kLightGreen, kDarkGreen), glyph == ':' ? "LLd" : "ddL")
                    << cell;
            else
                EXPECT_EQ(DigiProbe::Segments(at, frame.top, h, kLightGreen, kDarkGreen), DigiProbe::Glyph(glyph))
                    << cell;
        }
    }
    // No segment pixel at all inside the frame.
    bool Blank()
    {
        // The outermost pixel on each side is left out because the bevel is drawn there.
        for (int v = frame.top + 1; v < frame.bottom - 1; ++v)
            for (int h = frame.left + 1; h < frame.right - 1; ++h)
                if (At(h, v) != Drawn(kLightGray)) return false;
        return true;
    }

    DigiString* display = nullptr;
    Rect frame = {};
};

}  // namespace

TEST_F(DigiStringTest, NumberCellsAndTheSunkenBackground)
{
    display->setLongValue(1234);
    display->Draw(nil);
    // Four cells of 14 pixels make 56, centred on 63: the first starts at 63 - 28 = 35.
    ExpectCells("1@35 2@49 3@63 4@77");
    // Nothing between the cells' columns but the background; the bevel around it.
    EXPECT_EQ(At(frame.left + 34, frame.top + 12), Drawn(kLightGray));
    // The last cell ends at 77 + 14 = 91, and glyphs are 25 high, so this point lies right of and
    // below them all.
    EXPECT_EQ(At(frame.left + 100, frame.top + 27), Drawn(kLightGray));
    EXPECT_EQ(At(frame.left, frame.top + 15), kBevelGrey);
    EXPECT_EQ(At(frame.left + 60, frame.top), kBevelGrey);
    EXPECT_EQ(At(frame.right - 1, frame.top + 15), kWhite);
    EXPECT_EQ(At(frame.left + 60, frame.bottom - 1), kWhite);
    EXPECT_NE(At(frame.right, frame.top + 15), kWhite);  // nothing outside the frame
}

TEST_F(DigiStringTest, FormsOfTheMainWindow)
{
    const struct {
        const char* text;
        const char* cells;
    } texts[] = {
        {"01:02:03", "0@16 1@30 :@44 0@49 2@63 :@77 0@82 3@96"},
        {"12:34", "1@32 2@46 :@60 3@65 4@79"},
        {"05", "0@49 5@63"},
        {"LOOP", "L@35 O@49 O@63 P@77"},
        {"OVERFLOW", "O@45 F@59 L@73"},
        {"-", "-@55"},
    };
    for (const auto& t : texts) {
        display->setStringValue(t.text);
        display->Draw(nil);
        SCOPED_TRACE(t.text);
        ExpectCells(t.cells);
    }
    display->setFloatValue(12.5f);
    display->Draw(nil);
    ExpectCells("1@32 2@46 .@60 5@65 0@79");
    // The float lies just below 1.05, so cutting off after two decimals would show 1.04; the
    // display has to round.
    display->setFloatValue(1.05f);
    display->Draw(nil);
    ExpectCells("1@39 .@53 0@58 5@72");

    // The frame still shows 1.05 here, so an empty text passes only if Draw paints the background
    // over the old cells.
    display->setStringValue("");
    display->Draw(nil);
    EXPECT_TRUE(Blank());
}

TEST_F(DigiStringTest, ValuesShowOnlyWhenDrawn)
{
    display->setLongValue(8);
    display->Draw(nil);
    ExpectCells("8@56");
    display->setLongValue(1);
    ExpectCells("8@56");  // set, not drawn
    display->Draw(nil);
    ExpectCells("1@56");

    // The leading-zero memo of one display's text does not reach the next display.
    DigiString* other = Find<DigiString>(240);
    other->setBackColor(kLightGray);
    other->setTextColor(kDarkGreen, kLightGreen);
    display->setStringValue("0");
    display->Draw(nil);
    // A memo left over from the "0" would turn this into a 0 at 49 and the 7 at 63. The probes
    // below therefore want the 7 at 56 and bare background at 49.
    other->setLongValue(7);
    other->Draw(nil);
    ExpectCells("-@55");
    Rect otherFrame;
    other->CalcLocalFrameRect(otherFrame);
    auto at = [&](int h, int v) { return At(h, v); };
    EXPECT_EQ(DigiProbe::Segments(at, otherFrame.top, otherFrame.left + 56, kLightGreen, kDarkGreen),
              DigiProbe::Glyph('7'));
    EXPECT_EQ(DigiProbe::Segments(at, otherFrame.top, otherFrame.left + 49, kLightGreen, kDarkGreen), ".......");
}

TEST_F(DigiStringTest, ADisplayDrawnBeforeAnyValueIsBlank)
{
    // Blank wants the back colour on every inner pixel, so Draw must fill the frame even with no
    // value set.
    display->Draw(nil);
    EXPECT_TRUE(Blank());
}
