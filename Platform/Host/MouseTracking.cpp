#include "MouseTracking.h"

#include "HostApp.h"
#include "HostModal.h"
#include "WindowHost.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>

namespace Host {

namespace {

struct Script {
    bool active = false;
    std::deque<MousePoint> positions;
    MousePoint last{0, 0};
};

Script& TheScript()
{
    static Script script;
    return script;
}

// While a control tracks, the tracking looks at the mouse alone: keys, shortcuts and close
// requests are dropped before they reach the program (a key must not close the window whose
// control tracks). A nested wait ends at the next mouse event.
class MouseWatch : public QObject {
public:
    explicit MouseWatch(QEventLoop* loop) : mLoop(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (mLoop != nullptr) mLoop->quit();
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }

private:
    QEventLoop* mLoop;
};

}  // namespace

void SetMouseScript(const std::vector<MousePoint>& inPositions)
{
    Script& s = TheScript();
    s.active = true;
    s.positions.assign(inPositions.begin(), inPositions.end());
}

void ClearMouseScript()
{
    TheScript() = Script{};
}

bool MouseScriptActive()
{
    return TheScript().active;
}

struct MouseTracker::Guarded {
    QPointer<QWidget> widget;
};

MouseTracker::MouseTracker(const Window* inWindow)
    : mContent(std::make_unique<Guarded>(Guarded{inWindow != nullptr ? HostOf(*inWindow)->Content() : nullptr}))
{
    EnsureApplication();
}

MouseTracker::~MouseTracker() = default;

bool MouseTracker::StillDown(MousePoint& outWhere)
{
    Script& s = TheScript();
    if (s.active) {
        {
            // What the host has for the program meanwhile arrives as it would while a
            // person holds the button.
            ModalScope paused;
            MouseWatch watch(nullptr);
            qApp->installEventFilter(&watch);
            QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
            qApp->removeEventFilter(&watch);
        }
        if (s.positions.empty()) {
            // Released where the mouse last was (where it was pressed, for an empty script).
            if (mTookScripted) {
                outWhere = s.last;
            }
            return false;
        }
        mTookScripted = true;
        s.last = s.positions.front();
        s.positions.pop_front();
        outWhere = s.last;
        return true;
    }
    {
        ModalScope paused;
        QEventLoop loop;
        MouseWatch watch(&loop);
        qApp->installEventFilter(&watch);
        QTimer::singleShot(kRepeatMs, &loop, &QEventLoop::quit);
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
            loop.exec(QEventLoop::ExcludeSocketNotifiers);
        }
        qApp->removeEventFilter(&watch);
    }
    QWidget* content = mContent->widget.data();
    if (content == nullptr) {
        return false;  // the widget went away: the tracking is over
    }
    const QPoint local = content->mapFromGlobal(QCursor::pos());
    outWhere = MousePoint{std::int16_t(local.y()), std::int16_t(local.x())};
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

}  // namespace Host
