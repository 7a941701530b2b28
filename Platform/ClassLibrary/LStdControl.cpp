/*
 * Puts Qt widgets in front of controls that keep the title and value themselves. Each constructor
 * settles those members first and then calls MakeWidget, which copies them into the widget; later
 * changes are pushed through SetDescriptor and ValueChanged. Tracking calls HotSpotAction for the
 * pressed look and HotSpotResult for the outcome of a click. The pop-up also keeps a menu, edited
 * from outside through its handle, so it compares widget and menu again before drawing and before
 * showing the menu.
 */
#include "LStdControl.h"

#include "LStream.h"
#include "LWindow.h"
#include "TextUtils.h"
#include "UTextTraits.h"

#include "HostModal.h"
#include "QDFonts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QString>

#include <algorithm>
#include <cstring>

namespace {

// One presenter is shared by all pop-ups. It starts empty, and while it is empty TrackHotSpot uses
// ShowMenu.
LStdPopupMenu::MenuPresenter& Presenter()
{
    static LStdPopupMenu::MenuPresenter presenter;
    return presenter;
}

// The platform's pop-up: the menu under the control, the current item ticked.
SInt16 ShowMenu(MenuHandle inMenu, SInt16 inCurrentItem, LStdPopupMenu& inPopup)
{
    QWidget* anchor = inPopup.GetWidget();
    QMenu menu(anchor);
    QAction* current = nullptr;
    // Menu items are numbered from 1 while the vector starts at 0. Separators take up a number
    // although they cannot be chosen: with Open, a separator and Quit, choosing Quit answers 3.
    for (SInt16 i = 1; i <= CountMenuItems(inMenu); ++i) {
        const MenuItemRecord& item = (*inMenu)->items[size_t(i - 1)];
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        // Item texts are literal: an '&' is shown, never taken as a shortcut mark.
        QAction* action = menu.addAction(QString::fromStdString(item.text).replace(QLatin1Char('&'), QLatin1String("&&")));
        // The action carries its item number, since its place among the selectable actions would
        // not count the separators.
        action->setData(int(i));
        action->setCheckable(true);
        action->setChecked(i == inCurrentItem);
        action->setEnabled(IsMenuItemEnabled(inMenu, i));
        if (i == inCurrentItem) {
            current = action;
        }
    }
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    Host::ModalScope paused;
    // Given an action, Qt places the menu so that this item lies at the point, here the widget's
    // top-left corner. The call returns when the menu closes, with null if nothing was chosen,
    // which becomes 0.
    QAction* chosen = menu.exec(at, current);
    return chosen ? SInt16(chosen->data().toInt()) : SInt16(0);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// LStdButton

LStdButton::LStdButton(LStream* inStream) : TWidgetPane<LControlPane>(inStream)
{
    mTitle = inStream->ReadText("title");
    const Boolean isDefault = inStream->ReadBool("default", false);
    MakeWidget();
    // Has to follow MakeWidget: without a widget the marking is dropped, as no member remembers
    // it.
    SetDefaultButtonMarking(isDefault);
}

LStdButton::LStdButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ConstStr255Param inTitle)
    : TWidgetPane<LControlPane>(inPaneInfo, inValueMessage, 0, 0, 0)
{
    mTitle = PascalToString(inTitle);
    MakeWidget();
}

LStdButton::~LStdButton() = default;

void LStdButton::MakeWidget()
{
    auto* button = new QPushButton(QString::fromStdString(mTitle));
    // Qt makes push buttons in a dialog auto-default, so that one with the focus would take over
    // the Return key; here the mark comes from SetDefaultButtonMarking alone.
    button->setAutoDefault(false);
    SetWidget(button);
}

StringPtr LStdButton::GetDescriptor(Str255 outDescriptor) const
{
    return StringToPascal(mTitle, outDescriptor);
}

void LStdButton::SetDescriptor(ConstStringPtr inDescriptor)
{
    mTitle = PascalToString(inDescriptor);
    if (auto* button = static_cast<QPushButton*>(GetWidget())) {
        button->setText(QString::fromStdString(mTitle));
    }
}

void LStdButton::SetDefaultButtonMarking(Boolean inIsDefault)
{
    if (auto* button = static_cast<QPushButton*>(GetWidget())) {
        button->setDefault(inIsDefault);
    }
}

void LStdButton::HotSpotAction(SInt16, Boolean inCurrInside, Boolean)
{
    if (auto* button = static_cast<QPushButton*>(GetWidget())) {
        button->setDown(inCurrInside);
    }
}

void LStdButton::HotSpotResult(SInt16)
{
    // The listeners may delete the button: nothing of it is touched afterwards.
    SInt32 value = mValue;
    BroadcastMessage(mValueMessage, &value);
}

// ---------------------------------------------------------------------------------------
// LStdCheckBox

LStdCheckBox::LStdCheckBox(LStream* inStream) : TWidgetPane<LControlPane>(inStream)
{
    mTitle = inStream->ReadText("title");
    mMinValue = 0;
    // The maximum is raised to at least 1, so the range has room for the marked state and the
    // clamp below gets bounds in the right order.
    mMaxValue = std::max<SInt32>(1, mMaxValue);
    // Assigned directly, not through SetValue, because there is no widget yet; MakeWidget reads
    // mValue for the first mark.
    mValue = std::clamp<SInt32>(inStream->ReadLong("value", 0), mMinValue, mMaxValue);
    MakeWidget();
}

LStdCheckBox::LStdCheckBox(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue,
                           ConstStr255Param inTitle)
    : TWidgetPane<LControlPane>(inPaneInfo, inValueMessage, inValue, 0, 1)
{
    mTitle = PascalToString(inTitle);
    MakeWidget();
}

LStdCheckBox::~LStdCheckBox() = default;

void LStdCheckBox::MakeWidget()
{
    auto* box = new QCheckBox(QString::fromStdString(mTitle));
    box->setChecked(mValue != 0);
    SetWidget(box);
}

StringPtr LStdCheckBox::GetDescriptor(Str255 outDescriptor) const
{
    return StringToPascal(mTitle, outDescriptor);
}

void LStdCheckBox::SetDescriptor(ConstStringPtr inDescriptor)
{
    mTitle = PascalToString(inDescriptor);
    if (auto* box = static_cast<QCheckBox*>(GetWidget())) {
        box->setText(QString::fromStdString(mTitle));
    }
}

void LStdCheckBox::ValueChanged()
{
    if (auto* box = static_cast<QCheckBox*>(GetWidget())) {
        box->setChecked(mValue != 0);
    }
}

void LStdCheckBox::HotSpotAction(SInt16, Boolean inCurrInside, Boolean)
{
    if (auto* box = static_cast<QCheckBox*>(GetWidget())) {
        box->setDown(inCurrInside);
    }
}

void LStdCheckBox::HotSpotResult(SInt16)
{
    // Any value other than 0 counts as marked and goes to 0. The widget's mark follows from
    // ValueChanged, not from the click itself.
    SetValue(mValue == 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
// LStdPopupMenu

LStdPopupMenu::LStdPopupMenu(LStream* inStream) : TWidgetPane<LControlPane>(inStream)
{
    const ResIDT menuID = inStream->ReadShort("menu", 0);
    mTitle = inStream->ReadText("title");
    mTitleWidth = inStream->ReadShort("titleWidth", 0);
    mTextTraitsID = inStream->ReadShort("traits", 0);
    (void)inStream->ReadShort("procID", 0);
    (void)inStream->ReadShort("titleOptions", 0);
    const SInt16 initial = SInt16(inStream->ReadLong("value", 1));
    Init(menuID, initial);
}

LStdPopupMenu::LStdPopupMenu(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt16, ResIDT inMenuID,
                             SInt16 inTitleWidth, SInt16, ResIDT inTextTraitsID, ConstStr255Param inTitle, OSType,
                             SInt16 inInitialItem)
    : TWidgetPane<LControlPane>(inPaneInfo, inValueMessage, 0, 0, 0)
{
    mTitle = PascalToString(inTitle);
    mTitleWidth = inTitleWidth;
    mTextTraitsID = inTextTraitsID;
    Init(inMenuID, inInitialItem);
}

LStdPopupMenu::~LStdPopupMenu()
{
    // The control owns its menu, so a handle taken from GetMacMenuH must not be used after the
    // control is gone.
    DisposeMenu(mMenuH);
}

// Common end of both constructors; mTextTraitsID must already be set, since MakeWidget applies it.
void LStdPopupMenu::Init(ResIDT inMenuID, SInt16 inInitialItem)
{
    mMenuID = inMenuID;
    mMenuH = GetMenu(inMenuID);
    if (mMenuH == nullptr) {
        // A missing resource is replaced by a new menu, so that items can still be appended
        // through GetMacMenuH.
        mMenuH = NewMenu(inMenuID, reinterpret_cast<ConstStr255Param>("\0"));
    }
    const SInt16 count = CountMenuItems(mMenuH);
    // An empty menu gets the range 0 to 0 and so the value 0. With 4 items the range is 1 to 4,
    // and an initial item of 9 becomes 4.
    mMinValue = count > 0 ? 1 : 0;
    mMaxValue = count;
    mValue = std::clamp<SInt32>(inInitialItem, mMinValue, mMaxValue);
    MakeWidget();
    SyncMenu();
}

void LStdPopupMenu::MakeWidget()
{
    auto* combo = new QComboBox;
    // The control has a fixed width: the menu's items never resize it.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(1);
    SetWidget(combo);
    // Comes after SetWidget because the font is set on the widget that GetWidget answers.
    SetTextTraitsID(mTextTraitsID);
}

void LStdPopupMenu::SetTextTraitsID(ResIDT inTextTraitsID)
{
    mTextTraitsID = inTextTraitsID;
    if (QWidget* widget = GetWidget()) {
        // ID 0 stands for no traits and leaves the widget's font as it is, even if Load answers
        // something for it.
        if (const auto traits = UTextTraits::Load(inTextTraitsID); traits && inTextTraitsID != 0) {
            widget->setFont(Host::QDFont(traits->font, traits->size, traits->style));
        }
    }
}

// Takes the menu as the source and copies it one way, into the combo box. The list is rebuilt when
// a count or text differs, which catches renamed as well as appended items and spares the widget a
// refill at every draw.
void LStdPopupMenu::SyncMenu()
{
    for (SInt16 i = 1; i <= CountMenuItems(mMenuH); ++i) {
        CheckMenuItem(mMenuH, i, i == mValue);
    }
    auto* combo = static_cast<QComboBox*>(GetWidget());
    if (combo == nullptr) {
        return;
    }
    const SInt16 count = CountMenuItems(mMenuH);
    bool same = combo->count() == count;
    for (SInt16 i = 0; same && i < count; ++i) {
        same = combo->itemText(i) == QString::fromStdString((*mMenuH)->items[size_t(i)].text);
    }
    if (!same) {
        combo->clear();
        for (SInt16 i = 0; i < count; ++i) {
            combo->addItem(QString::fromStdString((*mMenuH)->items[size_t(i)].text));
        }
    }
    // The combo box counts from 0, so item 3 is index 2; a value outside the menu shows no item
    // (-1).
    combo->setCurrentIndex(mValue >= 1 && mValue <= count ? int(mValue - 1) : -1);
}

void LStdPopupMenu::ValueChanged()
{
    SyncMenu();
}

void LStdPopupMenu::DrawSelf()
{
    SyncMenu();
    SyncWidget();
}

StringPtr LStdPopupMenu::GetDescriptor(Str255 outDescriptor) const
{
    // Answers the text of the current item, not the title that SetDescriptor stores.
    GetMenuItemText(mMenuH, SInt16(mValue), outDescriptor);
    return outDescriptor;
}

void LStdPopupMenu::SetDescriptor(ConstStringPtr inDescriptor)
{
    mTitle = PascalToString(inDescriptor);
}

void LStdPopupMenu::SetMenuPresenter(MenuPresenter inPresenter)
{
    Presenter() = std::move(inPresenter);
}

// Runs the whole menu choice and leaves the item in mChosenItem for HotSpotResult. Answers false
// when nothing was chosen, so that the 0 is not taken as a new value.
Boolean LStdPopupMenu::TrackHotSpot(SInt16, Point, SInt16)
{
    // The menu may have been edited since the last draw.
    SyncMenu();
    const SInt16 current = SInt16(mValue);
    mChosenItem = Presenter() ? Presenter()(mMenuH, current, *this) : ShowMenu(mMenuH, current, *this);
    return mChosenItem > 0;
}

void LStdPopupMenu::HotSpotResult(SInt16)
{
    SetValue(mChosenItem);
}
