#include "MainWindowFixture.h"

#include "CScroll.h"
#include "CShutDownDlg.h"
#include "CTimerThread.h"
#include "DigiString.h"
#include "Graph.h"
#include "HostTesting.h"
#include "IOTestParameterCollectionMgr.h"
#include "IOTestSelector.h"
#include "IOTestWorker.h"
#include "ImagePort.h"
#include "LPicture.h"
#include "LStdControl.h"
#include "Series.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

using MainWindow = MainWindowFixture;

// An item of string list 200, as the alerts show it.
std::string StringItem(int index)
{
    CString text;
    text.LoadString(index);
    return text.GetChars();
}

TEST_F(MainWindow, OpensIdleAndTheFirstTickShowsTheFirstStandardPreset)
{
    EXPECT_NE(CTimerThread::m_threadID, kNoThreadID);
    ASSERT_NE(cTimer, nullptr);
    EXPECT_EQ(cTimer->GetThreadID(), CTimerThread::m_threadID);
    EXPECT_EQ(cTimer->target, window);

    // The defaults with preset 0 applied: its fixed part, the default duration and path.
    IOTestParameters expected;
    IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(expected);
    EXPECT_EQ(window->params.presetID, 0);
    EXPECT_STREQ(window->params.testName.GetChars(), expected.testName.GetChars());
    EXPECT_EQ(window->params.rateKBps, expected.rateKBps);
    EXPECT_EQ(PaneText(5), std::string(expected.testName.GetChars()));
    EXPECT_EQ(PaneText(7), "2");
    EXPECT_EQ(PaneText(10), std::string(IOTestParameters().drivePath.GetChars()));
    EXPECT_EQ(PaneText(9), "");
    EXPECT_FLOAT_EQ(window->chart->get_constLine1Value(), float(0.85 * expected.rateKBps / 1024));
    EXPECT_FLOAT_EQ(window->chart->get_constLine2Value(), float(expected.rateKBps * 0.95 / 1024));

    EXPECT_TRUE(window->startButton->IsEnabled());
    EXPECT_FALSE(window->stopButton->IsEnabled());
    EXPECT_TRUE(window->settingsButton->IsEnabled());
    EXPECT_STREQ(window->elapsedLed->getStringValue(), "-");
    EXPECT_STREQ(window->remainingLed->getStringValue(), "-");
}

// The timer calls the window every 333 ms; while a test exists every third call polls it,
// so a fixed access method chosen at Start becomes a worker only at the next poll.
TEST_F(MainWindow, TimerTicksEvery333MsAndPollsOnEveryThirdCall)
{
    const SInt32 first = window->tickCount;
    const UInt64 t0 = clock.Now();
    TicksUntil([&] { return window->tickCount == first + 1; });
    const UInt64 t1 = clock.Now();
    EXPECT_GE(t1 - t0, 333000u);
    EXPECT_LT(t1 - t0, 340000u);

    TicksUntil([&] { return window->tickCount % 3 == 1; });
    UseSettings(2, 1, 1);
    window->ListenToMessage(msg_StartTest, nil);
    ASSERT_NE(window->selector, nullptr);
    EXPECT_TRUE(window->selector->IsDone());  // a fixed method is chosen at once
    EXPECT_FALSE(window->startButton->IsEnabled());
    EXPECT_TRUE(window->stopButton->IsEnabled());
    EXPECT_FALSE(window->settingsButton->IsEnabled());

    const SInt32 start = window->tickCount;
    TicksUntil([&] { return window->tickCount == start + 1; });
    EXPECT_NE(window->selector, nullptr) << "polled on a call that is no multiple of three";
    TicksUntil([&] { return window->worker != nullptr; });
    EXPECT_EQ(window->tickCount, start + 2);
    EXPECT_EQ(window->tickCount % 3, 0);
    EXPECT_EQ(window->selector, nullptr);
    EXPECT_STREQ(window->methodName.GetChars(), "Self Test");
    EXPECT_EQ(PaneText(36), "Self Test");
}

