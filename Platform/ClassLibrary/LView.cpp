/*
 * Keeps a list of sub-pane pointers and carries drawing, clicks, moves, resizing and state changes
 * down through it. A pane's mSuperView is set and cleared together with its entry in the list.
 * Changes that turn something on reach the view before its sub-panes, and changes that turn it off
 * reach it after them. Drawing and resizing walk a copy of the list, and finishing walks it by
 * index, because the calls made on the way may alter it.
 */
#include "LView.h"

#include "LStream.h"
#include "LWindow.h"

#include <algorithm>
#include <cstring>

LView::LView() = default;

LView::LView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : LPane(inPaneInfo),
      mImageSize(inViewInfo.imageSize),
      mScrollPosition(inViewInfo.scrollPos),
      mScrollUnit(inViewInfo.scrollUnit)
{
}

LView::LView(LStream* inStream) : LPane(inStream)
{
    if (inStream != nullptr) {
        const std::vector<SInt32> image = inStream->ReadLongList("image");
        // A list of fewer than two numbers is ignored and the default stays, as with the unit {1,
        // 1} below.
        if (image.size() >= 2) {
            mImageSize = {image[0], image[1]};
        }
        const std::vector<SInt32> scroll = inStream->ReadLongList("scrollpos");
        if (scroll.size() >= 2) {
            mScrollPosition = {scroll[0], scroll[1]};
        }
        const std::vector<SInt32> unit = inStream->ReadLongList("scrollunit");
        if (unit.size() >= 2) {
            mScrollUnit = {unit[0], unit[1]};
        }
    }
}

LView::~LView()
{
    DeleteAllSubPanes();
}

// Reads the back of the list anew each time, because deleting one sub-pane may take other entries
// out as well.
void LView::DeleteAllSubPanes()
{
    // Each sub-pane takes itself out of the list when deleted.
    while (!mSubPanes.empty()) {
        LPane* sub = mSubPanes.back();
        delete sub;
        // Compares the pointer without following it, since sub is already freed. An entry that its
        // destructor left behind is dropped here, or the next pass would delete it again.
        if (!mSubPanes.empty() && mSubPanes.back() == sub) {
            mSubPanes.pop_back();
        }
    }
}

LPane* LView::FindPaneByID(PaneIDT inPaneID)
{
    if (inPaneID == mPaneID) {
        return this;
    }
    for (LPane* sub : mSubPanes) {
        if (LPane* found = sub->FindPaneByID(inPaneID)) {
            return found;
        }
    }
    return nullptr;
}

void LView::AddSubPane(LPane* inSub)
{
    // A pane entered twice would be drawn and moved twice, so one already in the list is left
    // alone.
    if (inSub == nullptr || std::find(mSubPanes.begin(), mSubPanes.end(), inSub) != mSubPanes.end()) {
        return;
    }
    mSubPanes.push_back(inSub);
    inSub->mSuperView = this;
}

void LView::RemoveSubPane(LPane* inSub)
{
    // The pane is only unlinked, not deleted: whoever removes it has to see to its deletion. A
    // pane this view doesn't hold keeps its mSuperView.
    auto it = std::find(mSubPanes.begin(), mSubPanes.end(), inSub);
    if (it != mSubPanes.end()) {
        mSubPanes.erase(it);
        inSub->mSuperView = nullptr;
    }
}

SInt32 LView::GetValueForPaneID(PaneIDT inPaneID)
{
    LPane* pane = FindPaneByID(inPaneID);
    return pane != nullptr ? pane->GetValue() : 0;
}

void LView::SetValueForPaneID(PaneIDT inPaneID, SInt32 inValue)
{
    if (LPane* pane = FindPaneByID(inPaneID)) {
        pane->SetValue(inValue);
    }
}

StringPtr LView::GetDescriptorForPaneID(PaneIDT inPaneID, Str255 outDescriptor)
{
    outDescriptor[0] = 0;
    if (LPane* pane = FindPaneByID(inPaneID)) {
        pane->GetDescriptor(outDescriptor);
    }
    return outDescriptor;
}

void LView::SetDescriptorForPaneID(PaneIDT inPaneID, ConstStringPtr inDescriptor)
{
    if (LPane* pane = FindPaneByID(inPaneID)) {
        pane->SetDescriptor(inDescriptor);
    }
}

void LView::ResizeImageTo(SInt32 inWidth, SInt32 inHeight, Boolean inRefresh)
{
    mImageSize = {inWidth, inHeight};
    if (inRefresh) {
        Refresh();
    }
}

