// The text part of the combo field (pane 2000 of an LEditPopupView): a text-edit view on a
// coloured background that tells its combo about the up and down arrow keys.
//
// A field whose whole text is one blank counts as empty: GetDescriptor answers the empty
// text for it (while its buffer holds the blank) and the next key typed into it, tab
// excepted, first removes the blank.
#pragma once

#include "LBroadcaster.h"
#include "LTextEditView.h"

class LColorEditView : public LTextEditView, public LBroadcaster {
public:
    enum { class_ID = 'EdtV' };
    // Typing stops short of TextEdit's own limit.
    enum { kMaxTypedChars = 31744 };

    explicit LColorEditView(LStream* inStream);
    LColorEditView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo, UInt16 inTextAttributes,
                   ResIDT inTextTraitsID);
    ~LColorEditView() override;

    void SetBackColor(RGBColor inBackColor);
    RGBColor GetBackColor() const { return backColor; }

    // The text cut at 255 bytes; a lone blank is answered as the empty text.
    StringPtr GetDescriptor(Str255 outDescriptor) const override;
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    Boolean FocusDraw(LPane* inSubPane = nil) override;
    void DrawSelf() override;
    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;

protected:
    RGBColor backColor;
};
