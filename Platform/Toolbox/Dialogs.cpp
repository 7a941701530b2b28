/*
 * Turns the Toolbox's alert parameters into a Host::AlertRequest, has the current dialog presenter
 * show it, and passes back the item number of the button. The request is complete before the modal
 * guard is created, and the presenter is called only if that guard lets a dialog open.
 * Compile-time checks tie the host's numbers to the Toolbox's, as alert type and position are
 * copied across unconverted.
 */
#include "Dialogs.h"

#include "HostDialogs.h"
#include "ModalDialog.h"

#include <string>

// The host's alert kinds, button items and position are the Toolbox's own numbers.
constexpr bool SameNumber(int host, int toolbox)
{
    // Taking both as int lets enumerators of unrelated enum types be compared by value.
    return host == toolbox;
}
static_assert(SameNumber(Host::kHostStopAlert, kAlertStopAlert) && SameNumber(Host::kHostNoteAlert, kAlertNoteAlert) &&
              SameNumber(Host::kHostCautionAlert, kAlertCautionAlert) &&
              SameNumber(Host::kHostPlainAlert, kAlertPlainAlert));
static_assert(SameNumber(Host::kHostAlertOKItem, kAlertStdAlertOKButton) &&
              SameNumber(Host::kHostAlertCancelItem, kAlertStdAlertCancelButton));
static_assert(SameNumber(Host::kHostAlertOnMainScreen, kWindowCenterOnMainScreen));

namespace {

std::string FromCounted(ConstStr255Param s)
{
    // The first byte is the length, so the text needs no NUL and may contain one. Null gives an
    // empty string.
    return s ? std::string(reinterpret_cast<const char*>(s) + 1, s[0]) : std::string();
}

// A button's title: the usual one for the "default text" marker, none for null.
bool ButtonText(ConstStringPtr text, const char* usual, std::string* out)
{
    // On false, out keeps its old value. The marker is no readable address, so it has to be
    // recognised before FromCounted would read through it.
    if (text == nullptr) {
        return false;
    }
    *out = text == reinterpret_cast<ConstStringPtr>(-1) ? std::string(usual) : FromCounted(text);
    return true;
}

}  // namespace

OSErr StandardAlert(AlertType alertType, ConstStr255Param error, ConstStr255Param explanation,
                    const AlertStdAlertParamRec* param, SInt16* outItemHit)
{
    // Set first, so a caller also finds 0 when modalDialogActiveErr is returned.
    if (outItemHit) {
        *outItemHit = 0;
    }
    Host::AlertRequest request;
    request.type = alertType;
    request.message = FromCounted(error);
    request.explanation = FromCounted(explanation);
    request.movable = param && param->movable;
    request.helpButton = param && param->helpButton;
    request.position = param ? param->position : UInt16(kWindowCenterOnParentWindow);

    // The default button is always there; a missing or marker text gives "OK".
    std::string text = "OK";
    if (param && param->defaultText && !ButtonText(param->defaultText, "OK", &text)) {
        text = "OK";
    }
    // buttons and items grow in step, so the same index in both describes one button. With an
    // other text but no cancel text, items is {1, 3}.
    request.buttons.push_back(text);
    request.items.push_back(kAlertStdAlertOKButton);
    if (param && ButtonText(param->cancelText, "Cancel", &text)) {
        request.buttons.push_back(text);
        request.items.push_back(kAlertStdAlertCancelButton);
    }
    if (param && ButtonText(param->otherText, "Don't Save", &text)) {
        request.buttons.push_back(text);
        request.items.push_back(kAlertStdAlertOtherButton);
    }
    // Maps a button that the alert does not have to 0: a defaultButton of 2 with a null cancelText
    // gives 0. It searches items, so it may run only after all buttons are added.
    auto present = [&](SInt16 item) {
        for (SInt16 i : request.items) {
            if (i == item) return item;
        }
        return SInt16(0);
    };
    request.defaultItem = param ? present(param->defaultButton) : SInt16(kAlertStdAlertOKButton);
    request.cancelItem = param ? present(param->cancelButton) : SInt16(0);

    // The guard lives until the function returns and so covers the whole presentation.
    StModalDialog modal;  // may wait for another thread's dialog to close
    if (!modal.MayOpen()) {
        return modalDialogActiveErr;
    }
    const SInt16 item = Host::CurrentDialogPresenter().PresentAlert(request);
    if (outItemHit) {
        *outItemHit = item;
    }
    return noErr;
}