void LView::FinishCreate()
{
    if (mFinished) {
        return;
    }
    // Sub-panes first (they may add panes of their own while finishing), the view last.
    for (size_t i = 0; i < mSubPanes.size(); ++i) {
        // The size is read on each pass, so panes added meanwhile are finished in this loop too;
        // an iterator could dangle when the vector grows.
        mSubPanes[i]->FinishCreate();
    }
    LPane::FinishCreate();
}

void LView::Draw(RgnHandle inSuperDrawRgn)
{
    // Returning here skips the whole subtree, so a visible pane inside a hidden view is not drawn.
    if (!IsVisible() || !FocusDraw()) {
        return;
    }
    DrawSelf();
    ExecuteAttachments(msg_DrawOrPrint, nullptr);
    // Drawing may add or remove panes. The copy keeps the walk valid, and the search below skips a
    // pane that has left the list, whose pointer may be dead.
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) {
        if (std::find(mSubPanes.begin(), mSubPanes.end(), sub) != mSubPanes.end()) {
            sub->Draw(inSuperDrawRgn);
        }
    }
    if (LWindow* window = GetContainerWindow()) {
        window->ShowImage();
    }
}

LPane* LView::FindSubPaneHitBy(SInt32 inHoriz, SInt32 inVert) const
{
    for (auto it = mSubPanes.rbegin(); it != mSubPanes.rend(); ++it) {
        LPane* sub = *it;
        if (sub->IsVisible() && sub->PointIsInFrame(inHoriz, inVert)) {
            return sub;
        }
    }
    return nullptr;
}

LPane* LView::FindDeepSubPaneContaining(SInt32 inHoriz, SInt32 inVert)
{
    // Goes down one level per pass and stops at the first pane that reports no hit beneath it.
    LPane* hit = this;
    while (LPane* sub = hit->FindSubPaneHitBy(inHoriz, inVert)) {
        hit = sub;
    }
    return hit;
}

void LView::Click(SMouseDownEvent& inMouseDown)
{
    // The port point is passed down unconverted, since frames at each level are tested in the same
    // coordinates.
    if (LPane* sub = FindSubPaneHitBy(inMouseDown.wherePort.h, inMouseDown.wherePort.v)) {
        sub->Click(inMouseDown);
    } else {
        LPane::Click(inMouseDown);
    }
}

void LView::ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh)
{
    if (inWidthDelta == 0 && inHeightDelta == 0) {
        return;
    }
    LPane::ResizeFrameBy(inWidthDelta, inHeightDelta, inRefresh);
    const std::vector<LPane*> subs = mSubPanes;
    for (LPane* sub : subs) {
        // Sub-panes get the change, not the new size: a view widened from 300 to 320 passes 20.
        sub->AdaptToSuperFrameSize(inWidthDelta, inHeightDelta, inRefresh);
    }
}

void LView::MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh)
{
    if (inHorizDelta == 0 && inVertDelta == 0) {
        return;
    }
    LPane::MoveBy(inHorizDelta, inVertDelta, inRefresh);
    for (LPane* sub : mSubPanes) {
        // Every sub-pane moves by the same amount because its position is not relative to this
        // view. It moves without a refresh; the caller's inRefresh went to the view's own move
        // above.
        sub->MoveBy(inHorizDelta, inVertDelta, false);
    }
}

void LView::SuperShow()
{
    // A view hidden in its own right stops the walk, so showing its superview doesn't show what
    // lies inside it.
    if (!mVisible) {
        return;
    }
    ShowSelf();
    for (LPane* sub : mSubPanes) {
        sub->SuperShow();
    }
}

void LView::SuperHide()
{
    if (!mVisible) {
        return;
    }
    for (LPane* sub : mSubPanes) {
        sub->SuperHide();
    }
    // Runs after the sub-panes, which are thus told while this view has not yet hidden itself.
    HideSelf();
}

void LView::SuperEnable()
{
    if (!mEnabled) {
        return;
    }
    EnableSelf();
    for (LPane* sub : mSubPanes) {
        sub->SuperEnable();
    }
}

void LView::SuperDisable()
{
    if (!mEnabled) {
        return;
    }
    for (LPane* sub : mSubPanes) {
        sub->SuperDisable();
    }
    DisableSelf();
}

void LView::SuperActivate()
{
    if (!mActive) {
        return;
    }
    ActivateSelf();
    for (LPane* sub : mSubPanes) {
        sub->SuperActivate();
    }
}

void LView::SuperDeactivate()
{
    if (!mActive) {
        return;
    }
    for (LPane* sub : mSubPanes) {
        sub->SuperDeactivate();
    }
    DeactivateSelf();
}