// A self-test (it moves no data) runs its whole minute under the test clock: the log gets
// the settings, the selection lines, measurements at least six seconds apart and the end.
TEST_F(MainWindow, SelfTestRunsToItsEnd)
{
    UseSettings(2, 0, 1);
    window->ListenToMessage(msg_StartTest, nil);
    TicksUntil([&] { return window->worker != nullptr; });
    TicksUntil([&] { return window->results.hasWrite; });
    EXPECT_STREQ(window->remainingLed->getStringValue(), window->remainingText);
    WaitUntilIdle();

    const std::string log = Log();
    EXPECT_EQ(Count(log, "Test Parameters - "), 11);
    EXPECT_EQ(Count(log, "Selecting file access protocol and generating test object... "), 1);
    EXPECT_EQ(Count(log, "Selected Test Method: 'Self Test' - "), 1);
    EXPECT_EQ(Count(log, "Ending reader #: 0 "), 1);
    EXPECT_EQ(Count(log, "Test stopped "), 1);
    EXPECT_EQ(Count(Errors(), "Test stopped "), 1);
    EXPECT_EQ(std::string(window->outputLine.GetChars()).rfind("Test stopped ", 0), 0u);
    EXPECT_EQ(PaneText(18).rfind("Test stopped ", 0), 0u);

    // Measurements: first the writes-only form, then, once reads began, the full form.
    const std::regex line(
        R"(- measurement RQy=(\S+) RAv=\S+ RCr=\S+ RTm=\S+ WQy=(\d+) WAv=\d+ WCr=\d+ WTm=\d+ Elapsed=(\d+)\r)");
    std::vector<int> elapsed;
    int writeOnly = 0, full = 0;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        ((*it)[1] == "n/a" ? writeOnly : full) += 1;
        EXPECT_FALSE((*it)[1] == "n/a" && full > 0) << "a writes-only line after reads began";
        elapsed.push_back(std::stoi((*it)[3]));
    }
    EXPECT_GT(writeOnly, 0);
    EXPECT_GT(full, 0);
    ASSERT_GE(elapsed.size(), 8u);
    EXPECT_LE(elapsed.size(), 12u);  // a minute at one line per six seconds at most
    for (size_t i = 1; i < elapsed.size(); ++i) {
        EXPECT_GE(elapsed[i] - elapsed[i - 1], 5) << i;
    }
    EXPECT_EQ(window->sampleCount, int(elapsed.size()));
    EXPECT_EQ(window->chart->get_Series(0)->get_pointsCount(), window->sampleCount);

    // The displays show the last read figures; the test is gone.
    EXPECT_EQ(window->countLed->getLongValue(), long(window->results.RQy));
    EXPECT_GT(window->results.RQy, 0u);
    EXPECT_EQ(window->alarmLed->getLongValue(), 0);
    EXPECT_EQ(PaneText(37), "(Reading)");
    EXPECT_STREQ(window->remainingLed->getStringValue(), "-");
    EXPECT_TRUE(window->startButton->IsEnabled());
    EXPECT_FALSE(window->stopButton->IsEnabled());
    EXPECT_TRUE(presenter.alerts.empty());
}

// The platform file API writes and reads real scratch files in the folder, then removes
// them.
TEST_F(MainWindow, PlatformFileApiTestRunsOnAFolderAndCleansUp)
{
    UseSettings(1, 0, 1);
    window->ListenToMessage(msg_StartTest, nil);
    TicksUntil([&] { return window->worker != nullptr; });
    EXPECT_STREQ(window->methodName.GetChars(), "MAC File API");
    bool sawFiles = false;
    TicksUntil([&] {
        sawFiles = sawFiles || !std::filesystem::is_empty(folder.Posix());
        return !window->IsATestRunning();
    });
    EXPECT_TRUE(sawFiles);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Posix()));
    const std::string log = Log();
    EXPECT_EQ(Count(log, "Selected Test Method: 'MAC File API' - "), 1);
    EXPECT_GT(Count(log, " - measurement RQy=n/a"), 0);
    EXPECT_GT(Count(log, std::string(" - measurement RQy=") + "1"), 0);  // reads counted
    EXPECT_EQ(Count(log, "Test stopped "), 1);
    EXPECT_GT(window->results.WQy, 0u);
    EXPECT_GT(window->results.RQy, 0u);
    EXPECT_EQ(window->results.writeErrors + window->results.readErrors, 0u);
    EXPECT_TRUE(presenter.alerts.empty());
}

