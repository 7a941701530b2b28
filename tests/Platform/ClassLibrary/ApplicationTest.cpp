/*
 * Tests the application object with real windows, commanders and cooperative threads, fed with
 * synthetic keys, menu choices and close events. Commands, status requests and unhandled keys
 * start at the target and climb through its window to TestApp, which records what arrives. Timing
 * tests replace the clock, so that sleeps and waits can be compared exactly. Tests that call Run
 * do so in a child process and report through its exit code, because Run shuts the scheduler down
 * for good.
 */
#include <gtest/gtest.h>

#include "Clocks.h"
#include "HostModal.h"
#include "HostTesting.h"
#include "LApplication.h"
#include "LAttachable.h"
#include "LException.h"
#include "LMenuBar.h"
#include "LTextEditView.h"
#include "LThread.h"
#include "LWindow.h"
#include "LambdaThread.h"
#include "Menus.h"
#include "PaneTestSupport.h"
#include "TextEditRecord.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

// An application that keeps a record of what reaches the top of the commander chain. Command 777
// is its own, known and enabled; anything else goes on to LApplication.
class TestApp : public LApplication {
public:
    TestApp()
    {
        // The attachment lets the passes of the event loop give time to cooperative threads. The
        // sleep time of 1 is one tick, the longest wait that the deadline test expects.
        AddAttachment(new LYieldAttachment(-1));
        SetSleepTime(1);
    }
    Boolean ObeyCommand(CommandT command, void* param) override
    {
        // Recorded before it is known whether the command is handled, so refused commands show in
        // the list too.
        commands.push_back(command);
        if (command == 777) return true;
        return LApplication::ObeyCommand(command, param);
    }
    void FindCommandStatus(CommandT command, Boolean& enabled, Boolean& usesMark, UInt16& mark, Str255 name) override
    {
        if (command == 777) {
            enabled = true;
            return;
        }
        LApplication::FindCommandStatus(command, enabled, usesMark, mark, name);
    }
    void DoQuit(SInt32 option) override
    {
        // Counted before the base class asks the sub-commanders, so a quit that one of them
        // refuses still counts as a request.
        ++quitRequests;
        LApplication::DoQuit(option);
    }
    void StartUp() override
    {
        // Run reaches this hook on its way into the loop; the child-process tests use it to throw,
        // send a signal or start a thread.
        if (onStartUp) onStartUp();
    }
    std::vector<CommandT> commands;
    int quitRequests = 0;
    std::function<void()> onStartUp;
};

// Gives a fixed answer to the quit question and counts how often it was asked.
class Refuser : public LCommander {
public:
    explicit Refuser(LCommander* super, bool agree) : LCommander(super), mAgree(agree) {}
    Boolean AttemptQuitSelf(SInt32) override
    {
        ++asked;
        return mAgree;
    }
    int asked = 0;

private:
    bool mAgree;
};

// A target that collects the letters a to z and passes other keys up the chain. The letter x is
// set apart: it throws, to show what happens to an exception raised inside key handling.
class KeyField : public LCommander {
public:
    explicit KeyField(LCommander* super) : LCommander(super) {}
    Boolean HandleKeyPress(const EventRecord& event) override
    {
        const UInt8 c = UInt8(event.message & charCodeMask);
        // Must stand before the range test, which would otherwise take x as an ordinary letter.
        if (c == 'x') throw LException(err_NilPointer);
        if (c >= 'a' && c <= 'z') {
            typed += char(c);
            return true;
        }
        return LCommander::HandleKeyPress(event);
    }
    std::string typed;
};

