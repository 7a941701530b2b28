// Panes that show pictures (PNG resources Resources/Pictures/<id>.png) in the port, and the
// picture button.
#pragma once

#include "LControl.h"
#include "LView.h"

// Layout attribute: picture (resource ID).
class LPicture : public LView {
public:
    enum { class_ID = 'pict' };
    explicit LPicture(LStream* inStream);
    LPicture(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, ResIDT inPictureID);
    ~LPicture() override;

    ResIDT GetPictureID() const { return mPictureID; }
    // Shows another picture (redrawn at the next update).
    virtual void SetPictureID(ResIDT inPictureID);
    void DrawSelf() override;

protected:
    ResIDT mPictureID = 0;
};

// A button drawn as a picture, another while pressed; it broadcasts its value message when
// clicked. Layout attributes: message, normal and pushed (picture resource IDs).
class LButton : public LControl {
public:
    enum { class_ID = 'butn' };
    explicit LButton(LStream* inStream);
    LButton(const SPaneInfo& inPaneInfo, MessageT inValueMessage, ResIDT inNormalID, ResIDT inPushedID);
    ~LButton() override;

    ResIDT GetNormalID() const { return mNormalID; }
    ResIDT GetPushedID() const { return mPushedID; }
    Boolean IsPushed() const { return mPushed; }
    void DrawSelf() override;
    void HotSpotAction(SInt16 inHotSpot, Boolean inCurrInside, Boolean inPrevInside) override;
    void HotSpotResult(SInt16 inHotSpot) override;

protected:
    ResIDT mNormalID = 0;
    ResIDT mPushedID = 0;
    Boolean mPushed = false;
};
