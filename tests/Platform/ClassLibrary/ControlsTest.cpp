/*
 * Drives the control classes through mouse, key and menu input and checks the value, the messages
 * sent to listeners and the pixels drawn. One test builds a bare control; the others use a fixture
 * that builds a window from a layout file, and they find its panes by number. Clicks go through
 * the window's own dispatch, with a script standing in for the mouse while a control tracks it.
 * Looks are checked in two ways: a grab of the whole Qt window, and single pixels of the window's
 * port. The mouse script, the menu presenter and the arrow style are shared between tests, so the
 * fixture sets or clears them around each one.
 */
#include "Appearance.h"
#include "HostTesting.h"
#include "ImagePort.h"
#include "LControl.h"
#include "LException.h"
#include "LListener.h"
#include "LMenuBar.h"
#include "LPicture.h"
#include "LScrollBar.h"
#include "LStdControl.h"
#include "LStdViews.h"
#include "LTextEditView.h"
#include "LView.h"
#include "LWindow.h"
#include "MouseTracking.h"
#include "UControlRegistry.h"
#include "URegistrar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps the messages in the order they arrive, so that a comparison with a Heard list also catches
// extra, missing or swapped ones. The value is copied while the message is being handled; a
// message without a parameter is noted as -999.
struct Recorder : LListener {
    std::vector<std::pair<MessageT, SInt32>> heard;
    void ListenToMessage(MessageT inMessage, void* ioParam) override
    {
        heard.emplace_back(inMessage, ioParam ? *static_cast<SInt32*>(ioParam) : -999);
    }
};

using Heard = std::vector<std::pair<MessageT, SInt32>>;

TEST(LControl, BroadcastsTheValueMessageOnlyWhenTheValueChanges)
{
    SPaneInfo info;
    info.width = 100;
    info.height = 16;
    // Message 650, value 5, range 0 to 10.
    LControl control(info, 650, 5, 0, 10);
    Recorder rec;
    control.AddListener(&rec);

    control.SetValue(5);      // the same value
    control.SetMaxValue(20);  // range changes that leave the value where it is
    control.SetMinValue(-3);
    EXPECT_TRUE(rec.heard.empty());

    control.SetValue(7);
    // The message carries the value after the clamp, 20 and not 99, so the SetValue(20) that
    // follows finds nothing to change and stays silent.
    control.SetValue(99);  // kept in range: 20
    control.SetValue(20);  // no change after the clamp
    EXPECT_EQ(rec.heard, (Heard{{650, 7}, {650, 20}}));

    rec.heard.clear();
    control.SetMaxValue(12);  // moves the value down
    EXPECT_EQ(control.GetValue(), 12);
    // The new minimum 15 lies above the maximum 12. The maximum gives way, leaving the range 15 to
    // 15, and the value follows with one message rather than two.
    control.SetMinValue(15);  // moves it up (and the maximum with it)
    EXPECT_EQ(control.GetValue(), 15);
    EXPECT_EQ(control.GetMaxValue(), 15);
    EXPECT_EQ(rec.heard, (Heard{{650, 12}, {650, 15}}));

    rec.heard.clear();
    // The value still changes while broadcasting is off, here from 15 to 1. That change is not
    // made up for later: after StartBroadcasting the listener hears of 2 alone.
    control.StopBroadcasting();
    control.SetMinValue(0);
    control.SetMaxValue(100);
    control.SetValue(1);
    EXPECT_TRUE(rec.heard.empty());
    control.StartBroadcasting();
    control.SetValue(2);
    EXPECT_EQ(rec.heard, (Heard{{650, 2}}));
}