TEST(Application, CommandsAndTheirStatusClimbToTheApplication)
{
    TestApp app;
    auto* window = new LWindow(SWindowInfo(), &app);
    auto* field = new KeyField(window);
    EXPECT_TRUE(field->ProcessCommand(777, nullptr));
    EXPECT_FALSE(field->ProcessCommand(4242, nullptr));
    EXPECT_EQ(app.commands, (std::vector<CommandT>{777, 4242}));
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name = {0};
    field->ProcessCommandStatus(777, enabled, usesMark, mark, name);
    EXPECT_TRUE(enabled);
    // enabled still holds true from the call for 777, so the false expected next proves that an
    // unknown command is switched off, not just left alone.
    field->ProcessCommandStatus(4242, enabled, usesMark, mark, name);
    EXPECT_FALSE(enabled);
    // Sub-commanders go with their super-commander.
    delete window;
    EXPECT_TRUE(app.GetSubCommanders().empty());
}

TEST(Application, KeysGoToTheWindowsTargetAndClimbWhenNotHandled)
{
    TestApp app;
    auto* window = new LWindow(SWindowInfo(), &app);
    auto* field = new KeyField(window);
    LCommander::SwitchTarget(field);
    EXPECT_TRUE(field->IsTarget());
    EXPECT_EQ(window->GetWindowTarget(), field);
    EXPECT_TRUE(window->DispatchKey(MakeKeyEvent('a', 0)));
    EXPECT_FALSE(window->DispatchKey(MakeKeyEvent(kTabCharCode, vkey_Tab)));  // up to the top, unhandled
    EXPECT_EQ(field->typed, "a");
    delete field;  // the target falls back to the window
    EXPECT_EQ(window->GetWindowTarget(), window);
}

// Makes a field that is both editable and selectable, as Cut, Paste and Select All need. The text
// goes in by length, without its NUL.
LTextEditView* MakeField(LWindow* window, const char* text)
{
    SPaneInfo info;
    info.width = 200;
    info.height = 20;
    info.left = 10;
    info.top = 10;
    info.superView = window;
    auto* field = new LTextEditView(info, SViewInfo(), UInt16(textAttr_Editable | textAttr_Selectable), 0);
    field->SetTextPtr(text, SInt32(std::strlen(text)));
    return field;
}

std::string TextOf(const LTextEditView* field)
{
    return (*field->GetMacTEH())->record->Text();
}

// Opens the menu that holds the item (its state is asked then) and chooses the item.
void ChooseMenuItem(LWindow* window, const char* itemText)
{
    for (QMenu* menu : Host::GetHostWidget(window)->findChildren<QMenu*>()) {
        // No menu really opens here, so the signal that refreshes the items is emitted by hand.
        // The texts are compared only afterwards, because the refresh can rename an item, as with
        // "Redo Typing".
        Q_EMIT menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->text() == QString::fromUtf8(itemText)) {
                action->trigger();
                return;
            }
        }
    }
    // Reached only when no menu holds the item; the failure is recorded and the test goes on.
    ADD_FAILURE() << "no menu item " << itemText;
}

