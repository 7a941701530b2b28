// The wait window shown while a running test stops before the program quits. The shutdown
// thread asks it whether a test still runs and quits through its command chain.
#pragma once

#include "LWindow.h"

#include <functional>

class CShutdownThread;
class LStream;

class CShutDownDlg : public LWindow {
public:
    enum : ClassIDT { class_ID = FOUR_CHAR_CODE("ShtD") };
    enum : ResIDT { layout_ID = 131 };

    explicit CShutDownDlg(LStream* inStream);
    virtual ~CShutDownDlg();

    void DrawSelf() override;
    void FinishCreateSelf() override;
    // The window stays until the program quits: its thread quits through it.
    void AttemptClose() override;

    // The main window's question whether its test still runs (an access method being
    // chosen or a worker running).
    void SetTestRunningQuestion(std::function<bool()> inTestRunning);
    // The answer to that question; without one there is no test to wait for.
    virtual Boolean IsMainDlgTestRunning();

    std::function<bool()> testRunning;
    // The thread that polls through this window, which lets go of it when the window goes
    // (when the application is deleted with the thread still sleeping).
    CShutdownThread* poller = nil;
};
