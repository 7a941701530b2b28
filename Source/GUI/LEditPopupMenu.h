// The pop-up part of the combo field (pane 1000 of an LEditPopupView). Around every click
// it asks its combo to tick the item that equals the field's text, so the menu opens on the
// field's value and a choice is compared with what the field shows.
#pragma once

#include "LStdControl.h"

class LEditPopupMenu : public LStdPopupMenu {
public:
    enum { class_ID = 'EPop' };

    explicit LEditPopupMenu(LStream* inStream);
    LEditPopupMenu(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt16 inTitleOptions, ResIDT inMenuID,
                   SInt16 inTitleWidth, SInt16 inPopupVariation, ResIDT inTextTraitsID, ConstStr255Param inTitle,
                   OSType inResTypeMENU, SInt16 inInitialItem);
    ~LEditPopupMenu() override;

    void FinishCreate() override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void DrawSelf() override;
};
