/*
 * Drives the CIOTester application through its commands inside the test process, then starts the
 * built program as a child process and checks its exit status. The in-process tests share static
 * state: the class registry, the layout folder, the window list and the installed clock. A test
 * that changes the layout folder or a registration puts it back before it ends. Threads that
 * window timers leave behind are run out with ThreadScheduler::RunUntil once the application
 * object is gone. The process tests go through RunBinaryUntilTerminated, which waits for the
 * program to be ready, sends SIGTERM and returns the exit status.
 */
#include <gtest/gtest.h>

#include "CIOTester.h"
#include "CIOTesterDlg.h"
#include "Clocks.h"
#include "LBroadcaster.h"
#include "LException.h"
#include "LThread.h"
#include "LWindow.h"
#include "URegistrar.h"

#include "ScratchFolder.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(CIOTester, RegistersTheClassLibrarysClassesInOrder)
{
    // The registry is static, so entries from an application built earlier would still be there.
    // Clearing it first makes the order below the work of this constructor alone.
    URegistrar::UnregisterAll();
    CIOTester app;
    const std::vector<ClassIDT>& order = URegistrar::GetRegistrationOrder();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), ClassIDT('wind'));

    // The IDs come in this order, after the window class and the Appearance group (the
    // classes still to come take their places between them).
    const std::vector<ClassIDT> library = {'gbox', 'capt', 'edit', 'pbut', 'butn', 'pict', 'view',
                                           'popm', 'cbox', 'rgpv', 'tabg', 'lbox', 'IOTD', 'Digi',
                                           'brda', 'Scrl', 'Sldr', 'Grph', 'LPic'};
    std::vector<ClassIDT> seen;
    // IDs outside the list are skipped, so further classes may be registered anywhere between the
    // listed ones. A listed ID that occurs twice in the order is collected twice and fails the
    // comparison.
    for (ClassIDT id : order) {
        if (std::find(library.begin(), library.end(), id) != library.end()) {
            seen.push_back(id);
        }
    }
    EXPECT_EQ(seen, library);
    for (ClassIDT id : library) {
        EXPECT_TRUE(URegistrar::IsRegistered(id));
    }
}

// Command 2 is always enabled; each use builds another main window from layout 2128 and
// the application keeps the newest; a layout of another window class fails with 'nilP'.
TEST(CIOTester, CommandOpenMainWindowBuildsTheNewestMainWindow)
{
    Clocks::TestClock clock{1000};
    // The clock is installed outside the inner block, so it is still in place while the
    // application is destroyed and while the timers' threads run out at the end.
    Clocks::ScopedClock installed{clock};
    {
        CIOTester app;
        // The start values differ from what a careless handler would leave: enabled starts false
        // so that true has to be written, and the mark of 9 shows whether that argument was
        // touched.
        Boolean enabled = false, usesMark = true;
        UInt16 mark = 9;
        Str255 name = {0};
        app.FindCommandStatus(cmd_OpenMainWindow, enabled, usesMark, mark, name);
        EXPECT_TRUE(enabled);
        EXPECT_TRUE(usesMark);  // untouched
        EXPECT_EQ(mark, 9);

        EXPECT_EQ(app.GetMainWindow(), nullptr);
        const size_t before = LWindow::GetWindowList().size();
        EXPECT_TRUE(app.ObeyCommand(cmd_OpenMainWindow, nil));
        CIOTesterDlg* first = app.GetMainWindow();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(LWindow::GetWindowList().size(), before + 1);
        EXPECT_EQ(first->GetSuperCommander(), &app);
        EXPECT_TRUE(app.ObeyCommand(cmd_OpenMainWindow, nil));
        EXPECT_NE(app.GetMainWindow(), first);
        EXPECT_EQ(LWindow::GetWindowList().size(), before + 2);

        ScratchFolder folder;
        // From here on layout 2128 is read from the scratch folder. Its class 'wind' builds a
        // plain window that is no CIOTesterDlg, which leads to the 'nilP' exception.
        LWindow::SetLayoutFolder(folder.Posix());
        std::ofstream(folder.Posix("2128.layout")) << "window 'wind' 2128\n    bounds 100 100 200 300\nend\n";
        try {
            app.ObeyCommand(cmd_OpenMainWindow, nil);
            ADD_FAILURE() << "no exception";
        } catch (const LException& e) {
            EXPECT_EQ(e.GetErrorCode(), ExceptionCode('nilP'));
        }
        // The failed command does not leave the application holding the window from the command
        // before it.
        EXPECT_EQ(app.GetMainWindow(), nullptr);
        // The layout folder is a static setting and would otherwise reach later tests after the
        // scratch folder is gone.
        LWindow::SetLayoutFolder("");
    }
    // Both windows' timers end once their windows are gone.
    ThreadScheduler::RunUntil([] { return ThreadScheduler::LiveThreadCount() == 0; });
    EXPECT_EQ(ThreadScheduler::LiveThreadCount(), 0);
}

