// The program-information window: four texts of string list 200 and a button that closes it.
#pragma once

#include "LDialogBox.h"

class LStream;

enum : MessageT { msg_InfoClose = 140 };

class CProgramInfoDlg : public LDialogBox {
public:
    enum : ClassIDT { class_ID = FOUR_CHAR_CODE("InfD") };
    enum : ResIDT { listenerList_ID = 134 };

    explicit CProgramInfoDlg(LStream* inStream);
    virtual ~CProgramInfoDlg();

    void FinishCreateSelf() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;
};
