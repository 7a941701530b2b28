// The application with its main test window built from the program's own layout, under
// the test clock, with alerts recorded instead of shown and the log and error files in a
// scratch folder.
#pragma once

#include <gtest/gtest.h>

#include "Appearance.h"
#include "CIOTester.h"
#include "CIOTesterDlg.h"
#include "CTimerThread.h"
#include "Clocks.h"
#include "HostDialogs.h"
#include "LThread.h"
#include "LWindow.h"
#include "ScratchFolder.h"
#include "Stage.h"

#include <memory>
#include <string>
#include <vector>

class RecordingPresenter : public Host::DialogPresenter {
public:
    SInt16 PresentAlert(const Host::AlertRequest& request) override
    {
        alerts.push_back(request);
        return request.defaultItem;
    }
    std::optional<std::string> PresentSave(const Host::SaveRequest&) override { return std::nullopt; }
    std::vector<Host::AlertRequest> alerts;
};

class MainWindowFixture : public ::testing::Test {
protected:
    // Every clock reading moves the clock on by a millisecond; sleeps jump it.
    Clocks::TestClock clock{1000};
    Clocks::ScopedClock installed{clock};
    RecordingPresenter presenter;
    Host::DialogPresenter* previousPresenter = nullptr;
    ScratchFolder logs;
    ScratchFolder folder;  // the path the tests run on
    std::unique_ptr<CIOTester> app;
    CIOTesterDlg* window = nullptr;

    void SetUp() override
    {
        previousPresenter = Host::SetDialogPresenter(&presenter);
        SetThemeScrollBarArrowStyle(kThemeScrollBarArrowsSingle);
        app = std::make_unique<CIOTester>();
        ASSERT_TRUE(app->ObeyCommand(cmd_OpenMainWindow, nil));
        window = app->GetMainWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->outputMgr.SetOutputFile(logs.Posix("log").c_str()));
        ASSERT_TRUE(window->outputMgr.SetErrorFile(logs.Posix("errors").c_str()));
        TicksUntil([&] { return window->tickCount >= 2; });  // the first tick loads the defaults
    }

    void TearDown() override
    {
        // A test still running is stopped and left to end, so no thread outlives the test.
        if (window != nullptr && window->IsATestRunning()) {
            window->OnStop();
            WaitUntilIdle();
        }
        DeleteApplication();
        ThreadScheduler::RunUntil([] { return ThreadScheduler::LiveThreadCount() == 0; });
        Host::SetDialogPresenter(previousPresenter);
        LWindow::SetLayoutFolder("");
        Stage::iStage = 1;
    }

    // Deletes the application and its windows the way the program does at its end: with
    // the timer thread between its ticks, never inside a call into the window.
    void DeleteApplication()
    {
        if (cTimer != nullptr) {
            ThreadScheduler::RunUntil([] { return cTimer->GetState() == LThread::threadState_Sleeping; });
        }
        app.reset();  // deletes the window, which lets go of its timer
        window = nullptr;
    }

    // Runs the threads until done() holds; fails after a bound of timer ticks.
    template <class Done> void TicksUntil(Done done, int maxTicks = 100000)
    {
        const int limit = window->tickCount + maxTicks;
        ThreadScheduler::RunUntil([&] { return done() || window->tickCount > limit; });
        ASSERT_TRUE(done()) << "not reached within " << maxTicks << " ticks";
    }

    // Until the test has gone and the tick that removed it has ended.
    void WaitUntilIdle()
    {
        TicksUntil([&] { return !window->IsATestRunning() && cTimer->GetState() == LThread::threadState_Sleeping; });
    }

    // Settings for a test on the scratch folder.
    void UseSettings(SInt32 accessAPI, SInt32 rwMethod, SInt32 minutes, bool loop = false)
    {
        window->params.presetID = -1;
        window->params.accessAPI = accessAPI;
        window->params.rwMethod = rwMethod;
        window->params.durationMinutes = minutes;
        window->params.loop = loop;
        window->params.transferSizeKB = 64;
        window->params.rateKBps = 256;
        window->params.maxFileSizeMB = 1;
        window->params.drivePath = folder.Colon().c_str();
        window->DisplayTestParameters();  // as new settings are shown
    }

    std::string Log() { return ScratchFolder::ReadAll(logs.Posix("log")); }
    std::string Errors() { return ScratchFolder::ReadAll(logs.Posix("errors")); }
    static int Count(const std::string& text, const std::string& what)
    {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    std::string PaneText(PaneIDT id)
    {
        Str255 text;
        LPane* pane = window->FindPaneByID(id);
        if (pane == nullptr) return "<none>";
        pane->GetDescriptor(text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
};
