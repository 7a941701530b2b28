/*
 * Turns Qt events on a top-level widget and its content area into calls on the window's client,
 * and offers that widget to the program as a plain window. An event handler first takes the client
 * pointer, then calls the client through CallClient, which drops exceptions, and input and close
 * handlers finish with AfterEvent. Drawing goes the other way: NewBacking puts an image into the
 * host widget, a surface draws into it, and ShowBacking asks for a repaint that copies it to the
 * screen. Destroying the window detaches the client first and leaves the widget to Qt's deferred
 * deletion, so a handler still running keeps a live widget.
 */
#include "WindowHost.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "HostApp.h"
#include "HostImageSurface.h"

namespace Host {

namespace {
// Menu texts are literal: an '&' is shown, never taken as a shortcut mark.
QString MenuText(QString inText)
{
    // Qt shows a doubled ampersand as one character, so "Cut & Paste" is passed on as "Cut &&
    // Paste".
    return inText.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// After a window's event: its client (the one of the event, even when it closed meanwhile).
void AfterEvent(WindowClient* inClient)
{
    if (inClient != nullptr) CallClient([&] { inClient->AfterEvent(); });
}
}  // namespace

// Ctrl plays the part of the command key here and the Meta key that of control, so Ctrl+Shift+S
// arrives as kModCommand | kModShift.
std::uint16_t ModifiersFromQt(Qt::KeyboardModifiers inModifiers)
{
    std::uint16_t m = 0;
    if (inModifiers & Qt::ControlModifier) m |= kModCommand;
    if (inModifiers & Qt::ShiftModifier) m |= kModShift;
    if (inModifiers & Qt::AltModifier) m |= kModOption;
    if (inModifiers & Qt::MetaModifier) m |= kModControl;
    return m;
}

// One key press can give no strokes, one or several. Named keys are matched first, then Ctrl
// combinations by key code, and whatever is left goes by the text Qt made of it, byte for byte.
std::vector<KeyStroke> KeyStrokesFromQt(const QKeyEvent& inEvent)
{
    const std::uint16_t mods = ModifiersFromQt(inEvent.modifiers());
    const bool repeat = inEvent.isAutoRepeat();
    auto one = [&](NamedKey k, std::uint8_t c = 0) { return std::vector<KeyStroke>{KeyStroke{k, c, mods, repeat}}; };
    switch (inEvent.key()) {
    case Qt::Key_Return:
        return one(NamedKey::Return);
    case Qt::Key_Enter:
        return one(NamedKey::Enter);
    case Qt::Key_Escape:
        return one(NamedKey::Escape);
    case Qt::Key_Clear:
        return one(NamedKey::Clear);
    // Qt reports Shift+Tab as Backtab; both become Tab, and the shift bit in mods tells them
    // apart.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return one(NamedKey::Tab);
    case Qt::Key_Backspace:
        return one(NamedKey::Backspace);
    case Qt::Key_Delete:
        return one(NamedKey::Delete);
    case Qt::Key_Left:
        return one(NamedKey::Left);
    case Qt::Key_Right:
        return one(NamedKey::Right);
    case Qt::Key_Up:
        return one(NamedKey::Up);
    case Qt::Key_Down:
        return one(NamedKey::Down);
    case Qt::Key_Home:
        return one(NamedKey::Home);
    case Qt::Key_End:
        return one(NamedKey::End);
    case Qt::Key_PageUp:
        return one(NamedKey::PageUp);
    case Qt::Key_PageDown:
        return one(NamedKey::PageDown);
    default:
        break;
    }
    // The range test keeps the key within printable ASCII, so the narrowing to char below loses
    // nothing.
    if ((inEvent.modifiers() & Qt::ControlModifier) && inEvent.key() >= 0x20 && inEvent.key() < 0x7F) {
        // Ctrl turns letters into control codes in the text; the stroke carries the key.
        char c = char(inEvent.key());
        // Qt gives letter keys their capital codes whether or not Shift is down. Ctrl+S comes in
        // as 'S' (0x53) and leaves as 's' (0x73); with Shift held it stays 'S'.
        if (c >= 'A' && c <= 'Z' && !(inEvent.modifiers() & Qt::ShiftModifier)) c = char(c - 'A' + 'a');
        return one(c == '.' ? NamedKey::Period : NamedKey::None, std::uint8_t(c));
    }
    std::vector<KeyStroke> strokes;
    const QByteArray utf8 = inEvent.text().toUtf8();
    // A character outside ASCII gives one stroke for each UTF-8 byte: "é" yields 0xC3 and then
    // 0xA9. The client has to put such bytes together in the order they come.
    for (char c : utf8) {
        // The cast matters where char is signed: 0xC3 would be negative, fail the comparison and
        // be dropped along with the control codes.
        if (std::uint8_t(c) >= 0x20 || c == '\t') {
            strokes.push_back(KeyStroke{NamedKey::None, std::uint8_t(c), mods, repeat});
        }
    }
    return strokes;
}

// Content.

WindowContent::WindowContent(WindowHost* inHost, QWidget* inParent) : QWidget(inParent), mHost(inHost)
{
    // Qt need not erase the background first, because paintEvent covers the whole widget with the
    // image; this avoids flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void WindowContent::paintEvent(QPaintEvent*)
{
    // There is no image before the first NewBacking and again once the window is being destroyed.
    if (mImage == nullptr) return;
    QPainter painter(this);
    // The target rectangle is in widget units, so an 800 x 600 image in a 400 x 300 content is
    // fitted to it, and on a screen of ratio 2 each image pixel meets one screen pixel.
    painter.drawImage(QRectF(0, 0, width(), height()), *mImage);
}

// Carries both positions, since the client may need the screen's as well as the content's;
// fractions of a pixel are rounded.
static MouseClick ClickFromQt(QMouseEvent* inEvent)
{
    const QPoint global = inEvent->globalPosition().toPoint();
    const QPoint local = inEvent->position().toPoint();
    return MouseClick{global.x(), global.y(), local.x(), local.y(), ModifiersFromQt(inEvent->modifiers())};
}

// The second press of a double click comes here too, as QWidget's default double-click handler
// calls this one. The client is read once before the call, because a window closed by the click
// has cleared its own pointer by the time AfterEvent runs; the client object itself must outlive
// both calls.
void WindowContent::mousePressEvent(QMouseEvent* inEvent)
{
    WindowClient* client = mHost->Client();
    if (client == nullptr || inEvent->button() != Qt::LeftButton) return;
    const MouseClick click = ClickFromQt(inEvent);
    CallClient([&] { client->MouseDown(click); });
    AfterEvent(client);
}

void WindowContent::mouseReleaseEvent(QMouseEvent* inEvent)
{
    WindowClient* client = mHost->Client();
    if (client == nullptr || inEvent->button() != Qt::LeftButton) return;
    const MouseClick click = ClickFromQt(inEvent);
    CallClient([&] { client->MouseUp(click); });
    AfterEvent(client);
}

void WindowContent::keyPressEvent(QKeyEvent* inEvent)
{
    // Keys that no child widget took: to the window's client.
    mHost->HandleKey(inEvent);
}

// Host.

WindowHost::WindowHost(WindowClient* inClient) : QWidget(nullptr), mClient(inClient)
{
    // Without margins or spacing the content fills the host right up to the menu bar, which the
    // size sums in QtWindow count on.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mContent = new WindowContent(this, this);
    layout->addWidget(mContent);
}

WindowHost::~WindowHost() = default;

int WindowHost::MenuBarHeight() const
{
    // The size hint is used because the bar's actual height is not settled until the layout has
    // run, and sizes are computed before the window is shown.
    return mMenuBar != nullptr ? mMenuBar->sizeHint().height() : 0;
}

void WindowHost::Minimise(bool inMinimised)
{
    if (inMinimised) {
        showMinimized();
    } else {
        showNormal();
    }
}

// The layout lets go of the bar before it is deleted. The bar owns its menus, and they own their
// actions, so the connections made in InstallMenuBar end here as well.
void WindowHost::RemoveMenuBar()
{
    if (mMenuBar != nullptr) {
        static_cast<QVBoxLayout*>(layout())->setMenuBar(nullptr);
        delete mMenuBar;
        mMenuBar = nullptr;
    }
}

void WindowHost::InstallMenuBar(const std::vector<MenuView>& inMenus)
{
    RemoveMenuBar();
    mMenuBar = new QMenuBar(this);
    for (const MenuView& menu : inMenus) {
        QMenu* qmenu = mMenuBar->addMenu(MenuText(QString::fromStdString(menu.title)));
        qmenu->setEnabled(menu.enabled);
        struct Entry {
            QAction* action;
            std::int32_t command;
            QString text;
        };
        // Shared with the aboutToShow handler, which keeps the list alive after this function
        // returns.
        auto entries = std::make_shared<std::vector<Entry>>();
        for (const MenuItemView& item : menu.items) {
            if (item.separator) {
                qmenu->addSeparator();
                continue;
            }
            QAction* action = qmenu->addAction(MenuText(QString::fromStdString(item.text)));
            action->setEnabled(item.enabled);
            if (item.keyEquivalent != 0) {
                // Shown in the menu; the key itself reaches the window in front, whose
                // client finds the item's command (so every window takes the keys, and the
                // item's state is asked when the key comes). Only an open menu acts on it.
                action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(QChar(item.keyEquivalent).toUpper().unicode())));
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            const std::int32_t command = item.command;
            // The text kept here already has its ampersands doubled, so it is put back later
            // without another pass through MenuText.
            entries->push_back(Entry{action, command, action->text()});
            QPointer<WindowHost> host(this);
            QObject::connect(action, &QAction::triggered, action, [host, command] {
                WindowClient* client = host ? host->Client() : nullptr;
                if (client == nullptr) return;
                CallClient([&] { client->MenuCommand(command); });
                AfterEvent(client);
            });
        }
        QPointer<WindowHost> host(this);
        // The states are asked afresh at every opening, so a change in the program needs no
        // rebuilding of the bar. A name from the client replaces the item's text for that opening;
        // without one the original text returns.
        QObject::connect(qmenu, &QMenu::aboutToShow, qmenu, [host, entries] {
            WindowClient* client = host ? host->Client() : nullptr;
            for (const Entry& entry : *entries) {
                CommandState state;
                if (client != nullptr) CallClient([&] { state = client->MenuStatus(entry.command); });
                entry.action->setEnabled(state.enabled);
                // Checkable is set before checked, as Qt shows a mark on checkable actions only.
                // Choosing such an action makes Qt toggle its mark, but the next opening sets it
                // from the client again.
                entry.action->setCheckable(state.usesMark);
                entry.action->setChecked(state.usesMark && state.marked);
                entry.action->setText(!state.name.empty() ? MenuText(QString::fromStdString(state.name)) : entry.text);
            }
        });
    }
    static_cast<QVBoxLayout*>(layout())->setMenuBar(mMenuBar);
}

void WindowHost::closeEvent(QCloseEvent* inEvent)
{
    // The window decides: the close box asks the client.
    inEvent->ignore();
    // CloseRequested may destroy the window, which clears mClient, so AfterEvent needs this copy.
    // The widget outlives the handler because its deletion is deferred.
    WindowClient* client = mClient;
    if (client == nullptr) return;
    CallClient([&] { client->CloseRequested(); });
    AfterEvent(client);
}

void WindowHost::keyPressEvent(QKeyEvent* inEvent)
{
    HandleKey(inEvent);
}

void WindowHost::HandleKey(QKeyEvent* inEvent)
{
    WindowClient* client = mClient;
    if (client == nullptr) return;
    bool handled = false;
    for (const KeyStroke& stroke : KeyStrokesFromQt(*inEvent)) {
        // Key stands on the left of the || so that it runs for every stroke. The other way round,
        // the first stroke taken would keep the remaining bytes of a multi-byte character from the
        // client.
        CallClient([&] { handled = client->Key(stroke) || handled; });
    }
    // The event counts as taken if at least one stroke was; otherwise Qt offers it to the parent
    // widget.
    inEvent->setAccepted(handled);
    AfterEvent(client);
}

// The client hears of the activation before Qt's own handling, and the event is passed on to
// QWidget in either case.
bool WindowHost::event(QEvent* inEvent)
{
    WindowClient* client = mClient;
    if (client != nullptr) {
        if (inEvent->type() == QEvent::WindowActivate) {
            CallClient([&] { client->Activated(true); });
        } else if (inEvent->type() == QEvent::WindowDeactivate) {
            CallClient([&] { client->Activated(false); });
        }
    }
    return QWidget::event(inEvent);
}

// The plain window over the widgets.

namespace {

class QtWindow final : public Window {
public:
    QtWindow(WindowClient& inClient, const WindowStyle& inStyle) : mHost(new WindowHost(&inClient))
    {
        // CustomizeWindowHint turns off the default title bar buttons, so the close button is
        // there only when the style asks for it.
        Qt::WindowFlags flags =
            Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint;
        if (inStyle.closeBox) flags |= Qt::WindowCloseButtonHint;
        mHost->setWindowFlags(flags);
        SetTitle(inStyle.title);
        if (inStyle.modal) mHost->setWindowModality(Qt::ApplicationModal);
    }

