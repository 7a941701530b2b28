// A host control shown in a window's content at a pane's frame (see TWidgetPane.h). The
// owner tells where it belongs through a placement callback; clicks on it go to its window's
// client.
#pragma once

#include "HostControls.h"
#include "HostWindow.h"

#include <functional>
#include <memory>

namespace Host {

// Where a pane's widget belongs: its window (none while the pane is in no window), its
// frame in the window's content and its state.
struct WidgetPlacement {
    Window* window = nullptr;
    bool hasFrame = false;
    PixelRect frame;
    bool enabled = false;
    bool visible = false;
};

class PaneWidget {
public:
    explicit PaneWidget(std::function<WidgetPlacement()> inPlacement);
    ~PaneWidget();
    PaneWidget(const PaneWidget&) = delete;
    PaneWidget& operator=(const PaneWidget&) = delete;

    // Takes the control over (it goes with the pane).
    void Set(std::unique_ptr<Control> inControl);
    Control* Get() const;
    // Places the control in its window at the pane's frame, shown when the pane is
    // visible, enabled when the pane is; nothing while the pane is in no window yet.
    void Sync();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace Host
