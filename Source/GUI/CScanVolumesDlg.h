// A wait window with an animation, shown while the shared-storage default-path search
// runs. The window is also a thread: once started it starts the scan thread, then steps
// its picture every 200 ms until the scan is done, and its end closes the window.
#pragma once

#include "LDialogBox.h"
#include "LThread.h"

class LStream;

class CScanVolumesDlg : public LDialogBox, public LThread {
public:
    enum : ClassIDT { class_ID = FOUR_CHAR_CODE("ScVD") };
    enum : PaneIDT { pane_Animation = 1 };
    enum : ResIDT { pict_FirstFrame = 137, pict_LastFrame = 145 };
    enum : UInt32 { kFrameIntervalMS = 200 };

    explicit CScanVolumesDlg(LStream* inStream);
    virtual ~CScanVolumesDlg();

    void DrawSelf() override;
    void FinishCreateSelf() override;
    // The window's resume handling; the first one also starts the window's thread.
    void Resume() override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;

    LThread* scanner;  // the scan thread this window's thread starts (not owned)
    bool scanDone;     // set by the scan thread when it has finished

protected:
    void* Run() override;
};
