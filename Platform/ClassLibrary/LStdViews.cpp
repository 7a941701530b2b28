/*
 * Implements the simple views around the controls: captions, group boxes, list boxes, radio
 * groups, tab groups and borders. The first three keep their text or rows themselves and copy them
 * to a host widget after each change. The radio group and the tab group do their linking in
 * FinishCreateSelf, because the panes they look for must already exist by then. From there on the
 * radio group reacts to messages from its controls, and the tab group to key presses passed up by
 * its text fields.
 */
#include "LStdViews.h"

#include "LStream.h"
#include "LTextEditView.h"
#include "LWindow.h"
#include "StPortState.h"
#include "TextUtils.h"
#include "UTextTraits.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// Visits a pane before its sub-panes, depth first and in layout order; the Tab order of
// RotateTarget rests on this. The callback must not delete the pane it is given, as the pane is
// examined for sub-panes afterwards.
void ForEachPane(LPane* inPane, const std::function<void(LPane*)>& inDo)
{
    inDo(inPane);
    if (auto* view = dynamic_cast<LView*>(inPane)) {
        for (LPane* sub : view->GetSubPanes()) {
            ForEachPane(sub, inDo);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------

LCaption::LCaption(LStream* inStream) : TWidgetPane<LPane>(inStream)
{
    mText = inStream->ReadText("title");
    MakeWidget(inStream->ReadShort("traits", 0));
}

LCaption::LCaption(const SPaneInfo& inPaneInfo, ConstStringPtr inText, ResIDT inTextTraitsID)
    : TWidgetPane<LPane>(inPaneInfo)
{
    mText = PascalToString(inText);
    MakeWidget(inTextTraitsID);
}

LCaption::~LCaption() = default;

// The label is set up completely before SetControl takes ownership of it; after the move the local
// pointer is empty.
void LCaption::MakeWidget(ResIDT inTextTraitsID)
{
    std::unique_ptr<Host::Control> label = Host::NewCaption(mText);
    if (const auto traits = UTextTraits::Load(inTextTraitsID); traits && inTextTraitsID != 0) {
        label->SetFont(Host::FontRequest{traits->font, traits->size, unsigned(traits->style)});
        // Justification 1 means centred and -1 right; any other value keeps the alignment the
        // label was created with.
        if (traits->justification == 1) {
            label->SetAlignment(Host::TextAlign::Centre);
        } else if (traits->justification == -1) {
            label->SetAlignment(Host::TextAlign::Right);
        }
    }
    SetControl(std::move(label));
}

StringPtr LCaption::GetDescriptor(Str255 outDescriptor) const
{
    return StringToPascal(mText, outDescriptor);
}

void LCaption::SetDescriptor(ConstStringPtr inDescriptor)
{
    mText = PascalToString(inDescriptor);
    if (Host::Control* label = GetControl()) label->SetText(mText);
}

// ---------------------------------------------------------------------------------------

LGroupBox::LGroupBox(LStream* inStream) : TWidgetPane<LView>(inStream)
{
    mTitle = inStream->ReadText("title");
    SetControl(Host::NewGroupBox(mTitle));
}

LGroupBox::~LGroupBox() = default;

StringPtr LGroupBox::GetDescriptor(Str255 outDescriptor) const
{
    return StringToPascal(mTitle, outDescriptor);
}

void LGroupBox::SetDescriptor(ConstStringPtr inDescriptor)
{
    mTitle = PascalToString(inDescriptor);
    if (Host::Control* box = GetControl()) box->SetText(mTitle);
}

// ---------------------------------------------------------------------------------------

LListBox::LListBox(LStream* inStream) : TWidgetPane<LControlPane>(inStream)
{
    const std::string items = inStream->ReadText("items");
    size_t at = 0;
    // Splits the text at line breaks. "One\nTwo" breaks at 3, giving "One", and goes on at 4 for
    // "Two". A break at the very end adds an empty last row: for "A\n" the second pass starts at
    // 2, equal to the size, which substr still accepts. Empty text gives no rows at all.
    while (!items.empty() && at <= items.size()) {
        const size_t end = items.find('\n', at);
        mRows.push_back(items.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) {
            break;
        }
        at = end + 1;
    }
    mMinValue = 0;
    mMaxValue = SInt32(mRows.size());
    // The upper limit comes from the rows just read, so the value can only be bounded now: with 2
    // rows a 9 becomes 2.
    mValue = std::clamp(mValue, mMinValue, mMaxValue);
    SetControl(Host::NewListBox());
    SyncRows();
}

LListBox::~LListBox() = default;

// The row is stored before the limit is raised, so a refresh caused by SetMaxValue already finds
// it. SyncRows is called explicitly because adding a row need not change the value, and the widget
// must still show it.
void LListBox::AddRow(const std::string& inText)
{
    mRows.push_back(inText);
    SetMaxValue(SInt32(mRows.size()));
    SyncRows();
}

void LListBox::SyncRows()
{
    Host::Control* list = GetControl();
    if (list == nullptr) {
        return;
    }
    list->SetItems(mRows);
    // Rows count from 1 in the value and from 0 in the widget; value 0 gives -1, no selection.
    list->SetCurrent(mValue - 1);
}

void LListBox::ValueChanged()
{
    SyncRows();
}

// Besides answering the hot spot, this notes which row was hit, because HotSpotResult is not told
// the point. The note is written through a const_cast since the inherited method is const. The
// latest call decides which row a click selects.
SInt16 LListBox::FindHotSpot(Point inPoint) const
{
    Host::Control* list = GetControl();
    Rect frame;
    if (list == nullptr || !CalcPortFrameRect(frame)) {
        return 0;
    }
    // The widget expects a point relative to its own corner: with the frame's left edge at 20, a
    // click at 35 is passed as 15.
    const int row = list->RowAt(inPoint.h - frame.left, inPoint.v - frame.top);
    // Row 2 of the widget becomes value 3, and an answer of -1 becomes 0, no row.
    const_cast<LListBox*>(this)->mClickedRow = SInt16(row + 1);
    return 1;
}

void LListBox::HotSpotResult(SInt16)
{
    SetValue(mClickedRow);
}

// ---------------------------------------------------------------------------------------

LRadioGroupView::LRadioGroupView(LStream* inStream) : LView(inStream) {}

LRadioGroupView::~LRadioGroupView() = default;

// Collects the controls directly inside the view, not those nested deeper, and listens to each.
// The list is emptied first so that a second call does not enter them twice. The group does not
// delete these pointers.
void LRadioGroupView::FinishCreateSelf()
{
    LView::FinishCreateSelf();
    mRadios.clear();
    for (LPane* sub : GetSubPanes()) {
        if (auto* control = dynamic_cast<LControl*>(sub)) {
            mRadios.push_back(control);
            control->AddListener(this);
            // If several controls start out on, the first in layout order counts as the current
            // one.
            if (control->GetValue() != 0 && mCurrentID == 0) {
                mCurrentID = control->GetPaneID();
            }
        }
    }
}

void LRadioGroupView::ListenToMessage(MessageT, void* ioParam)
{
    // A radio turned on: turn the one that was on off.
    for (LControl* radio : mRadios) {
        // Finds the new control by its state, not by the sender. Say 10 is on and 11 is clicked:
        // 11 is on but not current, so it becomes current and 10 is turned off. Messages that
        // carry 0 or no parameter are ignored, which also covers any sent when 10 goes off.
        if (radio->GetValue() != 0 && radio->GetPaneID() != mCurrentID && ioParam &&
            *static_cast<SInt32*>(ioParam) != 0) {
            const PaneIDT previous = mCurrentID;
            // Updated before the old control is turned off, so a message arriving during that
            // SetValue already finds the new ID in place.
            mCurrentID = radio->GetPaneID();
            for (LControl* other : mRadios) {
                if (other->GetPaneID() == previous) {
                    other->SetValue(0);
                }
            }
            return;
        }
    }
}

// Only turns the control on; mCurrentID and the former control are left to ListenToMessage. An ID
// that matches no control changes nothing.
void LRadioGroupView::SetValue(SInt32 inPaneID)
{
    for (LControl* radio : mRadios) {
        if (radio->GetPaneID() == inPaneID) {
            radio->SetValue(1);
        }
    }
}

// ---------------------------------------------------------------------------------------

LTabGroup::LTabGroup(LStream* inStream) : LPane(inStream), LCommander(inStream->GetSuperCommander())
{
    mVisible = false;
}

LTabGroup::~LTabGroup() = default;

// Puts the group between the window's text fields and their common super-commander, so keys the
// fields do not handle can reach HandleKeyPress. The whole window is searched, not only
// neighbouring panes. Fields with a different super-commander stay as they are, and fields created
// later are not picked up.
void LTabGroup::FinishCreateSelf()
{
    LPane::FinishCreateSelf();
    LWindow* window = GetContainerWindow();
    if (window == nullptr) {
        return;
    }
    ForEachPane(window, [this](LPane* pane) {
        if (auto* field = dynamic_cast<LTextEditView*>(pane);
            field && field->GetSuperCommander() == GetSuperCommander()) {
            field->SetSuperCommander(this);
        }
    });
}

Boolean LTabGroup::HandleKeyPress(const EventRecord& inKeyEvent)
{
    // Command-Tab is not taken here; like all other keys it goes on to LCommander. A plain Tab
    // counts as handled even if there is no field to move to.
    if ((inKeyEvent.message & charCodeMask) == kTabCharCode && !(inKeyEvent.modifiers & cmdKey)) {
        RotateTarget((inKeyEvent.modifiers & shiftKey) != 0);
        return true;
    }
    return LCommander::HandleKeyPress(inKeyEvent);
}

// The list is built afresh on each call, so fields that were hidden, disabled or deleted since the
// last Tab drop out by themselves.
void LTabGroup::RotateTarget(Boolean inBackward)
{
    std::vector<LTextEditView*> fields;
    if (LWindow* window = GetContainerWindow()) {
        ForEachPane(window, [&](LPane* pane) {
            if (auto* field = dynamic_cast<LTextEditView*>(pane);
                field && field->GetSuperCommander() == this && field->IsEnabled() && field->IsVisible()) {
                fields.push_back(field);
            }
        });
    }
    if (fields.empty()) {
        return;
    }
    auto at = std::find(fields.begin(), fields.end(), dynamic_cast<LTextEditView*>(LCommander::GetTarget()));
    size_t next;
    if (at == fields.end()) {
        // The present target is not one of the fields, so start from the end that suits the
        // direction.
        next = inBackward ? fields.size() - 1 : 0;
    } else {
        const size_t i = size_t(at - fields.begin());
        // Wraps round at both ends. With 3 fields, back from 0 gives (0 + 2) % 3 = 2, and forward
        // from 2 gives 3 % 3 = 0. Adding the size before subtracting keeps the unsigned index from
        // going below zero.
        next = inBackward ? (i + fields.size() - 1) % fields.size() : (i + 1) % fields.size();
    }
    LCommander::SwitchTarget(fields[next]);
    fields[next]->SelectAll();
}

// ---------------------------------------------------------------------------------------

LBorderAttachment::LBorderAttachment(LStream* inStream) : LAttachment(msg_DrawOrPrint, true)
{
    mForeColor = inStream->ReadColor("fore", mForeColor);
    mBackColor = inStream->ReadColor("back", mBackColor);
    mPenWidth = inStream->ReadShort("penWidth", 1);
    // Read after the width, which is its default, so giving the width alone yields an even border.
    mPenHeight = inStream->ReadShort("penHeight", mPenWidth);
}

LBorderAttachment::LBorderAttachment(const RGBColor& inForeColor, SInt16 inPenWidth)
    : LAttachment(msg_DrawOrPrint, true), mForeColor(inForeColor), mPenWidth(inPenWidth), mPenHeight(inPenWidth)
{
}

LBorderAttachment::~LBorderAttachment() = default;

void LBorderAttachment::ExecuteSelf(MessageT, void*)
{
    auto* pane = dynamic_cast<LPane*>(GetOwnerHost());
    Rect frame;
    // Nothing is drawn if the host is not a pane or has no frame to give.
    if (pane == nullptr || !pane->CalcLocalFrameRect(frame)) {
        return;
    }
    StPortState saved;
    // Resets pattern and transfer mode as well as size, so whatever the pane left in the pen does
    // not affect the border.
    PenNormal();
    PenSize(mPenWidth, mPenHeight);
    RGBForeColor(&mForeColor);
    RGBBackColor(&mBackColor);
    // FrameRect keeps the pen inside the rectangle, so a wider border grows inwards over the
    // pane's edge.
    FrameRect(&frame);
}
