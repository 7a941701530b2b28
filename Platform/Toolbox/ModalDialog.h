// The layer's frame around every modal dialog (the standard alert, the save dialog).
//
// A modal dialog never pauses a running test: while its nested host loop runs, the loop
// gives the other cooperative threads their turns, so the workers' transfers go on and
// their figures stay the storage's. The event loop's own thread, when another thread runs
// the dialog, is held until the dialog closes (it would otherwise run a pass inside the
// dialog's loop). A thread that asks for a dialog while another thread's dialog is up
// waits until that one closes, then shows its own: one dialog never opens inside another,
// and no request is lost. Only a request from inside the dialog's own loop, or while a
// control tracks or a pop-up menu is open, is refused.
#pragma once

#include "HostModal.h"

#include <optional>

class StModalDialog {
public:
    StModalDialog();
    ~StModalDialog();
    StModalDialog(const StModalDialog&) = delete;
    StModalDialog& operator=(const StModalDialog&) = delete;

    // False when the dialog may not open (see above); the caller shows nothing.
    bool MayOpen() const { return mScope.has_value(); }

private:
    std::optional<Host::ModalScope> mScope;
    bool mHeldMain = false;
};
