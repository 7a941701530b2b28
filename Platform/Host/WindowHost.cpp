#include "WindowHost.h"

#include "Clocks.h"
#include "LApplication.h"
#include "LMenuBar.h"
#include "LWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace Host {

namespace {
// Menu texts are literal: an '&' is shown, never taken as a shortcut mark.
QString MenuText(QString inText) { return inText.replace(QLatin1Char('&'), QLatin1String("&&")); }
}  // namespace

void AfterHostEvent() { LWindow::DeleteClosedWindows(); }

EventModifiers ModifiersFromQt(Qt::KeyboardModifiers inModifiers)
{
    EventModifiers m = 0;
    if (inModifiers & Qt::ControlModifier) m |= cmdKey;
    if (inModifiers & Qt::ShiftModifier) m |= shiftKey;
    if (inModifiers & Qt::AltModifier) m |= optionKey;
    if (inModifiers & Qt::MetaModifier) m |= controlKey;
    return m;
}

std::vector<EventRecord> KeyEventsFromQt(const QKeyEvent& inEvent)
{
    const EventModifiers mods = ModifiersFromQt(inEvent.modifiers());
    const EventKind kind = inEvent.isAutoRepeat() ? autoKey : keyDown;
    auto one = [&](UInt8 c, UInt8 k) { return std::vector<EventRecord>{MakeKeyEvent(c, k, mods, kind)}; };
    switch (inEvent.key()) {
    case Qt::Key_Return: return one(kReturnCharCode, vkey_Return);
    case Qt::Key_Enter: return one(kEnterCharCode, vkey_Enter);
    case Qt::Key_Escape: return one(kEscapeCharCode, vkey_Escape);
    case Qt::Key_Clear: return one(kClearCharCode, vkey_Clear);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return one(kTabCharCode, vkey_Tab);
    case Qt::Key_Backspace: return one(kBackspaceCharCode, vkey_Backspace);
    case Qt::Key_Delete: return one(kDeleteCharCode, vkey_FwdDelete);
    case Qt::Key_Left: return one(kLeftArrowCharCode, vkey_Left);
    case Qt::Key_Right: return one(kRightArrowCharCode, vkey_Right);
    case Qt::Key_Up: return one(kUpArrowCharCode, vkey_Up);
    case Qt::Key_Down: return one(kDownArrowCharCode, vkey_Down);
    case Qt::Key_Home: return one(kHomeCharCode, vkey_Home);
    case Qt::Key_End: return one(kEndCharCode, vkey_End);
    case Qt::Key_PageUp: return one(kPageUpCharCode, vkey_PageUp);
    case Qt::Key_PageDown: return one(kPageDownCharCode, vkey_PageDown);
    default: break;
    }
    if ((inEvent.modifiers() & Qt::ControlModifier) && inEvent.key() >= 0x20 && inEvent.key() < 0x7F) {
        // Ctrl turns letters into control codes in the text; the record carries the key.
        char c = char(inEvent.key());
        if (c >= 'A' && c <= 'Z' && !(inEvent.modifiers() & Qt::ShiftModifier)) c = char(c - 'A' + 'a');
        return one(UInt8(c), c == '.' ? vkey_Period : 0);
    }
    std::vector<EventRecord> events;
    const QByteArray utf8 = inEvent.text().toUtf8();
    for (char c : utf8) {
        if (UInt8(c) >= 0x20 || c == '\t') {
            events.push_back(MakeKeyEvent(UInt8(c), 0, mods, kind));
        }
    }
    return events;
}

// Content.

WindowContent::WindowContent(LWindow* inWindow, QWidget* inParent) : QWidget(inParent), mWindow(inWindow)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void WindowContent::paintEvent(QPaintEvent*)
{
    if (mImage == nullptr) return;
    QPainter painter(this);
    painter.drawImage(QRectF(0, 0, width(), height()), *mImage);
}

static EventRecord MouseRecord(EventKind inKind, QMouseEvent* inEvent)
{
    EventRecord event;
    event.what = inKind;
    event.when = TickCount();
    const QPoint global = inEvent->globalPosition().toPoint();
    event.where = Point{SInt16(global.y()), SInt16(global.x())};
    event.modifiers = ModifiersFromQt(inEvent->modifiers());
    return event;
}

void WindowContent::mousePressEvent(QMouseEvent* inEvent)
{
    LWindow* window = mWindow;
    if (window == nullptr || inEvent->button() != Qt::LeftButton) return;
    const EventRecord event = MouseRecord(mouseDown, inEvent);
    const QPoint local = inEvent->position().toPoint();
    HostCallback([&] { window->DispatchMouseDown(event, Point{SInt16(local.y()), SInt16(local.x())}); });
    AfterHostEvent();
}

void WindowContent::mouseReleaseEvent(QMouseEvent* inEvent)
{
    LWindow* window = mWindow;
    if (window == nullptr || inEvent->button() != Qt::LeftButton) return;
    const EventRecord event = MouseRecord(mouseUp, inEvent);
    HostCallback([&] { window->DispatchMouseUp(event); });
    AfterHostEvent();
}

