/*
 * Checks text editing at two levels: first the record that holds text, selection, undo and line
 * layout, then the TextEdit calls that reach a field through a handle. The record is driven mostly
 * by tables, where each row gets a fresh record, a starting text and selection, and a list of
 * steps, and the end state is compared. Offsets are bytes of UTF-8 text and lines end in a
 * carriage return. The handle tests read the public fields and rectangles after the calls and
 * dispose of the handle at the end. The last one adds a port with a throwing recorder to see what
 * a failed update leaves behind.
 */
#include "TextEdit.h"
#include "TextEditRecord.h"

#include "ImagePort.h"
#include "QDRecorder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One editing step applied to a record, for the tables below.
struct Step {
    // Key reads a as a character code and Select reads a and b as offsets; the other kinds use
    // neither.
    enum Kind { Key, Select, ForwardDelete, SelectAll, Undo } kind;
    int a = 0;
    int b = 0;
};

// The selection is half open and in bytes, so a two-byte character moves the offsets by 2. Equal
// start and end mean an insertion point.
struct EditCase {
    const char* name;
    const char* text;
    int selStart;
    int selEnd;
    std::vector<Step> steps;
    const char* expectText;
    int expectStart;
    int expectEnd;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EditCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

void Apply(TextEditRecord& r, const Step& s)
{
    switch (s.kind) {
    case Step::Key:
        // One byte per call: a character of several bytes takes several Key steps.
        r.Key(UInt8(s.a));
        break;
    case Step::Select:
        r.SetSelect(s.a, s.b);
        break;
    case Step::ForwardDelete:
        r.ForwardDelete();
        break;
    case Step::SelectAll:
        r.SelectAll();
        break;
    case Step::Undo:
        r.Undo();
        break;
    }
}

Step K(int c)
{
    // Leaves b at its default of 0.
    return {Step::Key, c};
}
Step Sel(int a, int b)
{
    return {Step::Select, a, b};
}
const Step kFwd{Step::ForwardDelete};
const Step kAll{Step::SelectAll};
const Step kUndo{Step::Undo};

// Holds no state; it exists to pass the rows to the test, which builds its own record each time.
class TextEditRecordCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(TextEditRecordCases, EditsAsATextFieldDoes)
{
    const EditCase& c = GetParam();
    TextEditRecord r;
    r.SetText(c.text);
    // Must follow SetText, which moves the insertion point to the end of the text.
    r.SetSelect(c.selStart, c.selEnd);
    for (const Step& s : c.steps) {
        Apply(r, s);
    }
    EXPECT_EQ(r.Text(), c.expectText);
    EXPECT_EQ(r.SelStart(), c.expectStart);
    EXPECT_EQ(r.SelEnd(), c.expectEnd);
}

// In UpArrowKeepsTheColumn, offset 11 is column 3 of the third line. The first up arrow stops at
// 7, the end of the two-character line, and the second returns to column 3 of the first line,
// offset 3, so the wanted column outlives the short line. In the first undo row, two letters and a
// backspace count as one action, and a single undo brings back "hello" with its selection 0 to 5.
// The row names become test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, TextEditRecordCases,
    ::testing::Values(
        EditCase{"TypingReplacesTheSelection", "hello world", 0, 5, {K('J'), K('o')}, "Jo world", 2, 2},
        EditCase{"TypingAtTheEnd", "ab", 2, 2, {K('c')}, "abc", 3, 3},
        EditCase{"BackspaceAtZeroDoesNothing", "abc", 0, 0, {K(0x08)}, "abc", 0, 0},
        EditCase{"BackspaceDeletesThePreviousCharacter", "abc", 2, 2, {K(0x08)}, "ac", 1, 1},
        EditCase{"BackspaceDeletesTheSelection", "abcdef", 1, 4, {K(0x08)}, "aef", 1, 1},
        EditCase{"BackspaceRemovesAWholeUtf8Character", "a\xC3\xA9", 3, 3, {K(0x08)}, "a", 1, 1},
        EditCase{"ForwardDeleteTheNextCharacter", "abc", 1, 1, {kFwd}, "ac", 1, 1},
        EditCase{"ForwardDeleteTheSelection", "abcdef", 1, 3, {kFwd}, "adef", 1, 1},
        EditCase{"ForwardDeleteAtTheEndDoesNothing", "abc", 3, 3, {kFwd}, "abc", 3, 3},
        EditCase{"LeftArrowMovesBack", "abc", 2, 2, {K(0x1C)}, "abc", 1, 1},
        EditCase{"LeftArrowAtZeroStays", "abc", 0, 0, {K(0x1C)}, "abc", 0, 0},
        EditCase{"LeftArrowCollapsesToTheStart", "abcdef", 1, 4, {K(0x1C)}, "abcdef", 1, 1},
        EditCase{"RightArrowCollapsesToTheEnd", "abcdef", 1, 4, {K(0x1D)}, "abcdef", 4, 4},
        EditCase{"RightArrowAtTheEndStays", "abc", 3, 3, {K(0x1D)}, "abc", 3, 3},
        EditCase{"RightArrowSkipsAWholeUtf8Character", "\xC3\xA9x", 0, 0, {K(0x1D)}, "\xC3\xA9x", 2, 2},
        EditCase{"UpArrowOnTheFirstLineGoesToTheStart", "abc", 2, 2, {K(0x1E)}, "abc", 0, 0},
        EditCase{"DownArrowOnTheLastLineGoesToTheEnd", "abc", 1, 1, {K(0x1F)}, "abc", 3, 3},
        EditCase{"UpArrowKeepsTheColumn", "abcd\rxy\rlmnop", 11, 11, {K(0x1E), K(0x1E)}, "abcd\rxy\rlmnop", 3, 3},
        EditCase{"DownArrowToAShortLineEndsIt", "abcd\rxy\rlmnop", 3, 3, {K(0x1F)}, "abcd\rxy\rlmnop", 7, 7},
        EditCase{"SelectAllThenTypeReplacesEverything", "old text", 3, 3, {kAll, K('n')}, "n", 1, 1},
        EditCase{"SelectionEndsAreOrderedAndClamped", "abc", 0, 0, {Sel(9, -4)}, "abc", 0, 3},
        EditCase{"UndoTypingRestoresTextAndSelection", "hello", 0, 5, {K('a'), K('b'), K(0x08), kUndo}, "hello", 0, 5},
        EditCase{"UndoTwiceRedoes", "hello", 5, 5, {K('!'), kUndo, kUndo}, "hello!", 6, 6},
        EditCase{"ArrowsEndTheTypingActionButItStaysUndoable", "x", 1, 1, {K('a'), K(0x1C), kUndo}, "x", 1, 1},
        EditCase{"TypingAfterAnArrowStartsANewAction", "x", 1, 1, {K('a'), K(0x1C), K('b'), kUndo}, "xa", 1, 1},
        EditCase{"ForwardDeleteIsPartOfTyping", "abc", 0, 0, {kFwd, kFwd, kUndo}, "abc", 0, 0},
        EditCase{"HomeGoesToTheStartOfTheLine", "ab\rcdef", 5, 5, {K(0x01)}, "ab\rcdef", 3, 3},
        EditCase{"EndGoesToTheEndOfTheLine", "abcd\ref", 1, 1, {K(0x04)}, "abcd\ref", 4, 4},
        EditCase{"HomeCollapsesASelectionToItsLineStart", "ab\rcdef", 4, 7, {K(0x01)}, "ab\rcdef", 3, 3},
        EditCase{"EndOnTheLastLineGoesToTheEndOfTheText", "ab\rcd", 3, 3, {K(0x04)}, "ab\rcd", 5, 5},
        EditCase{"HomeAndEndNeitherTypeNorDelete", "abc", 1, 1, {K(0x04), K(0x01)}, "abc", 0, 0}),
    [](const ::testing::TestParamInfo<EditCase>& param) { return std::string(param.param.name); });

