/*
 * Builds trees of views and panes, by hand or from numbered layouts, drives them with made-up
 * mouse and key events, and checks the outcome. Hand-built trees hang each pane on the super view
 * named in its PaneInfo, and deleting the top of a tree deletes the rest. Test panes append what
 * happens to them to a shared log, so order can be checked as well as effect. Drawing is checked
 * by reading pixels from the window's backing image. The last tests close or delete a window while
 * one of its own buttons is still broadcasting.
 */
#include <gtest/gtest.h>

#include "Clocks.h"
#include "ImagePort.h"
#include "LException.h"
#include "LThread.h"
#include "LWindow.h"
#include "LambdaThread.h"
#include "PaneTestSupport.h"
#include "UReanimator.h"

#include <QColor>
#include <QImage>

#include <memory>

namespace {

class Panes : public ::testing::Test {
protected:
    Panes()
    {
        // Layouts name their pane classes, and a class that is not registered makes the whole
        // layout fail, so this comes before any CreateWindow.
        RegisterTestClasses();
        LWindow::SetLayoutFolder(IOT_TEST_LAYOUTS);
    }
    ~Panes() override { LWindow::SetLayoutFolder(""); }

    static LWindow* MakeWindow()
    {
        SWindowInfo info;
        // Rect fields run top, left, bottom, right, so the height is 200 - 100 and the width 300 -
        // 100.
        info.bounds = {100, 100, 200, 300};  // 200 wide, 100 high
        return new LWindow(info, nullptr);
    }
    // Takes window coordinates and scales them to image pixels. With a pixel ratio of 2, the point
    // h 25, v 15 is read at pixel 50, 30.
    static QColor PixelAt(LWindow* window, int h, int v)
    {
        QImage* image = PortImage(window->GetWindowPort());
        const int r = window->GetPixelRatio();
        return image->pixelColor(h * r, v * r);
    }
    // Panes get a pointer to this log. As a fixture member it outlives the windows and views that
    // a test body holds in local variables.
    std::vector<std::string> log;
};

TEST_F(Panes, FindPaneByIDSearchesDepthFirstAndGivesTheFirstMatch)
{
    // PaneInfo takes the ID, left, top, width, height and super view. The root sits on the stack
    // and deletes the heap panes under it when it goes out of scope, so the test deletes none of
    // them.
    LView root(PaneInfo(1, 0, 0, 100, 100, nullptr), SViewInfo());
    auto* comboA = new LView(PaneInfo(100, 0, 0, 50, 20, &root), SViewInfo());
    auto* fieldA = new TestPane(PaneInfo(1000, 0, 0, 10, 10, comboA));
    auto* comboB = new LView(PaneInfo(100, 0, 30, 50, 20, &root), SViewInfo());
    auto* fieldB = new TestPane(PaneInfo(1000, 0, 0, 10, 10, comboB));
    // A breadth-first search for 1000 would meet this direct sub-pane before fieldA, so it tells
    // the two orders apart.
    new TestPane(PaneInfo(1000, 60, 60, 10, 10, &root));

    // The search starts with the view it is called on, not with its sub-panes.
    EXPECT_EQ(root.FindPaneByID(1), &root);
    EXPECT_EQ(root.FindPaneByID(100), comboA);
    EXPECT_EQ(root.FindPaneByID(1000), fieldA);
    EXPECT_EQ(comboB->FindPaneByID(1000), fieldB);
    EXPECT_EQ(root.FindPaneByID(4242), nullptr);
}

TEST_F(Panes, LocationsAreRelativeToTheSuperViewAndFramesInPortCoordinates)
{
    LView root(PaneInfo(1, 0, 0, 300, 200, nullptr), SViewInfo());
    auto* view = new LView(PaneInfo(2, 10, 20, 100, 50, &root), SViewInfo());
    auto* pane = new TestPane(PaneInfo(3, 5, 6, 30, 10, view));
    Rect frame;
    // Offsets add up along the chain of super views: top is 20 + 6 = 26 and left is 10 + 5 = 15.
    // The pane's own size of 30 by 10 then gives right 45 and bottom 36.
    pane->CalcLocalFrameRect(frame);
    EXPECT_EQ(frame.top, 26);
    EXPECT_EQ(frame.left, 15);
    EXPECT_EQ(frame.bottom, 36);
    EXPECT_EQ(frame.right, 45);
}

TEST_F(Panes, ClicksGoToTheTopmostSubPaneTheOneAddedLast)
{
    std::unique_ptr<LWindow> window(MakeWindow());
    new TestPane(PaneInfo(1, 0, 0, 100, 40, window.get()), &log, "popup");
    // The field covers the left 80 of the pop-up's 100 units. A click at h 10 hits both panes, one
    // at h 90 only the pop-up. Point takes v first, then h.
    auto* field = new TestPane(PaneInfo(2, 0, 0, 80, 40, window.get()), &log, "field");
    window->Show();
    const EventRecord down{mouseDown, 0, 0, {0, 0}, 0};
    window->DispatchMouseDown(down, Point{10, 10});
    // The release is logged by the pane that took the press.
    window->DispatchMouseUp(EventRecord{mouseUp, 0, 0, {0, 0}, 0});
    window->DispatchMouseDown(down, Point{10, 90});  // outside the field: the pop-up
    field->Hide();
    window->DispatchMouseDown(down, Point{10, 10});
    field->Show();
    field->Disable();
    window->DispatchMouseDown(down, Point{10, 10});  // a disabled pane takes the click and does nothing
    // Four presses give three click entries. If the disabled field let the last press through to
    // the pane below, a third "click popup" would follow.
    EXPECT_EQ(log, (std::vector<std::string>{"click field", "up field", "click popup", "click popup"}));
}

TEST_F(Panes, DeletingAPaneDetachesItAndDeletingAViewDeletesItsSubPanes)
{
    auto* root = new LView(PaneInfo(1, 0, 0, 100, 100, nullptr), SViewInfo());
    bool firstGone = false, secondGone = false;
    auto* first = new TestPane(PaneInfo(10, 0, 0, 10, 10, root));
    auto* second = new TestPane(PaneInfo(11, 0, 0, 10, 10, root));
    // The flags live outside the panes because a pane cannot be asked about itself once it is
    // deleted.
    first->mDestroyed = &firstGone;
    second->mDestroyed = &secondGone;
    // The pane has to leave its super view's list here, or deleting the root would delete it a
    // second time.
    delete first;
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(root->GetSubPanes().size(), 1u);
    EXPECT_EQ(root->FindPaneByID(10), nullptr);
    delete root;
    EXPECT_TRUE(secondGone);
}

TEST_F(Panes, ShowHideAndEnableFollowTheSuperView)
{
    LView root(PaneInfo(1, 0, 0, 100, 100, nullptr), SViewInfo());
    auto* view = new LView(PaneInfo(2, 0, 0, 50, 50, &root), SViewInfo());
    auto* pane = new TestPane(PaneInfo(3, 0, 0, 10, 10, view));
    view->Hide();
    EXPECT_FALSE(pane->IsVisible());
    // Hiding a view leaves the pane's own flag alone. That is why showing the view again is enough
    // to bring the pane back.
    EXPECT_TRUE(pane->IsVisibleOwn());
    view->Show();
    EXPECT_TRUE(pane->IsVisible());
    view->Disable();
    EXPECT_FALSE(pane->IsEnabled());
    view->Enable();
    EXPECT_TRUE(pane->IsEnabled());
}

TEST_F(Panes, DrawFromACooperativeThreadLandsInTheBackingImage)
{
    Clocks::TestClock clock;
    Clocks::ScopedClock scoped(clock);
    std::unique_ptr<LWindow> window(MakeWindow());
    auto* pane = new TestPane(PaneInfo(1, 20, 10, 30, 20, window.get()));
    window->Show();
    window->UpdatePort();
    EXPECT_EQ(PixelAt(window.get(), 25, 15), QColor(0xFF, 0, 0));
    // The colour changes without a Refresh, so blue pixels can only come from the Draw call in the
    // thread. Components have 16 bits, and 0xFFFF reads back as 0xFF.
    pane->color = {0, 0, 0xFFFF};
    StartThread([&] { pane->Draw(nil); });
    // Yielding gives the new thread its turn. The lambda captures by reference, so it must have
    // run before the locals of this test go away.
    LThread::Yield();
    EXPECT_EQ(PixelAt(window.get(), 25, 15), QColor(0, 0, 0xFF));
    // The frame spans h 20 up to but not including 50 (20 + 30). The points at 19 and 50 are the
    // first ones outside it on either side and keep the background colour.
    EXPECT_EQ(PixelAt(window.get(), 19, 15), QColor(0xEE, 0xEE, 0xEE));  // clipped to its frame
    EXPECT_EQ(PixelAt(window.get(), 50, 15), QColor(0xEE, 0xEE, 0xEE));
}

TEST_F(Panes, RefreshDrawsAtTheNextUpdateTheViewBeforeItsSubPanes)
{
    std::unique_ptr<LWindow> window(MakeWindow());
    auto* view = new TestView(PaneInfo(1, 0, 0, 100, 50, window.get()), &log, "view");
    auto* pane = new TestPane(PaneInfo(2, 10, 10, 20, 20, view), &log, "pane");
    new TestPane(PaneInfo(3, 150, 60, 20, 20, window.get()), &log, "far");
    window->Show();
    window->UpdatePort();
    // Drops the entries of the first full update, so that what follows comes from the Refresh
    // alone.
    log.clear();
    // Refresh only marks the area as invalid. The log stays empty until UpdateAllWindows draws it
    // and clears the mark.
    pane->Refresh();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(window->HasInvalidArea());
    LWindow::UpdateAllWindows();
    EXPECT_FALSE(window->HasInvalidArea());
    // The view under the pane and the pane are drawn; the far pane lies outside the update
    // and draws nothing into the image.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "draw view");
    EXPECT_EQ(log[1], "draw pane");
    log.clear();
    LWindow::UpdateAllWindows();
    EXPECT_TRUE(log.empty());
}

TEST_F(Panes, LayoutBuildsTheWindowWithItsPanesAndFinishing)
{
    std::unique_ptr<LWindow> window(LWindow::CreateWindow(3001, nullptr));
    ASSERT_NE(window, nullptr);
    auto* dialog = dynamic_cast<TestDialog*>(window.get());
    ASSERT_NE(dialog, nullptr);
    // The window is already visible although the test never calls Show.
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetDefaultButtonID(), 1);
    EXPECT_EQ(window->GetCancelButtonID(), 2);
    auto* ok = dynamic_cast<TestButton*>(window->FindPaneByID(1));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->markedDefault);  // the dialog box's finishing marks it
    LPane* painter = window->FindPaneByID(20);
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(painter->GetUserCon(), 7);
    Rect frame;
    painter->CalcPortFrameRect(frame);
    EXPECT_EQ(frame.top, 30);
    EXPECT_EQ(frame.left, 30);
    Rect bounds;
    window->GetGlobalBounds(bounds);
    EXPECT_EQ(bounds.right - bounds.left, 300);
    EXPECT_EQ(bounds.bottom - bounds.top, 200);

    // Makes the dialog a listener of the controls listed under this number. The click below
    // reaches the dialog through this link, and the list with a single 900 shows that one click
    // sends one message.
    UReanimator::LinkListenerToControls(dialog, window.get(), 3001);
    ok->SimulateHotSpotClick(10);
    EXPECT_EQ(dialog->messages, (std::vector<MessageT>{900}));
    // A missing list throws here, whereas CreateWindow answers the same missing number with a null
    // pointer.
    EXPECT_THROW(UReanimator::LinkListenerToControls(dialog, window.get(), 3999), LException);
}

