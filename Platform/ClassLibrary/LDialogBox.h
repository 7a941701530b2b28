// A window that listens to its controls and marks the layout's default and cancel buttons.
//
// FinishCreateSelf of the dialog box gives the default button its default look; windows
// finished as plain windows (LWindow::FinishCreateSelf) get no marking, and the dialog keys
// click the buttons in both cases. The dialog box's own ListenToMessage turns msg_OK and
// msg_Cancel into closing the window.
#pragma once

#include "LListener.h"
#include "LWindow.h"

class LDialogBox : public LWindow, public LListener {
public:
    LDialogBox();
    LDialogBox(const SWindowInfo& inWindowInfo, LCommander* inSuperCommander);
    explicit LDialogBox(LStream* inStream);
    virtual ~LDialogBox();

    void FinishCreateSelf() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    void SetDefaultButton(PaneIDT inButtonID);
    void SetCancelButton(PaneIDT inButtonID);
};