// Stop enables Start at once; Start before the test has gone is refused with an alert.
TEST_F(MainWindow, StopEndsTheTestAndAStartBeforeItHasGoneIsRefused)
{
    UseSettings(2, 0, 1, true);
    window->ListenToMessage(msg_StartTest, nil);
    TicksUntil([&] { return window->worker != nullptr && window->results.hasWrite; });
    EXPECT_STREQ(window->remainingLed->getStringValue(), "LOOP");
    IOTestWorker* running = window->worker;

    window->ListenToMessage(msg_StopTest, nil);
    EXPECT_TRUE(window->stopRequested);
    EXPECT_TRUE(running->stop);
    EXPECT_TRUE(window->startButton->IsEnabled());
    EXPECT_FALSE(window->stopButton->IsEnabled());

    window->ListenToMessage(msg_StartTest, nil);
    ASSERT_EQ(presenter.alerts.size(), 1u);
    EXPECT_EQ(presenter.alerts[0].message, StringItem(19));
    EXPECT_EQ(presenter.alerts[0].explanation, StringItem(20));
    EXPECT_EQ(presenter.alerts[0].type, 3);
    EXPECT_EQ(presenter.alerts[0].position, 0xA80A);
    EXPECT_EQ(window->worker, running);
    EXPECT_EQ(window->selector, nullptr);

    const SInt32 now = window->tickCount;
    TicksUntil([&] { return window->tickCount % 3 == 0 && window->tickCount > now; });
    if (window->IsATestRunning()) {
        EXPECT_STREQ(window->remainingLed->getStringValue(), "0");
        EXPECT_FALSE(window->startButton->IsEnabled());
    }
    WaitUntilIdle();
    EXPECT_FALSE(window->stopRequested);
    EXPECT_EQ(Count(Log(), "Test stopped "), 1);
    EXPECT_STREQ(window->remainingLed->getStringValue(), "-");
}

// Stop during the choice of the access method: no worker is built and nothing is logged.
TEST_F(MainWindow, StopWhileSelectingBuildsNoWorker)
{
    UseSettings(0, 1, 1);  // the automatic choice runs on the selector's own thread
    window->ListenToMessage(msg_StartTest, nil);
    ASSERT_NE(window->selector, nullptr);
    window->ListenToMessage(msg_StopTest, nil);
    WaitUntilIdle();
    EXPECT_EQ(window->worker, nullptr);
    EXPECT_FALSE(window->stopRequested);
    EXPECT_EQ(Count(Log(), "Selected Test Method"), 0);
}

// Stop pressed while the line of the chosen method is written (the line yields, so the event
// loop runs) reaches the worker all the same: a looping test ends.
TEST_F(MainWindow, StopWhileTheChosenMethodIsLoggedEndsTheTest)
{
    UseSettings(2, 0, 1, true);
    window->ListenToMessage(msg_StartTest, nil);
    TicksUntil([&] { return window->selector != nullptr && !window->methodName.IsEmpty(); });
    ASSERT_EQ(window->worker, nullptr);
    window->ListenToMessage(msg_StopTest, nil);
    TicksUntil([&] { return !window->IsATestRunning(); }, 3000);
    EXPECT_EQ(Count(Log(), "Selected Test Method: 'Self Test' - "), 1);
    EXPECT_EQ(Count(Log(), "Test stopped "), 1);
    EXPECT_FALSE(window->stopRequested);
}

