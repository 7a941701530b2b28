// The Qt widget behind a host control (for the host's own units and tests).
#pragma once

#include "HostControls.h"

#include <QPointer>
#include <QWidget>

namespace Host {

class QtControl : public Control {
public:
    virtual QWidget* Widget() const = 0;
};

// The object name of a control's ticker (a QTimer child of its widget).
inline constexpr const char* kTickerName = "ticker";

inline QWidget* WidgetOf(const Control* inControl)
{
    return inControl != nullptr ? static_cast<const QtControl*>(inControl)->Widget() : nullptr;
}

}  // namespace Host
