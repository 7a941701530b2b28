// The wait window shown while a running test stops before the program quits. The shutdown
// thread watches the main window through it and quits through its command chain.
#pragma once

#include "LWindow.h"

class CIOTesterDlg;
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

    void SetIOTestMainDlg(CIOTesterDlg& inMainDlg);
    // True while the main window still has a test (an access method being chosen or a
    // worker running); without a main window there is none to wait for.
    virtual Boolean IsMainDlgTestRunning();

    CIOTesterDlg* mainDlg;  // not owned
    // The thread that polls through this window, which lets go of it when the window goes
    // (when the application is deleted with the thread still sleeping).
    CShutdownThread* poller = nil;
};
