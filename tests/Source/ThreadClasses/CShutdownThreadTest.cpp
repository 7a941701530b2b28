/*
 * Runs the shutdown thread against a window that scripts how long a test seems to be running, and
 * checks the polling interval, the release of the plug-ins and the quit command. The fixture
 * builds the window from a layout file under a recording commander, hands it to a suspended
 * thread, resumes that and lets the scheduler run it to its end. The commander's callback samples
 * the shared loader state at the moment the quit arrives, which proves the order of the steps. The
 * last test uses the application and its real wait window instead.
 */
#include <gtest/gtest.h>

#include "../GUI/DialogTestSupport.h"
#include "Bundles.h"
#include "CIOTester.h"
#include "CShutdownThread.h"
#include "Clocks.h"
#include "HostTesting.h"
#include "TestFolder.h"
#include "ZORLANLoader.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A shutdown window whose main window reports a test for a set number of checks.
class ScriptedShutDownDlg : public CShutDownDlg {
public:
    explicit ScriptedShutDownDlg(LStream* inStream) : CShutDownDlg(inStream) {}
    Boolean IsMainDlgTestRunning() override
    {
        checks.push_back(Clocks::Current().MonotonicMicroseconds());
        // The current check is already in the list, so runningChecks = 3 answers true three times
        // and false on the fourth.
        return int(checks.size()) <= runningChecks;
    }
    int runningChecks = 0;
    std::vector<UInt64> checks;  // the clock at each check
};

class ShutdownThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDialogClasses();
        // The class has to be registered under the ID that the layout names before the window is
        // created from it; otherwise the cast below would not yield the scripted type.
        RegisterClass_(ScriptedShutDownDlg, FOUR_CHAR_CODE("TShD"));
        std::ofstream(folder / "shutdown.layout") << "window 'TShD' 0\n    closebox no\n    visible no\nend\n";
        window = dynamic_cast<ScriptedShutDownDlg*>(LWindow::CreateWindowFromFile(folder / "shutdown.layout", &super));
        ASSERT_NE(window, nullptr);
        // These values must be taken while the command is being handled: once the thread has
        // ended, nothing would show whether the release came before the quit.
        super.onCommand = [this](CommandT command, void* param) {
            quitParamIsZeroByte = param != nullptr && *static_cast<char*>(param) == 0;
            releasedBeforeQuit = ZORLANLoader::t_zorlanBundleRef == nullptr;
            checksBeforeQuit = window->checks.size();
        };
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the commander and the clock still
        // exist while the window goes.
        delete window;
        ZORLANLoader::UnLoadZORLANLibrary();
        // The loader's state is static and would otherwise carry over into the next test.
        ZORLANLoader::t_zorlanCleanupFunc = nullptr;
    }

    // Loads the test client plug-in as the main window would have; false when this
    // machine's folders are not trusted for plug-ins.
    bool LoadClientPlugIn()
    {
        if (!Bundles::IsTrustedLocation(folder.str())) return false;
        const std::string bundle = folder / "ZORLAN_X.bundle";
        fs::create_directories(bundle);
        // Permissions are set explicitly here and on the module so that the umask of the machine
        // does not decide them.
        fs::permissions(bundle, fs::perms(0755));
        fs::copy_file(IOT_ZORLAN_MODULE_Client, bundle + "/ZORLAN_X.so", fs::copy_options::overwrite_existing);
        fs::permissions(bundle + "/ZORLAN_X.so", fs::perms(0644));
        // The loader takes a writable character pointer, hence a copy that is not const.
        std::string path = bundle;
        void* object = nullptr;
        ZORLANLoader::LoadLibrary(path.data(), ZORLANLoader::t_zorlanBundleRef, ZORLANLoader::t_zorlanCleanupFunc,
                                  object);
        ZORLANLoader::t_zorlanClientPtr = static_cast<ZORLANClient*>(object);
        return ZORLANLoader::t_zorlanBundleRef != nullptr;
    }

    void RunThread()
    {
        auto* thread = new CShutdownThread;
        // The target is set while the thread is still suspended, so it is in place before the
        // thread's first step.
        thread->target = window;
        EXPECT_EQ(thread->GetState(), LThread::threadState_Suspended);
        startedAt = clock.Now();
        thread->Resume();
        EXPECT_TRUE(window->checks.empty()) << "the thread runs at the caller's next yield";
        ThreadScheduler::RunUntil([] { return false; });
        EXPECT_EQ(ThreadScheduler::LiveThreadCount(), 0) << "the thread has ended and gone";
    }

    Clocks::TestClock clock{1};
    Clocks::ScopedClock installed{clock};
    TestFolder folder{".iovantrel-shutdown-thread-test", TrustedBaseFolder()};
    RecordingCommander super;
    ScriptedShutDownDlg* window = nullptr;
    UInt64 startedAt = 0;
    bool quitParamIsZeroByte = false;
    bool releasedBeforeQuit = false;
    size_t checksBeforeQuit = 0;
};

