/*
 * Sets up the port for the field's text and carries out its keys. HandleKeyPress classifies a key,
 * removes a lone blank, broadcasts the up and down arrows, and only then edits the text or passes
 * the key up the command chain. The blank goes first so that the key acts on an empty field.
 */
#include "LColorEditView.h"

#include "Appearance.h"
#include "LEditPopupView.h"
#include "TextEditRecord.h"
#include "UKeyFilters.h"

#include <cstring>

namespace {

const RGBColor lightGreen = {0x0000, 0xFFFF, 0x0000};
const RGBColor black = {0x0000, 0x0000, 0x0000};

bool IsLoneBlank(ConstStringPtr inText)
{
    // Byte 0 of a Pascal string is its length, so the text itself starts at index 1.
    return inText[0] == 1 && inText[1] == ' ';
}

}  // namespace

LColorEditView::LColorEditView(LStream* inStream) : LTextEditView(inStream), backColor(black) {}

LColorEditView::LColorEditView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, UInt16 inTextAttributes,
                               ResIDT inTextTraitsID)
    : LTextEditView(inPaneInfo, inViewInfo, inTextAttributes, inTextTraitsID), backColor(black)
{
}

LColorEditView::~LColorEditView() = default;

void LColorEditView::SetBackColor(RGBColor inBackColor)
{
    backColor = inBackColor;
}

StringPtr LColorEditView::GetDescriptor(Str255 outDescriptor) const
{
    // Static, so the pointer stays valid after the return; all fields share it. The length is
    // cleared on each use because callers get a writable pointer.
    static Str255 emptyText = {0};
    LTextEditView::GetDescriptor(outDescriptor);
    if (IsLoneBlank(outDescriptor)) {
        emptyText[0] = 0;
        return emptyText;
    }
    return outDescriptor;
}

void LColorEditView::SetDescriptor(ConstStringPtr inDescriptor)
{
    if (inDescriptor == nullptr || inDescriptor[0] == 0) {
        SetTextPtr("", 0);
    } else {
        SetTextPtr(inDescriptor + 1, inDescriptor[0]);
    }
}

Boolean LColorEditView::FocusDraw(LPane* inSubPane)
{
    // The colours and text traits belong to the port, so they are set only once focusing has
    // succeeded.
    if (!LView::FocusDraw(inSubPane)) {
        return false;
    }
    RGBForeColor(&lightGreen);
    RGBBackColor(&backColor);
    PenNormal();
    if (!(mTextAttributes & textAttr_MultiStyle)) {
        UTextTraits::SetPortTextTraits(mTraits);
    }
    return true;
}

void LColorEditView::DrawSelf()
{
    LTextEditView::DrawSelf();
}

Boolean LColorEditView::HandleKeyPress(const EventRecord& inKeyEvent)
{
    const UInt8 charCode = UInt8(inKeyEvent.message & charCodeMask);
    const UInt8 keyCode = UInt8((inKeyEvent.message & keyCodeMask) >> 8);
    EKeyStatus status = UKeyFilters::PrintingCharField(charCode, keyCode, (inKeyEvent.modifiers & cmdKey) != 0);
    if (!(mTextAttributes & textAttr_Editable)) {
        status = keyStatus_PassUp;
    }

    // Kept to tell, after the edit, whether the number of lines changed and the text rectangles
    // need aligning again.
    const SInt16 linesBefore = (*mTextEditH)->nLines;
    Str255 text;
    // The returned pointer is ignored on purpose: for a lone blank it leads to the empty text,
    // while this buffer still holds the blank that the test below looks for.
    GetDescriptor(text);

    bool removedBlank = false;
    if (charCode != char_Tab) {
        // With the insertion point before the blank, a backspace would remove nothing. If the key
        // is itself a backspace, selEnd is 0 after this removal and the delete case below does
        // nothing more.
        if (IsLoneBlank(text) && (*mTextEditH)->selEnd > 0) {
            TEKey(char_Backspace, mTextEditH);
            ScrollToSelection();
            removedBlank = true;
        }
        if (charCode == char_DownArrow) {
            BroadcastMessage(msg_EditPopupNext);
        } else if (charCode == char_UpArrow) {
            BroadcastMessage(msg_EditPopupPrevious);
        }
    }

    // Passing a key up leaves before the final Redraw, so a blank already removed must be redrawn
    // here.
    auto passUp = [&]() {
        if (removedBlank) {
            Redraw();
        }
        return LCommander::HandleKeyPress(inKeyEvent);
    };

    switch (status) {
    case keyStatus_Input:
        // The limit applies to typed characters only; deleting and moving still work in a full
        // field.
        if ((*mTextEditH)->teLength >= kMaxTypedChars) {
            SysBeep(3);
        } else {
            TEKey(charCode, mTextEditH);
            ScrollToSelection();
        }
        break;
    case keyStatus_TEDelete:
        if ((*mTextEditH)->selEnd > 0) {
            TEKey(char_Backspace, mTextEditH);
            ScrollToSelection();
        }
        break;
    case keyStatus_TECursor:
        TEKey(charCode, mTextEditH);
        ScrollToSelection();
        break;
    case keyStatus_ExtraEdit: {
        if (charCode == char_Home || charCode == char_End) {
            TEKey(charCode, mTextEditH);  // to the start or end of the line
            ScrollToSelection();
            break;
        }
        if (charCode != char_FwdDelete) {
            return passUp();
        }
        TextEditRecord& record = *(*mTextEditH)->record;
        if ((*mTextEditH)->selStart < (*mTextEditH)->teLength) {
            record.ForwardDelete();
            // ForwardDelete works on the record directly, so the selection it leaves is then set
            // through the TextEdit handle before scrolling to it.
            TESetSelect(record.SelStart(), record.SelEnd(), mTextEditH);
            ScrollToSelection();
        }
        break;
    }
    case keyStatus_Reject:
    case keyStatus_PassUp:
        return passUp();
    }

    if (IsTarget() && (*mTextEditH)->nLines != linesBefore) {
        AlignTextEditRects();
    }
    Redraw();
    return true;
}