void WindowContent::keyPressEvent(QKeyEvent* inEvent)
{
    // Keys that no child widget took: to the window's target chain.
    if (auto* host = dynamic_cast<WindowHost*>(window())) {
        host->HandleKey(inEvent);
    }
}

// Host.

WindowHost::WindowHost(LWindow* inWindow) : QWidget(nullptr), mWindow(inWindow)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mContent = new WindowContent(inWindow, this);
    layout->addWidget(mContent);
}

WindowHost::~WindowHost() = default;

int WindowHost::MenuBarHeight() const { return mMenuBar != nullptr ? mMenuBar->sizeHint().height() : 0; }

void WindowHost::Minimise(bool inMinimised)
{
    if (inMinimised) {
        showMinimized();
    } else {
        showNormal();
    }
}

void WindowHost::RemoveMenuBar()
{
    if (mMenuBar != nullptr) {
        static_cast<QVBoxLayout*>(layout())->setMenuBar(nullptr);
        delete mMenuBar;
        mMenuBar = nullptr;
    }
}

void WindowHost::InstallMenuBar(LMenuBar* inMenuBar)
{
    RemoveMenuBar();
    if (inMenuBar == nullptr) return;
    mMenuBar = new QMenuBar(this);
    for (MenuHandle handle : inMenuBar->GetMenus()) {
        MenuRecord* menu = *handle;
        QMenu* qmenu = mMenuBar->addMenu(MenuText(QString::fromStdString(menu->title)));
        qmenu->setEnabled(menu->enabled);
        struct Entry {
            QAction* action;
            CommandT command;
            QString text;
        };
        auto entries = std::make_shared<std::vector<Entry>>();
        for (const MenuItemRecord& item : menu->items) {
            if (item.separator) {
                qmenu->addSeparator();
                continue;
            }
            QAction* action = qmenu->addAction(MenuText(QString::fromStdString(item.text)));
            action->setEnabled(item.enabled);
            if (item.keyEquivalent != 0) {
                // Shown in the menu; the key itself reaches the window in front, which asks
                // the menu bar for its command (so every window takes the keys, and the
                // item's state is asked when the key comes). Only an open menu acts on it.
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(QChar(item.keyEquivalent).toUpper().unicode())));
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            const CommandT command = item.command;
            entries->push_back(Entry{action, command, action->text()});
            QObject::connect(action, &QAction::triggered, action, [command] {
                HostCallback([&] {
                    LCommander* target = LCommander::GetTarget();
                    if (target == nullptr) target = LCommander::GetTopCommander();
                    if (target != nullptr && command != cmd_Nothing) target->ProcessCommand(command, nullptr);
                });
                AfterHostEvent();
            });
        }
        QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [entries] {
            HostCallback([&] {
                LCommander* target = LCommander::GetTarget();
                if (target == nullptr) target = LCommander::GetTopCommander();
                for (const Entry& entry : *entries) {
                    Boolean enabled = false, usesMark = false;
                    UInt16 mark = 0;
                    Str255 name;
                    name[0] = 0;
                    if (target != nullptr && entry.command != cmd_Nothing) {
                        target->ProcessCommandStatus(entry.command, enabled, usesMark, mark, name);
                    }
                    entry.action->setEnabled(enabled);
                    entry.action->setCheckable(usesMark);
                    entry.action->setChecked(usesMark && mark != 0);
                    entry.action->setText(name[0] != 0
                                              ? MenuText(QString::fromUtf8(reinterpret_cast<const char*>(name + 1), name[0]))
                                              : entry.text);
                }
            });
        });
    }
    static_cast<QVBoxLayout*>(layout())->setMenuBar(mMenuBar);
}

void WindowHost::closeEvent(QCloseEvent* inEvent)
{
    // The window decides: the close box sends the close command.
    inEvent->ignore();
    LWindow* window = mWindow;
    if (window == nullptr) return;
    if (window->GetWindowInfo().closeBox) {
        HostCallback([&] { window->ProcessCommand(cmd_Close, nullptr); });
    }
    AfterHostEvent();
}

void WindowHost::keyPressEvent(QKeyEvent* inEvent) { HandleKey(inEvent); }

void WindowHost::HandleKey(QKeyEvent* inEvent)
{
    LWindow* window = mWindow;
    if (window == nullptr) return;
    bool handled = false;
    for (const EventRecord& record : KeyEventsFromQt(*inEvent)) {
        HostCallback([&] { handled = window->DispatchKey(record) || handled; });
    }
    inEvent->setAccepted(handled);
    AfterHostEvent();
}

void WindowHost::resizeEvent(QResizeEvent* inEvent)
{
    QWidget::resizeEvent(inEvent);
}

bool WindowHost::event(QEvent* inEvent)
{
    LWindow* window = mWindow;
    if (window != nullptr) {
        if (inEvent->type() == QEvent::WindowActivate) {
            HostCallback([&] { window->Activate(); });
        } else if (inEvent->type() == QEvent::WindowDeactivate) {
            HostCallback([&] { window->Deactivate(); });
        }
    }
    return QWidget::event(inEvent);
}

}  // namespace Host
