// The editable combo field: a text field (pane 2000, LColorEditView) laid over a pop-up
// menu (pane 1000, LEditPopupMenu), kept in step by four messages. Choosing an item copies
// its text into the field; the field may hold any text; the up and down arrows in the field
// step through the items; around every click the pop-up ticks the item whose text equals
// the field's text. The view's user constant is the ID of the menu the pop-up shows.
#pragma once

#include "LListener.h"
#include "LStdControl.h"
#include "LView.h"

class LEditPopupMenu;
class LColorEditView;

enum : MessageT {
    msg_EditPopupChanged = -100,   // the pop-up's value message: copy its item into the field
    msg_EditPopupSync = -101,      // tick the item whose text equals the field's text
    msg_EditPopupPrevious = -102,  // the up arrow: step to the previous item, wrapping
    msg_EditPopupNext = -103       // the down arrow: step to the next item, wrapping
};

enum : PaneIDT { pane_EditPopupMenu = 1000, pane_EditPopupField = 2000 };

class LEditPopupView : public LView, public LListener {
public:
    enum { class_ID = 'PopV' };

    // Builds no parts: only the layout-stream constructor makes the pop-up and the field.
    LEditPopupView();
    LEditPopupView(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    // Reads the view's record, then builds the pop-up and the field inside it.
    explicit LEditPopupView(LStream* inStream);
    ~LEditPopupView() override;

    void DrawSelf() override;
    void FinishCreateSelf() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

protected:
    LEditPopupMenu* popupMenu;
    LColorEditView* editField;

private:
    bool HoldsSubPane(const LPane* inPane) const;
    // The two parts as the pane tree holds them; 'nilP' when one is missing or of another class.
    LStdPopupMenu& FindPopup();
    LColorEditView& FindField();
    void PopupChanged();
    void SyncPopupToField();
    void StepPopup(bool inForward);
};
