// Text fields over TextEdit, drawn by the layer in the window's port.
//
// The view holds a TextEdit record (GetMacTEH) laid out in its frame and draws it with its
// text traits (or the colours FocusDraw sets). As a commander it takes keys while it is the
// keyboard target: the printing-character filter classes each key; characters replace the
// selection, backspace and forward delete remove, arrows move, all as one undoable typing
// action; Edit menu commands cut, copy, paste, clear, select all and undo. The insertion
// point is scrolled into view after every key (auto-scroll) and the caret blinks while the
// view is the target. A mouse click places the insertion point, Shift extends, a drag
// selects.
//
// Because a text field may lie over a widget-shown control (a combo field over its pop-up
// menu), a transparent-to-mouse host mirror at the field's frame shows the port's pixels of
// the field above its sibling widgets.
//
// Text attributes (layout attribute "attributes"): multi-style 0x8000, editable 0x4000,
// selectable 0x2000, word wrap 0x1000, auto-scroll 0x0800.
#pragma once

#include "LCommander.h"
#include "LView.h"
#include "TWidgetPane.h"
#include "TextEdit.h"
#include "UTextTraits.h"

enum : UInt16 {
    textAttr_MultiStyle = 0x8000,
    textAttr_Editable = 0x4000,
    textAttr_Selectable = 0x2000,
    textAttr_WordWrap = 0x1000,
    textAttr_AutoScroll = 0x0800,
};

class LTextEditView : public TWidgetPane<LView>, public LCommander {
public:
    enum { class_ID = 'txtv' };
    // Layout attributes: attributes, traits, text, value (a number shown as its text),
    // beside the view's image size and scroll settings.
    explicit LTextEditView(LStream* inStream);
    LTextEditView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, UInt16 inTextAttributes,
                  ResIDT inTextTraitsID);
    ~LTextEditView() override;

    TEHandle GetMacTEH() const { return mTextEditH; }
    UInt16 GetAttributes() const { return mTextAttributes; }
    void SetAttributes(UInt16 inAttributes);
    ResIDT GetTextTraitsID() const { return mTextTraitsID; }
    void SetTextTraitsID(ResIDT inTextTraitsID);

    // The text as a counted string (cut at 255 bytes) and its replacement.
    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    // The text read as a decimal number (0 when it is none) and a number as its text.
    SInt32 GetValue() const override;
    void SetValue(SInt32 inValue) override;
    void SetTextPtr(const void* inText, SInt32 inLength);
    void SelectAll();

    // Lays the record out again for the frame (after the text's line count changed).
    void AlignTextEditRects();
    // Scrolls so that the insertion point is visible.
    void ScrollToSelection();

    void DrawSelf() override;
    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void FinishCreateSelf() override;
    Boolean FocusDraw(LPane* inSubPane = nil) override;

    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    // Blinks the caret; true when it was redrawn (the event loop's idle time, tests).
    Boolean SpendTime();

protected:
    void BeTarget() override;
    void DontBeTarget() override;
    void FrameChanged() override;
    void InitTextEdit();
    // The text changed by typing: scroll, refit, redraw.
    void UserChangedText();
    void Redraw();

    TEHandle mTextEditH = nullptr;
    UInt16 mTextAttributes = textAttr_Editable | textAttr_Selectable | textAttr_AutoScroll;
    ResIDT mTextTraitsID = 0;
    STextTraits mTraits;
    SInt16 mMargin = 0;  // between the frame and the text
};

// The one-line text field of a dialog ('edit'): a text-edit view without word wrap.
// Layout attributes: text, maxChars, traits, value.
class LEditField : public LTextEditView {
public:
    enum { class_ID = 'edit' };
    explicit LEditField(LStream* inStream);
    ~LEditField() override;
    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    // The most bytes typing may bring the text to.
    void SetMaxChars(SInt16 inMaxChars) { mMaxChars = inMaxChars; }
    // The text inside a thin frame.
    void DrawSelf() override;

protected:
    SInt16 mMaxChars = 255;
};
