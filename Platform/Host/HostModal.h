// Whether a nested host event loop of the layer is up: a modal dialog (an alert, the save
// dialog), a pop-up menu, or a control tracking the mouse. While one is, the event-loop
// driver runs no pass and closed windows wait for the outer pass. One modal dialog never
// opens inside another.
//
// A scope may carry a turn: while its loop runs, the host calls the turn again and again,
// each time after the microseconds the turn returned (0: at once, when nothing else is
// pending). A dialog's turn lets the cooperative threads run, so that a dialog never pauses
// a running test; tracking and pop-up menus carry none and hold every thread, as the
// platform's tracking loops did.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Host {

bool ModalActive();

class ModalScope {
public:
    using Turn = std::function<std::int64_t()>;
    explicit ModalScope(Turn inTurn = nullptr);
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    struct Timer;
    std::unique_ptr<Timer> mTimer;
};

}  // namespace Host
