/*
 * Keeps a pane's frame, state flags and colours and connects it to the pane tree. Frames are
 * stored in port coordinates, so moving between views means converting offsets, and drawing clips
 * against the frames of the super views. Show, Enable and Activate, with their opposites, change
 * the pane's own flag and run the hooks only when the effective state changes. Refresh invalidates
 * the revealed part in the container window, while Draw focuses the port and paints at once.
 */
#include "LPane.h"

#include "LStream.h"
#include "LView.h"
#include "LWindow.h"

#include <algorithm>
#include <cstring>

namespace {

// Rectangles that don't meet give an empty one, never an inverted one: rows 0 to 10 and 20 to 30
// first give top 20 and bottom 10, then bottom becomes 20.
Rect IntersectRects(const Rect& a, const Rect& b)
{
    Rect r;
    r.top = std::max(a.top, b.top);
    r.left = std::max(a.left, b.left);
    r.bottom = std::min(a.bottom, b.bottom);
    r.right = std::min(a.right, b.right);
    if (r.bottom < r.top || r.right < r.left) {
        r.bottom = r.top;
        r.right = r.left;
    }
    return r;
}

// Pins to the int16 range: 40000 becomes 32767, where a plain cast would wrap to -25536.
SInt16 Clamp16(SInt32 v)
{
    return SInt16(std::clamp<SInt32>(v, -32768, 32767));
}

}  // namespace

LPane::LPane() = default;

LPane::LPane(const SPaneInfo& inPaneInfo)
{
    InitPane(inPaneInfo);
}

LPane::LPane(LStream* inStream)
{
    SPaneInfo info;
    // A null stream leaves the defaults: ID 0, an empty frame and no super view.
    if (inStream != nullptr) {
        info.paneID = inStream->GetPaneID();
        const Rect frame = inStream->ReadRect("frame", Rect{0, 0, 0, 0});
        info.left = frame.left;
        info.top = frame.top;
        // The record holds edges, the pane a size: left 10 and right 110 give width 100.
        info.width = Clamp16(frame.right - frame.left);
        info.height = Clamp16(frame.bottom - frame.top);
        info.visible = inStream->ReadBool("visible", true);
        info.enabled = inStream->ReadBool("enabled", true);
        info.bindings = inStream->ReadBindings("bindings");
        info.userCon = inStream->ReadLong("usercon", 0);
        info.superView = inStream->GetSuperView();
    }
    InitPane(info);
}

void LPane::InitPane(const SPaneInfo& inPaneInfo)
{
    mPaneID = inPaneInfo.paneID;
    mFrameSize = {inPaneInfo.width, inPaneInfo.height};
    mFrameBinding = inPaneInfo.bindings;
    mUserCon = inPaneInfo.userCon;
    mVisible = inPaneInfo.visible;
    mEnabled = inPaneInfo.enabled;
    mFrameLocation = {inPaneInfo.left, inPaneInfo.top};
    // Turns the relative location into port coordinates: left 5 in a super view at 20 is stored as
    // 25.
    if (inPaneInfo.superView != nullptr) {
        mFrameLocation.h += inPaneInfo.superView->mFrameLocation.h;
        mFrameLocation.v += inPaneInfo.superView->mFrameLocation.v;
        // This runs inside the base constructor, so overrides of derived classes are not active
        // yet; work that needs them belongs in FinishCreateSelf.
        inPaneInfo.superView->AddSubPane(this);
    }
}

LPane::~LPane()
{
    // The window must hear of it while the super chain still leads there. For a window itself the
    // cast gives null, since its LWindow part is already destroyed.
    if (LWindow* window = GetContainerWindow()) {
        window->PaneDeleted(this);
    }
    if (mSuperView != nullptr) {
        mSuperView->RemoveSubPane(this);
    }
}

LPane* LPane::FindPaneByID(PaneIDT inPaneID)
{
    return inPaneID == mPaneID ? this : nullptr;
}