TEST(TextEditRecord, SetTextPutsTheInsertionPointAtTheEndAndForgetsUndo)
{
    TextEditRecord r;
    // Gives the record something to undo, so that CanUndo being false later is due to SetText.
    r.Key('a');
    r.SetText("new");
    EXPECT_EQ(r.SelStart(), 3);
    EXPECT_FALSE(r.CanUndo());
    r.Undo();
    EXPECT_EQ(r.Text(), "new");
}

TEST(TextEditRecord, NeverHoldsMoreThanItsLimit)
{
    TextEditRecord r;
    // The ten bytes too many are dropped, not refused together with the rest.
    r.SetText(std::string(TextEditRecord::kMaxLength + 10, 'x'));
    EXPECT_EQ(r.Length(), TextEditRecord::kMaxLength);
    r.Key('y');
    EXPECT_EQ(r.Length(), TextEditRecord::kMaxLength);
    EXPECT_EQ(r.Text().find('y'), std::string::npos);
    // Selecting one character makes room, since the typed one takes its place and the length stays
    // the same.
    r.SetSelect(0, 1);
    r.Key('y');  // replacing one character fits
    EXPECT_EQ(r.Text()[0], 'y');
    r.SetSelect(0, 0);
    // Nothing is selected and the record is full, so the paste has no room at all.
    r.Replace("long paste");
    EXPECT_EQ(r.Length(), TextEditRecord::kMaxLength);
}

