// The Qt side of a window: a top-level widget that may carry the menu bar, and a content
// widget that shows the window's backing image and is the parent of the panes' widgets.
// Paint only copies the image; mouse, key, activation and close events go to the window.
#pragma once

#include "Events.h"

#include <QWidget>

#include <vector>

class LWindow;
class LMenuBar;
class QKeyEvent;
class QImage;
class QMenuBar;

namespace Host {

class WindowContent : public QWidget {
public:
    WindowContent(LWindow* inWindow, QWidget* inParent);
    void SetImage(const QImage* inImage) { mImage = inImage; }

protected:
    void paintEvent(QPaintEvent* inEvent) override;
    void mousePressEvent(QMouseEvent* inEvent) override;
    void mouseReleaseEvent(QMouseEvent* inEvent) override;
    void keyPressEvent(QKeyEvent* inEvent) override;

private:
    LWindow* mWindow;
    const QImage* mImage = nullptr;
};

class WindowHost : public QWidget {
public:
    explicit WindowHost(LWindow* inWindow);
    ~WindowHost() override;
    WindowContent* Content() const { return mContent; }
    // Builds (or rebuilds) the menu bar from the application's menus.
    void InstallMenuBar(LMenuBar* inMenuBar);
    void RemoveMenuBar();
    QMenuBar* MenuBar() const { return mMenuBar; }
    int MenuBarHeight() const;
    // The window is going away: send it no more events.
    void Detach() { mWindow = nullptr; }
    // A key press for the window's target chain; accepted when some commander handled it.
    void HandleKey(QKeyEvent* inEvent);
    // Minimises the window (true) or shows it normally again (false).
    void Minimise(bool inMinimised);

protected:
    void closeEvent(QCloseEvent* inEvent) override;
    void keyPressEvent(QKeyEvent* inEvent) override;
    void resizeEvent(QResizeEvent* inEvent) override;
    bool event(QEvent* inEvent) override;

private:
    LWindow* mWindow;
    WindowContent* mContent;
    QMenuBar* mMenuBar = nullptr;
};

// The key-down records of a Qt key press: the character code in the low byte, the key code
// in the next; Ctrl gives cmdKey, Shift shiftKey, Alt optionKey, Meta controlKey. A text of
// several bytes (UTF-8) gives one record per byte.
std::vector<EventRecord> KeyEventsFromQt(const QKeyEvent& inEvent);
EventModifiers ModifiersFromQt(Qt::KeyboardModifiers inModifiers);

// The windows' key, mouse and close handling runs through here so an exception of the
// program's code is dropped and closed windows are deleted after the event.
void AfterHostEvent();

}  // namespace Host
