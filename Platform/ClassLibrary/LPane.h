// A rectangular piece of a window: the base of views, controls and the program's panes.
//
// Frames are kept in port (window content) coordinates: location int32, size int16; a
// pane's SPaneInfo and layout record give the location relative to its super view.
// A pane is visible, enabled or active when its own flag is set and its super view is.
// Local coordinates are port coordinates (views do not scroll).
#pragma once

#include "Events.h"
#include "LAttachable.h"
#include "MacTypes.h"
#include "QuickDraw.h"

class LView;
class LWindow;
class LStream;

struct SBooleanRect {
    Boolean left;
    Boolean top;
    Boolean right;
    Boolean bottom;
};

struct SPoint32 {
    SInt32 h;
    SInt32 v;
};

struct SDimension16 {
    SInt16 width;
    SInt16 height;
};

struct SDimension32 {
    SInt32 width;
    SInt32 height;
};

// The pane's description when built in code.
struct SPaneInfo {
    PaneIDT paneID = 0;
    SInt16 width = 0;
    SInt16 height = 0;
    Boolean visible = true;
    Boolean enabled = true;
    SBooleanRect bindings = {false, false, false, false};
    SInt32 left = 0;  // relative to the super view
    SInt32 top = 0;
    SInt32 userCon = 0;
    LView* superView = nullptr;
};

struct SMouseDownEvent {
    Point wherePort;   // port coordinates
    Point whereLocal;  // the pane's local coordinates
    EventRecord macEvent;
    Boolean delaySelect;
};

enum : PaneIDT { PaneIDT_Undefined = -1, PaneIDT_Unspecified = -2 };

// Messages a pane executes its attachments with: after drawing, and before a click
// (an attachment that answers a click with "do not execute the host" eats it).
enum : MessageT { msg_DrawOrPrint = 811, msg_Click = 812 };

class LPane : public virtual LAttachable {
public:
    LPane();
    explicit LPane(const SPaneInfo& inPaneInfo);
    // Reads the pane record's common part: id, frame, visible, enabled, bindings, userCon.
    explicit LPane(LStream* inStream);
    LPane(const LPane&) = delete;
    LPane& operator=(const LPane&) = delete;
    // Removes the pane from its super view.
    virtual ~LPane();

    // Identity and user data.
    PaneIDT GetPaneID() const { return mPaneID; }
    void SetPaneID(PaneIDT inPaneID) { mPaneID = inPaneID; }
    SInt32 GetUserCon() const { return mUserCon; }
    void SetUserCon(SInt32 inUserCon) { mUserCon = inUserCon; }
    // This pane when it has the ID; views search their sub-panes depth-first.
    virtual LPane* FindPaneByID(PaneIDT inPaneID);

    // The pane tree.
    LView* GetSuperView() const { return mSuperView; }
    // Moves the pane into another view (nil: out of any); inOrient keeps its location
    // relative to the new super view.
    virtual void PutInside(LView* inView, Boolean inOrient = true);
    LWindow* GetContainerWindow() const;
    GrafPtr GetMacPort() const;

    // Finishing after the layout is built: FinishCreate runs FinishCreateSelf once.
    virtual void FinishCreate();
    virtual void FinishCreateSelf();

