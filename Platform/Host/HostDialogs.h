// How alerts and the save-file dialog reach the user: a presenter, Qt's by default. Tests
// install their own presenter, which records an alert or answers a save dialog, so that no
// test waits for a person. The layer calls a presenter only inside a ModalScope.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Host {

// The kinds of alert (the icon shown).
enum AlertKind : std::int16_t {
    kHostStopAlert = 0,
    kHostNoteAlert = 1,
    kHostCautionAlert = 2,
    kHostPlainAlert = 3,
};
// The item numbers of the buttons that accept and cancel; other items are the third choice.
enum AlertItem : std::int16_t {
    kHostAlertOKItem = 1,
    kHostAlertCancelItem = 2,
};
// The position that opens an alert centred on the main screen rather than on its window.
constexpr std::uint16_t kHostAlertOnMainScreen = 0x280A;

struct AlertRequest {
    std::int16_t type;    // an AlertKind
    std::string message;  // UTF-8
    std::string explanation;
    std::vector<std::string> buttons;  // in item order: buttons[0] is item 1
    std::vector<std::int16_t> items;   // the item number of each button
    std::int16_t defaultItem;          // the button that Return presses (0: none)
    std::int16_t cancelItem;           // the button that Escape presses (0: none)
    bool movable;
    bool helpButton;
    std::uint16_t position;
};

struct SaveRequest {
    std::string windowTitle;  // UTF-8; empty for the usual title
    std::string defaultName;
    std::uint32_t fileType;
    std::uint32_t optionFlags;
};

class DialogPresenter {
public:
    virtual ~DialogPresenter() = default;
    // Returns the item number of the button pressed.
    virtual std::int16_t PresentAlert(const AlertRequest& request) = 0;
    // Returns the POSIX path chosen, or nothing when the user cancelled.
    virtual std::optional<std::string> PresentSave(const SaveRequest& request) = 0;
};

// Installs a presenter (nullptr restores Qt's); returns the one it replaces.
DialogPresenter* SetDialogPresenter(DialogPresenter* presenter);
DialogPresenter& CurrentDialogPresenter();

}  // namespace Host