    ~QtWindow() override
    {
        // Detaching comes first: hiding an active window can send a deactivation, which must not
        // reach the client during destruction.
        mHost->Detach();
        mHost->hide();
        // The widget may be inside one of its own event handlers (the close box): Qt
        // deletes it once that handler has returned.
        mHost->Content()->SetImage(nullptr);
        mHost->deleteLater();
    }

    WindowHost* Host() const { return mHost; }

    void SetTitle(std::string_view inTitle) override
    {
        mHost->setWindowTitle(QString::fromUtf8(inTitle.data(), qsizetype(inTitle.size())));
    }
    void InstallMenuBar(const std::vector<MenuView>& inMenus) override { mHost->InstallMenuBar(inMenus); }
    void RemoveMenuBar() override { mHost->RemoveMenuBar(); }

    // The bar's height is read now, so the menu bar should be installed before a fixed size is
    // set: content of 400 x 300 under a 24 pixel bar makes a host of 400 x 324.
    void SetContentSize(int inWidth, int inHeight, bool inResizable) override
    {
        mHost->Content()->setFixedSize(inWidth, inHeight);
        if (!inResizable) {
            mHost->setFixedSize(inWidth, inHeight + mHost->MenuBarHeight());
        } else if (mSized) {
            mHost->resize(inWidth, inHeight + mHost->MenuBarHeight());
        }
        mSized = true;
    }