// A worker that cannot start (an empty path, a path the layer refuses, a folder with no
// room for a scratch name): alert 15/21 and one error line; idle again.
TEST_F(MainWindow, AWorkerThatCannotStartIsReported)
{
    const std::string paths[] = {"", folder.Colon("..:"), "Nowhere:tests:", folder.Colon(std::string(240, 'f') + ":")};
    int row = 0;
    for (SInt32 method : {1, 3}) {
        for (const std::string& path : paths) {
            SCOPED_TRACE(testing::Message() << "method " << method << " path " << path);
            ++row;
            presenter.alerts.clear();
            UseSettings(method, 1, 1);
            window->params.drivePath = path.c_str();
            window->ListenToMessage(msg_StartTest, nil);
            WaitUntilIdle();
            ASSERT_EQ(presenter.alerts.size(), 1u);
            EXPECT_EQ(presenter.alerts[0].message, StringItem(15));
            EXPECT_EQ(presenter.alerts[0].explanation, StringItem(21));
            const std::string line =
                "Could not start test.  The path may be invalid or the file access method may be "
                "incorrectly set.  ";
            EXPECT_EQ(Count(Errors(), line), row);
            EXPECT_EQ(Count(Log(), line), 0);
            EXPECT_EQ(std::string(window->errorLine.GetChars()).rfind(line, 0), 0u);
            EXPECT_EQ(PaneText(38).rfind(line, 0), 0u);
            EXPECT_TRUE(window->startButton->IsEnabled());
            EXPECT_FALSE(window->stopRequested);
        }
    }
}

// A method with no worker: alert 15/23 and its error line.
TEST_F(MainWindow, AMethodWithoutAWorkerIsReported)
{
    UseSettings(2, 1, 1);
    window->ListenToMessage(msg_StartTest, nil);
    window->selector->method = 7;
    WaitUntilIdle();
    ASSERT_EQ(presenter.alerts.size(), 1u);
    EXPECT_EQ(presenter.alerts[0].explanation, StringItem(23));
    EXPECT_EQ(Count(Errors(), "Could not select an appropriate test object and access method... "), 1);
    EXPECT_EQ(Count(Log(), "Selected Test Method: '' - "), 1);
}

// Every quit request reaches the main window's DoClose: idle, the program quits at once.
TEST_F(MainWindow, AQuitRequestWhileIdleQuitsThroughTheWindow)
{
    app->DoQuit(kAEAsk);
    EXPECT_EQ(app->GetState(), programState_Quitting);
}

// While a test runs, a quit request (or closing) asks for the stop and builds the shutdown
// window; command 1000 with a parameter quits at once all the same.
TEST_F(MainWindow, AQuitRequestWhileRunningStopsTheTestFirst)
{
    UseSettings(2, 0, 1, true);
    window->ListenToMessage(msg_StartTest, nil);
    TicksUntil([&] { return window->worker != nullptr; });
    const size_t windows = LWindow::GetWindowList().size();

    app->DoQuit(kAEAsk);
    EXPECT_NE(app->GetState(), programState_Quitting);
    EXPECT_TRUE(window->stopRequested);
    EXPECT_TRUE(window->worker->stop);
    EXPECT_EQ(LWindow::GetWindowList().size(), windows + 1);
    EXPECT_NE(dynamic_cast<CShutDownDlg*>(LWindow::GetWindowList().back()), nullptr);
    EXPECT_EQ(LWindow::GetWindowList().back()->GetSuperCommander(), window);
    window->ObeyCommand(cmd_Close, nil);  // the close box: the same decision
    EXPECT_EQ(LWindow::GetWindowList().size(), windows + 2);

    char zero = 0;
    EXPECT_TRUE(window->ProcessCommand(cmd_QuitApp, &zero));
    EXPECT_EQ(app->GetState(), programState_Quitting);
    WaitUntilIdle();
    EXPECT_EQ(Count(Log(), "Test stopped "), 1);
}

// Closing while a test runs: the shutdown window waits as long as the main window's test
// runs and the program quits once the stopped test has gone.
TEST_F(MainWindow, TheShutdownWindowWaitsForTheMainWindowsTest)
{
    UseSettings(2, 0, 1, true);
    window->ListenToMessage(msg_StartTest, nil);
    TicksUntil([&] { return window->worker != nullptr; });
    window->ObeyCommand(cmd_Close, nil);
    auto* shutDown = dynamic_cast<CShutDownDlg*>(LWindow::GetWindowList().back());
    ASSERT_NE(shutDown, nullptr);
    EXPECT_TRUE(shutDown->IsMainDlgTestRunning());
    EXPECT_NE(app->GetState(), programState_Quitting);

    TicksUntil([&] { return !window->IsATestRunning(); });
    EXPECT_FALSE(shutDown->IsMainDlgTestRunning());
    TicksUntil([&] { return app->GetState() == programState_Quitting; });
}

