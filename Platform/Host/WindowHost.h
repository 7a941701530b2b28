// The Qt side of a host window: a top-level widget that may carry the menu bar, and a
// content widget that shows the window's backing image and is the parent of the panes'
// widgets. Paint only copies the image; mouse, key, activation and close events go to the
// window's client. Only the host's own units (and HostTesting.h) include this header.
#pragma once

#include "HostWindow.h"

#include <QImage>
#include <QWidget>

#include <vector>

class QKeyEvent;
class QMenuBar;

namespace Host {

class WindowHost;

class WindowContent : public QWidget {
public:
    WindowContent(WindowHost* inHost, QWidget* inParent);
    void SetImage(const QImage* inImage) { mImage = inImage; }
    WindowHost* Host() const { return mHost; }

protected:
    void paintEvent(QPaintEvent* inEvent) override;
    void mousePressEvent(QMouseEvent* inEvent) override;
    void mouseReleaseEvent(QMouseEvent* inEvent) override;
    void keyPressEvent(QKeyEvent* inEvent) override;

private:
    WindowHost* mHost;
    const QImage* mImage = nullptr;
};

class WindowHost : public QWidget {
public:
    explicit WindowHost(WindowClient* inClient);
    ~WindowHost() override;
    WindowContent* Content() const { return mContent; }
    WindowClient* Client() const { return mClient; }
    // Builds (or rebuilds) the menu bar from the menus.
    void InstallMenuBar(const std::vector<MenuView>& inMenus);
    void RemoveMenuBar();
    QMenuBar* MenuBar() const { return mMenuBar; }
    int MenuBarHeight() const;
    // The window is going away: send it no more events.
    void Detach() { mClient = nullptr; }
    // A key press for the window's client; accepted when the client took it.
    void HandleKey(QKeyEvent* inEvent);
    void Minimise(bool inMinimised);
    // The backing image the content shows.
    QImage& Backing() { return mBacking; }

protected:
    void closeEvent(QCloseEvent* inEvent) override;
    void keyPressEvent(QKeyEvent* inEvent) override;
    bool event(QEvent* inEvent) override;

private:
    WindowClient* mClient;
    WindowContent* mContent;
    QMenuBar* mMenuBar = nullptr;
    QImage mBacking;
};

// The key strokes of a Qt key press (see KeyStroke).
std::vector<KeyStroke> KeyStrokesFromQt(const QKeyEvent& inEvent);
std::uint16_t ModifiersFromQt(Qt::KeyboardModifiers inModifiers);

// Runs a call from Qt into the client: an exception is caught and dropped, as the event
// loop drops it.
template <class F> inline void CallClient(F&& inCall) noexcept
{
    try {
        inCall();
    } catch (...) {
    }
}

// The host widget of a window made by Window::Make.
WindowHost* HostOf(const Window& inWindow);

}  // namespace Host
