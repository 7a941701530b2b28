/*
 * Puts Qt widgets behind the plain Control interface. A factory ensures the application exists,
 * creates a widget without a parent, sets it up and wraps it in the class for its kind. The
 * wrapper refers to the widget through a QPointer, which turns null when Qt destroys the widget,
 * so calls test it first and then do nothing or return -1. What a kind of control does not
 * override falls back to the empty defaults of Control.
 */
#include "HostControls.h"

#include "HostApp.h"
#include "HostImageSurface.h"
#include "HostModal.h"
#include "QDFonts.h"
#include "QtControl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace Host {

namespace {

QString FromUtf8(std::string_view inText)
{
    // The length is passed along because a string_view need not end in a zero byte.
    return QString::fromUtf8(inText.data(), qsizetype(inText.size()));
}

// Item texts are literal: an '&' is shown, never taken as a shortcut mark.
QString LiteralText(std::string_view inText)
{
    // Qt menus draw "&&" as one '&': "R&D" is passed as "R&&D" and shows as "R&D".
    return FromUtf8(inText).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Shared part of the wrappers. Keeping the exact widget type W lets derived classes call its own
// methods without casts.
template <class W> class QtControlOf : public QtControl {
public:
    explicit QtControlOf(W* inWidget) : mWidget(inWidget) {}
    QWidget* Widget() const override { return mWidget; }
    void SetFont(const FontRequest& inFont) override
    {
        if (mWidget) mWidget->setFont(QDFont(inFont));
    }
    void Repaint() override
    {
        if (mWidget) mWidget->update();
    }
    void StartTicker(int inIntervalMs, std::function<void()> inTick) override
    {
        if (!mWidget) return;
        // The timer is a child of the widget and dies with it, so no tick can follow the widget's
        // end. The object name is how StopTicker finds it again.
        auto* ticker = new QTimer(mWidget);
        ticker->setObjectName(kTickerName);
        ticker->setInterval(inIntervalMs);
        QObject::connect(ticker, &QTimer::timeout, ticker, std::move(inTick));
        ticker->start();
    }
    void StopTicker() override
    {
        // Deleting the timer also stops it. findChild gives null when no ticker is running, and
        // deleting null does nothing.
        if (mWidget) delete mWidget->template findChild<QTimer*>(kTickerName);
    }

protected:
    QPointer<W> mWidget;
};

class PushButton final : public QtControlOf<QPushButton> {
public:
    using QtControlOf::QtControlOf;
    void SetText(std::string_view inText) override
    {
        if (mWidget) mWidget->setText(FromUtf8(inText));
    }
    void SetDefault(bool inDefault) override
    {
        if (mWidget) mWidget->setDefault(inDefault);
    }
    void SetDown(bool inDown) override
    {
        // Changes the look only: setting the button down emits no pressed or clicked signal.
        if (mWidget) mWidget->setDown(inDown);
    }
};

class CheckBox final : public QtControlOf<QCheckBox> {
public:
    using QtControlOf::QtControlOf;
    void SetText(std::string_view inText) override
    {
        if (mWidget) mWidget->setText(FromUtf8(inText));
    }
    void SetChecked(bool inChecked) override
    {
        if (mWidget) mWidget->setChecked(inChecked);
    }
    void SetDown(bool inDown) override
    {
        if (mWidget) mWidget->setDown(inDown);
    }
};

class PopupField final : public QtControlOf<QComboBox> {
public:
    using QtControlOf::QtControlOf;
    void SetItems(const std::vector<std::string>& inItems) override
    {
        if (!mWidget) return;
        // Counts are compared first, then texts up to the first difference: "A, B, C" against "A,
        // X, C" stops at index 1 and refills. An unchanged list keeps its current item; a refill
        // resets it, so SetCurrent belongs after SetItems.
        bool same = mWidget->count() == int(inItems.size());
        for (size_t i = 0; same && i < inItems.size(); ++i) {
            same = mWidget->itemText(int(i)) == QString::fromStdString(inItems[i]);
        }
        if (!same) {
            mWidget->clear();
            for (const std::string& item : inItems) mWidget->addItem(QString::fromStdString(item));
        }
    }
    void SetCurrent(int inIndex) override
    {
        if (mWidget) mWidget->setCurrentIndex(inIndex);
    }
    int PopUpMenu(const std::vector<MenuItemView>& inItems, int inCurrent) override
    {
        // The menu owns its actions and ends with this call, so the chosen index must be read
        // before returning.
        QMenu menu(mWidget.data());
        QAction* current = nullptr;
        for (size_t i = 0; i < inItems.size(); ++i) {
            const MenuItemView& item = inItems[i];
            // Separators carry no index but still use one up: in "Open, separator, Close",
            // choosing Close returns 2.
            if (item.separator) {
                menu.addSeparator();
                continue;
            }
            QAction* action = menu.addAction(LiteralText(item.text));
            action->setData(int(i));
            action->setCheckable(true);
            action->setChecked(int(i) == inCurrent);
            action->setEnabled(item.enabled);
            if (int(i) == inCurrent) current = action;
        }
        const QPoint at = mWidget ? mWidget->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
        // Lives until the method returns, and so covers the nested event loop that exec runs while
        // the menu is open.
        ModalScope paused;
        // Given an action, Qt places the menu so that this action lies at the point, which puts
        // the current item over the control. With null the menu's own corner goes there.
        QAction* chosen = menu.exec(at, current);
        return chosen ? chosen->data().toInt() : -1;
    }
};

class Caption final : public QtControlOf<QLabel> {
public:
    using QtControlOf::QtControlOf;
    void SetText(std::string_view inText) override
    {
        if (mWidget) mWidget->setText(FromUtf8(inText));
    }
    void SetAlignment(TextAlign inAlign) override
    {
        if (!mWidget) return;
        const Qt::Alignment h = inAlign == TextAlign::Centre  ? Qt::AlignHCenter
                                : inAlign == TextAlign::Right ? Qt::AlignRight
                                                              : Qt::AlignLeft;
        // setAlignment replaces both directions at once, so the top alignment has to be given
        // again each time.
        mWidget->setAlignment(h | Qt::AlignTop);
    }
};

class GroupBox final : public QtControlOf<QGroupBox> {
public:
    using QtControlOf::QtControlOf;
    void SetText(std::string_view inText) override
    {
        if (mWidget) mWidget->setTitle(FromUtf8(inText));
    }
};

class ListBox final : public QtControlOf<QListWidget> {
public:
    using QtControlOf::QtControlOf;
    void SetItems(const std::vector<std::string>& inRows) override
    {
        if (!mWidget || mWidget->count() == int(inRows.size())) return;
        mWidget->clear();
        for (const std::string& row : inRows) mWidget->addItem(QString::fromStdString(row));
    }
    void SetCurrent(int inIndex) override
    {
        if (mWidget) mWidget->setCurrentRow(inIndex);
    }
    int RowAt(int inH, int inV) const override
    {
        if (!mWidget) return -1;
        // itemAt expects viewport coordinates, which differ from the control's by its frame: with
        // a frame of 1 pixel, (10, 10) becomes (9, 9). Where no item lies, itemAt gives null and
        // row turns that into -1.
        const QPoint inViewport = mWidget->viewport()->mapFrom(mWidget.data(), QPoint(inH, inV));
        return mWidget->row(mWidget->itemAt(inViewport));
    }
};

// Shows the source's pixels above sibling widgets; clicks pass through it.
class MirrorWidget : public QWidget {
public:
    explicit MirrorWidget(std::function<MirrorSource()> inSource) : mSource(std::move(inSource))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Asked anew at each paint, so the surface and rectangle may change between paints without
        // telling the mirror.
        const MirrorSource source = mSource();
        QImage* image = SurfaceImage(source.surface);
        if (image == nullptr) return;
        const PixelRect& r = source.from;
        QPainter painter(this);
        // QRect takes a width and height, hence the subtractions: left 10 and right 50 give 40.
        // The pixels are stretched to fill the widget, so a source 40 wide is halved in a widget
        // 20 wide.
        painter.drawImage(rect(), *image, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }

private:
    std::function<MirrorSource()> mSource;
};

// The inherited Repaint is enough: it schedules a paint, and that fetches the source again.
class Mirror final : public QtControlOf<MirrorWidget> {
public:
    using QtControlOf::QtControlOf;
};

}  // namespace

std::unique_ptr<Control> NewPushButton(std::string_view inTitle)
{
    // Qt aborts the process if a widget is constructed before the QApplication, so every factory
    // starts with this call.
    EnsureApplication();
    auto* button = new QPushButton(FromUtf8(inTitle));
    // Inside a dialog Qt would otherwise let a focused button take over as the default; here
    // SetDefault decides.
    button->setAutoDefault(false);
    return std::make_unique<PushButton>(button);
}

std::unique_ptr<Control> NewCheckBox(std::string_view inTitle, bool inChecked)
{
    EnsureApplication();
    auto* box = new QCheckBox(FromUtf8(inTitle));
    box->setChecked(inChecked);
    return std::make_unique<CheckBox>(box);
}

std::unique_ptr<Control> NewPopupField()
{
    EnsureApplication();
    auto* combo = new QComboBox;
    // The control has a fixed width: the menu's items never resize it.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Under this policy the size hint allows for one character and an icon, however long the items
    // are.
    combo->setMinimumContentsLength(1);
    return std::make_unique<PopupField>(combo);
}

std::unique_ptr<Control> NewCaption(std::string_view inText)
{
    EnsureApplication();
    auto* label = new QLabel(FromUtf8(inText));
    // By default QLabel guesses whether text is rich text, and a caption such as "<b>x</b>" would
    // lose its tags.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return std::make_unique<Caption>(label);
}

std::unique_ptr<Control> NewGroupBox(std::string_view inTitle)
{
    EnsureApplication();
    return std::make_unique<GroupBox>(new QGroupBox(FromUtf8(inTitle)));
}

std::unique_ptr<Control> NewListBox()
{
    EnsureApplication();
    auto* list = new QListWidget;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return std::make_unique<ListBox>(list);
}

std::unique_ptr<Control> NewMirror(std::function<MirrorSource()> inSource)
{
    EnsureApplication();
    // The source function is stored in the widget, so whatever it captures must stay valid as long
    // as the widget can be painted.
    return std::make_unique<Mirror>(new MirrorWidget(std::move(inSource)));
}

}  // namespace Host
