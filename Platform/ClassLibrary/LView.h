// A pane that holds sub-panes.
//
// Sub-panes are kept in the order they were added; drawing goes in that order (the view
// before its sub-panes), hit-testing in the reverse order (the last added lies on top).
// FindPaneByID searches depth-first inside the view and returns the first match. Deleting
// a view deletes the sub-panes it still holds.
#pragma once

#include "LPane.h"

#include <vector>

struct SViewInfo {
    SDimension32 imageSize = {0, 0};
    SPoint32 scrollPos = {0, 0};
    SPoint32 scrollUnit = {1, 1};
    SInt16 reconcileOverhang = 0;
};

class LView : public LPane {
public:
    LView();
    LView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    // Reads the pane record and the view's part (image size, scroll position and unit).
    explicit LView(LStream* inStream);
    virtual ~LView();

    LPane* FindPaneByID(PaneIDT inPaneID) override;
    const std::vector<LPane*>& GetSubPanes() const { return mSubPanes; }
    virtual void AddSubPane(LPane* inSub);
    virtual void RemoveSubPane(LPane* inSub);
    // Deletes every sub-pane.
    void DeleteAllSubPanes();

    // By pane ID: a missing pane reads as 0 or the empty text; setting one is ignored.
    SInt32 GetValueForPaneID(PaneIDT inPaneID);
    void SetValueForPaneID(PaneIDT inPaneID, SInt32 inValue);
    StringPtr GetDescriptorForPaneID(PaneIDT inPaneID, Str255 outDescriptor);
    void SetDescriptorForPaneID(PaneIDT inPaneID, ConstStringPtr inDescriptor);

    void GetImageSize(SDimension32& outSize) const { outSize = mImageSize; }
    void GetScrollPosition(SPoint32& outPos) const { outPos = mScrollPosition; }
    void GetScrollUnit(SPoint32& outUnit) const { outUnit = mScrollUnit; }
    void ResizeImageTo(SInt32 inWidth, SInt32 inHeight, Boolean inRefresh);

    void FinishCreate() override;
    void Draw(RgnHandle inSuperDrawRgn) override;
    void Click(SMouseDownEvent& inMouseDown) override;
    LPane* FindSubPaneHitBy(SInt32 inHoriz, SInt32 inVert) const override;
    // The deepest visible pane under the point (the view itself when no sub-pane is hit).
    LPane* FindDeepSubPaneContaining(SInt32 inHoriz, SInt32 inVert);

    void ResizeFrameBy(SInt16 inWidthDelta, SInt16 inHeightDelta, Boolean inRefresh) override;
    void MoveBy(SInt32 inHorizDelta, SInt32 inVertDelta, Boolean inRefresh) override;

protected:
    void SuperShow() override;
    void SuperHide() override;
    void SuperEnable() override;
    void SuperDisable() override;
    void SuperActivate() override;
    void SuperDeactivate() override;

    std::vector<LPane*> mSubPanes;
    SDimension32 mImageSize = {0, 0};
    SPoint32 mScrollPosition = {0, 0};
    SPoint32 mScrollUnit = {1, 1};
};
