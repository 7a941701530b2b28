// The thread that waits, while the program quits, until the main window's test has
// stopped; it then releases the storage-client plug-ins and quits.
#pragma once

#include "LAttachable.h"
#include "LThread.h"

class CShutDownDlg;

class CShutdownThread : public LThread, public LAttachable {
public:
    CShutdownThread();
    virtual ~CShutdownThread();

    CShutDownDlg* target;  // set by the creator before Resume

    enum : UInt32 { kPollIntervalMS = 333 };

protected:
    void* Run() override;
};
