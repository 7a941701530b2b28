/*
 * Implements a push button, a check box and a pop-up menu on top of host widgets. The control
 * holds the value and the text; the widget is a copy that is refreshed whenever they change, and
 * code that uses it first checks that it exists. HotSpotAction shows the pressed look, and
 * HotSpotResult carries out the click. The pop-up menu works in two steps: TrackHotSpot shows the
 * menu and stores the choice, then HotSpotResult makes it the value. Menu items count from 1 and
 * widget rows from 0, so indexes are shifted at that border.
 */
#include "LStdControl.h"

#include "LStream.h"
#include "LWindow.h"
#include "TextUtils.h"
#include "UTextTraits.h"

#include <algorithm>
#include <cstring>

namespace {

// One presenter is shared by all pop-up menus. As a local static it is built on first use, and it
// is empty until SetMenuPresenter fills it.
LStdPopupMenu::MenuPresenter& Presenter()
{
    static LStdPopupMenu::MenuPresenter presenter;
    return presenter;
}

// The platform's pop-up: the menu under the control, the current item ticked.
SInt16 ShowMenu(MenuHandle inMenu, SInt16 inCurrentItem, LStdPopupMenu& inPopup)
{
    Host::Control* control = inPopup.GetControl();
    if (control == nullptr) return 0;
    std::vector<Host::MenuItemView> items;
    for (SInt16 i = 1; i <= CountMenuItems(inMenu); ++i) {
        const MenuItemRecord& item = (*inMenu)->items[size_t(i - 1)];
        items.push_back(Host::MenuItemView{item.text, bool(IsMenuItemEnabled(inMenu, i)), item.separator, 0, 0});
    }
    // Item 3 goes out as row 2, and an answered row 4 comes back as item 5. An answer of -1
    // becomes 0, which means nothing was chosen.
    return SInt16(control->PopUpMenu(items, inCurrentItem - 1) + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// LStdButton

LStdButton::LStdButton(LStream* inStream) : TWidgetPane<LControlPane>(inStream)
{
    mTitle = inStream->ReadText("title");
    const Boolean isDefault = inStream->ReadBool("default", false);
    MakeWidget();
    // Must follow MakeWidget: without a widget the marking is dropped, as it is not stored in the
    // button.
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
    SetControl(Host::NewPushButton(mTitle));
}

StringPtr LStdButton::GetDescriptor(Str255 outDescriptor) const
{
    return StringToPascal(mTitle, outDescriptor);
}

void LStdButton::SetDescriptor(ConstStringPtr inDescriptor)
{
    mTitle = PascalToString(inDescriptor);
    if (Host::Control* button = GetControl()) button->SetText(mTitle);
}

void LStdButton::SetDefaultButtonMarking(Boolean inIsDefault)
{
    if (Host::Control* button = GetControl()) button->SetDefault(inIsDefault);
}

void LStdButton::HotSpotAction(SInt16, Boolean inCurrInside, Boolean)
{
    if (Host::Control* button = GetControl()) button->SetDown(inCurrInside);
}

void LStdButton::HotSpotResult(SInt16)
{
    // The listeners may delete the button: nothing of it is touched afterwards.
    SInt32 value = mValue;
    // Listeners receive the address of the local copy, which stays valid even if one of them
    // deletes the button.
    BroadcastMessage(mValueMessage, &value);
}

// ---------------------------------------------------------------------------------------
// LStdCheckBox

LStdCheckBox::LStdCheckBox(LStream* inStream) : TWidgetPane<LControlPane>(inStream)
{
    mTitle = inStream->ReadText("title");
    mMinValue = 0;
    mMaxValue = std::max<SInt32>(1, mMaxValue);
    // The limits are settled first because the value is clamped to them: with a maximum of 1, a
    // stored 5 becomes 1.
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
    // The widget is created with the mark already set, so mValue must be final before this call.
    // Any value other than 0 shows as checked.
    SetControl(Host::NewCheckBox(mTitle, mValue != 0));
}

StringPtr LStdCheckBox::GetDescriptor(Str255 outDescriptor) const
{
    return StringToPascal(mTitle, outDescriptor);
}

void LStdCheckBox::SetDescriptor(ConstStringPtr inDescriptor)
{
    mTitle = PascalToString(inDescriptor);
    if (Host::Control* box = GetControl()) box->SetText(mTitle);
}

void LStdCheckBox::ValueChanged()
{
    if (Host::Control* box = GetControl()) box->SetChecked(mValue != 0);
}

void LStdCheckBox::HotSpotAction(SInt16, Boolean inCurrInside, Boolean)
{
    if (Host::Control* box = GetControl()) box->SetDown(inCurrInside);
}

// The widget is not touched here; its mark follows the value through ValueChanged.
void LStdCheckBox::HotSpotResult(SInt16)
{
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
    // The initial item is handed to Init rather than stored at once, since its limits are known
    // only when the menu is loaded.
    Init(menuID, initial);
}

// The unnamed parameters (title options, pop-up variation and resource type) are accepted but have
// no effect.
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
    // The control owns the menu, so a handle obtained from GetMacMenuH must not be used after this
    // point.
    DisposeMenu(mMenuH);
}

// Shared end of both constructors. The menu gives the limits, the limits bound the value, and the
// widget must exist before SyncMenu can fill it.
void LStdPopupMenu::Init(ResIDT inMenuID, SInt16 inInitialItem)
{
    mMenuID = inMenuID;
    mMenuH = GetMenu(inMenuID);
    if (mMenuH == nullptr) {
        // A missing resource is replaced by a menu without items, so later code always has a menu
        // to work on. Its range is then 0 to 0.
        mMenuH = NewMenu(inMenuID, reinterpret_cast<ConstStr255Param>("\0"));
    }
    const SInt16 count = CountMenuItems(mMenuH);
    mMinValue = count > 0 ? 1 : 0;
    mMaxValue = count;
    // In a menu of 3 items an initial 7 becomes 3 and 0 becomes 1. The value is assigned directly,
    // not through SetValue, as this is setup and not a change.
    mValue = std::clamp<SInt32>(inInitialItem, mMinValue, mMaxValue);
    MakeWidget();
    SyncMenu();
}

void LStdPopupMenu::MakeWidget()
{
    SetControl(Host::NewPopupField());
    // A new widget knows nothing of the stored traits, so they are applied again here.
    SetTextTraitsID(mTextTraitsID);
}

void LStdPopupMenu::SetTextTraitsID(ResIDT inTextTraitsID)
{
    mTextTraitsID = inTextTraitsID;
    if (Host::Control* control = GetControl()) {
        // ID 0, or traits that cannot be loaded, leave the widget's present font alone.
        if (const auto traits = UTextTraits::Load(inTextTraitsID); traits && inTextTraitsID != 0) {
            control->SetFont(Host::FontRequest{traits->font, traits->size, unsigned(traits->style)});
        }
    }
}

// Rebuilds everything from the menu at each call, since items can be renamed or added through
// GetMacMenuH without notice to the control. The marks are set even when there is no widget.
void LStdPopupMenu::SyncMenu()
{
    for (SInt16 i = 1; i <= CountMenuItems(mMenuH); ++i) {
        CheckMenuItem(mMenuH, i, i == mValue);
    }
    Host::Control* combo = GetControl();
    if (combo == nullptr) {
        return;
    }
    const SInt16 count = CountMenuItems(mMenuH);
    std::vector<std::string> items;
    for (SInt16 i = 0; i < count; ++i) {
        items.push_back((*mMenuH)->items[size_t(i)].text);
    }
    combo->SetItems(items);
    // Value 2 selects row 1. A value outside the menu, including 0, selects nothing (-1).
    combo->SetCurrent(mValue >= 1 && mValue <= count ? int(mValue - 1) : -1);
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

// Answers the text of the current item, not mTitle.
StringPtr LStdPopupMenu::GetDescriptor(Str255 outDescriptor) const
{
    GetMenuItemText(mMenuH, SInt16(mValue), outDescriptor);
    return outDescriptor;
}

void LStdPopupMenu::SetDescriptor(ConstStringPtr inDescriptor)
{
    mTitle = PascalToString(inDescriptor);
}

// Replaces the presenter for every pop-up menu in the program. Passing an empty function brings
// back the platform's own menu, because TrackHotSpot tests for that.
void LStdPopupMenu::SetMenuPresenter(MenuPresenter inPresenter)
{
    Presenter() = std::move(inPresenter);
}

Boolean LStdPopupMenu::TrackHotSpot(SInt16, Point, SInt16)
{
    // The menu may have been edited since the last draw.
    SyncMenu();
    const SInt16 current = SInt16(mValue);
    mChosenItem = Presenter() ? Presenter()(mMenuH, current, *this) : ShowMenu(mMenuH, current, *this);
    // Dismissing the menu stores 0 and answers false, so the old value stays.
    return mChosenItem > 0;
}

// Relies on TrackHotSpot having just stored a choice in mChosenItem.
void LStdPopupMenu::HotSpotResult(SInt16)
{
    SetValue(mChosenItem);
}