// The controls' layout, built head-less, with probes of what a person would see.
class ControlsWindow : public ::testing::Test {
protected:
    // The classes have to be registered before the layout is read, since its panes are created
    // from the registered class IDs. If the window can't be made, the fatal assertion here makes
    // the test body be skipped, while TearDown still runs and deletes a null pointer, which does
    // nothing.
    void SetUp() override
    {
        RegisterClass_(LWindow, 'wind');
        UControlRegistry::RegisterClasses();
        RegisterClass_(LGroupBox, LGroupBox::class_ID);
        RegisterClass_(LCaption, LCaption::class_ID);
        RegisterClass_(LEditField, LEditField::class_ID);
        RegisterClass_(LStdButton, LStdButton::class_ID);
        RegisterClass_(LButton, LButton::class_ID);
        RegisterClass_(LPicture, LPicture::class_ID);
        RegisterClass_(LStdPopupMenu, LStdPopupMenu::class_ID);
        RegisterClass_(LStdCheckBox, LStdCheckBox::class_ID);
        RegisterClass_(LRadioGroupView, LRadioGroupView::class_ID);
        RegisterClass_(LTabGroup, LTabGroup::class_ID);
        RegisterClass_(LListBox, LListBox::class_ID);
        // A global setting that the scroll bar test changes, so it is set anew before each test.
        SetThemeScrollBarArrowStyle(kThemeScrollBarArrowsSingle);
        window = LWindow::CreateWindowFromFile(IOT_TEST_LAYOUTS "/controls.layout", nullptr);
        ASSERT_NE(window, nullptr);
        // Draws the panes into the port, which PortPixel reads without drawing anything itself.
        window->UpdatePort();
    }
    void TearDown() override
    {
        // Also covers a test that set a script by hand or stopped at a failed assertion.
        Host::ClearMouseScript();
        // A presenter can hold references to a test's local variables, so it must not outlive that
        // test.
        LStdPopupMenu::SetMenuPresenter(nullptr);
        delete window;
    }

    // Gives null both for a missing pane and for one of another class. The check is not fatal, so
    // a caller must assert the result before using it.
    template <class T> T* Pane(PaneIDT id)
    {
        auto* pane = dynamic_cast<T*>(window->FindPaneByID(id));
        EXPECT_NE(pane, nullptr) << id;
        return pane;
    }
    // Takes in the Qt child widgets as well as what the window itself draws, unlike PortPixel,
    // which reads the port's image alone.
    QImage Grab() { return Host::GetHostWidget(window)->grab().toImage(); }
    // The pane's frame is in port coordinates, so its corner is mapped from the content widget to
    // the host widget and then scaled to the grab's real pixels. With a ratio of 2, a pane 100
    // wide at (10, 20) in the host widget is copied from (20, 40), 200 pixels wide. The pane must
    // exist; it is not checked here.
    QImage GrabPane(PaneIDT id)
    {
        Rect r;
        window->FindPaneByID(id)->CalcPortFrameRect(r);
        const QWidget* content = Host::GetContentWidget(window);
        const QPoint at = content->mapTo(Host::GetHostWidget(window), QPoint(r.left, r.top));
        const QImage all = Grab();
        const qreal ratio = all.devicePixelRatio();
        return all.copy(QRect(int(at.x() * ratio), int(at.y() * ratio), int((r.right - r.left) * ratio),
                              int((r.bottom - r.top) * ratio)));
    }
    // Takes port coordinates, horizontal first, and scales them to the image's pixels. The mask
    // drops the alpha byte, so results compare directly with 0xRRGGBB values.
    QRgb PortPixel(int h, int v)
    {
        GrafPtr port = window->GetWindowPort();
        const int ratio = PortPixelRatio(port);
        return PortImage(port)->pixel(h * ratio, v * ratio) & 0xFFFFFF;
    }
    // Plays a whole click. The script must be in place before the press, because the control
    // tracks the mouse inside DispatchMouseDown; its points are where the mouse goes while held,
    // and an empty list means a release where it was pressed. Point takes the vertical coordinate
    // first, so Point{300, 400} is 300 down and 400 across.
    void ClickAt(Point where, std::vector<Point> drag = {})
    {
        Host::SetMouseScript(drag);
        EventRecord event;
        event.what = mouseDown;
        window->DispatchMouseDown(event, where);
        event.what = mouseUp;
        window->DispatchMouseUp(event);
        Host::ClearMouseScript();
    }
    static Point Centre(LPane* pane)
    {
        Rect r;
        pane->CalcPortFrameRect(r);
        return Point{SInt16((r.top + r.bottom) / 2), SInt16((r.left + r.right) / 2)};
    }

    // Owned by the fixture and deleted in TearDown. Panes found in it go with it.
    LWindow* window = nullptr;
};

