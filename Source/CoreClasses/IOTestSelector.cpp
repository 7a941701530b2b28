#include "IOTestSelector.h"

#include "CTestSelectorThread.h"

IOTestSelector::IOTestSelector() {}

IOTestSelector::~IOTestSelector() {}

void IOTestSelector::BeginTestSelection(IOTestParameters& settings)
{
    if (settings.accessAPI != IOTestParameters::kAutoSelect) {
        method = settings.accessAPI;
        done = true;
        return;
    }
    params.drivePath = settings.drivePath;
    CTestSelectorThread* thread = new CTestSelectorThread;
    thread->target = this;
    thread->Resume();
}

SInt32 IOTestSelector::CheckAndSelectTest_ThreadControlFunc(void* selector)
{
    if (selector == nil) {
        return -1;
    }
    IOTestSelector* self = static_cast<IOTestSelector*>(selector);
    self->method = IOTestParameters::kMacFileAPI;
    self->done = true;  // last: the window may delete the selector as soon as it sees this
    return 0;
}
