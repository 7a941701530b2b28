#include "CProgramInfoDlg.h"

#include "CString.h"
#include "LStream.h"
#include "UReanimator.h"

namespace {

// Each text pane and the item of string list 200 it shows, in the order they are set.
const struct {
    PaneIDT pane;
    int item;
} kTexts[] = {{3, 3}, {6, 26}, {7, 27}, {4, 2}};

}  // namespace

CProgramInfoDlg::CProgramInfoDlg(LStream* inStream) : LDialogBox(inStream) {}

CProgramInfoDlg::~CProgramInfoDlg() = default;

void CProgramInfoDlg::FinishCreateSelf()
{
    LWindow::FinishCreateSelf();
    UReanimator::LinkListenerToControls(this, this, listenerList_ID);
    for (const auto& text : kTexts) {
        CString item;
        item.LoadString(text.item);
        SetDescriptorForPaneID(text.pane, item.GetUChars());
    }
}

void CProgramInfoDlg::ListenToMessage(MessageT inMessage, void*)
{
    if (inMessage == msg_InfoClose) {
        DoClose();
    }
}
