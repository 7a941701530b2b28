// Controls: panes with a value in a range that broadcast a message when it changes.
//
// The value is kept inside [minimum, maximum]. The value message goes to the listeners
// only when the value really changes, whether SetValue changed it or a new minimum or
// maximum moved it; its parameter points at the new value (an SInt32).
//
// Clicks: ClickSelf runs the standard tracking. FindHotSpot names the part under the
// mouse (0: none); TrackHotSpot follows the mouse until the button is released, calling
// HotSpotAction as the mouse enters and leaves the part (or repeatedly, for parts that
// auto-repeat); when the mouse is released inside the part, HotSpotResult acts (a push
// button broadcasts, a check box toggles, a pop-up sets the chosen item).
#pragma once

#include "LBroadcaster.h"
#include "LPane.h"

class LControl : public LPane, public LBroadcaster {
public:
    LControl();
    LControl(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMinValue,
             SInt32 inMaxValue);
    // Reads "message" (the value message), "value", "min" and "max".
    explicit LControl(LStream* inStream);
    ~LControl() override;

    SInt32 GetValue() const override { return mValue; }
    void SetValue(SInt32 inValue) override;
    SInt32 GetMinValue() const { return mMinValue; }
    SInt32 GetMaxValue() const { return mMaxValue; }
    virtual void SetMinValue(SInt32 inMinValue);
    virtual void SetMaxValue(SInt32 inMaxValue);
    MessageT GetValueMessage() const { return mValueMessage; }
    void SetValueMessage(MessageT inMessage) { mValueMessage = inMessage; }
    virtual void BroadcastValueMessage();

    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void SimulateHotSpotClick(SInt16 inHotSpot) override;

    virtual SInt16 FindHotSpot(Point inPoint) const;
    virtual Boolean PointInHotSpot(Point inPoint, SInt16 inHotSpot) const;
    // Follows the mouse; true when it was released inside the hot spot.
    virtual Boolean TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16 inModifiers);
    virtual void HotSpotAction(SInt16 inHotSpot, Boolean inCurrInside, Boolean inPrevInside);
    virtual void HotSpotResult(SInt16 inHotSpot);

protected:
    // The value, minimum or maximum changed (after the broadcast was decided): redraw.
    virtual void ValueChanged();
    // Sets the three together, keeping the value in range; broadcasts on a change.
    void ApplyValue(SInt32 inValue, SInt32 inMinValue, SInt32 inMaxValue);

    MessageT mValueMessage = msg_Nothing;
    SInt32 mValue = 0;
    SInt32 mMinValue = 0;
    SInt32 mMaxValue = 0;
};

// The Appearance-style control: the same value semantics; the control draws itself
// (scroll bars, sliders) or is shown by a host widget (buttons, check boxes, pop-ups).
class LControlPane : public LControl {
public:
    using LControl::LControl;
    ~LControlPane() override;
};