    // Geometry.
    void GetFrameSize(SDimension16& outSize) const { outSize = mFrameSize; }
    void GetFrameLocation(SPoint32& outLocation) const { outLocation = mFrameLocation; }
    void GetFrameBinding(SBooleanRect& outBindings) const { outBindings = mFrameBinding; }
    void SetFrameBinding(const SBooleanRect& inBindings) { mFrameBinding = inBindings; }
    virtual Boolean CalcPortFrameRect(Rect& outRect) const;
    virtual Boolean CalcLocalFrameRect(Rect& outRect) const;
    Boolean PointIsInFrame(SInt32 inHoriz, SInt32 inVert) const;
    virtual void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh);
    void ResizeFrameTo(SInt16 inWidth, SInt16 inHeight, Boolean inRefresh);
    virtual void MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh);
    // Location relative to the super view.
    void PlaceInSuperFrameAt(SInt32 inHoriz, SInt32 inVert, Boolean inRefresh);
    // The super view changed its size: follow it by the pane's bindings.
    virtual void AdaptToSuperFrameSize(SInt32 inSurrWidthDelta, SInt32 inSurrHeightDelta, Boolean inRefresh);
    // Local (here: port) coordinates to the port's and back, and to global coordinates.
    void LocalToPortPoint(Point& ioPoint) const {}
    void PortToLocalPoint(Point& ioPoint) const {}

    // Visibility, enabling, activation.
    virtual void Show();
    virtual void Hide();
    Boolean IsVisible() const;
    Boolean IsVisibleOwn() const { return mVisible; }
    virtual void Enable();
    virtual void Disable();
    Boolean IsEnabled() const;
    virtual void Activate();
    virtual void Deactivate();
    Boolean IsActive() const;

    // Value and text ("descriptor"); panes without either give 0 and the empty text.
    virtual SInt32 GetValue() const { return 0; }
    virtual void SetValue(SInt32 inValue) {}
    virtual StringPtr GetDescriptor(Str255 outDescriptor) const;
    virtual void SetDescriptor(ConstStringPtr inDescriptor) {}

    // Drawing. Draw draws the pane at once (focus, DrawSelf, then sub-panes) into the
    // window's backing image and asks the host to show it; the region is not used (nil
    // draws everything). Refresh invalidates the pane: the next update draws it.
    virtual void Draw(RgnHandle inSuperDrawRgn);
    virtual void DrawSelf();
    virtual void Refresh();
    virtual void Invalidate() { Refresh(); }
    virtual void DontRefresh(Boolean inOKIfHidden = false) {}
    // Sets the window's port current, origin (0, 0), clip to the pane's revealed frame,
    // the normal pen and the pane's colours. False when the pane has no port.
    virtual Boolean FocusDraw(LPane* inSubPane = nil);
    virtual void SetForeAndBackColors(const RGBColor* inForeColor, const RGBColor* inBackColor);
    virtual void GetForeAndBackColors(RGBColor* outForeColor, RGBColor* outBackColor) const;
    virtual void ApplyForeAndBackColors() const;
    // The part of the frame not clipped by the super views, in port coordinates.
    Boolean CalcRevealedRect(Rect& outRect) const;

    // Clicks. Click runs ClickSelf for an enabled pane (views first look for the topmost
    // sub-pane hit, the one added last). The window sends the matching mouse-up to the
    // pane that took the mouse-down.
    virtual void Click(SMouseDownEvent& inMouseDown);
    virtual void ClickSelf(const SMouseDownEvent& inMouseDown);
    virtual void EventMouseUp(const EventRecord& inMacEvent);
    virtual LPane* FindSubPaneHitBy(SInt32 inHoriz, SInt32 inVert) const { return nullptr; }
    // Clicks the pane as its hot spot would be clicked (buttons on Return and Escape).
    virtual void SimulateHotSpotClick(SInt16 inHotSpot) {}
    // The dialog's default-button marking (the button's look).
    virtual void SetDefaultButtonMarking(Boolean inIsDefault) {}

protected:
    // Hooks run when the pane's effective state changes (its own flag or a super view's).
    virtual void ShowSelf() {}
    virtual void HideSelf() {}
    virtual void EnableSelf() {}
    virtual void DisableSelf() {}
    virtual void ActivateSelf() {}
    virtual void DeactivateSelf() {}
    // The super view's effective state changed.
    virtual void SuperShow();
    virtual void SuperHide();
    virtual void SuperEnable();
    virtual void SuperDisable();
    virtual void SuperActivate();
    virtual void SuperDeactivate();
    // The frame moved or changed size (port coordinates); controls move their widgets.
    virtual void FrameChanged() {}

    PaneIDT mPaneID = 0;
    SDimension16 mFrameSize = {0, 0};
    SPoint32 mFrameLocation = {0, 0};  // port coordinates
    SBooleanRect mFrameBinding = {false, false, false, false};
    SInt32 mUserCon = 0;
    LView* mSuperView = nullptr;
    Boolean mVisible = true;
    Boolean mEnabled = true;
    Boolean mActive = true;
    Boolean mHasColors = false;
    RGBColor mForeColor = {0, 0, 0};
    RGBColor mBackColor = {0xFFFF, 0xFFFF, 0xFFFF};

private:
    friend class LView;
    void InitPane(const SPaneInfo& inPaneInfo);
    Boolean mFinished = false;
};