void LPane::PutInside(LView* inView, Boolean inOrient)
{
    if (mSuperView == inView) {
        return;
    }
    // The offset has to be taken from the old super view before the pane leaves it. A pane at 130
    // in a view at 100 has offset 30 and lands at 330 in a view at 300.
    SPoint32 relative = mFrameLocation;
    if (mSuperView != nullptr) {
        relative.h -= mSuperView->mFrameLocation.h;
        relative.v -= mSuperView->mFrameLocation.v;
        mSuperView->RemoveSubPane(this);
    }
    if (inView != nullptr) {
        if (inOrient) {
            mFrameLocation = {inView->mFrameLocation.h + relative.h, inView->mFrameLocation.v + relative.v};
        }
        inView->AddSubPane(this);
    }
    FrameChanged();
}

LWindow* LPane::GetContainerWindow() const
{
    const LPane* pane = this;
    while (pane->mSuperView != nullptr) {
        pane = pane->mSuperView;
    }
    // The topmost pane is the window if there is one; a tree not yet placed in a window gives
    // null.
    return dynamic_cast<LWindow*>(const_cast<LPane*>(pane));
}

GrafPtr LPane::GetMacPort() const
{
    LWindow* window = GetContainerWindow();
    return window != nullptr ? window->GetWindowPort() : nullptr;
}

void LPane::FinishCreate()
{
    if (mFinished) {
        return;
    }
    // Set before the hook, so a nested call can't run FinishCreateSelf a second time.
    mFinished = true;
    FinishCreateSelf();
}

void LPane::FinishCreateSelf() {}

Boolean LPane::CalcPortFrameRect(Rect& outRect) const
{
    outRect.left = Clamp16(mFrameLocation.h);
    outRect.top = Clamp16(mFrameLocation.v);
    // The sum is made in 32 bits and then pinned: 32700 plus width 100 gives 32767.
    outRect.right = Clamp16(mFrameLocation.h + mFrameSize.width);
    outRect.bottom = Clamp16(mFrameLocation.v + mFrameSize.height);
    return true;
}

Boolean LPane::CalcLocalFrameRect(Rect& outRect) const
{
    return CalcPortFrameRect(outRect);
}

Boolean LPane::PointIsInFrame(SInt32 inHoriz, SInt32 inVert) const
{
    // Right and bottom edges are outside: left 10 with width 5 covers 10 to 14.
    return inHoriz >= mFrameLocation.h && inHoriz < mFrameLocation.h + mFrameSize.width && inVert >= mFrameLocation.v &&
           inVert < mFrameLocation.v + mFrameSize.height;
}

void LPane::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    if (inWidthDelta == 0 && inHeightDelta == 0) {
        return;
    }
    if (inRefresh) {
        // The old area is invalidated before the change and the new one after it, so what the pane
        // uncovers is redrawn too.
        Refresh();
    }
    mFrameSize.width = Clamp16(mFrameSize.width + inWidthDelta);
    mFrameSize.height = Clamp16(mFrameSize.height + inHeightDelta);
    FrameChanged();
    if (inRefresh) {
        Refresh();
    }
}

void LPane::ResizeFrameTo(SInt16 inWidth, SInt16 inHeight, Boolean inRefresh)
{
    ResizeFrameBy(SInt16(inWidth - mFrameSize.width), SInt16(inHeight - mFrameSize.height), inRefresh);
}

void LPane::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh)
{
    if (inHorizDelta == 0 && inVertDelta == 0) {
        return;
    }
    if (inRefresh) {
        Refresh();
    }
    mFrameLocation.h += inHorizDelta;
    mFrameLocation.v += inVertDelta;
    // Called once the new location is stored, so that an override reads the final frame.
    FrameChanged();
    if (inRefresh) {
        Refresh();
    }
}

void LPane::PlaceInSuperFrameAt(SInt32 inHoriz, SInt32 inVert, Boolean inRefresh)
{
    SPoint32 origin = {0, 0};
    if (mSuperView != nullptr) {
        origin = mSuperView->mFrameLocation;
    }
    // Expressed as a delta so that overrides of MoveBy take part: super view at 50, wanted 10,
    // pane at 40 gives a move of 20.
    MoveBy(origin.h + inHoriz - mFrameLocation.h, origin.v + inVert - mFrameLocation.v, inRefresh);
}

