/*
 * Shows a modal alert with a single OK button, from ready texts or from string list items. The
 * item version loads both texts and passes them to the text version, which fills the parameter
 * record and calls StandardAlert.
 */
#include "PlainAlert.h"

#include "CString.h"
#include "Dialogs.h"

void ShowPlainAlert(ConstStr255Param inMessage, ConstStr255Param inExplanation)
{
    AlertStdAlertParamRec param = {};
    param.movable = false;
    param.helpButton = false;
    param.filterProc = nil;
    param.defaultText = kAlertDefaultOKText;
    param.cancelText = nil;
    param.otherText = nil;
    param.defaultButton = kAlertStdAlertOKButton;
    param.cancelButton = kAlertStdAlertCancelButton;
    param.position = kWindowCenterOnParentWindow;
    SInt16 itemHit = 0;
    StandardAlert(kAlertPlainAlert, inMessage, inExplanation, &param, &itemHit);
}

void ShowPlainAlert(int inMessageItem, int inExplanationItem)
{
    CString message;
    CString explanation;
    message.LoadString(inMessageItem);
    explanation.LoadString(inExplanationItem);
    // The pointers lead into the two local strings, which live until the alert returns.
    ShowPlainAlert(message.GetUChars(), explanation.GetUChars());
}