// Settings go through one settings window at a time, and only a window that still exists
// hands a record back.
TEST_F(MainWindow, OneSettingsWindowAtATimeHandsItsRecordBack)
{
    auto settingsWindows = [&] {
        int n = 0;
        for (LCommander* sub : window->GetSubCommanders()) n += dynamic_cast<CSettingsDlg*>(sub) != nullptr;
        return n;
    };
    window->ListenToMessage(msg_OpenSettings, nil);
    CSettingsDlg* open = window->settingsDlg;
    ASSERT_NE(open, nullptr);
    window->ListenToMessage(msg_OpenSettings, nil);  // a second click brings the same one up
    EXPECT_EQ(window->settingsDlg, open);
    EXPECT_EQ(settingsWindows(), 1);

    open->testParams.durationMinutes = 7;
    open->ProcessCommand(cmd_SettingsChanged, nil);
    EXPECT_EQ(window->params.durationMinutes, 7);

    open->ListenToMessage(msg_SettingsCancel, nil);
    LWindow::DeleteClosedWindows();
    window->params.durationMinutes = 9;
    window->ObeyCommand(cmd_SettingsChanged, nil);  // no settings window: the settings stay
    EXPECT_EQ(window->params.durationMinutes, 9);

    window->ListenToMessage(msg_OpenSettings, nil);  // after closing, a new one is built
    EXPECT_EQ(settingsWindows(), 1);
    EXPECT_EQ(window->settingsDlg->testParams.durationMinutes, 9);
}

// Settings confirmed while a test runs wait for its end: the running test keeps its chart,
// captions, remaining time and target lines; once it has ended the new settings show, and
// the next Start runs them.
TEST_F(MainWindow, SettingsConfirmedDuringATestWaitForItsEnd)
{
    UseSettings(2, 0, 1);
    window->ListenToMessage(msg_OpenSettings, nil);  // open before Start, left open
    CSettingsDlg* settings = window->settingsDlg;
    ASSERT_NE(settings, nullptr);
    window->ListenToMessage(msg_StartTest, nil);
    TicksUntil([&] { return window->worker != nullptr && window->sampleCount >= 2; });
    const SInt32 samples = window->sampleCount;
    const float line1 = window->chart->get_constLine1Value();
    const float line2 = window->chart->get_constLine2Value();

    settings->SetValueForPaneID(4, 1);  // Loop
    settings->ListenToMessage(msg_SettingsOK, nil);
    EXPECT_TRUE(presenter.alerts.empty());
    EXPECT_FALSE(window->params.loop);
    EXPECT_EQ(Stage::iStage, 2);
    EXPECT_EQ(window->sampleCount, samples);
    EXPECT_EQ(window->chart->get_Series(0)->get_pointsCount(), samples);
    EXPECT_EQ(window->chart->get_seriesCount(), 6);
    EXPECT_EQ(PaneText(7), "1");
    EXPECT_FLOAT_EQ(window->chart->get_constLine1Value(), line1);
    EXPECT_FLOAT_EQ(window->chart->get_constLine2Value(), line2);
    TicksUntil([&] { return window->sampleCount > samples || !window->IsATestRunning(); });
    ASSERT_TRUE(window->IsATestRunning());
    EXPECT_EQ(Stage::iStage, 2);
    EXPECT_STREQ(window->remainingLed->getStringValue(), window->remainingText);
    EXPECT_EQ(PaneText(36), "Self Test");

    WaitUntilIdle();
    EXPECT_TRUE(window->params.loop);
    EXPECT_EQ(PaneText(7), "Loop");
    EXPECT_EQ(Stage::iStage, 1);
    EXPECT_EQ(window->sampleCount, 0);

    window->ListenToMessage(msg_StartTest, nil);
    TicksUntil([&] { return window->worker != nullptr && window->results.hasWrite; });
    EXPECT_STREQ(window->remainingLed->getStringValue(), "LOOP");
    EXPECT_EQ(Count(Log(), "Test stopped "), 1);
}