TEST_F(Panes, BindingsFollowTheWindowsNewSize)
{
    std::unique_ptr<LWindow> window(LWindow::CreateWindow(3001, nullptr));
    ASSERT_NE(window, nullptr);
    Rect bounds;
    window->GetGlobalBounds(bounds);
    bounds.bottom += 220;
    // Only the height changes. The pane bound to all sides grows by the full 220, from 180 to 400,
    // while the unbound one keeps its 40.
    window->DoSetBounds(bounds);
    Rect frame;
    window->FindPaneByID(10)->CalcPortFrameRect(frame);  // bound to all sides
    EXPECT_EQ(frame.bottom - frame.top, 180 + 220);
    window->FindPaneByID(20)->CalcPortFrameRect(frame);  // bound to none
    EXPECT_EQ(frame.bottom - frame.top, 40);
}

TEST_F(Panes, MalformedOrMissingLayoutsBuildNothing)
{
    // CreateWindow reports the reason for a failure on stderr and returns only null, so the text
    // is captured to tell the four failures apart.
    testing::internal::CaptureStderr();
    EXPECT_EQ(LWindow::CreateWindow(3003, nullptr), nullptr);  // an attribute no class reads
    EXPECT_EQ(LWindow::CreateWindow(3004, nullptr), nullptr);  // an unregistered class
    EXPECT_EQ(LWindow::CreateWindow(3005, nullptr), nullptr);  // a record never closed
    EXPECT_EQ(LWindow::CreateWindow(3999, nullptr), nullptr);  // no such layout
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("3003.layout:5: 'colour' is not an attribute"), std::string::npos) << errors;
    EXPECT_NE(errors.find("class 'Zzzz' is not registered"), std::string::npos) << errors;
    EXPECT_NE(errors.find("not closed"), std::string::npos) << errors;
    EXPECT_NE(errors.find("3999.layout not found"), std::string::npos) << errors;
    // A layout that fails halfway must not leave a partly built window in the list.
    EXPECT_TRUE(LWindow::GetWindowList().empty());
}