void LPane::AdaptToSuperFrameSize(SInt32 inSurrWidthDelta, SInt32 inSurrHeightDelta, Boolean inRefresh)
{
    SInt32 moveH = 0, moveV = 0, growH = 0, growV = 0;
    // If the super view grows by 30, a pane bound left and right widens by 30, one bound only
    // right moves by 30, and one not bound right stays as it is. The vertical axis works the same
    // way.
    if (mFrameBinding.right) {
        if (mFrameBinding.left) {
            growH = inSurrWidthDelta;
        } else {
            moveH = inSurrWidthDelta;
        }
    }
    if (mFrameBinding.bottom) {
        if (mFrameBinding.top) {
            growV = inSurrHeightDelta;
        } else {
            moveV = inSurrHeightDelta;
        }
    }
    MoveBy(moveH, moveV, inRefresh);
    ResizeFrameBy(Clamp16(growH), Clamp16(growV), inRefresh);
}

// Visibility, enabling and activation: a pane's own flag and its super view's state.

void LPane::Show()
{
    if (mVisible) {
        return;
    }
    // The flag comes first because SuperShow and Refresh both test it. Under a hidden super view
    // the effective state doesn't change, so no hook runs.
    mVisible = true;
    if (mSuperView == nullptr || mSuperView->IsVisible()) {
        SuperShow();
        Refresh();
    }
}

void LPane::Hide()
{
    if (!mVisible) {
        return;
    }
    // Refresh and SuperHide do nothing for a hidden pane, so both must run before the flag is
    // cleared.
    if (IsVisible()) {
        Refresh();
        SuperHide();
    }
    mVisible = false;
}

Boolean LPane::IsVisible() const
{
    return mVisible && (mSuperView == nullptr || mSuperView->IsVisible());
}

void LPane::Enable()
{
    if (mEnabled) {
        return;
    }
    mEnabled = true;
    if (mSuperView == nullptr || mSuperView->IsEnabled()) {
        SuperEnable();
        Refresh();  // panes that draw themselves show the enabled look
    }
}

void LPane::Disable()
{
    if (!mEnabled) {
        return;
    }
    // Remembered because IsEnabled is false once the flag is cleared, and SuperDisable needs the
    // flag still set.
    const Boolean wasEnabled = IsEnabled();
    if (wasEnabled) {
        SuperDisable();
    }
    mEnabled = false;
    if (wasEnabled) {
        Refresh();  // panes that draw themselves show the dimmed look
    }
}

Boolean LPane::IsEnabled() const
{
    return mEnabled && (mSuperView == nullptr || mSuperView->IsEnabled());
}

void LPane::Activate()
{
    if (mActive) {
        return;
    }
    mActive = true;
    if (mSuperView == nullptr || mSuperView->IsActive()) {
        SuperActivate();
    }
}

void LPane::Deactivate()
{
    if (!mActive) {
        return;
    }
    // The hook must run while mActive is still set, or SuperDeactivate would skip it.
    if (IsActive()) {
        SuperDeactivate();
    }
    mActive = false;
}

Boolean LPane::IsActive() const
{
    return mActive && (mSuperView == nullptr || mSuperView->IsActive());
}

// The six Super methods pass a super view's change on to the pane's hook only if the pane's own
// flag is set; a pane hidden by itself stays hidden when its super view is shown.
void LPane::SuperShow()
{
    if (mVisible) {
        ShowSelf();
    }
}

void LPane::SuperHide()
{
    if (mVisible) {
        HideSelf();
    }
}

void LPane::SuperEnable()
{
    if (mEnabled) {
        EnableSelf();
    }
}

void LPane::SuperDisable()
{
    if (mEnabled) {
        DisableSelf();
    }
}

void LPane::SuperActivate()
{
    if (mActive) {
        ActivateSelf();
    }
}