    void GetContentOrigin(int& outH, int& outV) const override
    {
        const QPoint topLeft = mHost->Content()->mapToGlobal(QPoint(0, 0));
        outH = topLeft.x();
        outV = topLeft.y();
    }

    void MoveContentTo(int inH, int inV) override
    {
        if (!mPlaced) {
            // Not shown yet: the content lies below the menu bar.
            mHost->move(inH, inV - mHost->MenuBarHeight());
            mPlaced = true;
            return;
        }
        int h = 0, v = 0;
        GetContentOrigin(h, v);
        const QPoint hostPos = mHost->pos();
        // Moving by the difference keeps title bar and borders out of the sum. With the host at
        // (100, 100), its content at (110, 150) and (200, 200) wanted, the host goes to (190,
        // 150).
        mHost->move(hostPos.x() + (inH - h), hostPos.y() + (inV - v));
    }

    void Centre() override
    {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect avail = screen->availableGeometry();
            // Centred across, but a third of the way down: with 300 pixels of height to spare, 100
            // lie above the window and 200 below.
            mHost->move(avail.x() + (avail.width() - mHost->width()) / 2,
                        avail.y() + (avail.height() - mHost->height()) / 3);
        }
    }

    bool IsShown() const override { return mHost->isVisible(); }
    void Show() override { mHost->show(); }
    void Hide() override { mHost->hide(); }
    void Raise() override
    {
        mHost->raise();
        mHost->activateWindow();
    }
    void Minimise(bool inMinimised) override { mHost->Minimise(inMinimised); }

