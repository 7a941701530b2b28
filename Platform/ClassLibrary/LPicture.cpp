/*
 * Draws picture resources into a pane's frame, as a plain view or as a button with a normal and a
 * pushed picture. The button's hot spot action follows the mouse by switching pictures, and its
 * hot spot result broadcasts the value message to the listeners.
 */
#include "LPicture.h"

#include "LStream.h"
#include "Pictures.h"

LPicture::LPicture(LStream* inStream) : LView(inStream)
{
    mPictureID = inStream->ReadShort("picture", 0);
}

LPicture::LPicture(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, ResIDT inPictureID)
    : LView(inPaneInfo, inViewInfo), mPictureID(inPictureID)
{
}

LPicture::~LPicture() = default;

void LPicture::SetPictureID(ResIDT inPictureID)
{
    if (inPictureID != mPictureID) {
        mPictureID = inPictureID;
        // Only marks the pane for the next update, and only for a new ID.
        Refresh();
    }
}

void LPicture::DrawSelf()
{
    Rect frame;
    if (CalcLocalFrameRect(frame)) {
        EraseRect(&frame);
        DrawPictureResource(mPictureID, frame, !IsEnabled());
    }
}

LButton::LButton(LStream* inStream) : LControl(inStream)
{
    mNormalID = inStream->ReadShort("normal", 0);
    // Without a "pushed" attribute the button shows its normal picture while pressed.
    mPushedID = inStream->ReadShort("pushed", mNormalID);
}

LButton::LButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ResIDT inNormalID, ResIDT inPushedID)
    : LControl(inPaneInfo, inValueMessage, 0, 0, 0), mNormalID(inNormalID), mPushedID(inPushedID)
{
}

LButton::~LButton() = default;

void LButton::DrawSelf()
{
    Rect frame;
    if (CalcLocalFrameRect(frame)) {
        EraseRect(&frame);
        DrawPictureResource(mPushed ? mPushedID : mNormalID, frame, !IsEnabled());
    }
}

void LButton::HotSpotAction(SInt16, Boolean inCurrInside, Boolean)
{
    // Redraws only when the mouse crosses the edge, and at once, so the button follows during
    // tracking.
    if (mPushed != inCurrInside) {
        mPushed = inCurrInside;
        Draw(nil);
    }
}

void LButton::HotSpotResult(SInt16)
{
    // Listeners get a pointer to this local copy, which is valid only during the broadcast.
    SInt32 value = mValue;
    BroadcastMessage(mValueMessage, &value);
}
