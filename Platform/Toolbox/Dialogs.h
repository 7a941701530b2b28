// The standard alert: a message, an explanation and up to three buttons, run modally.
#pragma once

#include "MacTypes.h"

typedef SInt16 AlertType;
enum : AlertType { kAlertStopAlert = 0, kAlertNoteAlert = 1, kAlertCautionAlert = 2, kAlertPlainAlert = 3 };

// Item numbers of the alert's buttons.
enum : SInt16 {
    kAlertStdAlertOKButton = 1,
    kAlertStdAlertCancelButton = 2,
    kAlertStdAlertOtherButton = 3,
    kAlertStdAlertHelpButton = 4
};

// Where a window (or alert) is placed.
enum : UInt16 {
    kWindowDefaultPosition = 0x0000,
    kWindowCenterOnMainScreen = 0x280A,
    kWindowCenterOnParentWindow = 0xA80A
};

struct OpaqueModalFilterProc;
typedef OpaqueModalFilterProc* ModalFilterUPP;

// A button text of this value stands for the button's usual title ("OK", "Cancel",
// "Don't Save"); a null text means no such button (the default button always exists).
inline const ConstStringPtr kAlertDefaultOKText = reinterpret_cast<ConstStringPtr>(-1);
inline const ConstStringPtr kAlertDefaultCancelText = reinterpret_cast<ConstStringPtr>(-1);
inline const ConstStringPtr kAlertDefaultOtherText = reinterpret_cast<ConstStringPtr>(-1);

struct AlertStdAlertParamRec {
    Boolean movable;
    Boolean helpButton;
    ModalFilterUPP filterProc;  // not supported: must be null
    ConstStringPtr defaultText;
    ConstStringPtr cancelText;
    ConstStringPtr otherText;
    SInt16 defaultButton;
    SInt16 cancelButton;
    UInt16 position;
};

// Returned when the alert is asked for inside a modal dialog's own loop (or while a control
// tracks): one never opens inside another. An alert of another thread while one is up
// waits until that one closes.
enum : OSErr { modalDialogActiveErr = -30599 };

// Shows the alert centred on the front application window (for the centring positions)
// and waits for a button; outItemHit gets its item number. A null param gives one "OK"
// button. While the alert is up the cooperative threads do not run.
OSErr StandardAlert(AlertType alertType, ConstStr255Param error, ConstStr255Param explanation,
                    const AlertStdAlertParamRec* param, SInt16* outItemHit);
