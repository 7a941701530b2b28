/*
 * Runs a text pane on top of a TextEdit record, and a framed variant with a length limit and no
 * word wrap. Keys, commands and clicks change the record, then UserChangedText or Redraw draws the
 * pane, and DrawSelf ends by repainting the host mirror that shows those pixels.
 * AlignTextEditRects ties the record's rectangles to the pane's frame and must run after a change
 * of frame, margin, traits or attributes. While the pane is the target, a ticker drives SpendTime
 * for the caret.
 */
#include "LTextEditView.h"

#include "Appearance.h"
#include "HostServices.h"
#include "LStream.h"
#include "LWindow.h"
#include "MouseTracking.h"
#include "QDPorts.h"
#include "StPortState.h"
#include "TextEditRecord.h"
#include "UKeyFilters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// What the field's mirror shows: the field's frame in its window's backing.
Host::MirrorSource FieldPixels(const LPane* inField)
{
    LWindow* window = inField->GetContainerWindow();
    Rect frame;
    if (window == nullptr || !inField->CalcPortFrameRect(frame)) {
        return {};
    }
    // The frame is in port coordinates and the surface in pixels: at a ratio of 2, a frame from 10
    // to 110 covers pixels 20 to 220.
    const int ratio = PortPixelRatio(window->GetWindowPort());
    return Host::MirrorSource{
        PortSurface(window->GetWindowPort()),
        Host::PixelRect{frame.left * ratio, frame.top * ratio, frame.right * ratio, frame.bottom * ratio}};
}

}  // namespace

LTextEditView::LTextEditView(LStream* inStream)
    : TWidgetPane<LView>(inStream), LCommander(inStream->GetSuperCommander())
{
    mTextAttributes = UInt16(inStream->ReadLong("attributes", mTextAttributes));
    mTextTraitsID = inStream->ReadShort("traits", 0);
    // Attributes and traits must be set before this call, which uses both; value and text need the
    // record it creates and so come after.
    InitTextEdit();
    if (inStream->Has("value")) {
        SetValue(inStream->ReadLong("value", 0));
    }
    // Applied after value, so a non-empty text wins when a layout gives both.
    const std::string text = inStream->ReadText("text");
    if (!text.empty()) {
        SetTextPtr(text.data(), SInt32(text.size()));
    }
}

LTextEditView::LTextEditView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, UInt16 inTextAttributes,
                             ResIDT inTextTraitsID)
    : TWidgetPane<LView>(inPaneInfo, inViewInfo),
      LCommander(inPaneInfo.superView ? inPaneInfo.superView->GetContainerWindow() : nullptr)
{
    mTextAttributes = inTextAttributes;
    mTextTraitsID = inTextTraitsID;
    InitTextEdit();
}

LTextEditView::~LTextEditView()
{
    TEDispose(mTextEditH);
}

// Creates the record that most later work dereferences, so a constructor must call it first.
// Traits that fail to load leave mTraits as it was.
void LTextEditView::InitTextEdit()
{
    if (const auto traits = UTextTraits::Load(mTextTraitsID)) {
        mTraits = *traits;
    }
    Rect frame{0, 0, 0, 0};
    CalcLocalFrameRect(frame);
    mTextEditH = TEStyleNew(&frame, &frame);
    (*mTextEditH)->txFont = mTraits.font;
    (*mTextEditH)->txSize = mTraits.size;
    (*mTextEditH)->txFace = mTraits.style;
    (*mTextEditH)->txColor = mTraits.color;
    // Follows the font fields, because it recalculates the lines with them.
    AlignTextEditRects();
    // The callback holds this and works out the pixels anew at each call, so a moved or resized
    // field needs no new mirror.
    SetControl(Host::NewMirror([this] { return FieldPixels(this); }));
}

void LTextEditView::SetAttributes(UInt16 inAttributes)
{
    mTextAttributes = inAttributes;
    AlignTextEditRects();
}

// The new ID is kept even when its traits do not load; the text then goes on with the old ones.
void LTextEditView::SetTextTraitsID(ResIDT inTextTraitsID)
{
    mTextTraitsID = inTextTraitsID;
    if (const auto traits = UTextTraits::Load(inTextTraitsID)) {
        mTraits = *traits;
        (*mTextEditH)->txFont = mTraits.font;
        (*mTextEditH)->txSize = mTraits.size;
        (*mTextEditH)->txFace = mTraits.style;
        (*mTextEditH)->txColor = mTraits.color;
        AlignTextEditRects();
    }
}

