/*
 * Holds a value within a range, announces its changes and tracks the mouse over the parts of a
 * control. The value and range setters all meet in ApplyValue, which clamps, asks for a redraw and
 * then broadcasts. A click runs from ClickSelf through FindHotSpot and TrackHotSpot to
 * HotSpotResult, and subclasses override these steps. Handlers may delete the control, so the
 * alive token is checked during tracking.
 */
#include "LControl.h"

#include "LStream.h"
#include "LWindow.h"
#include "MouseTracking.h"

#include <algorithm>

LControl::LControl() = default;

LControl::LControl(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMinValue,
                   SInt32 inMaxValue)
    : LPane(inPaneInfo), mValueMessage(inValueMessage)
{
    mMinValue = inMinValue;
    // std::clamp needs a minimum not above the maximum, so the maximum is raised first: minimum 5,
    // maximum 0 and value 3 end as 5, 5 and 5. Nothing is broadcast during construction.
    mMaxValue = std::max(inMinValue, inMaxValue);
    mValue = std::clamp(inValue, mMinValue, mMaxValue);
}

LControl::LControl(LStream* inStream) : LPane(inStream)
{
    mValueMessage = inStream->ReadLong("message", msg_Nothing);
    mMinValue = inStream->ReadLong("min", 0);
    mMaxValue = std::max(mMinValue, inStream->ReadLong("max", 0));
    mValue = std::clamp(inStream->ReadLong("value", 0), mMinValue, mMaxValue);
}

LControl::~LControl() = default;

// Callers must pass a minimum not above the maximum. With value 8 in 0 to 10, a new maximum of 5
// redraws and broadcasts 5, while a maximum of 9 only redraws. The broadcast comes last because a
// listener may delete the control.
void LControl::ApplyValue(SInt32 inValue, SInt32 inMinValue, SInt32 inMaxValue)
{
    const SInt32 oldValue = mValue;
    const bool rangeChanged = inMinValue != mMinValue || inMaxValue != mMaxValue;
    mMinValue = inMinValue;
    mMaxValue = inMaxValue;
    mValue = std::clamp(inValue, mMinValue, mMaxValue);
    if (mValue != oldValue || rangeChanged) {
        ValueChanged();
    }
    if (mValue != oldValue) {
        BroadcastValueMessage();
    }
}

void LControl::SetValue(SInt32 inValue)
{
    ApplyValue(inValue, mMinValue, mMaxValue);
}

void LControl::SetMinValue(SInt32 inMinValue)
{
    // A minimum above the maximum raises the maximum with it.
    ApplyValue(mValue, inMinValue, std::max(inMinValue, mMaxValue));
}

void LControl::SetMaxValue(SInt32 inMaxValue)
{
    // A maximum below the minimum pulls the minimum down with it: 0 to 10 with a new maximum of -3
    // becomes -3 to -3.
    ApplyValue(mValue, std::min(mMinValue, inMaxValue), inMaxValue);
}

void LControl::BroadcastValueMessage()
{
    if (mValueMessage != msg_Nothing) {
        // Listeners get a pointer to a local copy, so writing through it leaves mValue alone and
        // it stays valid if a listener deletes the control.
        SInt32 value = mValue;
        BroadcastMessage(mValueMessage, &value);
    }
}

void LControl::ValueChanged()
{
    Refresh();
}

SInt16 LControl::FindHotSpot(Point) const
{
    // The whole frame counts as a single part.
    return 1;
}

Boolean LControl::PointInHotSpot(Point inPoint, SInt16) const
{
    return PointIsInFrame(inPoint.h, inPoint.v);
}

void LControl::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    const SInt16 hotSpot = FindHotSpot(inMouseDown.whereLocal);
    if (hotSpot <= 0) {
        return;
    }
    // The result may delete the control (a window closing itself): touch nothing after it.
    if (TrackHotSpot(hotSpot, inMouseDown.whereLocal, SInt16(inMouseDown.macEvent.modifiers))) {
        HotSpotResult(hotSpot);
    }
}

Boolean LControl::TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16)
{
    LWindow* window = GetContainerWindow();
    Host::MouseTracker tracker(window ? &window->GetHostWindow() : nullptr);
    const auto alive = GetAliveToken();  // the control may go while the mouse is down
    Boolean inside = PointInHotSpot(inPoint, inHotSpot);
    HotSpotAction(inHotSpot, inside, false);
    if (!IsAlive(alive)) {
        return false;
    }
    Point where = inPoint;
    while (tracker.StillDown(where)) {
        if (!IsAlive(alive)) {
            return false;
        }
        const Boolean nowInside = PointInHotSpot(where, inHotSpot);
        // The action runs only when the mouse crosses the edge of the part, not on every turn of
        // the loop.
        if (nowInside != inside) {
            HotSpotAction(inHotSpot, nowInside, inside);
            inside = nowInside;
            if (!IsAlive(alive)) {
                return false;
            }
        }
    }
    if (!IsAlive(alive)) {
        return false;
    }
    // Tested again at the last known position, since the loop can end with a point it has not
    // examined. The closing action reports "not inside", so a pressed look can be undone wherever
    // the button was released.
    inside = PointInHotSpot(where, inHotSpot);
    HotSpotAction(inHotSpot, false, inside);
    return inside;
}

void LControl::HotSpotAction(SInt16, Boolean, Boolean) {}

void LControl::HotSpotResult(SInt16) {}

// Runs the same press, release and result calls as a real click inside the part, without a mouse;
// a disabled control does nothing.
void LControl::SimulateHotSpotClick(SInt16 inHotSpot)
{
    if (IsEnabled()) {
        HotSpotAction(inHotSpot, true, false);
        HotSpotAction(inHotSpot, false, true);
        HotSpotResult(inHotSpot);
    }
}

LControlPane::~LControlPane() = default;