// The Edit commands reach the target field of the window in front through the commander
// chain: their keys through that window's host, the items through the one menu bar (which
// here lies on the other window).
TEST(Application, EditCommandsAndTheirKeysReachTheFrontWindowsTargetField)
{
    TestApp app;
    SWindowInfo withMenuBar;
    withMenuBar.menuBar = true;
    auto* mainWindow = new LWindow(withMenuBar, &app);
    auto* front = new LWindow(SWindowInfo(), &app);
    mainWindow->Show();
    front->Show();
    LTextEditView* mainField = MakeField(mainWindow, "main text");
    LTextEditView* field = MakeField(front, "hello world");
    // Each window remembers its own target. The second switch leaves the front window's field on
    // duty, while the main window, which carries the menu bar, keeps a field that must stay
    // untouched.
    LCommander::SwitchTarget(mainField);
    LCommander::SwitchTarget(field);
    // The first step expects an empty clipboard, whatever an earlier test or the desktop left
    // there.
    QGuiApplication::clipboard()->clear();

    // One action and the whole state expected after it. A step with a menuItem uses the menu and
    // its key is ignored.
    struct Step {
        const char* what;
        Qt::Key key;           // Ctrl and this key, sent to the front window
        const char* menuItem;  // or this item of the menu bar
        const char* expectText;
        SInt16 selStart, selEnd;
        const char* expectClipboard;
    };
    // The steps form one sequence and cannot be reordered: each starts from the text, selection
    // and clipboard that the step before left. Cut empties the field, Paste puts the 11 characters
    // back with the caret at 11, Undo takes them out again, and the next undo, now named "Redo
    // Typing", returns them.
    const Step steps[] = {
        {"Ctrl+A selects all", Qt::Key_A, nullptr, "hello world", 0, 11, ""},
        {"Ctrl+C copies", Qt::Key_C, nullptr, "hello world", 0, 11, "hello world"},
        {"Ctrl+X cuts", Qt::Key_X, nullptr, "", 0, 0, "hello world"},
        {"Ctrl+V pastes", Qt::Key_V, nullptr, "hello world", 11, 11, "hello world"},
        {"Ctrl+Z undoes", Qt::Key_Z, nullptr, "", 0, 0, "hello world"},
        {"Undo again redoes", Qt::Key_unknown, "Redo Typing", "hello world", 11, 11, "hello world"},
        {"Select All", Qt::Key_unknown, "Select All", "hello world", 0, 11, "hello world"},
        {"Clear", Qt::Key_unknown, "Clear", "", 0, 0, "hello world"},
        {"Paste", Qt::Key_unknown, "Paste", "hello world", 11, 11, "hello world"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.menuItem != nullptr) {
            ChooseMenuItem(mainWindow, step.menuItem);
        } else {
            // With Ctrl held, a letter key carries a control character as its text: A gives 1, and
            // V gives 22. The event is built the same way.
            QKeyEvent key(QEvent::KeyPress, step.key, Qt::ControlModifier, QString(QChar(step.key - Qt::Key_A + 1)));
            QCoreApplication::sendEvent(Host::GetContentWidget(front), &key);
            EXPECT_TRUE(key.isAccepted());
        }
        EXPECT_EQ(TextOf(field), step.expectText);
        EXPECT_EQ((*field->GetMacTEH())->selStart, step.selStart);
        EXPECT_EQ((*field->GetMacTEH())->selEnd, step.selEnd);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), step.expectClipboard);
    }
    // The menu items were triggered on this field's window, yet none of them changed it.
    EXPECT_EQ(TextOf(mainField), "main text");
}

// A key equivalent of a menu item that the chain disables does nothing, and Ctrl with a key
// that no item has goes to the target as any key.
TEST(Application, KeyEquivalentsFollowTheItemsStateWhenTheKeyComes)
{
    TestApp app;
    auto* window = new LWindow(SWindowInfo(), &app);
    LTextEditView* field = MakeField(window, "abc");
    LCommander::SwitchTarget(field);
    // A bare caret after the "a": Cut has nothing to take, while Paste has a place to insert,
    // which turns "abc" into "azzbc".
    TESetSelect(1, 1, field->GetMacTEH());
    QGuiApplication::clipboard()->setText("zz");
    window->DispatchKey(MakeKeyEvent('x', 0, cmdKey));  // Cut with nothing selected: disabled
    EXPECT_EQ(TextOf(field), "abc");
    // A Cut that ran with an empty selection could have replaced the clipboard, so its text is
    // checked as well as the field's.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "zz");
    window->DispatchKey(MakeKeyEvent('v', 0, cmdKey));
    EXPECT_EQ(TextOf(field), "azzbc");
    window->DispatchKey(MakeKeyEvent('q', 0, cmdKey));  // Quit climbs to the application
    EXPECT_EQ(app.quitRequests, 1);
}

