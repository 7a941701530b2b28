// How alerts and the save-file dialog reach the user: a presenter, Qt's by default. Tests
// install their own presenter, which records an alert or answers a save dialog, so that no
// test waits for a person. The layer calls a presenter only inside a ModalScope.
#pragma once

#include "MacTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace Host {

struct AlertRequest {
    SInt16 type;                       // kAlertStopAlert .. kAlertPlainAlert
    std::string message;               // UTF-8
    std::string explanation;
    std::vector<std::string> buttons;  // in item order: buttons[0] is item 1
    std::vector<SInt16> items;         // the item number of each button
    SInt16 defaultItem;                // the button that Return presses (0: none)
    SInt16 cancelItem;                 // the button that Escape presses (0: none)
    bool movable;
    bool helpButton;
    UInt16 position;
};

struct SaveRequest {
    std::string windowTitle;  // UTF-8; empty for the usual title
    std::string defaultName;
    OSType fileType;
    UInt32 optionFlags;
};

class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    // Returns the item number of the button pressed.
    virtual SInt16 PresentAlert(const AlertRequest& request) = 0;
    // Returns the POSIX path chosen, or nothing when the user cancelled.
    virtual std::optional<std::string> PresentSave(const SaveRequest& request) = 0;
};

// Installs a presenter (nullptr restores Qt's); returns the one it replaces.
DialogPresenter* SetDialogPresenter(DialogPresenter* presenter);
DialogPresenter& CurrentDialogPresenter();

}  // namespace Host
