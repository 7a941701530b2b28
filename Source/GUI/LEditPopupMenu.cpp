/*
 * Surrounds the inherited click handling with two sync broadcasts, one before the menu opens and
 * one after the choice; construction and drawing are left to the base class.
 */
#include "LEditPopupMenu.h"

#include "LEditPopupView.h"

LEditPopupMenu::LEditPopupMenu(LStream* inStream) : LStdPopupMenu(inStream) {}

LEditPopupMenu::LEditPopupMenu(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt16 inTitleOptions,
                               ResIDT inMenuID, SInt16 inTitleWidth, SInt16 inPopupVariation, ResIDT inTextTraitsID,
                               ConstStr255Param inTitle, OSType inResTypeMENU, SInt16 inInitialItem)
    : LStdPopupMenu(inPaneInfo, inValueMessage, inTitleOptions, inMenuID, inTitleWidth, inPopupVariation,
                    inTextTraitsID, inTitle, inResTypeMENU, inInitialItem)
{
}

LEditPopupMenu::~LEditPopupMenu() = default;

void LEditPopupMenu::FinishCreate()
{
    LStdPopupMenu::FinishCreate();
}

void LEditPopupMenu::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    // Taken before the first broadcast, because a listener or the chosen item's action may delete
    // this control. After each such call the token is checked before the object is used again.
    const auto alive = GetAliveToken();
    StartBroadcasting();
    BroadcastMessage(msg_EditPopupSync);
    if (!IsAlive(alive)) {
        return;
    }
    LStdPopupMenu::ClickSelf(inMouseDown);
    if (!IsAlive(alive)) {
        return;
    }
    BroadcastMessage(msg_EditPopupSync);
}

void LEditPopupMenu::DrawSelf()
{
    LStdPopupMenu::DrawSelf();
}
