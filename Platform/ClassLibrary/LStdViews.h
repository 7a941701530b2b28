// Static and grouping panes shown by host controls: captions, group boxes, list boxes; the
// radio group; the tab group that moves the keyboard target; the border attachment.
#pragma once

#include "LCommander.h"
#include "LControl.h"
#include "LListener.h"
#include "LView.h"
#include "TWidgetPane.h"

#include <string>
#include <vector>

// A static text. Layout attributes: text, traits.
class LCaption : public TWidgetPane<LPane> {
public:
    enum { class_ID = 'capt' };
    explicit LCaption(LStream* inStream);
    LCaption(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTextTraitsID);
    ~LCaption() override;
    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;

protected:
    void MakeWidget(ResIDT inTextTraitsID);
    std::string mText;
};

// A titled frame around other panes. Layout attributes: title.
class LGroupBox : public TWidgetPane<LView> {
public:
    enum { class_ID = 'gbox' };
    explicit LGroupBox(LStream* inStream);
    ~LGroupBox() override;
    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;

protected:
    std::string mTitle;
};

// A list of text rows; its value is the selected row (1 the first, 0 none).
// Layout attributes: message, items (texts), value.
class LListBox : public TWidgetPane<LControlPane> {
public:
    enum { class_ID = 'lbox' };
    explicit LListBox(LStream* inStream);
    ~LListBox() override;
    void AddRow(const std::string& inText);
    SInt32 CountRows() const { return SInt32(mRows.size()); }
    const std::string& GetRow(SInt32 inRow) const { return mRows.at(size_t(inRow - 1)); }
    SInt16 FindHotSpot(Point inPoint) const override;
    void HotSpotResult(SInt16 inHotSpot) override;

protected:
    void ValueChanged() override;
    void SyncRows();
    std::vector<std::string> mRows;
    SInt16 mClickedRow = 0;
};

// A view whose on/off controls (radio buttons) hold one "on" among them: turning one on
// turns the one on before it off. Its value is the pane ID of the one on.
class LRadioGroupView : public LView, public LListener {
public:
    enum { class_ID = 'rgpv' };
    explicit LRadioGroupView(LStream* inStream);
    ~LRadioGroupView() override;
    void FinishCreateSelf() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
    PaneIDT GetCurrentRadioID() const { return mCurrentID; }
    SInt32 GetValue() const override { return mCurrentID; }
    void SetValue(SInt32 inPaneID) override;

protected:
    std::vector<LControl*> mRadios;
    PaneIDT mCurrentID = 0;
};

// A commander between the window and its text fields: Tab moves the keyboard target to the
// next field (Shift-Tab to the previous), in the order the fields appear in the layout.
// It is an invisible pane of the layout; when the window is finished it becomes the
// super-commander of the window's text fields that had the window as theirs.
class LTabGroup : public LPane, public LCommander {
public:
    enum { class_ID = 'tabg' };
    explicit LTabGroup(LStream* inStream);
    ~LTabGroup() override;
    void FinishCreateSelf() override;
    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    // Moves the target to the next (or previous) enabled, visible field of the group.
    void RotateTarget(Boolean inBackward);
};

// Draws a frame around its host pane after the pane draws (msg_DrawOrPrint).
// Layout attributes: pen (width height), fore and back colours.
class LBorderAttachment : public LAttachment {
public:
    enum { class_ID = 'brda' };
    explicit LBorderAttachment(LStream* inStream);
    LBorderAttachment(const RGBColor& inForeColor, SInt16 inPenWidth = 1);
    ~LBorderAttachment() override;

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;
    RGBColor mForeColor = {0, 0, 0};
    RGBColor mBackColor = {0xFFFF, 0xFFFF, 0xFFFF};
    SInt16 mPenWidth = 1;
    SInt16 mPenHeight = 1;
};