// The limit falls inside a character of several bytes: whichever way the text comes in,
// the record keeps whole characters only.
struct LimitCase {
    const char* name;
    // The text before the input is filled up to this distance from the limit. With room 2, a
    // three-byte character would be cut after its second byte.
    int room;  // bytes free below the limit before the input
    enum Route { Set, Paste, Type } route;
    const char* input;
    const char* kept;  // what of the input the record holds afterwards
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextEditRecordLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TextEditRecordLimit, CutsAtACharacterBoundary)
{
    const LimitCase& c = GetParam();
    // One-byte characters, so the input starts exactly room bytes below the limit.
    const std::string fill(size_t(TextEditRecord::kMaxLength - c.room), 'x');
    TextEditRecord r;
    switch (c.route) {
    case LimitCase::Set:
        r.SetText(fill + c.input);
        break;
    case LimitCase::Paste:
        r.SetText(fill);
        r.Replace(c.input);
        break;
    case LimitCase::Type:
        r.SetText(fill);
        // The bytes arrive one at a time, so the record has to treat them as one character: if it
        // doesn't fit, none of its bytes may stay behind.
        for (const char* p = c.input; *p != 0; ++p) r.Key(UInt8(*p));
        break;
    }
    EXPECT_EQ(r.Text(), fill + c.kept);
    // The insertion point follows what was kept, not the length of what was offered.
    EXPECT_EQ(r.SelStart(), r.Length());
}

// With 4 bytes free, pasting "ab" and a three-byte character keeps "ab", since just 2 bytes remain
// for the third character; with 5 free it fits exactly. The last row types a three-byte character
// into 2 free bytes and then a two-byte one. The refused character must use up no room and leave
// no state behind, or the second would be lost too.
INSTANTIATE_TEST_SUITE_P(
    Table, TextEditRecordLimit,
    ::testing::Values(
        LimitCase{"SetTextDropsATwoByteCharacterCutAfterItsLead", 1, LimitCase::Set, "\xC3\xA9", ""},
        LimitCase{"SetTextDropsAThreeByteCharacterCutInside", 2, LimitCase::Set, "\xE2\x82\xAC", ""},
        LimitCase{"SetTextDropsAFourByteCharacterCutInside", 3, LimitCase::Set, "\xF0\x9F\x98\x80", ""},
        LimitCase{"SetTextKeepsACharacterEndingAtTheLimit", 3, LimitCase::Set, "\xE2\x82\xACy", "\xE2\x82\xAC"},
        LimitCase{"PasteStopsBeforeACharacterThatDoesNotFit", 4, LimitCase::Paste, "ab\xE2\x82\xAC", "ab"},
        LimitCase{"PasteKeepsACharacterThatFits", 5, LimitCase::Paste, "ab\xE2\x82\xAC", "ab\xE2\x82\xAC"},
        LimitCase{"TypingRefusesACharacterThatDoesNotFit", 1, LimitCase::Type, "\xC3\xA9", ""},
        LimitCase{"TypingRefusesAThreeByteCharacterWithTwoBytesFree", 2, LimitCase::Type, "\xE2\x82\xAC", ""},
        LimitCase{"TypingTakesACharacterThatFits", 2, LimitCase::Type, "\xC3\xA9", "\xC3\xA9"},
        LimitCase{"TypingTakesACharacterAfterOneThatWasRefused", 2, LimitCase::Type, "\xE2\x82\xAC\xC3\xA9",
                  "\xC3\xA9"}),
    [](const ::testing::TestParamInfo<LimitCase>& param) { return std::string(param.param.name); });