// Command 1 builds layout 2132; its pane 5 must be a standard push button, which then
// has the application as listener; otherwise 'nilP', and the window built stays open.
TEST(CIOTester, AboutCommandLinksTheStandardButtonOrFailsWithNilP)
{
    CIOTester app;
    ScratchFolder folder;
    LWindow::SetLayoutFolder(folder.Posix());
    struct Case {
        const char* buttonClass;
        bool linked;
    };
    for (const Case& c : {Case{"pbut", true}, Case{"butn", false}, Case{"capt", false}}) {
        SCOPED_TRACE(c.buttonClass);
        // The stream is a temporary that is destroyed at the end of this statement, so the layout
        // is flushed and closed before the command reads it. Opening it also discards the layout
        // of the previous case.
        std::ofstream(folder.Posix("2132.layout"))
            << "window 'wind' 0\n    bounds 100 100 200 300\n    pane '" << c.buttonClass
            << "' 5\n        frame 60 100 80 180\n    end\nend\n";
        const size_t before = LWindow::GetWindowList().size();
        bool threwNilP = false;
        try {
            EXPECT_TRUE(app.ObeyCommand(cmd_About, nil));
        } catch (const LException& e) {
            threwNilP = e.GetErrorCode() == ExceptionCode('nilP');
        }
        EXPECT_EQ(threwNilP, !c.linked);
        // One window is added in the failing cases too, because the exception comes after the
        // window has been built. This is an ASSERT because the next step takes the last element of
        // the list as that window.
        ASSERT_EQ(LWindow::GetWindowList().size(), before + 1);
        // The cast gives null for a pane that is no broadcaster, and the line below counts that as
        // not linked.
        auto* button = dynamic_cast<LBroadcaster*>(LWindow::GetWindowList().back()->FindPaneByID(5));
        EXPECT_EQ(button != nullptr && button->HasListener(&app), c.linked);
    }
    LWindow::SetLayoutFolder("");
}

TEST(CIOTester, QuitCommandWithAParameterQuitsAtOnce)
{
    CIOTester app;
    // The command looks at whether a parameter is given. The pointer is what counts here, while
    // the value behind it is zero.
    char flag = 0;
    EXPECT_TRUE(app.ObeyCommand(cmd_QuitApp, &flag));
    EXPECT_EQ(app.GetState(), programState_Quitting);
}

TEST(CIOTester, QuitCommandWithoutAParameterGoesThroughDoQuit)
{
    CIOTester app;  // no main window: DoQuit asks the class library to quit
    EXPECT_TRUE(app.ObeyCommand(cmd_QuitApp, nil));
    EXPECT_EQ(app.GetState(), programState_Quitting);
}

// A window that records its DoClose and refuses to decide, standing for the main window.
class RecordingMainWindow : public CIOTesterDlg {
public:
    explicit RecordingMainWindow(LStream* inStream) : CIOTesterDlg(inStream) {}
    // Does not call the base class, so the window stays open and the application keeps running.
    // That lets one test send several quit requests to the same window.
    void DoClose() override { ++closes; }
    int closes = 0;
};

// Every quit request reaches the main window's DoClose, which decides; command 1000 with a
// parameter is the window's own answer and quits at once.
TEST(CIOTester, QuitRequestsReachTheMainWindowsDoClose)
{
    Clocks::TestClock clock{1000};
    Clocks::ScopedClock installed{clock};
    {
        CIOTester app;
        // This has to follow the application's constructor, which registers its own class under
        // 'IOTD'. The main window built by the next command is then a RecordingMainWindow.
        RegisterClass_(RecordingMainWindow, 'IOTD');
        ASSERT_TRUE(app.ObeyCommand(cmd_OpenMainWindow, nil));
        auto* window = dynamic_cast<RecordingMainWindow*>(app.GetMainWindow());
        ASSERT_NE(window, nullptr);

        // Three routes to the same place: DoQuit called directly, command 1000 without a parameter
        // and the class library's quit command. Each adds one to closes, and none of them quits
        // because the recorder decides nothing.
        app.DoQuit(kAEAsk);
        EXPECT_TRUE(app.ObeyCommand(cmd_QuitApp, nil));
        EXPECT_TRUE(app.ObeyCommand(cmd_Quit, nil));  // the class library's quit command
        EXPECT_EQ(window->closes, 3);
        EXPECT_NE(app.GetState(), programState_Quitting);

        char zero = 0;
        // Sent to the window rather than the application, and still handled by the application:
        // the state changes while closes stays at 3.
        EXPECT_TRUE(window->ProcessCommand(cmd_QuitApp, &zero));
        EXPECT_EQ(window->closes, 3);
        EXPECT_EQ(app.GetState(), programState_Quitting);
        // The registration outlives this application object, so the usual class goes back under
        // the ID before the block ends.
        RegisterClass_(CIOTesterDlg, 'IOTD');
    }
    ThreadScheduler::RunUntil([] { return ThreadScheduler::LiveThreadCount() == 0; });
}

