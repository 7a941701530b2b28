// For tests only: the Qt widgets behind the host's handles (windows here, controls through
// WidgetOf and kTickerName of QtControl.h), to send Qt events to them and
// to grab what they show. The program never includes this header.
#pragma once

#include "HostImageSurface.h"
#include "HostWindow.h"
#include "QtControl.h"
#include "WindowHost.h"

#include <QWidget>

namespace Host {

// The top-level widget of a window, and its content (the parent of the panes' widgets).
inline QWidget* HostWidget(const Window& inWindow)
{
    return HostOf(inWindow);
}
inline QWidget* ContentWidget(const Window& inWindow)
{
    return HostOf(inWindow)->Content();
}

// The same for anything that has a host window (a class-library window).
template <class W> QWidget* GetHostWidget(const W* inWindow)
{
    return HostWidget(inWindow->GetHostWindow());
}
template <class W> QWidget* GetContentWidget(const W* inWindow)
{
    return ContentWidget(inWindow->GetHostWindow());
}

}  // namespace Host
