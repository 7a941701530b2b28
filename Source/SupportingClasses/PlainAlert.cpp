/*
 * Builds the program's modal alerts on the system's StandardAlert. The public functions choose the
 * alert kind, button texts and default button, and ShowAlert fills in the rest and returns the
 * number of the button pressed. The version taking item numbers loads its texts first and then
 * calls the one taking strings.
 */
#include "PlainAlert.h"

#include "CString.h"
#include "Dialogs.h"

namespace {

// The program's alert frame: not movable, no help button, centred on the parent window.
SInt16 ShowAlert(AlertType inKind, ConstStr255Param inMessage, ConstStr255Param inExplanation,
                 ConstStringPtr inDefaultText, ConstStringPtr inCancelText, SInt16 inDefaultButton)
{
    AlertStdAlertParamRec param = {};
    param.movable = false;
    param.helpButton = false;
    param.filterProc = nil;
    param.defaultText = inDefaultText;
    param.cancelText = inCancelText;
    param.otherText = nil;
    param.defaultButton = inDefaultButton;
    param.cancelButton = kAlertStdAlertCancelButton;
    param.position = kWindowCenterOnParentWindow;
    // Starting from 0, which is no button's number, AskBeforeLoss reads an alert that reports no
    // button as a refusal.
    SInt16 itemHit = 0;
    StandardAlert(inKind, inMessage, inExplanation, &param, &itemHit);
    return itemHit;
}

}  // namespace

void ShowPlainAlert(ConstStr255Param inMessage, ConstStr255Param inExplanation)
{
    ShowAlert(kAlertPlainAlert, inMessage, inExplanation, kAlertDefaultOKText, nil, kAlertStdAlertOKButton);
}

bool AskBeforeLoss(ConstStr255Param inMessage, ConstStr255Param inExplanation, ConstStringPtr inGoOnText)
{
    return ShowAlert(kAlertCautionAlert, inMessage, inExplanation, inGoOnText, kAlertDefaultCancelText,
                     kAlertStdAlertCancelButton) == kAlertStdAlertOKButton;
}

void ShowPlainAlert(int inMessageItem, int inExplanationItem)
{
    CString message;
    CString explanation;
    message.LoadString(inMessageItem);
    explanation.LoadString(inExplanationItem);
    // GetUChars points inside the CString objects, so both must live until the alert returns.
    ShowPlainAlert(message.GetUChars(), explanation.GetUChars());
}
