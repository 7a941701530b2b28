/*
 * Builds a pop-up with a text field over it and keeps the two in step by listening to both. The
 * stream constructor creates the parts, FinishCreateSelf connects them, and ListenToMessage then
 * routes each message to one handler. An arrow key only changes the pop-up's value; the pop-up's
 * own value message then brings the item's text into the field. The handlers look the parts up by
 * pane ID and do not use the member pointers.
 */
#include "LEditPopupView.h"

#include "LColorEditView.h"
#include "LEditPopupMenu.h"
#include "LException.h"

#include <algorithm>
#include <cstring>

namespace {

const ResIDT traits_EditPopupMenu = 136;
const ResIDT traits_EditPopupField = 132;
const SInt16 popup_FixedWidth = 1009;
const RGBColor fieldBackColor = {0xCCCC, 0xCCCC, 0xCCCC};
const RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF};
const SBooleanRect boundToAllSides = {true, true, true, true};

bool SameText(ConstStringPtr inA, ConstStringPtr inB)
{
    // Equal lengths are required first, so memcmp stays inside both strings. The comparison is
    // exact, including upper and lower case.
    return inA[0] == inB[0] && std::memcmp(inA + 1, inB + 1, inA[0]) == 0;
}

}  // namespace

LEditPopupView::LEditPopupView() : popupMenu(nil), editField(nil) {}

LEditPopupView::LEditPopupView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo)
    : LView(inPaneInfo, inViewInfo), popupMenu(nil), editField(nil)
{
}

LEditPopupView::LEditPopupView(LStream* inStream) : LView(inStream), popupMenu(nil), editField(nil)
{
    SDimension16 size;
    // The base constructor has already read the pane's record, so the frame size and the user
    // constant are available here.
    GetFrameSize(size);

    SPaneInfo popupInfo;
    popupInfo.paneID = pane_EditPopupMenu;
    popupInfo.left = 1;
    popupInfo.top = 1;
    popupInfo.width = SInt16(size.width - 2);
    popupInfo.height = SInt16(size.height - 3);
    popupInfo.visible = true;
    popupInfo.enabled = true;
    popupInfo.bindings = boundToAllSides;
    popupInfo.userCon = 0;
    popupInfo.superView = this;
    popupMenu = new LEditPopupMenu(popupInfo, msg_EditPopupChanged, 0, ResIDT(GetUserCon()), 0, popup_FixedWidth,
                                   traits_EditPopupMenu, reinterpret_cast<ConstStr255Param>("\0"), 'MENU', 1);
    popupMenu->FinishCreate();

    // The copy keeps the superview, bindings and flags. The field must be created after the
    // pop-up: later subpanes lie in front, so it covers the pop-up and takes the clicks on the
    // text.
    SPaneInfo fieldInfo = popupInfo;
    fieldInfo.paneID = pane_EditPopupField;
    fieldInfo.left = 2;
    fieldInfo.top = 3;
    // In a view 120 pixels wide the field spans 2 to 100 and the pop-up 1 to 119, which leaves 19
    // pixels at the right where the pop-up can be clicked.
    fieldInfo.width = SInt16(size.width - 22);
    fieldInfo.height = SInt16(size.height - 6);
    SViewInfo fieldView;
    fieldView.imageSize = {4000, 0};
    fieldView.scrollPos = {0, 0};
    fieldView.scrollUnit = {1, 1};
    fieldView.reconcileOverhang = 0;
    editField = new LColorEditView(fieldInfo, fieldView,
                                   textAttr_MultiStyle | textAttr_Editable | textAttr_Selectable | textAttr_AutoScroll,
                                   traits_EditPopupField);
    editField->FinishCreate();
    editField->SetBackColor(fieldBackColor);
}

LEditPopupView::~LEditPopupView()
{
    // The field is also a commander of the window, which may have deleted it already:
    // only the parts the view still holds are deleted here.
    if (HoldsSubPane(popupMenu)) {
        delete popupMenu;
    }
    popupMenu = nil;
    if (HoldsSubPane(editField)) {
        delete editField;
    }
    editField = nil;
}

bool LEditPopupView::HoldsSubPane(const LPane* inPane) const
{
    // Only addresses are compared and the pane is not dereferenced, so the test also works for a
    // pointer to a part that is already deleted.
    return inPane != nil && std::find(mSubPanes.begin(), mSubPanes.end(), inPane) != mSubPanes.end();
}