TEST_F(ControlsWindow, RendersEveryControlIntoOneWindowImage)
{
    const QImage image = Grab();
    ASSERT_FALSE(image.isNull());
    // Saving does not create folders, so the output folder has to exist first. The picture is
    // there to be looked at; the test checks only that it could be made and written.
    QDir().mkpath(IOT_TEST_OUTPUT);
    EXPECT_TRUE(image.save(IOT_TEST_OUTPUT "/controls-window.png"));
}

TEST_F(ControlsWindow, CheckBoxShowsItsMarkOnAndOff)
{
    auto* on = Pane<LStdCheckBox>(3);
    auto* off = Pane<LStdCheckBox>(4);
    ASSERT_TRUE(on && off);
    EXPECT_NE(GrabPane(3), GrabPane(4));  // same title, one marked
    // With the mark gone the two grabs must match pixel for pixel, which holds only while panes 3
    // and 4 have the same size and title in the layout.
    on->SetValue(0);
    EXPECT_EQ(GrabPane(3), GrabPane(4));

    Recorder rec;
    off->AddListener(&rec);
    ClickAt(Centre(off));  // released where it was pressed: toggles
    EXPECT_EQ(off->GetValue(), 1);
    // The Qt check box must follow the control's value, not just the value itself change.
    EXPECT_TRUE(static_cast<QCheckBox*>(Host::WidgetOf(off->GetControl()))->isChecked());
    EXPECT_EQ(rec.heard, (Heard{{40, 1}}));
    ClickAt(Centre(off), {Point{300, 400}});  // dragged off before the release: nothing
    EXPECT_EQ(off->GetValue(), 1);
}

TEST_F(ControlsWindow, DisabledButtonTitleIsDimmedAndTheButtonDoesNothing)
{
    auto* stop = Pane<LStdButton>(2);
    ASSERT_TRUE(stop);
    Recorder rec;
    stop->AddListener(&rec);
    // Grabbed before Enable, to compare with the normal look further down.
    const QImage dimmed = GrabPane(2);
    ClickAt(Centre(stop));
    EXPECT_TRUE(rec.heard.empty());
    stop->Enable();
    EXPECT_NE(GrabPane(2), dimmed);
    ClickAt(Centre(stop));
    // A button has no lasting state: its message, 350, comes with the value 0.
    EXPECT_EQ(rec.heard, (Heard{{350, 0}}));
}

// A press on a control's widget reaches the program through the host: what the program
// throws there is dropped, as the event loop drops it, and never runs through Qt.
TEST_F(ControlsWindow, ExceptionFromAClickOnAControlsWidgetIsDropped)
{
    auto* start = Pane<LStdButton>(1);
    ASSERT_TRUE(start);
    struct Thrower : LListener {
        int heard = 0;
        void ListenToMessage(MessageT, void*) override
        {
            // Counted before the throw, so that the count at the end proves the listener was
            // reached. Otherwise a click that never arrived would pass as an exception dropped.
            ++heard;
            throw LException(err_NilPointer);
        }
    } thrower;
    start->AddListener(&thrower);
    // Set by hand because the press goes straight to the Qt widget and not through ClickAt.
    Host::SetMouseScript({});  // released where it was pressed
    QWidget* widget = Host::WidgetOf(start->GetControl());
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    // The second button argument is the state after the event: left held for a press, none for a
    // release.
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers before it returns, so an exception that got through would surface in this
    // call.
    EXPECT_NO_THROW(QCoreApplication::sendEvent(widget, &press));
    EXPECT_NO_THROW(QCoreApplication::sendEvent(widget, &release));
    EXPECT_EQ(thrower.heard, 1);
}

