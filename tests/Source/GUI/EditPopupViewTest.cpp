#include "SettingsTestSupport.h"

#include "Appearance.h"
#include "ImagePort.h"
#include "LException.h"
#include "Menus.h"
#include "ScratchFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// One combo field over menu 32100 ("512", "1024", "Data;Old") in a window of its own.
class EditPopup : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSettingsClasses();
        std::ofstream(folder.Posix("combo.layout")) << "window 'wind' 1\n"
                                                       "    bounds 100 100 200 400\n"
                                                       "    pane 'PopV' 10\n"
                                                       "        frame 20 20 44 240\n"
                                                       "        usercon 32100\n"
                                                       "    end\n"
                                                       "end\n";
        window = LWindow::CreateWindowFromFile(folder.Posix("combo.layout"), &top);
        ASSERT_NE(window, nullptr);
        combo = dynamic_cast<LEditPopupView*>(window->FindPaneByID(10));
        ASSERT_NE(combo, nullptr);
        field = &FieldOf(*combo);
        popup = &PopupOf(*combo);
        LCommander::SwitchTarget(field);
    }
    void TearDown() override { LStdPopupMenu::SetMenuPresenter(nullptr); }

    // A click on the pop-up whose menu answers the given item (0: nothing chosen); the
    // item ticked when the menu opened is noted.
    void ClickChoosing(SInt16 inItem)
    {
        LStdPopupMenu::SetMenuPresenter([this, inItem](MenuHandle, SInt16 current, LStdPopupMenu&) {
            tickedWhenOpened = current;
            return inItem;
        });
        SMouseDownEvent click{};
        Rect frame;
        popup->CalcPortFrameRect(frame);
        click.wherePort = Point{SInt16(frame.top + 5), SInt16(frame.right - 5)};
        click.whereLocal = click.wherePort;
        popup->ClickSelf(click);
    }
    std::pair<SInt16, SInt16> Selection() const
    {
        return {(*field->GetMacTEH())->selStart, (*field->GetMacTEH())->selEnd};
    }

    ScratchFolder folder;
    RecordingCommander top;  // deletes the window with it
    LWindow* window = nullptr;
    LEditPopupView* combo = nullptr;
    LColorEditView* field = nullptr;
    LStdPopupMenu* popup = nullptr;
    SInt16 tickedWhenOpened = -1;
};

TEST_F(EditPopup, PartsFollowTheComboGeometry)
{
    Rect comboFrame, popupFrame, fieldFrame;
    combo->CalcPortFrameRect(comboFrame);
    popup->CalcPortFrameRect(popupFrame);
    field->CalcPortFrameRect(fieldFrame);
    // Pop-up at (1, 1) sized w-2 by h-3; field at (2, 3) sized w-22 by h-6: the pop-up's
    // rightmost 19 pixels stay uncovered.
    EXPECT_EQ(popupFrame.left - comboFrame.left, 1);
    EXPECT_EQ(popupFrame.top - comboFrame.top, 1);
    EXPECT_EQ(popupFrame.right - popupFrame.left, 220 - 2);
    EXPECT_EQ(popupFrame.bottom - popupFrame.top, 24 - 3);
    EXPECT_EQ(fieldFrame.left - comboFrame.left, 2);
    EXPECT_EQ(fieldFrame.top - comboFrame.top, 3);
    EXPECT_EQ(fieldFrame.right - fieldFrame.left, 220 - 22);
    EXPECT_EQ(fieldFrame.bottom - fieldFrame.top, 24 - 6);
    EXPECT_EQ(popupFrame.right - fieldFrame.right, 19);
    EXPECT_EQ(popup->GetValueMessage(), MessageT(msg_EditPopupChanged));
    EXPECT_EQ(popup->GetTextTraitsID(), 136);
    EXPECT_EQ(field->GetTextTraitsID(), 132);
    EXPECT_EQ(field->GetAttributes(), 0xE800);
    const RGBColor back = field->GetBackColor();
    EXPECT_EQ(back.red, 0xCCCC);
    EXPECT_EQ(back.green, 0xCCCC);
    EXPECT_EQ(back.blue, 0xCCCC);
}