void LPane::SuperDeactivate()
{
    if (mActive) {
        DeactivateSelf();
    }
}

StringPtr LPane::GetDescriptor(Str255 outDescriptor) const
{
    // A length byte of 0 is the empty Pascal string.
    outDescriptor[0] = 0;
    return outDescriptor;
}

// Drawing.

Boolean LPane::CalcRevealedRect(Rect& outRect) const
{
    CalcPortFrameRect(outRect);
    // Each super view up to the window cuts the frame down: columns 0 to 100 inside a view at 20
    // to 60 leave 20 to 60. The result is false when nothing is left.
    for (const LPane* super = mSuperView; super != nullptr; super = super->mSuperView) {
        Rect superFrame;
        super->CalcPortFrameRect(superFrame);
        outRect = IntersectRects(outRect, superFrame);
    }
    return outRect.right > outRect.left && outRect.bottom > outRect.top;
}

Boolean LPane::FocusDraw(LPane*)
{
    LWindow* window = GetContainerWindow();
    if (window == nullptr || window->GetWindowPort() == nullptr) {
        return false;
    }
    SetPort(window->GetWindowPort());
    // Frames are in port coordinates already, so the origin must be zero for them to draw in
    // place.
    SetOrigin(0, 0);
    Rect clip;
    CalcRevealedRect(clip);
    Rect updateClip;
    // When the window has an update clip, drawing is limited to the part of the pane inside it.
    if (window->GetUpdateClip(updateClip)) {
        clip = IntersectRects(clip, updateClip);
    }
    ClipRect(&clip);
    PenNormal();
    ApplyForeAndBackColors();
    return true;
}

void LPane::SetForeAndBackColors(const RGBColor* inForeColor, const RGBColor* inBackColor)
{
    if (inForeColor != nullptr) {
        mForeColor = *inForeColor;
    }
    if (inBackColor != nullptr) {
        mBackColor = *inBackColor;
    }
    // Setting just one colour also ends inheritance for the other, which then comes from this
    // pane's own member, at first black on white.
    mHasColors = true;
}

void LPane::GetForeAndBackColors(RGBColor* outForeColor, RGBColor* outBackColor) const
{
    // Climbs to the nearest super view with colours of its own; without one, the topmost pane's
    // members are used.
    if (!mHasColors && mSuperView != nullptr) {
        mSuperView->GetForeAndBackColors(outForeColor, outBackColor);
        return;
    }
    if (outForeColor != nullptr) {
        *outForeColor = mForeColor;
    }
    if (outBackColor != nullptr) {
        *outBackColor = mBackColor;
    }
}

void LPane::ApplyForeAndBackColors() const
{
    RGBColor fore, back;
    GetForeAndBackColors(&fore, &back);
    RGBForeColor(&fore);
    RGBBackColor(&back);
}

void LPane::Draw(RgnHandle)
{
    if (!IsVisible() || !FocusDraw()) {
        return;
    }
    DrawSelf();
    // Attachments run after DrawSelf, so what they draw lies on top of the pane.
    ExecuteAttachments(msg_DrawOrPrint, nullptr);
    if (LWindow* window = GetContainerWindow()) {
        window->ShowImage();
    }
}

void LPane::DrawSelf() {}

void LPane::Refresh()
{
    LWindow* window = GetContainerWindow();
    // A hidden pane invalidates nothing.
    if (window == nullptr || !IsVisible()) {
        return;
    }
    Rect revealed;
    if (CalcRevealedRect(revealed)) {
        window->InvalPortRect(revealed);
    }
}

// Clicks.

void LPane::Click(SMouseDownEvent& inMouseDown)
{
    if (!IsEnabled()) {
        return;
    }
    inMouseDown.whereLocal = inMouseDown.wherePort;
    // A false answer means an attachment has taken the click, and ClickSelf is skipped.
    if (ExecuteAttachments(msg_Click, &inMouseDown)) {
        ClickSelf(inMouseDown);
    }
}

void LPane::ClickSelf(const SMouseDownEvent&) {}

void LPane::EventMouseUp(const EventRecord&) {}