// One key press sent to a window built from the layout, with the number of clicks it must cause on
// button 1 (default) and button 2 (cancel).
struct DialogKeyCase {
    ResIDT layout;
    UInt8 charCode;
    UInt8 keyCode;
    EventModifiers modifiers;
    int defaultClicks;
    int cancelClicks;
};

// Panes already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class DialogKeys : public Panes, public ::testing::WithParamInterface<DialogKeyCase> {};

TEST_P(DialogKeys, ClickTheDefaultOrCancelButton)
{
    const DialogKeyCase& c = GetParam();
    std::unique_ptr<LWindow> window(LWindow::CreateWindow(c.layout, nullptr));
    ASSERT_NE(window, nullptr);
    window->DispatchKey(MakeKeyEvent(c.charCode, c.keyCode, c.modifiers));
    EXPECT_EQ(dynamic_cast<TestButton*>(window->FindPaneByID(1))->clicks, c.defaultClicks);
    EXPECT_EQ(dynamic_cast<TestButton*>(window->FindPaneByID(2))->clicks, c.cancelClicks);
}

// The two period rows differ only in cmdKey: with it the key cancels, without it nothing is
// clicked.
INSTANTIATE_TEST_SUITE_P(Keys, DialogKeys,
                         ::testing::Values(DialogKeyCase{3001, kReturnCharCode, vkey_Return, 0, 1, 0},
                                           DialogKeyCase{3001, kEnterCharCode, vkey_Enter, 0, 1, 0},
                                           DialogKeyCase{3001, kEscapeCharCode, vkey_Escape, 0, 0, 1},
                                           DialogKeyCase{3001, '.', vkey_Period, cmdKey, 0, 1},
                                           DialogKeyCase{3001, '.', vkey_Period, 0, 0, 0},
                                           DialogKeyCase{3001, kClearCharCode, vkey_Clear, 0, 0, 0},
                                           DialogKeyCase{3001, 'a', 0, 0, 0, 0},
                                           // finished as a plain window: no marking, the keys still click
                                           DialogKeyCase{3002, kReturnCharCode, vkey_Return, 0, 1, 0},
                                           DialogKeyCase{3002, kEscapeCharCode, vkey_Escape, 0, 0, 1}));