void LTextEditView::AlignTextEditRects()
{
    Rect frame{0, 0, 0, 0};
    CalcLocalFrameRect(frame);
    // The margin is dropped when nothing would be left inside it: with a margin of 3, the frame
    // must be at least 7 wide and 7 high to be inset.
    if (frame.right - frame.left > 2 * mMargin && frame.bottom - frame.top > 2 * mMargin) {
        frame = Rect{SInt16(frame.top + mMargin), SInt16(frame.left + mMargin), SInt16(frame.bottom - mMargin),
                     SInt16(frame.right - mMargin)};
    }
    TERec* rec = *mTextEditH;
    // Keep the scroll offset of the text within its new view.
    const SInt16 dh = SInt16(rec->destRect.left - rec->viewRect.left);
    // With destRect.top at -40 and viewRect.top at 0, dv is -40; if the new view starts at 3, the
    // text starts at -37 and stays scrolled by 40. Both offsets must be taken before viewRect is
    // replaced.
    const SInt16 dv = SInt16(rec->destRect.top - rec->viewRect.top);
    rec->viewRect = frame;
    const bool wrap = (mTextAttributes & textAttr_WordWrap) != 0;
    const SInt32 imageWidth = std::max<SInt32>(mImageSize.width, frame.right - frame.left);
    // Wrapped text is as wide as the view. Unwrapped text takes the image width, at least that of
    // the view, and is limited to 32000 because the coordinates are 16-bit.
    rec->destRect =
        Rect{SInt16(frame.top + dv), SInt16(frame.left + dh), SInt16(frame.bottom + dv),
             SInt16(frame.left + dh + (wrap ? frame.right - frame.left : std::min<SInt32>(imageWidth, 32000)))};
    rec->wordWrap = wrap;
    TECalText(mTextEditH);
}

void LTextEditView::FrameChanged()
{
    TWidgetPane<LView>::FrameChanged();
    if (mTextEditH) {
        AlignTextEditRects();
    }
}

StringPtr LTextEditView::GetDescriptor(Str255 outDescriptor) const
{
    // The count must fit the length byte; the cut at 255 bytes also limits what GetValue parses.
    const SInt16 n = std::min<SInt16>((*mTextEditH)->teLength, 255);
    outDescriptor[0] = UInt8(n);
    std::memcpy(outDescriptor + 1, *TEGetText(mTextEditH), size_t(n));
    return outDescriptor;
}

void LTextEditView::SetDescriptor(ConstStringPtr inDescriptor)
{
    SetTextPtr(inDescriptor + 1, inDescriptor ? inDescriptor[0] : 0);
}

void LTextEditView::SetTextPtr(const void* inText, SInt32 inLength)
{
    TESetText(inText, inLength, mTextEditH);
    // Selection and scroll go back to the start, since the old ones belong to the old text. A
    // destRect.top of -40 under a viewRect.top of 0 scrolls by +40.
    TESetSelect(0, 0, mTextEditH);
    TERec* rec = *mTextEditH;
    TEScroll(SInt16(rec->viewRect.left - rec->destRect.left), SInt16(rec->viewRect.top - rec->destRect.top),
             mTextEditH);
    Refresh();
}

SInt32 LTextEditView::GetValue() const
{
    Str255 text;
    GetDescriptor(text);
    // The copy supplies the terminating zero that strtol needs. Parsing stops after a leading
    // number: "12 pt" gives 12, and text without a number gives 0.
    const std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    return SInt32(std::strtol(s.c_str(), nullptr, 10));
}

void LTextEditView::SetValue(SInt32 inValue)
{
    const std::string s = std::to_string(inValue);
    SetTextPtr(s.data(), SInt32(s.size()));
}

void LTextEditView::SelectAll()
{
    TESetSelect(0, (*mTextEditH)->teLength, mTextEditH);
    Refresh();
}

void LTextEditView::ScrollToSelection()
{
    TESelView(mTextEditH);
}

void LTextEditView::FinishCreateSelf()
{
    TWidgetPane<LView>::FinishCreateSelf();
    AlignTextEditRects();
}

Boolean LTextEditView::FocusDraw(LPane* inSubPane)
{
    if (!LView::FocusDraw(inSubPane)) {
        return false;
    }
    // DrawSelf reads the port's fore colour back into the record, so a single-style field needs
    // its traits in the port before it draws.
    if (!(mTextAttributes & textAttr_MultiStyle)) {
        UTextTraits::SetPortTextTraits(mTraits);
    }
    return true;
}

void LTextEditView::DrawSelf()
{
    SyncWidget();
    // A single-style field's text takes the colour the focusing set; a multi-style
    // field's text keeps the colour of its style (its text traits), as styled text does.
    // The erase takes the back colour the focusing set.
    if (!(mTextAttributes & textAttr_MultiStyle)) {
        GetForeColor(&(*mTextEditH)->txColor);
    }
    // The erase covers the old text, so the update must follow it; the mirror is repainted last so
    // that it shows the finished pixels.
    Rect frame;
    if (CalcLocalFrameRect(frame)) {
        EraseRect(&frame);
        TEUpdate(&(*mTextEditH)->viewRect, mTextEditH);
    }
    if (Host::Control* mirror = GetControl()) {
        mirror->Repaint();
    }
}

