#include "HostPaneWidget.h"

#include "HostApp.h"
#include "QtControl.h"
#include "WindowHost.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace Host {

namespace {

// Hands mouse presses on the widget to its window's client as clicks in content coordinates.
class ClickForwarder : public QObject {
public:
    explicit ClickForwarder(const std::function<WidgetPlacement()>* inPlacement) : mPlacement(inPlacement) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            WindowHost* host = HostWindow();
            if (host == nullptr || host->Client() == nullptr || widget == nullptr ||
                mouse->button() != Qt::LeftButton) {
                return true;
            }
            const QPoint local = mouse->position().toPoint();
            const QPoint inContent = widget->mapTo(host->Content(), local);
            const QPoint global = widget->mapToGlobal(local);
            // Only Ctrl and Shift count on a widget.
            const std::uint16_t modifiers = ModifiersFromQt(mouse->modifiers()) & (kModCommand | kModShift);
            const MouseClick click{global.x(), global.y(), inContent.x(), inContent.y(), modifiers};
            // Closed windows go after the event (the event loop deletes them), not inside
            // this filter, which belongs to a pane of the window.
            WindowClient* client = host->Client();
            CallClient([&] { client->MouseDown(click); });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            WindowHost* host = HostWindow();
            if (WindowClient* client = host ? host->Client() : nullptr) {
                CallClient([&] { client->MouseUp(MouseClick{}); });
            }
            return true;
        }
        default:
            return false;
        }
    }

private:
    WindowHost* HostWindow() const
    {
        const WidgetPlacement placement = (*mPlacement)();
        return placement.window != nullptr ? HostOf(*placement.window) : nullptr;
    }

    const std::function<WidgetPlacement()>* mPlacement;
};

}  // namespace

struct PaneWidget::Impl {
    std::function<WidgetPlacement()> placement;
    std::unique_ptr<Control> control;
    QPointer<QWidget> widget;
    std::unique_ptr<ClickForwarder> forwarder;
};

PaneWidget::PaneWidget(std::function<WidgetPlacement()> inPlacement) : mImpl(std::make_unique<Impl>())
{
    mImpl->placement = std::move(inPlacement);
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

void PaneWidget::Set(std::unique_ptr<Control> inControl)
{
    EnsureApplication();
    if (mImpl->widget) {
        mImpl->widget->deleteLater();
    }
    QWidget* inWidget = WidgetOf(inControl.get());
    mImpl->control = std::move(inControl);
    mImpl->widget = inWidget;
    if (!mImpl->forwarder) {
        mImpl->forwarder = std::make_unique<ClickForwarder>(&mImpl->placement);
    }
    inWidget->setFocusPolicy(Qt::NoFocus);
    inWidget->installEventFilter(mImpl->forwarder.get());
    inWidget->hide();
}

Control* PaneWidget::Get() const
{
    return mImpl->control.get();
}

void PaneWidget::Sync()
{
    QWidget* widget = mImpl->widget;
    if (widget == nullptr) {
        return;
    }
    const WidgetPlacement placement = mImpl->placement();
    QWidget* content = placement.window != nullptr ? HostOf(*placement.window)->Content() : nullptr;
    if (content == nullptr) {
        widget->hide();
        return;
    }
    if (widget->parentWidget() != content) {
        widget->setParent(content);
        // Widgets stack in the order their panes were added: the later lies on top.
        widget->raise();
    }
    if (placement.hasFrame) {
        const PixelRect& frame = placement.frame;
        widget->setGeometry(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    }
    widget->setEnabled(placement.enabled);
    widget->setVisible(placement.visible);
}

}  // namespace Host