TEST_F(ControlsWindow, PopupShowsTheTickedItemAndSetsTheChosenOne)
{
    auto* popup = Pane<LStdPopupMenu>(5);
    ASSERT_TRUE(popup);
    auto* combo = static_cast<QComboBox*>(Host::WidgetOf(popup->GetControl()));
    // Item numbers start at 1 and the combo box's indexes at 0: value 2 is index 1, "1024", and
    // itemText(2) is item 3. Its semicolon belongs to the text and does not split the item.
    EXPECT_EQ(popup->GetValue(), 2);
    EXPECT_EQ(combo->currentText().toStdString(), "1024");
    EXPECT_EQ(popup->GetMinValue(), 1);
    EXPECT_EQ(popup->GetMaxValue(), 3);
    EXPECT_EQ(combo->itemText(2).toStdString(), "Data;Old");

    SInt16 shownTick = -1;
    // Stands in for the menu on screen and returns the number of the item chosen. shownTick tells
    // three cases apart: -1 if the presenter never ran, 0 if the current item had no check mark,
    // else the item's number.
    LStdPopupMenu::SetMenuPresenter([&](MenuHandle menu, SInt16 current, LStdPopupMenu&) {
        SInt16 mark = 0;
        GetItemMark(menu, current, &mark);
        shownTick = mark == checkMark ? current : 0;
        return SInt16(3);
    });
    Recorder rec;
    popup->AddListener(&rec);
    ClickAt(Centre(popup));
    EXPECT_EQ(shownTick, 2);
    EXPECT_EQ(popup->GetValue(), 3);
    EXPECT_EQ(combo->currentText().toStdString(), "Data;Old");
    EXPECT_EQ(rec.heard, (Heard{{-100, 3}}));

    // Items appended through the menu handle become choosable once the maximum is raised.
    AppendMenu(popup->GetMacMenuH(), reinterpret_cast<ConstStr255Param>("\x06"
                                                                        "Home:;"));
    popup->SetMaxValue(4);
    popup->SetValue(4);
    EXPECT_EQ(combo->currentText().toStdString(), "Home:;");
    popup->SetValue(0);  // nothing ticked
    popup->SetMinValue(0);
    // Once the minimum is 0, the value 0 can stand for no item at all. The combo box's index is
    // one less than the value, hence -1.
    popup->SetValue(0);
    EXPECT_EQ(combo->currentIndex(), -1);
}

// The platform's own pop-up menu shows every item text as it stands.
TEST_F(ControlsWindow, PopupMenuShowsItemTextsLiterally)
{
    auto* popup = Pane<LStdPopupMenu>(5);
    ASSERT_TRUE(popup);
    AppendMenu(popup->GetMacMenuH(), reinterpret_cast<ConstStr255Param>("\x03"
                                                                        "R&D"));
    popup->SetMaxValue(4);
    QStringList shown;
    // Queued before the click, because the menu runs its own event loop and ClickAt does not
    // return until it closes. The timer fires inside that loop, reads the items and closes the
    // menu without a choice.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Unless set separately, iconText is the action's text with a single ampersand taken
            // out as a shortcut mark and "&&" turned into "&". So "R&D" comes back whole only if
            // the menu was given "R&&D"; unescaped it would read "RD".
            for (QAction* action : menu->actions()) shown << action->iconText();
            menu->close();
        }
    });
    ClickAt(Centre(popup));
    EXPECT_EQ(shown, (QStringList{"512", "1024", "Data;Old", "R&D"}));
    EXPECT_EQ(popup->GetValue(), 2);  // nothing chosen
}