TEST_F(EditPopup, ChoosingAnItemPutsItsTextSelectedIntoTheFieldAndTypingReplacesIt)
{
    ClickChoosing(3);
    EXPECT_EQ(Tick(*combo), 3);
    EXPECT_EQ(FieldText(*combo), "Data;Old");
    EXPECT_EQ(Selection(), (std::pair<SInt16, SInt16>{0, 8}));
    TypeText(*field, "77");
    EXPECT_EQ(FieldText(*combo), "77");
    EXPECT_EQ(Tick(*combo), 3);  // typing moves no tick
}

TEST_F(EditPopup, AClickTicksTheFieldsTextBeforeTheMenuOpensAndTheLastEqualItemAfterwards)
{
    SetFieldText(*combo, "1024");
    EXPECT_EQ(Tick(*combo), 1);  // setting the text moves no tick...
    ClickChoosing(0);
    EXPECT_EQ(tickedWhenOpened, 2);  // ...the click's first sync does
    EXPECT_EQ(Tick(*combo), 2);

    AppendMenu(popup->GetMacMenuH(), LStr255("1024"));
    popup->SetMaxValue(4);
    ClickChoosing(0);
    EXPECT_EQ(Tick(*combo), 4);  // two equal items: the later one stays ticked
    EXPECT_EQ(FieldText(*combo), "1024");
}

TEST_F(EditPopup, TextMatchingNoItemExactlyTicksNoneAndOpensValueZeroToTheArrows)
{
    SetFieldText(*combo, "data;old");  // differs only in letter case
    field->BroadcastMessage(msg_EditPopupSync);
    EXPECT_EQ(Tick(*combo), 0);
    EXPECT_EQ(popup->GetMinValue(), 0);
    EXPECT_EQ(FieldText(*combo), "data;old");

    // From value 0 the lowest value stays 0: up from item 1 reaches 0 (the field keeps its
    // text), once more wraps to the last item.
    TypeKey(*field, char_DownArrow);
    EXPECT_EQ(Tick(*combo), 1);
    EXPECT_EQ(FieldText(*combo), "512");
    TypeKey(*field, char_UpArrow);
    EXPECT_EQ(Tick(*combo), 0);
    EXPECT_EQ(FieldText(*combo), "512");
    TypeKey(*field, char_UpArrow);
    EXPECT_EQ(Tick(*combo), 3);
    EXPECT_EQ(FieldText(*combo), "Data;Old");
}

TEST_F(EditPopup, ArrowsStepThroughTheItemsAndWrapAtBothEnds)
{
    ASSERT_EQ(Tick(*combo), 1);
    ASSERT_EQ(popup->GetMinValue(), 1);
    TypeKey(*field, char_UpArrow);
    EXPECT_EQ(Tick(*combo), 3);
    EXPECT_EQ(FieldText(*combo), "Data;Old");
    TypeKey(*field, char_DownArrow);
    EXPECT_EQ(Tick(*combo), 1);
    EXPECT_EQ(FieldText(*combo), "512");
    // With the Command key down a printable key is not typed, but the arrows still step.
    TypeKey(*field, char_DownArrow, 0, cmdKey);
    EXPECT_EQ(Tick(*combo), 2);
    TypeKey(*field, 'x', 0, cmdKey);
    EXPECT_EQ(FieldText(*combo), "1024");
    EXPECT_EQ(top.keys.back(), 'x');  // passed up the chain
}

TEST_F(EditPopup, ALoneBlankCountsAsEmpty)
{
    SetFieldText(*combo, " ");
    TESetSelect(1, 1, field->GetMacTEH());
    Str255 buffer;
    EXPECT_EQ(field->GetDescriptor(buffer)[0], 0);  // the answer is empty...
    EXPECT_EQ(Text(buffer), " ");                   // ...the buffer holds the blank
    EXPECT_EQ(FieldText(*combo), " ");              // and so reads the window

    TypeKey(*field, char_Tab, vkey_Tab);  // tab goes to the window and keeps the blank
    EXPECT_EQ(top.keys, (std::vector<UInt8>{char_Tab}));
    EXPECT_EQ(FieldText(*combo), " ");
    TypeKey(*field, 'a');
    EXPECT_EQ(FieldText(*combo), "a");

    // The messages -100 (nothing ticked) and -101 make the blank empty.
    for (MessageT message : {msg_EditPopupChanged, msg_EditPopupSync}) {
        SetFieldText(*combo, " ");
        popup->SetMinValue(0);
        popup->SetValue(0);
        combo->ListenToMessage(message, nullptr);
        EXPECT_EQ(FieldText(*combo), "") << message;
    }
}

