// An about window: a window that is also a listener, with no behaviour of its own beyond
// the window's. Its ListenToMessage is left to a subclass.
#pragma once

#include "LListener.h"
#include "LWindow.h"

class LStream;

class CAboutDlg : public LWindow, public LListener {
public:
    explicit CAboutDlg(LStream* inStream);
    virtual ~CAboutDlg();

    void FinishCreateSelf() override;
};
