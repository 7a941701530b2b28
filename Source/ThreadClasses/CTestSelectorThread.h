// The thread on which an access-method selector makes its automatic choice.
#pragma once

#include "LAttachable.h"
#include "LThread.h"

class IOTestSelector;

class CTestSelectorThread : public LThread, public LAttachable {
public:
    // Starts suspended; the creator sets target, then calls Resume.
    CTestSelectorThread();
    virtual ~CTestSelectorThread();

    IOTestSelector* target = nil;

protected:
    // Makes the selector's choice and returns 0; the thread object is then deleted.
    void* Run() override;
};
