/*
 * Keeps a Qt widget in step with the pane that owns it. Set takes the widget and installs a
 * ClickForwarder on it; Sync then puts it into the window's content widget and copies the pane's
 * frame, enabled state and visibility. Mouse presses and releases go the other way: the filter
 * withholds them from the widget and hands them to the window.
 */
#include "TWidgetPane.h"

#include "Events.h"
#include "HostApp.h"
#include "LApplication.h"
#include "LWindow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace Host {

namespace {

// Hands mouse presses on the widget to the pane's window as clicks in port coordinates.
class ClickForwarder : public QObject {
public:
    explicit ClickForwarder(LPane* inOwner) : mOwner(inOwner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            LWindow* window = mOwner->GetContainerWindow();
            if (window == nullptr || widget == nullptr || mouse->button() != Qt::LeftButton) {
                // True also withholds presses that are not forwarded: other buttons, or a pane
                // outside a window.
                return true;
            }
            const QPoint local = mouse->position().toPoint();
            // mapTo needs the content widget as an ancestor, which Sync arranges. A press at x 3,
            // y 4 in a widget placed at 10, 20 becomes x 13, y 24, passed on as Point{24, 13}:
            // vertical first.
            const QPoint inContent = widget->mapTo(window->GetContentWidget(), local);
            const QPoint global = widget->mapToGlobal(local);
            EventRecord record;
            record.what = mouseDown;
            record.where = Point{SInt16(global.y()), SInt16(global.x())};
            record.modifiers = (mouse->modifiers() & Qt::ControlModifier) ? EventModifiers(cmdKey) : EventModifiers(0);
            if (mouse->modifiers() & Qt::ShiftModifier) {
                record.modifiers |= shiftKey;
            }
            const Point where{SInt16(inContent.y()), SInt16(inContent.x())};
            // Closed windows go after the event (the event loop deletes them), not inside
            // this filter, which belongs to a pane of the window.
            HostCallback([&] { window->DispatchMouseDown(record, where); });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (LWindow* window = mOwner->GetContainerWindow()) {
                EventRecord record;
                record.what = mouseUp;
                HostCallback([&] { window->DispatchMouseUp(record); });
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    LPane* mOwner;
};

}  // namespace

struct PaneWidget::Impl {
    LPane* owner;
    // Becomes null by itself when Qt deletes the widget, for example along with its parent content
    // widget.
    QPointer<QWidget> widget;
    std::unique_ptr<ClickForwarder> forwarder;
};

PaneWidget::PaneWidget(LPane* inOwner) : mImpl(std::make_unique<Impl>())
{
    mImpl->owner = inOwner;
}

PaneWidget::~PaneWidget()
{
    // The widget may be the one whose event is being handled: let Qt delete it later.
    if (mImpl->widget) {
        // The forwarder dies with mImpl, while the widget lives on until its deferred deletion.
        mImpl->widget->removeEventFilter(mImpl->forwarder.get());
        mImpl->widget->hide();
        mImpl->widget->deleteLater();
    }
}

void PaneWidget::Set(QWidget* inWidget)
{
    EnsureApplication();
    if (mImpl->widget) {
        mImpl->widget->deleteLater();
    }
    mImpl->widget = inWidget;
    if (!mImpl->forwarder) {
        mImpl->forwarder = std::make_unique<ClickForwarder>(mImpl->owner);
    }
    inWidget->setFocusPolicy(Qt::NoFocus);
    inWidget->installEventFilter(mImpl->forwarder.get());
    // Hidden until Sync gives it a parent: shown without one, it would be a window of its own.
    inWidget->hide();
}

QWidget* PaneWidget::Get() const
{
    return mImpl->widget;
}

void PaneWidget::Sync()
{
    QWidget* widget = mImpl->widget;
    if (widget == nullptr) {
        return;
    }
    LWindow* window = mImpl->owner->GetContainerWindow();
    QWidget* content = window ? window->GetContentWidget() : nullptr;
    if (content == nullptr) {
        widget->hide();
        return;
    }
    if (widget->parentWidget() != content) {
        widget->setParent(content);
        // Widgets stack in the order their panes were added: the later lies on top.
        widget->raise();
    }
    Rect frame;
    // Without a port frame the widget keeps its last geometry. A frame with left 10, top 20, right
    // 110, bottom 40 gives a widget 100 wide and 20 high.
    if (mImpl->owner->CalcPortFrameRect(frame)) {
        widget->setGeometry(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    }
    widget->setEnabled(mImpl->owner->IsEnabled() && mImpl->owner->IsActive());
    // Must follow setParent, which hides the widget.
    widget->setVisible(mImpl->owner->IsVisible());
}

}  // namespace Host