    std::unique_ptr<Surface> NewBacking(int inWidth, int inHeight, int inRatio, PixelColor inFill) override
    {
        // Size 0 is raised to 1, since a QImage without pixels is null and cannot be painted on.
        // 400 x 300 at ratio 2 gives 800 x 600 image pixels.
        QImage image(std::max(1, inWidth) * inRatio, std::max(1, inHeight) * inRatio,
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(inRatio);
        // The fill is read as 0xRRGGBB and made opaque: 0xFF8000 becomes red 255, green 128, blue
        // 0.
        image.fill(QColor(int((inFill >> 16) & 0xFF), int((inFill >> 8) & 0xFF), int(inFill & 0xFF)));
        // The image moves into the host's own member, whose address stays the same, so the content
        // and the surface can both hold a pointer to it while the host lives.
        mHost->Backing() = std::move(image);
        mHost->Content()->SetImage(&mHost->Backing());
        return NewImageSurface(&mHost->Backing());
    }

    // Only schedules a repaint; several calls before Qt gets to it end in one.
    void ShowBacking() override { mHost->Content()->update(); }

private:
    WindowHost* mHost;
    bool mSized = false;
    bool mPlaced = false;
};

}  // namespace

std::unique_ptr<Window> Window::Make(WindowClient& inClient, const WindowStyle& inStyle)
{
    // Qt cannot create a widget before the application object exists.
    EnsureApplication();
    return std::make_unique<QtWindow>(inClient, inStyle);
}

WindowHost* HostOf(const Window& inWindow)
{
    // The cast is unchecked, so a Window of another class must not be passed here.
    return static_cast<const QtWindow&>(inWindow).Host();
}

// May be a fraction such as 1.5, so callers that need whole image pixels must round it.
double ScreenPixelRatio()
{
    EnsureApplication();
    if (QScreen* screen = QGuiApplication::primaryScreen()) return screen->devicePixelRatio();
    return 1.0;
}

}  // namespace Host
