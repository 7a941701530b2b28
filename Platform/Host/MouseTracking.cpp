/*
 * Answers, one step per call, where a pressed mouse is and whether its button is still down.
 * StillDown first looks at the script shared by the process and, if one is active, answers from it
 * without running an event loop. Otherwise it waits in a nested loop that MouseWatch or a timer
 * ends, then reads the live cursor and button.
 */
#include "MouseTracking.h"

#include "HostApp.h"
#include "HostModal.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>

namespace Host {

namespace {

// An active script stays active once its positions run out, so StillDown goes on answering false
// instead of turning to the real mouse.
struct Script {
    bool active = false;
    std::deque<Point> positions;
    Point last{0, 0};
};

Script& TheScript()
{
    static Script script;
    return script;
}

// Ends a nested wait at the next mouse event.
class MouseWatch : public QObject {
public:
    explicit MouseWatch(QEventLoop* loop) : mLoop(loop) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            mLoop->quit();
            break;
        default:
            break;
        }
        // False passes the event on to its receiver; the filter only watches.
        return false;
    }

private:
    QEventLoop* mLoop;
};

}  // namespace

void SetMouseScript(const std::vector<Point>& inPositions)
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

MouseTracker::MouseTracker(QWidget* inContent) : mContent(inContent)
{
    EnsureApplication();
}

MouseTracker::~MouseTracker() = default;

bool MouseTracker::StillDown(Point& outWhere)
{
    Script& s = TheScript();
    if (s.active) {
        if (s.positions.empty()) {
            // Released where the mouse last was (where it was pressed, for an empty script).
            if (mTookScripted) {
                outWhere = s.last;
            }
            return false;
        }
        // SetMouseScript does not reset last, so this flag keeps an empty script from reporting a
        // position that another tracker took.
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
        // With the button already up there is no release to wait for, so the loop is skipped.
        if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
            loop.exec(QEventLoop::ExcludeSocketNotifiers);
        }
        qApp->removeEventFilter(&watch);
    }
    const QPoint local = mContent ? mContent->mapFromGlobal(QCursor::pos()) : QCursor::pos();
    outWhere = Point{SInt16(local.y()), SInt16(local.x())};
    return (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
}

}  // namespace Host