TEST(CIOTester, RunBuildsTheMainWindowAndQuitsOnRequest)
{
    // EXPECT_EXIT runs the block in a child process, so the event loop and std::exit leave the
    // test program alone. The exit code tells what went wrong: 4 means no main window existed once
    // the loop ran, 3 means Run returned without the quitting state.
    EXPECT_EXIT(
        {
            CIOTester app;
            QTimer::singleShot(0, [&app] {
                if (app.GetMainWindow() == nullptr) std::exit(4);
            });
            QTimer::singleShot(
                0, [] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); });
            app.Run();
            std::exit(app.GetState() == programState_Quitting ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

// The program's binary: starts, runs its loop and exits 0 on SIGTERM.
int RunBinaryUntilTerminated(const std::vector<std::string>& env, std::string* why)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // putenv keeps the pointer instead of copying the text. The strings stay alive in the
        // child until execl replaces it.
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        freopen("/dev/null", "w", stderr);
        execl(IOT_BINARY, IOT_BINARY, static_cast<char*>(nullptr));
        // Reached when execl fails. _exit leaves without running the exit handlers or flushing the
        // stdio buffers that the child inherited from the test program.
        _exit(127);
    }
    // Wait until the program catches SIGTERM (its loop is set up), then send it.
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    bool ready = false;
    // Up to 20000 rounds with a sleep of 1 ms each, so the wait lasts about 20 seconds or somewhat
    // longer before it gives up.
    for (int i = 0; i < 20000 && !ready; ++i) {
        if (FILE* f = fopen(status.c_str(), "r")) {
            char line[256];
            while (fgets(line, sizeof line, f)) {
                unsigned long long mask = 0;
                // SigCgt is a hexadecimal mask in which signal n has bit n - 1. SIGTERM is 15, so
                // bit 14 is tested, and a mask of 4000 counts as ready. On other lines sscanf
                // matches nothing and ready keeps its value.
                if (sscanf(line, "SigCgt: %llx", &mask) == 1) ready = (mask >> (SIGTERM - 1)) & 1;
            }
            fclose(f);
        }
        int st = 0;
        // WNOHANG makes this a poll. A child that ended early is reaped here, and the wait stops
        // at once instead of using up its rounds.
        if (waitpid(pid, &st, WNOHANG) == pid) {
            *why = "exited before it was ready";
            return -1;
        }
        if (!ready) usleep(1000);
    }
    if (!ready) {
        // SIGKILL cannot be caught, so the waitpid that follows is sure to end, and it leaves no
        // zombie behind.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        *why = "never ready";
        return -1;
    }
    kill(pid, SIGTERM);
    int st = 0;
    waitpid(pid, &st, 0);
    // WEXITSTATUS has a meaning only after a normal exit. An exit status lies between 0 and 255,
    // so -1 cannot be mistaken for one.
    if (!WIFEXITED(st)) {
        *why = "ended by a signal";
        return -1;
    }
    return WEXITSTATUS(st);
}

TEST(IOVantrelBinary, StartsOffscreenAndExitsZeroOnSigterm)
{
    std::string why;
    EXPECT_EQ(RunBinaryUntilTerminated({"QT_QPA_PLATFORM=offscreen"}, &why), 0) << why;
}

TEST(IOVantrelBinary, StartsUnderXvfbAndExitsZeroOnSigterm)
{
    if (system("command -v Xvfb > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // Taking the number from the process ID spreads concurrent test runs over displays 90 to 489.
    // Process 1234 gives 1234 % 400 = 34 and so display :124.
    const std::string display = ":" + std::to_string(90 + getpid() % 400);
    const pid_t xvfb = fork();
    if (xvfb == 0) {
        freopen("/dev/null", "w", stderr);
        execlp("Xvfb", "Xvfb", display.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    // The server is ready for clients once its socket exists. The loop also ends when its 5000
    // rounds are used up, so the socket is tested once more below.
    for (int i = 0; i < 5000 && access(socket.c_str(), F_OK) != 0; ++i) usleep(1000);
    if (access(socket.c_str(), F_OK) != 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
        GTEST_SKIP() << "Xvfb did not start";
    }
    std::string why;
    const int code = RunBinaryUntilTerminated({"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display}, &why);
    // The server is stopped after the program has ended. Stopping it earlier would take the
    // display away from a program that is still running.
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    EXPECT_EQ(code, 0) << why;
}

}  // namespace
