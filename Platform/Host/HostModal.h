// Whether a modal dialog (an alert, the save dialog) is up. While one is, its nested host
// event loop runs and the cooperative scheduler is paused: the event-loop driver runs no
// pass, so no other cooperative thread runs until the dialog closes. One modal dialog never
// opens inside another.
#pragma once

namespace Host {

bool ModalActive();

class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

}  // namespace Host