// A draw that throws on the timer thread ends only that tick: the failure shows on the
// error line and the test is still polled, so it runs to its end and the window is idle.
TEST_F(MainWindow, AFailingDrawOnTheTimerThreadEndsOnlyItsTick)
{
    UseSettings(2, 0, 1);
    window->ListenToMessage(msg_StartTest, nil);
    TicksUntil([&] { return window->worker != nullptr && window->sampleCount >= 1; });
    window->chart->ResizeFrameTo(0, 0, false);  // no off-screen world can be made for it now
    TicksUntil([&] { return !window->IsATestRunning(); });
    const std::string line = "Could not update the window (error " + std::to_string(paramErr) + ").  ";
    EXPECT_EQ(std::string(window->errorLine.GetChars()).rfind(line, 0), 0u) << window->errorLine.GetChars();
    EXPECT_EQ(PaneText(38).rfind(line, 0), 0u);
    EXPECT_EQ(Count(Log(), "Test stopped "), 1);
    EXPECT_EQ(Count(Errors(), line), 0);
}

// The window's destructor writes the closing lines of the error file, then of the log.
TEST_F(MainWindow, DestroyingTheWindowClosesTheFiles)
{
    DeleteApplication();
    EXPECT_EQ(Count(Log(), "Closing Output File:"), 1);
    EXPECT_EQ(Count(Errors(), "Closing Error Log File:"), 1);
    EXPECT_EQ(cTimer, nullptr);
}

// The themes' two arrow layouts: the step-left button that does not fit is hidden. (The
// fixture's window has the arrows at each end; another window is built with them together.)
TEST_F(MainWindow, TheStepLeftButtonFollowsTheThemesArrows)
{
    struct Case {
        CIOTesterDlg* window;
        PaneIDT used, hidden;
        SInt32 arrowStyle;
    };
    SetThemeScrollBarArrowStyle(kThemeScrollBarArrowsLowerRight);
    ASSERT_TRUE(app->ObeyCommand(cmd_OpenMainWindow, nil));
    SetThemeScrollBarArrowStyle(kThemeScrollBarArrowsSingle);
    ASSERT_NE(app->GetMainWindow(), window);
    for (const Case& c : {Case{window, 860, 760, 1}, Case{app->GetMainWindow(), 760, 860, 2}}) {
        SCOPED_TRACE(c.arrowStyle);
        EXPECT_EQ(static_cast<LPane*>(c.window->stepLeftButton), c.window->FindPaneByID(c.used));
        EXPECT_EQ(static_cast<LPane*>(c.window->stepRightButton), c.window->FindPaneByID(770));
        LPane* hidden = c.window->FindPaneByID(c.hidden);
        EXPECT_FALSE(hidden->IsVisibleOwn());
        EXPECT_FALSE(hidden->IsEnabled());
        EXPECT_EQ(c.window->positionScroll->arrowStyle, c.arrowStyle);
    }
}

// One frame of the window in the middle of a test, for a person to look at.
TEST_F(MainWindow, RendersAFrameOfARunningTest)
{
    UseSettings(2, 0, 2);
    window->ListenToMessage(msg_StartTest, nil);
    TicksUntil([&] { return window->sampleCount >= 14 || !window->IsATestRunning(); });
    ASSERT_GE(window->sampleCount, 14) << Log();
    window->UpdatePort();
    window->Draw(nil);
    const QImage& image = *PortImage(window->GetWindowPort());
    std::filesystem::create_directories(IOT_TEST_OUTPUT);
    // The whole window with its standard controls, as the screen shows it.
    const QImage shown = Host::GetHostWidget(window)->grab().toImage();
    EXPECT_TRUE(shown.save(QString::fromStdString(std::string(IOT_TEST_OUTPUT) + "/MainWindow.png")));
    // The frame of the window in its colour, at the middle of its left edge.
    const int r = window->GetPixelRatio();
    EXPECT_EQ(image.pixel(10 * r, 300 * r) | 0xFF000000u, qRgb(0x90, 0x3A, 0xAC));
}

}  // namespace