void LEditPopupView::DrawSelf()
{
    Rect frame;
    if (!CalcLocalFrameRect(frame)) {
        return;
    }
    frame.bottom = SInt16(frame.bottom - 1);
    RGBForeColor(&white);
    PenNormal();
    FrameRect(&frame);
}

void LEditPopupView::FinishCreateSelf()
{
    // Connecting waits until both parts are in the pane tree, since either lookup throws without
    // its pane. Messages sent during construction do not reach this view.
    LStdPopupMenu& popup = FindPopup();
    LColorEditView& field = FindField();
    popup.AddListener(this);
    field.AddListener(this);
    field.Activate();
}

LStdPopupMenu& LEditPopupView::FindPopup()
{
    // The cast yields nil both for a missing pane and for one of another class, so a single check
    // covers the two cases.
    auto* popup = dynamic_cast<LStdPopupMenu*>(FindPaneByID(pane_EditPopupMenu));
    ThrowIfNil_(popup);
    return *popup;
}

LColorEditView& LEditPopupView::FindField()
{
    auto* field = dynamic_cast<LColorEditView*>(FindPaneByID(pane_EditPopupField));
    ThrowIfNil_(field);
    return *field;
}

void LEditPopupView::ListenToMessage(MessageT inMessage, void*)
{
    switch (inMessage) {
    case msg_EditPopupChanged:
        PopupChanged();
        break;
    case msg_EditPopupSync:
        SyncPopupToField();
        break;
    case msg_EditPopupPrevious:
        StepPopup(false);
        break;
    case msg_EditPopupNext:
        StepPopup(true);
        break;
    default:
        break;
    }
}

void LEditPopupView::PopupChanged()
{
    LStdPopupMenu& popup = FindPopup();
    const SInt16 item = SInt16(popup.GetValue());
    Str255 itemText;
    GetMenuItemText(popup.GetMacMenuH(), item, itemText);
    LColorEditView& field = FindField();
    // Item 0 means that no item is chosen. The field then gets its own text back through
    // GetDescriptor's return value, which turns a lone blank into empty text.
    if (item != 0) {
        field.SetDescriptor(itemText);
    } else {
        Str255 buffer;
        field.SetDescriptor(field.GetDescriptor(buffer));
    }
    field.SelectAll();
}

void LEditPopupView::SyncPopupToField()
{
    LStdPopupMenu& popup = FindPopup();
    LColorEditView& field = FindField();
    Str255 fieldText;
    field.GetDescriptor(fieldText);  // the buffer: a lone blank stays a blank here

    bool matched = false;
    // The comparison uses the copy in fieldText, because setting the value can send
    // msg_EditPopupChanged back here and rewrite the field during the loop. The 32-bit counter can
    // step past a maximum of 32767 without wrapping.
    for (SInt32 item = popup.GetMinValue(); item <= popup.GetMaxValue(); ++item) {
        Str255 itemText;
        GetMenuItemText(popup.GetMacMenuH(), SInt16(item), itemText);
        if (SameText(fieldText, itemText)) {
            popup.SetValue(item);  // the last equal item stays ticked
            matched = true;
        }
    }
    if (!matched) {
        // The minimum is lowered first, because a control keeps its value within its range and
        // would not accept 0 otherwise.
        popup.SetMinValue(0);
        popup.SetValue(0);
    }

    // Here the returned pointer is used, so a lone blank becomes empty text. Selecting everything
    // lets the next typed character replace it.
    Str255 buffer;
    field.SetDescriptor(field.GetDescriptor(buffer));
    field.SelectAll();
}

void LEditPopupView::StepPopup(bool inForward)
{
    LStdPopupMenu& popup = FindPopup();
    const SInt32 value = popup.GetValue();
    SInt32 next;
    // Going forward wraps to 1 and not to the minimum, which may be 0. With items 1 to 5, down
    // from 5 gives 1. Up from 1 gives 5 while the minimum is 1; after SyncPopupToField has lowered
    // it, up from 1 gives 0 and the next up gives 5.
    if (inForward) {
        next = value == popup.GetMaxValue() ? 1 : value + 1;
    } else {
        next = value == popup.GetMinValue() ? popup.GetMaxValue() : value - 1;
    }
    SetValueForPaneID(pane_EditPopupMenu, next);
}