TEST(TextEditRecord, WrapsAfterTheLastBlankThatFits)
{
    TextEditRecord r;
    r.SetText("aaa bbb ccc");
    r.SetLayout(8, nullptr);  // one pixel a byte: "aaa bbb " fits, "ccc" wraps
    ASSERT_EQ(r.LineCount(), 2);
    EXPECT_EQ(r.LineStart(1), 8);
    // A width of 0 turns wrapping off, so the text is a single line again.
    r.SetLayout(0, nullptr);
    EXPECT_EQ(r.LineCount(), 1);
}

TEST(TextEditRecord, ClickAndDragSelectFromTheAnchor)
{
    TextEditRecord r;
    r.SetText("abcdefgh");
    r.Click(5, false);
    // Dragging to the left of the anchor at 5 still gives an ordered selection, 2 to 5.
    r.DragTo(2);
    EXPECT_EQ(r.SelStart(), 2);
    EXPECT_EQ(r.SelEnd(), 5);
    // The second argument extends the selection. It runs from the anchor at 5, not from the
    // current start at 2, so the result is 5 to 7.
    r.Click(7, true);
    EXPECT_EQ(r.SelStart(), 5);
    EXPECT_EQ(r.SelEnd(), 7);
}

// A double click selects the word under it; between words, the one character there.
TEST(TextEditRecord, SelectWordTakesTheWordAtTheOffset)
{
    struct Row {
        int offset;
        int start;
        int end;
    };
    const std::string text = "Home:t\xC3\xA9sts  IOT0.tio";
    // The offset just behind a word still belongs to it: 4 is the colon but selects "Home", and 11
    // is the first blank but selects 5 to 11. Offset 12, with a blank on both sides, takes the one
    // blank. Offset 7 is inside the two-byte character and must not split the word. The dot ends a
    // word, so "IOT0" is 13 to 17 and "tio" is 18 to 21, also when the offset is the end of the
    // text.
    for (const Row& row : {Row{0, 0, 4}, Row{2, 0, 4}, Row{4, 0, 4}, Row{5, 5, 11}, Row{7, 5, 11}, Row{11, 5, 11},
                           Row{12, 12, 13}, Row{13, 13, 17}, Row{19, 18, 21}, Row{21, 18, 21}}) {
        TextEditRecord r;
        r.SetText(text);
        r.SelectWord(row.offset);
        EXPECT_EQ(r.SelStart(), row.start) << row.offset;
        EXPECT_EQ(r.SelEnd(), row.end) << row.offset;
    }
}

TEST(TextEdit, RecordFieldsAndTextHandleFollowEveryCall)
{
    Rect r{0, 0, 20, 200};
    TEHandle te = TENew(&r, &r);
    (*te)->wordWrap = false;
    TESetText("hello", 5, te);
    TESetSelect(0, 5, te);
    TEKey('H', te);
    EXPECT_EQ((*te)->teLength, 1);
    EXPECT_EQ((*te)->selStart, 1);
    CharsHandle h = TEGetText(te);
    // The length comes from teLength, as the handle holds plain characters and no end mark is
    // relied on.
    EXPECT_EQ(std::string(*h, size_t((*te)->teLength)), "H");
    // Forward delete as a field does it: select the next character, then delete.
    TESetText("abc", 3, te);
    // Selects the single character at offset 1, so TEDelete removes "b" and leaves the insertion
    // point where it was.
    TESetSelect(1, 2, te);
    TEDelete(te);
    h = TEGetText(te);
    EXPECT_EQ(std::string(*h, size_t((*te)->teLength)), "ac");
    EXPECT_EQ((*te)->selEnd, 1);
    TEDispose(te);
}

TEST(TextEdit, CutAndPasteMoveTextThroughTheScrap)
{
    Rect r{0, 0, 20, 200};
    TEHandle te = TENew(&r, &r);
    TESetText("one two", 7, te);
    // The four bytes include the blank, so the cut leaves "two" and the scrap holds "one " with
    // its blank.
    TESetSelect(0, 4, te);
    TECut(te);
    // The end of the three bytes left, so the paste is appended.
    TESetSelect(3, 3, te);
    TEPaste(te);
    EXPECT_EQ(std::string(*TEGetText(te), size_t((*te)->teLength)), "twoone ");
    TEDispose(te);
}

