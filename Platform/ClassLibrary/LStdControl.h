// The standard controls shown by host controls: push button, check box, pop-up menu.
//
// Each keeps its value and semantics in the control; the widget shows the title, the
// mark, the chosen item, the dimmed state and the pressed look while the mouse is down.
#pragma once

#include "LControl.h"
#include "Menus.h"
#include "TWidgetPane.h"

#include <functional>
#include <string>

// A push button: clicked (mouse released inside), it broadcasts its value message.
// Layout attributes: message, title, default (the default-button look).
class LStdButton : public TWidgetPane<LControlPane> {
public:
    enum { class_ID = 'pbut' };
    explicit LStdButton(LStream* inStream);
    LStdButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ConstStr255Param inTitle);
    ~LStdButton() override;

    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    void SetDefaultButtonMarking(Boolean inIsDefault) override;
    void HotSpotAction(SInt16 inHotSpot, Boolean inCurrInside, Boolean inPrevInside) override;
    void HotSpotResult(SInt16 inHotSpot) override;

protected:
    void MakeWidget();
    std::string mTitle;
};

// A check box: value 0 (clear) or 1 (marked); a click toggles it.
// Layout attributes: message, value, title.
class LStdCheckBox : public TWidgetPane<LControlPane> {
public:
    enum { class_ID = 'cbox' };
    explicit LStdCheckBox(LStream* inStream);
    LStdCheckBox(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, ConstStr255Param inTitle);
    ~LStdCheckBox() override;

    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    void HotSpotAction(SInt16 inHotSpot, Boolean inCurrInside, Boolean inPrevInside) override;
    void HotSpotResult(SInt16 inHotSpot) override;

protected:
    void ValueChanged() override;
    void MakeWidget();
    std::string mTitle;
};

// A pop-up menu: its value is the ticked item of its menu (1 the first, 0 none ticked).
// The menu comes from a menu resource; its items may be renamed and appended through
// GetMacMenuH, after which SetMaxValue lets the new items be chosen. A click shows the
// menu with the current item ticked and sets the chosen item as the new value.
// Layout attributes: message, menu (resource ID), value (initial item, default 1),
// title (shown before the menu), titleWidth, traits, procID, titleOptions.
class LStdPopupMenu : public TWidgetPane<LControlPane> {
public:
    enum { class_ID = 'popm' };
    explicit LStdPopupMenu(LStream* inStream);
    LStdPopupMenu(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt16 inTitleOptions, ResIDT inMenuID,
                  SInt16 inTitleWidth, SInt16 inPopupVariation, ResIDT inTextTraitsID, ConstStr255Param inTitle,
                  OSType inResTypeMENU, SInt16 inInitialItem);
    ~LStdPopupMenu() override;

    MenuHandle GetMacMenuH() const { return mMenuH; }
    ResIDT GetTextTraitsID() const { return mTextTraitsID; }
    void SetTextTraitsID(ResIDT inTextTraitsID);
    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;

    Boolean TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16 inModifiers) override;
    void HotSpotResult(SInt16 inHotSpot) override;
    void DrawSelf() override;

    // Shows the menu and answers the chosen item (0: none). Tests replace it.
    using MenuPresenter = std::function<SInt16(MenuHandle inMenu, SInt16 inCurrentItem, LStdPopupMenu& inPopup)>;
    static void SetMenuPresenter(MenuPresenter inPresenter);

protected:
    void ValueChanged() override;
    void Init(ResIDT inMenuID, SInt16 inInitialItem);
    void MakeWidget();
    // Brings the widget's items and the menu's marks up to date.
    void SyncMenu();

    MenuHandle mMenuH = nullptr;
    ResIDT mMenuID = 0;
    ResIDT mTextTraitsID = 0;
    SInt16 mTitleWidth = 0;
    std::string mTitle;
    SInt16 mChosenItem = 0;
};