// The menu bar's items show, each time their menu opens, the state that the target's chain
// gives them: enabled or not, a mark, and a name that replaces the item's text.
class MenuStates : public LCommander {
public:
    explicit MenuStates(LCommander* super) : LCommander(super) {}
    void FindCommandStatus(CommandT command, Boolean& enabled, Boolean& usesMark, UInt16& mark, Str255 name) override
    {
        switch (command) {
        case 901:
            // usesMark stays true when the mark is 0. That keeps the item checkable but unchecked,
            // shown as "[ ]" below, unlike an item that uses no mark at all.
            enabled = true, usesMark = true, mark = marked ? checkMark : 0;
            break;
        case 902:
            enabled = false;
            break;
        case 903:
            enabled = true;
            // The name is a Pascal string: the length byte 7, then the seven letters of "Renamed"
            // without a NUL.
            name[0] = 7;
            std::memcpy(name + 1, "Renamed", 7);
            break;
        default:
            LCommander::FindCommandStatus(command, enabled, usesMark, mark, name);
        }
    }
    bool marked = true;
};

TEST(Application, AnOpeningMenuShowsEachItemsStateFromTheTargetsChain)
{
    TestApp app;
    // Writes the text into the caller's buffer as a Pascal string and returns that buffer, so the
    // call can stand as an argument. The same buffer serves the title and each item in turn.
    auto pascal = [](const char* text, Str255 out) {
        out[0] = UInt8(std::strlen(text));
        std::memcpy(out + 1, text, out[0]);
        return out;
    };
    Str255 text;
    MenuHandle menu = NewMenu(4000, pascal("States", text));
    const struct {
        const char* text;
        CommandT command;
    } items[] = {{"Marked", 901}, {"Off", 902}, {"Original", 903}};
    for (const auto& item : items) {
        AppendMenu(menu, pascal(item.text, text));
        // Items are numbered from 1, so the count right after appending is the number of the new
        // item.
        SetMenuItemCommandID(menu, CountMenuItems(menu), item.command);
    }
    LMenuBar::GetCurrentMenuBar()->InstallMenu(menu);
    SWindowInfo withMenuBar;
    withMenuBar.menuBar = true;
    auto* window = new LWindow(withMenuBar, &app);
    auto* states = new MenuStates(window);
    window->Show();
    LCommander::SwitchTarget(states);
    // Opens the "States" menu and spells out its items: the text, + or - for enabled or not, then
    // a box if the item is checkable. Other menus on the bar are skipped.
    auto shown = [&](bool marked) {
        states->marked = marked;
        for (QMenu* qmenu : Host::GetHostWidget(window)->findChildren<QMenu*>()) {
            if (qmenu->title() != "States") continue;
            Q_EMIT qmenu->aboutToShow();
            std::string seen;
            for (QAction* action : qmenu->actions()) {
                seen += action->text().toStdString() + (action->isEnabled() ? "+" : "-") +
                        (action->isCheckable() ? (action->isChecked() ? "[x]" : "[ ]") : "") + " ";
            }
            return seen;
        }
        // Makes a missing menu fail the comparison with a readable text.
        return std::string("no menu");
    };
    EXPECT_EQ(shown(true), "Marked+[x] Off- Renamed+ ");
    // The second opening follows a change in the commander alone, so the cleared box proves that
    // the state is asked again each time.
    EXPECT_EQ(shown(false), "Marked+[ ] Off- Renamed+ ");
}