TEST_F(ControlsWindow, TextFieldShowsItsTextAndSelection)
{
    auto* field = Pane<LEditField>(6);
    ASSERT_TRUE(field);
    Str255 text;
    field->GetDescriptor(text);
    // A Pascal string: the first byte is the length and the characters start at the second, with
    // no terminator to rely on.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "hello world");
    LCommander::SwitchTarget(field);
    TESetSelect(0, 5, field->GetMacTEH());
    field->Draw(nil);
    // The selection's highlight lies behind "hello"; after it the field is white.
    Rect frame;
    field->CalcPortFrameRect(frame);
    const Point start = TEGetPoint(0, field->GetMacTEH());
    // One pixel in from where the first character starts, so the probe lies within the highlight.
    // The next probe, near the right edge, is well past the selected word.
    EXPECT_EQ(PortPixel(start.h + 1, start.v + 1), 0xB0CCFFu);
    EXPECT_NE(PortPixel(frame.right - 3, frame.top + 2), 0xB0CCFFu);

    // Typing replaces the selection; backspace and the undo of typing.
    field->HandleKeyPress(MakeKeyEvent('J', 0));
    // J replaces the selected "hello", giving "J world"; backspace leaves " world"; Y makes it "Y
    // world". A single undo then takes back the whole run, including the replaced selection, and
    // not just the last key.
    field->HandleKeyPress(MakeKeyEvent(kBackspaceCharCode, vkey_Backspace));
    field->HandleKeyPress(MakeKeyEvent('Y', 0));
    field->GetDescriptor(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Y world");
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    field->FindCommandStatus(cmd_Undo, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    field->ObeyCommand(cmd_Undo, nullptr);
    field->GetDescriptor(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "hello world");
    // Tab is not typed: it goes up the chain.
    field->HandleKeyPress(MakeKeyEvent(kTabCharCode, vkey_Tab));
    field->GetDescriptor(text);
    // The length of "hello world"; a typed tab would make it 12.
    EXPECT_EQ(text[0], 11);
    field->SetValue(-42);
    EXPECT_EQ(field->GetValue(), -42);
}

TEST_F(ControlsWindow, ScrollBarThumbStandsAtItsValue)
{
    auto* bar = Pane<LScrollBar>(10);
    ASSERT_TRUE(bar);
    using namespace UControlGeometry;
    const SBarLayout layout = bar->CalcLayout();
    // Finds the probe points from the bar's own layout, so they move with it. The 0 and 100 are
    // passed by hand and must match the bar's range.
    auto thumbCentre = [&](SInt32 value) {
        const Rect t = ThumbRect(layout, value, 0, 100);
        return Point{SInt16((t.top + t.bottom) / 2), SInt16((t.left + t.right) / 2)};
    };
    const Point at50 = thumbCentre(50);
    EXPECT_EQ(PortPixel(at50.h, at50.v), 0x5577AAu);
    bar->SetValue(0);  // the thumb moves at once
    // The same point now shows the track, which proves the old thumb was painted over and not only
    // a new one drawn. No UpdatePort comes in between: SetValue redraws by itself.
    EXPECT_EQ(PortPixel(at50.h, at50.v), 0xDDDDDDu);
    const Point at0 = thumbCentre(0);
    EXPECT_EQ(PortPixel(at0.h, at0.v), 0x5577AAu);

    Recorder rec;
    bar->AddListener(&rec);
    // The right arrow: one step at once and one per repeat while the mouse stays on it.
    const Point arrow{SInt16((layout.incrementArrow.top + layout.incrementArrow.bottom) / 2),
                      SInt16(layout.incrementArrow.right - 3)};
    // From 0, the press gives 1 and the two scripted points on the arrow give 2 and 3.
    ClickAt(arrow, {arrow, arrow});
    EXPECT_EQ(bar->GetValue(), 3);
    // A track click pages towards the mouse.
    const Point track{arrow.v, SInt16(layout.track.right - 20)};
    // The point is right of the thumb, so the value goes up by one page of 10, from 3 to 13.
    // Without a script there is no repeat.
    ClickAt(track);
    EXPECT_EQ(bar->GetValue(), 13);
    // The thumb follows a drag.
    const Point grab = thumbCentre(13);
    const Point to = thumbCentre(80);
    // Pressing and releasing at thumb centres makes the mouse travel exactly the distance between
    // the thumb's places for 13 and 80.
    ClickAt(grab, {to});
    EXPECT_EQ(bar->GetValue(), 80);
    // Only the last message is checked, which leaves open how many come during the drag.
    EXPECT_EQ(rec.heard.back(), (std::pair<MessageT, SInt32>{550, 80}));

    // Both arrows together at the right end.
    SetThemeScrollBarArrowStyle(kThemeScrollBarArrowsLowerRight);
    // The layout has to be calculated again after the style change; the earlier copy still
    // describes single arrows and serves for comparison. The track now starts where the left arrow
    // used to be.
    const SBarLayout together = bar->CalcLayout();
    EXPECT_EQ(together.decrementArrow.right, together.incrementArrow.left);
    EXPECT_EQ(together.track.left, layout.decrementArrow.left);
}

TEST_F(ControlsWindow, SliderThumbAndPictures)
{
    auto* slider = Pane<LSlider>(11);
    ASSERT_TRUE(slider);
    // The slider's thumb is looked for at 100, the top of its range.
    const Rect thumb = UControlGeometry::ThumbRect(slider->CalcLayout(), 100, 0, 100);
    EXPECT_EQ(PortPixel((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2), 0x5577AAu);

    auto* picture = Pane<LPicture>(13);
    ASSERT_TRUE(picture);
    Rect r;
    picture->CalcPortFrameRect(r);
    EXPECT_EQ(PortPixel(r.left + 4, r.top + 4), 0xFF0000u);
    EXPECT_EQ(PortPixel(r.right - 4, r.top + 4), 0x0000FFu);
    picture->SetPictureID(0);  // no such picture: an empty pane
    // Draws with no picture to show; the pane must get through this and keep the ID 0.
    window->UpdatePort();
    EXPECT_EQ(picture->GetPictureID(), 0);
}

// Panes drawn by the layer show their dimmed look from the next update after Disable, and
// their normal look again after Enable (the chart's step buttons, the scroll bar).
TEST_F(ControlsWindow, EnableAndDisableRedrawTheSelfDrawnControls)
{
    // Spelled out as PaneIDT so that the list has one element type and the loop variable needs no
    // conversion.
    for (PaneIDT id : {PaneIDT(10), PaneIDT(14)}) {
        SCOPED_TRACE(id);
        LPane* pane = window->FindPaneByID(id);
        ASSERT_NE(pane, nullptr);
        const Point centre = Centre(pane);
        const QRgb normal = PortPixel(centre.h, centre.v);
        pane->Disable();
        window->UpdatePort();
        EXPECT_NE(PortPixel(centre.h, centre.v), normal);
        pane->Enable();
        window->UpdatePort();
        EXPECT_EQ(PortPixel(centre.h, centre.v), normal);
    }
}

TEST_F(ControlsWindow, TabMovesTheTargetBetweenTheFields)
{
    auto* edit = Pane<LEditField>(6);
    auto* view = Pane<LTextEditView>(12);
    ASSERT_TRUE(edit && view);
    LCommander::SwitchTarget(edit);
    EXPECT_TRUE(edit->ProcessKeyPress(MakeKeyEvent(kTabCharCode, vkey_Tab)));
    EXPECT_TRUE(view->IsTarget());
    // The second Tab goes from pane 12 back to pane 6, so the order wraps round.
    view->ProcessKeyPress(MakeKeyEvent(kTabCharCode, vkey_Tab));
    EXPECT_TRUE(edit->IsTarget());
    view->ProcessKeyPress(MakeKeyEvent(kTabCharCode, vkey_Tab, shiftKey));
}

std::string FieldText(const LTextEditView* field)
{
    Str255 text;
    field->GetDescriptor(text);
    return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}

// The keys of a one-line field as its window hands them on: what each does to the text and
// the insertion point, and whether it beeps.
TEST_F(ControlsWindow, EditFieldKeys)
{
    // Each row is one key pressed with the insertion point at 2. For example, x typed into "abcd"
    // gives "abxcd" with the insertion point at 3.
    struct Row {
        const char* name;
        UInt8 charCode;
        UInt8 keyCode;
        const char* text;  // the field's text before; the insertion point after "ab"
        bool editable;
        SInt16 maxChars;
        const char* expectText;
        SInt16 expectCaret;
        bool beeps;
    };
    // In the lead byte row one byte is still free, 4 of 5 being used. But 0xC3 begins a two-byte
    // UTF-8 character, which would need 6, so it is refused at its first byte, with a beep, and no
    // half character is left behind. The rows for a field that is not editable expect silence.
    const Row rows[] = {
        {"forward delete deletes", kDeleteCharCode, vkey_FwdDelete, "abcd", true, 255, "abd", 2, false},
        {"Home moves to the start", kHomeCharCode, vkey_Home, "abcd", true, 255, "abcd", 0, false},
        {"End moves to the end", kEndCharCode, vkey_End, "abcd", true, 255, "abcd", 4, false},
        {"page up neither types nor moves", kPageUpCharCode, vkey_PageUp, "abcd", true, 255, "abcd", 2, false},
        {"page down neither types nor moves", kPageDownCharCode, vkey_PageDown, "abcd", true, 255, "abcd", 2, false},
        {"a character is typed", 'x', 0, "abcd", true, 255, "abxcd", 3, false},
        {"a full field refuses one more", 'x', 0, "abcd", true, 4, "abcd", 2, true},
        {"a full field refuses a lead byte", 0xC3, 0, "abcd", true, 5, "abcd", 2, true},
        {"a field that is not editable takes no typing", 'x', 0, "abcd", false, 255, "abcd", 2, false},
        {"a field that is not editable keeps its text", kDeleteCharCode, vkey_FwdDelete, "abcd", false, 255, "abcd", 2,
         false},
    };
    auto* field = dynamic_cast<LEditField*>(window->FindPaneByID(6));
    ASSERT_NE(field, nullptr);
    LCommander::SwitchTarget(field);
    const UInt16 attributes = field->GetAttributes();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Changes the editable bit alone. The other attributes keep the values read before the
        // loop, which are put back after it.
        field->SetAttributes(row.editable ? UInt16(attributes | textAttr_Editable)
                                          : UInt16(attributes & ~textAttr_Editable));
        field->SetMaxChars(row.maxChars);
        field->SetTextPtr(row.text, SInt32(std::strlen(row.text)));
        // Comes after the text is set, since the offsets refer to the new text. Equal ends make an
        // insertion point and not a selection.
        TESetSelect(2, 2, field->GetMacTEH());
        // The counter runs on across rows, so the row is judged by the difference.
        const UInt32 beeps = CountSysBeeps();
        field->HandleKeyPress(MakeKeyEvent(row.charCode, row.keyCode));
        EXPECT_EQ(FieldText(field), row.expectText);
        EXPECT_EQ((*field->GetMacTEH())->selStart, row.expectCaret);
        EXPECT_EQ((*field->GetMacTEH())->selEnd, row.expectCaret);
        EXPECT_EQ(CountSysBeeps() - beeps, row.beeps ? 1u : 0u);
    }
    field->SetAttributes(attributes);
}

// A double click on a field selects the word under the mouse.
TEST_F(ControlsWindow, DoubleClickSelectsAWord)
{
    auto* field = Pane<LEditField>(6);
    ASSERT_TRUE(field);
    // Offset 8 is the "r" of "world", which covers offsets 6 to 11.
    const Point inWorld = TEGetPoint(8, field->GetMacTEH());  // inside "world"
    const Point at{SInt16(inWorld.v + 2), SInt16(inWorld.h + 1)};
    ClickAt(at);
    EXPECT_EQ((*field->GetMacTEH())->selStart, (*field->GetMacTEH())->selEnd);
    // Counts as the second half of a double click because it follows at once and at the same
    // point. The first click alone only placed the insertion point.
    ClickAt(at);
    EXPECT_EQ((*field->GetMacTEH())->selStart, 6);
    EXPECT_EQ((*field->GetMacTEH())->selEnd, 11);
}

// Only the target field's caret blinks: the field that lost the target is told so.
TEST_F(ControlsWindow, OnlyTheTargetFieldsCaretBlinks)
{
    auto* edit = Pane<LEditField>(6);
    auto* view = Pane<LTextEditView>(12);
    ASSERT_TRUE(edit && view);
    LCommander::SwitchTarget(edit);
    LCommander::SwitchTarget(view);
    EXPECT_FALSE((*edit->GetMacTEH())->active);
    EXPECT_TRUE((*view->GetMacTEH())->active);
    // The blinking is done by a named timer that is a child of the field's widget, so a field at
    // rest must have no such child.
    EXPECT_EQ(Host::WidgetOf(edit->GetControl())->findChild<QTimer*>(Host::kTickerName), nullptr);
    EXPECT_NE(Host::WidgetOf(view->GetControl())->findChild<QTimer*>(Host::kTickerName), nullptr);
}

// A target that goes away hands the target to its super-commander.
TEST_F(ControlsWindow, ADeletedTargetHandsTheTargetToItsSuperCommander)
{
    auto* field = Pane<LEditField>(6);
    ASSERT_TRUE(field);
    LCommander::SwitchTarget(field);
    // Read before the delete, since the field can't be asked afterwards.
    LCommander* super = field->GetSuperCommander();
    ASSERT_NE(super, nullptr);
    delete field;
    EXPECT_EQ(LCommander::GetTarget(), super);
    // The window remembers a target of its own, which must not go on pointing at the deleted
    // field.
    EXPECT_EQ(window->GetWindowTarget(), super);
}

// Closing a window while one of its controls tracks the mouse: a key or a close request
// meanwhile does not reach the program (the tracking looks at the mouse alone), and a window
// the program closes meanwhile is deleted only once the tracking is over. The button is
// really held: the press and the release come as the window system sends them.
TEST_F(ControlsWindow, ClosingAWindowWhileItsControlTracksWaitsForTheRelease)
{
    enum How { CtrlW, CloseBox, ProgramCloses };
    struct Row {
        const char* what;
        How how;
    };
    LMenuBar menuBar(128);  // its File menu's Close takes Ctrl+W
    // Each way of closing gets a window of its own, because one of them destroys it.
    for (const Row& row : {Row{"Ctrl+W", CtrlW}, Row{"the close box", CloseBox}, Row{"the program", ProgramCloses}}) {
        SCOPED_TRACE(row.what);
        LWindow* tracked = LWindow::CreateWindowFromFile(IOT_TEST_LAYOUTS "/controls.layout", nullptr);
        ASSERT_NE(tracked, nullptr);
        tracked->Show();
        auto* button = dynamic_cast<LControl*>(tracked->FindPaneByID(1));
        ASSERT_NE(button, nullptr);
        Recorder clicks;
        button->AddListener(&clicks);
        const Point centre = Centre(button);
        const QPoint at(centre.h, centre.v);
        QWidget* content = Host::GetContentWidget(tracked);
        // Compares the pointer with the list's entries and never follows it, so it can still be
        // asked after the window is deleted.
        auto listed = [tracked] {
            const auto& list = LWindow::GetWindowList();
            return std::find(list.begin(), list.end(), tracked) != list.end();
        };
        bool listedWhileHeld = false;
        bool visibleWhileHeld = false;
        // Both timers are set before the press, which does not return until the release. The first
        // tries to close the window at 20 ms; the second looks at the result and lets go at 120
        // ms, which leaves the posted event time to be delivered while the button is held. Both
        // use this round's local variables by reference and so must fire before the round ends.
        QTimer::singleShot(20, [&] {
            switch (row.how) {
            case CtrlW:
                // The queue takes ownership of a posted event, so it is made with new and not
                // deleted here. The text is what Ctrl+W types: W is the 23rd letter, and 23 is
                // 0x17.
                QCoreApplication::postEvent(content,
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, "\x17"));
                break;
            case CloseBox:
                QCoreApplication::postEvent(Host::GetHostWidget(tracked), new QCloseEvent);
                break;
            case ProgramCloses:
                tracked->DoClose();
                LWindow::DeleteClosedWindows();  // what the event's end does
                break;
            }
        });
        QTimer::singleShot(120, [&] {
            listedWhileHeld = listed();
            // The list is checked first, so that IsVisible is not called on a window already
            // deleted.
            visibleWhileHeld = listedWhileHeld && tracked->IsVisible();
            QTest::mouseRelease(content, Qt::LeftButton, Qt::NoModifier, at);
        });
        // The tracking looks at the real mouse, so the cursor has to be over the button for the
        // release to count as a click.
        QCursor::setPos(content->mapToGlobal(at));
        QTest::mousePress(content, Qt::LeftButton, Qt::NoModifier, at);  // returns after the release
        EXPECT_TRUE(listedWhileHeld);
        // The click still counts in all three cases, even when the program closed the window
        // during it.
        EXPECT_EQ(clicks.heard, (Heard{{250, 0}}));
        if (row.how == ProgramCloses) {
            // DoClose hides the window at once, but it stays in the list, undeleted, until the
            // tracking ends.
            EXPECT_FALSE(visibleWhileHeld);
            EXPECT_FALSE(listed());  // deleted once the press's event was over
        } else {
            EXPECT_TRUE(visibleWhileHeld);
            EXPECT_TRUE(listed());
            QCoreApplication::processEvents();  // nothing of the dropped events comes later
            EXPECT_TRUE(listed());
            // Neither the key nor the close request took effect, so the window still exists and
            // has to be deleted here.
            delete tracked;
        }
    }
}

}  // namespace