TEST_F(ShutdownThreadTest, PollsEvery333msUntilNoTestRunsThenReleasesThePlugInsAndQuits)
{
    // The result is kept rather than asserted, because polling and quitting can be checked without
    // a plug-in too.
    const bool plugIn = LoadClientPlugIn();
    window->runningChecks = 3;
    RunThread();

    ASSERT_EQ(window->checks.size(), 4u);
    EXPECT_LT(window->checks[0] - startedAt, 1000u) << "the first check comes before any sleep";
    // Four checks leave three gaps, each at least 333000 and below 334000 microseconds.
    for (size_t i = 1; i < window->checks.size(); ++i) {
        const UInt64 gap = window->checks[i] - window->checks[i - 1];
        EXPECT_GE(gap, 333000u) << i;
        EXPECT_LT(gap, 334000u) << i;
    }
    ASSERT_EQ(super.commands, std::vector<CommandT>{cmd_QuitApp});
    EXPECT_TRUE(quitParamIsZeroByte) << "the quit that does not ask the main window again";
    EXPECT_EQ(checksBeforeQuit, 4u);
    EXPECT_TRUE(releasedBeforeQuit);
    // Skipping comes last, so the expectations above have already been checked when the test is
    // reported as skipped.
    if (!plugIn) GTEST_SKIP() << folder.str() << " is not trusted for plug-ins: release checked without one";
    EXPECT_EQ(ZORLANLoader::t_zorlanClientPtr, nullptr);
}

TEST_F(ShutdownThreadTest, WithoutARunningTestQuitsAtOnce)
{
    RunThread();
    // runningChecks is 0 by default, so the first check already answers false.
    EXPECT_EQ(window->checks.size(), 1u);
    EXPECT_EQ(super.commands, std::vector<CommandT>{cmd_QuitApp});
    EXPECT_LT(clock.Now() - startedAt, 333000u) << "no sleep";
}

// The program's own window, under the application: it waits for no main window that it
// was not given, its command reaches the application and the application quits; the
// user cannot close it meanwhile.
TEST(ShutdownWindow, ItsCommandReachesTheApplicationWhichQuits)
{
    Clocks::TestClock clock{1};
    Clocks::ScopedClock installed{clock};
    CIOTester app;
    auto* window = dynamic_cast<CShutDownDlg*>(LWindow::CreateWindow(CShutDownDlg::layout_ID, &app));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->testRunning);
    EXPECT_FALSE(window->GetWindowInfo().closeBox);
    window->UpdatePort();
    // Saving an image does not create missing folders.
    QDir().mkpath(IOT_TEST_OUTPUT);
    EXPECT_TRUE(Host::GetHostWidget(window)->grab().toImage().save(IOT_TEST_OUTPUT "/shutdown-window.png"));

    window->ObeyCommand(cmd_Close, nil);
    // Closed windows are deleted at once here, so a close that had been accepted would show in the
    // next check.
    LWindow::DeleteClosedWindows();
    ASSERT_TRUE(IsOpen(window)) << "the wait window stays until the program quits";

    auto* thread = new CShutdownThread;
    thread->target = window;
    thread->Resume();
    ThreadScheduler::RunUntil([] { return false; });
    EXPECT_EQ(app.GetState(), programState_Quitting);
    // The application was declared first and still exists at this point, so the window goes before
    // its commander.
    delete window;
}

}  // namespace