void LTextEditView::Redraw()
{
    if (IsVisible() && GetContainerWindow() != nullptr) {
        Draw(nil);
    }
}

void LTextEditView::UserChangedText()
{
    const SInt16 lines = (*mTextEditH)->nLines;
    if (mTextAttributes & textAttr_AutoScroll) {
        ScrollToSelection();
    }
    if ((*mTextEditH)->nLines != lines) {
        AlignTextEditRects();
    }
    Redraw();
}

void LTextEditView::ClickSelf(const SMouseDownEvent& inMouseDown)
{
    // A click makes the field the target even when its text cannot be selected.
    if (!IsTarget()) {
        SwitchTarget(this);
    }
    if (!(mTextAttributes & textAttr_Selectable)) {
        return;
    }
    TEClick(inMouseDown.whereLocal, (inMouseDown.macEvent.modifiers & shiftKey) != 0, mTextEditH);
    Redraw();
    LWindow* window = GetContainerWindow();
    Host::MouseTracker tracker(window ? &window->GetHostWindow() : nullptr);
    Point where = inMouseDown.whereLocal;
    while (tracker.StillDown(where)) {
        (*mTextEditH)->record->DragTo(TEGetOffset(where, mTextEditH));
        // DragTo changes the inner record; handing its selection to TESetSelect brings the TERec
        // into line. The key and command handlers do the same after changing the inner record
        // directly.
        TESetSelect((*mTextEditH)->record->SelStart(), (*mTextEditH)->record->SelEnd(), mTextEditH);
        TESelView(mTextEditH);
        Redraw();
    }
}

Boolean LTextEditView::HandleKeyPress(const EventRecord& inKeyEvent)
{
    // The low byte of message is the character and the next one the key: 0x3308 gives character
    // 0x08 and key 0x33.
    const UInt8 charCode = UInt8(inKeyEvent.message & charCodeMask);
    const UInt8 keyCode = UInt8((inKeyEvent.message & keyCodeMask) >> 8);
    EKeyStatus status = UKeyFilters::PrintingCharField(charCode, keyCode, (inKeyEvent.modifiers & cmdKey) != 0);
    // A field that is not editable takes no keys, not even the cursor keys; they go up to the next
    // commander.
    if (!(mTextAttributes & textAttr_Editable)) {
        status = keyStatus_PassUp;
    }
    TextEditRecord& record = *(*mTextEditH)->record;
    switch (status) {
    case keyStatus_Input:
    case keyStatus_TECursor:
        TEKey(charCode, mTextEditH);
        break;
    case keyStatus_TEDelete:
        // A caret at the very start has nothing before it to delete; a selection ends past 0 and
        // so passes.
        if ((*mTextEditH)->selEnd > 0) {
            TEKey(kBackspaceCharCode, mTextEditH);
        }
        break;
    case keyStatus_ExtraEdit:
        if (charCode == kHomeCharCode || charCode == kEndCharCode) {
            TEKey(charCode, mTextEditH);  // to the start or end of the line
            break;
        }
        if (charCode != kDeleteCharCode) {
            return LCommander::HandleKeyPress(inKeyEvent);  // the page keys
        }
        record.ForwardDelete();
        TESetSelect(record.SelStart(), record.SelEnd(), mTextEditH);
        break;
    case keyStatus_Reject:
        SysBeep(1);
        return true;
    case keyStatus_PassUp:
        return LCommander::HandleKeyPress(inKeyEvent);
    }
    UserChangedText();
    return true;
}

Boolean LTextEditView::ObeyCommand(CommandT inCommand, void* ioParam)
{
    TextEditRecord& record = *(*mTextEditH)->record;
    const bool editable = (mTextAttributes & textAttr_Editable) != 0;
    // The edit commands return true even when the field is not editable, so they stop here instead
    // of going up to the next commander.
    switch (inCommand) {
    case cmd_Undo:
        if (editable) {
            record.Undo();
            TESetSelect(record.SelStart(), record.SelEnd(), mTextEditH);
            UserChangedText();
        }
        return true;
    case cmd_Copy:
    case cmd_Cut: {
        // Taken before the Replace below removes it. On a field that is not editable, Cut acts as
        // Copy.
        const std::string selected = record.SelectedText();
        Host::SetClipboardText(selected);
        if (inCommand == cmd_Cut && editable) {
            record.Replace({});
            TESetSelect(record.SelStart(), record.SelEnd(), mTextEditH);
            UserChangedText();
        }
        return true;
    }
    case cmd_Paste:
        if (editable) {
            record.Replace(Host::ClipboardText());
            TESetSelect(record.SelStart(), record.SelEnd(), mTextEditH);
            UserChangedText();
        }
        return true;
    case cmd_Clear:
        if (editable) {
            record.Replace({});
            TESetSelect(record.SelStart(), record.SelEnd(), mTextEditH);
            UserChangedText();
        }
        return true;
    case cmd_SelectAll:
        SelectAll();
        Redraw();
        return true;
    default:
        return LCommander::ObeyCommand(inCommand, ioParam);
    }
}