TEST_F(EditPopup, EditingKeysAndTheTypingLimit)
{
    SetFieldText(*combo, "abc");
    TESetSelect(0, 0, field->GetMacTEH());
    TypeKey(*field, char_Backspace, vkey_Backspace);  // nothing before the insertion point
    TypeKey(*field, char_FwdDelete, vkey_FwdDelete);
    EXPECT_EQ(FieldText(*combo), "bc");
    TESetSelect(2, 2, field->GetMacTEH());
    TypeKey(*field, char_FwdDelete, vkey_FwdDelete);  // at the end: nothing
    TypeKey(*field, char_LeftArrow, vkey_Left);
    TypeKey(*field, char_Backspace, vkey_Backspace);
    EXPECT_EQ(FieldText(*combo), "c");
    TypeKey(*field, char_Return, vkey_Return);  // never typed
    EXPECT_EQ(FieldText(*combo), "c");
    // Home and End move the insertion point to the line's start and end and change nothing.
    SetFieldText(*combo, "abc");
    TESetSelect(1, 1, field->GetMacTEH());
    TypeKey(*field, char_End, vkey_End);
    EXPECT_EQ((*field->GetMacTEH())->selStart, 3);
    TypeKey(*field, char_Home, vkey_Home);
    EXPECT_EQ((*field->GetMacTEH())->selEnd, 0);
    EXPECT_EQ(FieldText(*combo), "abc");
    SetFieldText(*combo, "c");
    EXPECT_EQ(top.keys, (std::vector<UInt8>{char_Return}));

    // A full field refuses typed characters with a beep; one short of it takes one more.
    const std::string full(LColorEditView::kMaxTypedChars - 1, 'x');
    field->SetTextPtr(full.data(), SInt32(full.size()));
    TESetSelect(SInt32(full.size()), SInt32(full.size()), field->GetMacTEH());
    const UInt32 beeps = CountSysBeeps();
    TypeKey(*field, 'y');
    EXPECT_EQ((*field->GetMacTEH())->teLength, LColorEditView::kMaxTypedChars);
    EXPECT_EQ(CountSysBeeps(), beeps);
    TypeKey(*field, 'z');
    EXPECT_EQ((*field->GetMacTEH())->teLength, LColorEditView::kMaxTypedChars);
    EXPECT_EQ(CountSysBeeps(), beeps + 1);
    // Its text reads back as its first 255 bytes.
    EXPECT_EQ(FieldText(*combo), std::string(255, 'x'));
}

TEST_F(EditPopup, TheFieldsTextIsDrawnInItsTextTraitsOnItsBackColour)
{
    SetFieldText(*combo, "WWWWWWWW");
    field->Draw(nil);
    Rect frame;
    field->CalcPortFrameRect(frame);
    const QImage& image = *PortImage(window->GetWindowPort());
    const int ratio = PortPixelRatio(window->GetWindowPort());
    int dark = 0, green = 0;
    for (int v = frame.top; v < frame.bottom; ++v) {
        for (int h = frame.left; h < frame.left + 60; ++h) {
            const QColor c = image.pixelColor(h * ratio, v * ratio);
            dark += c.red() < 0x60 && c.green() < 0x60 && c.blue() < 0x60;
            green += c.green() > 0xC0 && c.red() < 0x60 && c.blue() < 0x60;
        }
    }
    EXPECT_GT(dark, 20);  // black text of traits 132...
    EXPECT_EQ(green, 0);  // ...not the focus colour
    const QColor back = image.pixelColor((frame.right - 3) * ratio, (frame.bottom - 2) * ratio);
    EXPECT_EQ(back, QColor(0xCC, 0xCC, 0xCC));
}

TEST(EditPopupParts, AComboWithoutItsPartsFailsWithNilP)
{
    LEditPopupView bare;
    for (MessageT message : {msg_EditPopupChanged, msg_EditPopupSync, msg_EditPopupPrevious, msg_EditPopupNext}) {
        try {
            bare.ListenToMessage(message, nullptr);
            ADD_FAILURE() << message;
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), err_NilPointer);
        }
    }
    EXPECT_THROW(bare.FinishCreateSelf(), LException);
    bare.ListenToMessage(msg_OK, nullptr);  // other messages are ignored
}

}  // namespace
