/*
 * Adds a default and a cancel button to a window and closes it on msg_OK or msg_Cancel. The button
 * IDs are kept by the window; this class also keeps the default button's marking in step with
 * them.
 */
#include "LDialogBox.h"

#include "LBroadcaster.h"

LDialogBox::LDialogBox() = default;

LDialogBox::LDialogBox(const SWindowInfo& inWindowInfo, LCommander* inSuperCommander)
    : LWindow(inWindowInfo, inSuperCommander)
{
}

LDialogBox::LDialogBox(LStream* inStream) : LWindow(inStream) {}

LDialogBox::~LDialogBox() = default;

void LDialogBox::FinishCreateSelf()
{
    LWindow::FinishCreateSelf();
    // Passes back the ID already held, so nothing is unmarked and the button only gains its
    // marking.
    SetDefaultButton(GetDefaultButtonID());
    SetCancelButton(GetCancelButtonID());
}

void LDialogBox::SetDefaultButton(PaneIDT inButtonID)
{
    if (GetDefaultButtonID() != 0 && GetDefaultButtonID() != inButtonID) {
        if (LPane* old = FindPaneByID(GetDefaultButtonID())) old->SetDefaultButtonMarking(false);
    }
    // The ID is stored even when no pane carries it; 0 means no default button.
    SetDefaultButtonID(inButtonID);
    if (inButtonID != 0) {
        if (LPane* button = FindPaneByID(inButtonID)) button->SetDefaultButtonMarking(true);
    }
}

void LDialogBox::SetCancelButton(PaneIDT inButtonID)
{
    SetCancelButtonID(inButtonID);
}

void LDialogBox::ListenToMessage(MessageT inMessage, void*)
{
    if (inMessage == msg_OK || inMessage == msg_Cancel) {
        DoClose();
    }
}