void LTextEditView::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName)
{
    const TextEditRecord& record = *(*mTextEditH)->record;
    const bool editable = (mTextAttributes & textAttr_Editable) != 0;
    const bool hasSelection = record.SelStart() != record.SelEnd();
    switch (inCommand) {
    case cmd_Undo: {
        outEnabled = editable && record.CanUndo();
        const char* name = record.UndoIsRedo() ? "Redo Typing" : "Undo Typing";
        // The name is a counted string: the length byte is 11 for "Undo Typing", and no
        // terminating zero is copied.
        outName[0] = UInt8(std::strlen(name));
        std::memcpy(outName + 1, name, outName[0]);
        return;
    }
    case cmd_Cut:
    case cmd_Clear:
        outEnabled = editable && hasSelection;
        return;
    case cmd_Copy:
        outEnabled = hasSelection;
        return;
    case cmd_Paste:
        outEnabled = editable && !Host::ClipboardText().empty();
        return;
    case cmd_SelectAll:
        outEnabled = record.Length() > 0;
        return;
    default:
        LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    }
}

// The ticker started in BeTarget calls this; a redraw follows only when TEIdle returns true.
Boolean LTextEditView::SpendTime()
{
    if (TEIdle(mTextEditH)) {
        Redraw();
        return true;
    }
    return false;
}

void LTextEditView::BeTarget()
{
    TEActivate(mTextEditH);
    Redraw();
    // The caret blinks while the field is the target.
    if (Host::Control* control = GetControl()) {
        // GetCaretTime counts ticks of 1/60 second, converted here to milliseconds: 32 ticks
        // become 533.
        control->StartTicker(int(GetCaretTime() * 1000 / 60), [this] { SpendTime(); });
    }
}

void LTextEditView::DontBeTarget()
{
    // Pairs with the StartTicker in BeTarget; without it the ticks would go on after the field has
    // lost the target.
    if (Host::Control* control = GetControl()) {
        control->StopTicker();
    }
    TEDeactivate(mTextEditH);
    Redraw();
}

// ---------------------------------------------------------------------------------------

LEditField::LEditField(LStream* inStream) : LTextEditView(inStream)
{
    mMaxChars = inStream->ReadShort("maxChars", 255);
    // The base constructor has already laid the text out, so the margin must be set before
    // SetAttributes, which lays it out again. Word wrap is cleared whatever the layout says.
    mMargin = 3;
    SetAttributes(UInt16(mTextAttributes & ~textAttr_WordWrap));
}

void LEditField::DrawSelf()
{
    // The base erases the whole frame, so the border has to be drawn after it.
    LTextEditView::DrawSelf();
    Rect frame;
    if (CalcLocalFrameRect(frame)) {
        const RGBColor edge{0x8888, 0x8888, 0x8888};
        StPortState saved;
        RGBForeColor(&edge);
        FrameRect(&frame);
    }
}

LEditField::~LEditField() = default;

Boolean LEditField::HandleKeyPress(const EventRecord& inKeyEvent)
{
    const UInt8 charCode = UInt8(inKeyEvent.message & charCodeMask);
    const UInt8 keyCode = UInt8((inKeyEvent.message & keyCodeMask) >> 8);
    // A full field refuses the next character whole (a character of several bytes comes
    // one byte a key; only its first byte beeps).
    const char typed = char(charCode);
    // Only character input is measured against the limit; cursor and delete keys go on to the base
    // class, so a full field can still be edited.
    if (UKeyFilters::PrintingCharField(charCode, keyCode, (inKeyEvent.modifiers & cmdKey) != 0) == keyStatus_Input &&
        (mTextAttributes & textAttr_Editable) &&
        !(*mTextEditH)->record->CharacterFits(std::string_view(&typed, 1), mMaxChars)) {
        // Bytes 0x80 to 0xBF continue a UTF-8 character: of the pair 0xC3 0xA9, the first beeps
        // and the second is dropped silently.
        if ((charCode & 0xC0) != 0x80) {
            SysBeep(1);
        }
        return true;
    }
    return LTextEditView::HandleKeyPress(inKeyEvent);
}