TEST(Application, ExceptionsFromHostCallbacksAreDropped)
{
    TestApp app;
    auto* window = new LWindow(SWindowInfo(), &app);
    auto* field = new KeyField(window);
    window->Show();
    LCommander::SwitchTarget(field);
    QKeyEvent throwing(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    // The handler throws on x. If the exception came out of sendEvent the test would fail here;
    // the b that follows shows that the field still receives keys.
    QCoreApplication::sendEvent(Host::GetHostWidget(window), &throwing);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QCoreApplication::sendEvent(Host::GetContentWidget(window), &typed);
    EXPECT_EQ(field->typed, "b");
}

// A window without a close box keeps to its own closing: a close request of the window
// system does nothing.
TEST(Application, AWindowWithoutACloseBoxIgnoresTheHostsCloseRequest)
{
    TestApp app;
    SWindowInfo noCloseBox;
    noCloseBox.closeBox = false;
    auto* window = new LWindow(noCloseBox, &app);
    window->Show();
    QCloseEvent close;
    QCoreApplication::sendEvent(Host::GetHostWidget(window), &close);
    // A QCloseEvent starts out accepted, so false means that the window turned it down.
    EXPECT_FALSE(close.isAccepted());
    // An assertion that stops the test, because the next line uses the window and must not run if
    // it was closed and deleted.
    ASSERT_EQ(LWindow::GetWindowList().size(), 1u);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(app.commands.empty());
}

TEST(Application, CloseBoxSendsTheCloseCommandAndTheWindowCloses)
{
    TestApp app;
    auto* window = new LWindow(SWindowInfo(), &app);
    window->Show();
    QCloseEvent close;
    QCoreApplication::sendEvent(Host::GetHostWidget(window), &close);
    EXPECT_FALSE(close.isAccepted());               // the host never closes by itself
    EXPECT_TRUE(LWindow::GetWindowList().empty());  // closed and deleted after the event
    // One more pass gives the application the chance to react to having no windows left before its
    // state is checked.
    app.ProcessNextEvent();
    EXPECT_NE(app.GetState(), programState_Quitting);  // the last window closing does not quit
}

TEST(Application, DoQuitAsksEverySubCommanderBeforeQuitting)
{
    TestApp app;
    auto* agrees = new Refuser(&app, true);
    auto* refuses = new Refuser(&app, false);
    // A single refusal is enough to keep the application running, and both commanders are still
    // asked once.
    app.DoQuit(kAEAsk);
    EXPECT_EQ(agrees->asked, 1);
    EXPECT_EQ(refuses->asked, 1);
    EXPECT_NE(app.GetState(), programState_Quitting);
    delete refuses;
    // With the refuser gone, the quit comes as a command this time and takes the same path to
    // DoQuit. The question is put afresh, so agrees reaches 2.
    app.ProcessCommand(cmd_Quit, nullptr);
    EXPECT_EQ(agrees->asked, 2);
    EXPECT_EQ(app.GetState(), programState_Quitting);
}

TEST(Application, EventWaitEndsAtTheNextSleepersDeadline)
{
    // The test clock starts at 0 and counts microseconds; real time plays no part while the scoped
    // clock is in place.
    Clocks::TestClock clock(0);
    Clocks::ScopedClock scoped(clock);
    TestApp app;
    // An idle wait is 1,000,000 / 60 = 16,666 microseconds.
    EXPECT_EQ(app.CalcEventWait(), 1'000'000 / 60);  // nothing sleeps: one tick
    UInt64 wokeAt = 0;
    UInt64 deadline = 0;
    StartThread([&] {
        // Sleep takes milliseconds, so 5 becomes 5000 on the clock. That is shorter than a tick,
        // and the wait has to be cut to it.
        deadline = clock.Now() + 5000;
        LThread::sThread->Sleep(5);
        wokeAt = clock.Now();
    });
    EXPECT_EQ(app.CalcEventWait(), 0);  // a thread is ready: no wait
    app.ProcessNextEvent();             // the thread runs and sleeps; the wait ends at its deadline
    EXPECT_EQ(clock.Now(), deadline);
    // The first pass only waited up to the deadline; the sleeper runs again in this one, with the
    // clock still at that moment, and then ends.
    app.ProcessNextEvent();
    EXPECT_EQ(wokeAt, deadline);
    EXPECT_EQ(ThreadScheduler::LiveThreadCount(), 0);
}

TEST(Application, ModalDialogPausesThePasses)
{
    Clocks::TestClock clock(0);
    Clocks::ScopedClock scoped(clock);
    TestApp app;
    bool ran = false;
    StartThread([&] { ran = true; });
    {
        // While this scope lives the application counts as being in a modal dialog. The thread is
        // ready throughout, so only the end of the scope explains why it runs in the second pass.
        Host::ModalScope modal;
        app.ProcessNextEvent();
        EXPECT_FALSE(ran);
    }
    app.ProcessNextEvent();
    EXPECT_TRUE(ran);
}

// Run ends the scheduler for the process: each run goes in a child process.
TEST(ApplicationRun, NilPointerExceptionIsDroppedAndTheLoopGoesOn)
{
    // The start-up hook throws before the loop begins, and a timer then asks to quit from inside
    // it. Exit code 0 therefore needs both: the exception was dropped, and the loop ran long
    // enough to serve the timer. Code 3 marks any other state after Run.
    EXPECT_EXIT(
        {
            TestApp app;
            app.onStartUp = [] { throw LException(err_NilPointer); };
            QTimer::singleShot(0, [&] { HostCallback([&] { app.ProcessCommand(cmd_Quit); }); });
            app.Run();
            std::exit(app.GetState() == programState_Quitting && app.quitRequests == 1 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// Each signal that ends a session (a kill, Ctrl+C, the terminal closing) asks to quit.
class ApplicationQuitSignal : public ::testing::TestWithParam<int> {};

TEST_P(ApplicationQuitSignal, ReachesDoQuit)
{
    const int signal = GetParam();
    // The child signals itself during start-up, so the handlers must be in place by then. A signal
    // left to its default action would kill the child, which does not count as an exit with code
    // 0.
    EXPECT_EXIT(
        {
            TestApp app;
            app.onStartUp = [signal] { kill(getpid(), signal); };
            app.Run();
            std::exit(app.quitRequests == 1 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, ApplicationQuitSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // Names each case by its signal instead of an index. The last branch
                             // takes whatever is left, so a further signal needs a branch of its
                             // own, as test names must be unique.
                             return std::string(param.param == SIGTERM  ? "SIGTERM"
                                                : param.param == SIGINT ? "SIGINT"
                                                                        : "SIGHUP");
                         });

TEST(ApplicationRun, PlatformQuitEventReachesDoQuit)
{
    // Besides the one quit request, the child checks that the scheduler is shut down once Run has
    // returned.
    EXPECT_EXIT(
        {
            TestApp app;
            app.onStartUp = [] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); };
            app.Run();
            std::exit(app.quitRequests == 1 && ThreadScheduler::IsShutDown() ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// A cooperative thread may ask to quit (the shutdown thread does): Run returns on the
// next pass, and the thread that asked never runs again.
TEST(ApplicationRun, QuitFromACooperativeThreadEndsTheLoop)
{
    // The locals captured by reference stay valid for the thread, because the child exits from
    // within their scope.
    EXPECT_EXIT(
        {
            Clocks::TestClock clock(0);
            Clocks::ScopedClock scoped(clock);
            TestApp app;
            int afterQuit = 0;
            app.onStartUp = [&] {
                StartThread([&] {
                    LThread::sThread->Sleep(333);
                    app.ProcessCommand(cmd_Quit, nullptr);
                    // The thread does not end after asking to quit. If the scheduler ever resumed
                    // it after a sleep, afterQuit would leave 0 and the child would exit with 3.
                    for (;;) {
                        LThread::sThread->Sleep(333);
                        ++afterQuit;
                    }
                });
            };
            app.Run();
            std::exit(app.GetState() == programState_Quitting && app.quitRequests == 1 && afterQuit == 0 ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// The application brought to the front resumes every open window.
TEST(Application, ResumeReachesEveryWindow)
{
    // Counts instead of resuming. The count lives outside the windows, so it can be read whichever
    // of them are gone.
    struct ResumeWindow : LWindow {
        ResumeWindow(LCommander* super, int* count) : LWindow(SWindowInfo(), super), mCount(count) {}
        void Resume() override { ++*mCount; }
        int* mCount;
    };
    TestApp app;
    int resumed = 0;
    new ResumeWindow(&app, &resumed);
    auto* closing = new ResumeWindow(&app, &resumed);
    new ResumeWindow(&app, &resumed);
    // Closing and deleting are separate steps. After both, two of the three windows are left, and
    // the expected count of 2 shows that the closed one is no longer reached.
    closing->DoClose();
    LWindow::DeleteClosedWindows();
    app.HostResume();
    EXPECT_EQ(resumed, 2);
}

}  // namespace