TEST_F(Panes, PlainWindowGivesNoDefaultMarking)
{
    std::unique_ptr<LWindow> window(LWindow::CreateWindow(3002, nullptr));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(dynamic_cast<TestButton*>(window->FindPaneByID(1))->markedDefault);
}

TEST_F(Panes, DisabledDefaultButtonIsNotClicked)
{
    std::unique_ptr<LWindow> window(LWindow::CreateWindow(3001, nullptr));
    ASSERT_NE(window, nullptr);
    // The button is still the window's default, so this shows that the key respects the disabled
    // state as a mouse click does.
    window->FindPaneByID(1)->Disable();
    window->DispatchKey(MakeKeyEvent(kReturnCharCode, vkey_Return));
    EXPECT_EQ(dynamic_cast<TestButton*>(window->FindPaneByID(1))->clicks, 0);
}

TEST_F(Panes, WindowClosingItselfFromListenToMessageLeavesTheButtonUntouched)
{
    // A raw pointer, because the window is deleted by DeleteClosedWindows and a unique_ptr would
    // delete it again.
    LWindow* window = LWindow::CreateWindow(3001, nullptr);
    ASSERT_NE(window, nullptr);
    auto* dialog = dynamic_cast<TestDialog*>(window);
    bool destroyed = false;
    dialog->destroyed = &destroyed;
    UReanimator::LinkListenerToControls(dialog, window, 3001);
    auto* cancel = dynamic_cast<TestButton*>(window->FindPaneByID(2));
    // Escape clicks the cancel button, which broadcasts 901. DoClose therefore runs while that
    // button is still inside its own click.
    dialog->onMessage = [&](MessageT m, void*) {
        if (m == 901) dialog->DoClose();
    };
    window->DispatchKey(MakeKeyEvent(kEscapeCharCode, vkey_Escape));
    // Closed: hidden at once, deleted after the event.
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(window->IsVisible());
    // Reading the button is valid only because deletion is deferred. After DeleteClosedWindows the
    // window, dialog and cancel pointers all dangle.
    EXPECT_EQ(cancel->clicks, 1);
    LWindow::DeleteClosedWindows();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(LWindow::GetWindowList().empty());
}

TEST_F(Panes, WindowDeletedOutrightFromListenToMessageStopsTheBroadcast)
{
    LWindow* window = LWindow::CreateWindow(3001, nullptr);
    ASSERT_NE(window, nullptr);
    auto* dialog = dynamic_cast<TestDialog*>(window);
    UReanimator::LinkListenerToControls(dialog, window, 3001);
    auto* ok = dynamic_cast<TestButton*>(window->FindPaneByID(1));
    std::vector<std::string> heard;
    // A second listener, added after the dialog and so next in turn. It must not be called once
    // the dialog has deleted the button that is broadcasting.
    struct Late : LListener {
        std::vector<std::string>* heard;
        void ListenToMessage(MessageT, void*) override { heard->push_back("late"); }
    } late;
    late.heard = &heard;
    ok->AddListener(&late);
    // The token has to be taken before the broadcast. Afterwards the button is gone, and only the
    // token can still be asked whether it lives.
    auto alive = ok->GetAliveToken();
    dialog->onMessage = [&](MessageT, void*) { delete dialog; };
    ok->BroadcastMessage(900);
    EXPECT_FALSE(IsAlive(alive));
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(LWindow::GetWindowList().empty());
}

}  // namespace