TEST(TextEdit, SelViewScrollsTheInsertionPointIntoTheView)
{
    Rect r{0, 0, 16, 40};
    TEHandle te = TENew(&r, &r);
    (*te)->wordWrap = false;
    // Sixty letters on one unwrapped line are far wider than the 40-pixel view, so the insertion
    // point at the end can be seen just by moving the text to the left.
    const std::string text(60, 'm');
    TESetText(text.data(), SInt32(text.size()), te);
    TECalText(te);
    TESelView(te);
    const Point caret = TEGetPoint((*te)->selEnd, te);
    EXPECT_LT(caret.h, (*te)->viewRect.right);
    EXPECT_GE(caret.h, (*te)->viewRect.left);
    TESetSelect(0, 0, te);
    TESelView(te);
    EXPECT_EQ((*te)->destRect.left, 0);  // back at the start, never past it
    TEDispose(te);
}

// Past the lines that fit in 16 bits, the insertion point's position must not wrap round
// to a negative one: scrolling to it moves the text up.
TEST(TextEdit, SelViewReachesALineBeyondSixteenBitCoordinates)
{
    // A very tall view that still fits in 16 bits; the text below is made taller than 32767.
    const Rect view{0, 0, 20000, 200};
    TEHandle te = TENew(&view, &view);
    const int lineHeight = (*te)->lineHeight;
    // The height is used as a divisor next, so a zero has to stop the test here.
    ASSERT_GT(lineHeight, 0);
    // Enough lines to pass 32767 whatever the line height. At 12 pixels a line it would be 2730 +
    // 60 = 2790 lines, or 33480 pixels.
    const int lines = 32767 / lineHeight + 60;
    std::string text;
    for (int i = 0; i < lines; ++i) text += "line\r";
    TESetText(text.data(), SInt32(text.size()), te);
    TESetSelect(SInt32(text.size()), SInt32(text.size()), te);
    TESelView(te);
    // A position that had wrapped round to a negative value would look as if it lay above the
    // view, and the text would not move up.
    EXPECT_LT((*te)->destRect.top, 0);
    // After scrolling, the position is back within the view and so fits in a Point again.
    const Point caret = TEGetPoint((*te)->selEnd, te);
    EXPECT_GE(caret.v, view.top);
    EXPECT_LE(caret.v + lineHeight, view.bottom);
    TEDispose(te);
}

namespace {
// A recorder that fails the first text drawn, as a drawing error would.
class FailingRecorder : public QuickDraw::DrawRecorder {
public:
    // The exception starts in the middle of text drawing and passes out through TEUpdate, so
    // whatever that call changed in the port has to be put back during the unwinding.
    void RecordText(const QuickDraw::DrawTextRecord&) override { throw std::runtime_error("draw failed"); }
};
}  // namespace

TEST(TextEdit, UpdateLeavesThePortAsItWasEvenWhenDrawingFails)
{
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    GrafPtr port = NewImagePort(&image, 1);
    SetPort(port);
    const RGBColor blue{0, 0, 0xFFFF};
    RGBForeColor(&blue);
    // Inset by 5 pixels on each side, so the image's corner lies outside the field and shows
    // whether its clip was left in place.
    const Rect r{5, 5, 25, 55};
    TEHandle te = TENew(&r, &r);
    TESetText("text", 4, te);
    FailingRecorder failing;
    QuickDraw::SetPortRecorder(port, &failing);
    EXPECT_THROW(TEUpdate(&r, te), std::runtime_error);
    // Detached before the fill, so that the check below draws without the failing recorder.
    QuickDraw::SetPortRecorder(port, nullptr);
    // Neither clipped to the field nor in the text's colour: a fill reaches the corner in blue.
    const Rect all{0, 0, 30, 60};
    PaintRect(&all);
    // The mask drops the alpha byte and leaves pure blue to compare with.
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, 0x0000FFu);
    TEDispose(te);
    // No port is current when this one is disposed, so later tests don't start out with a pointer
    // to it.
    SetPort(nullptr);
    DisposeSurfacePort(port);
}

}  // namespace
