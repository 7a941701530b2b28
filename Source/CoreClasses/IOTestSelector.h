// Chooses the file-access method of one test: a fixed method at once, the automatic
// choice on a thread of its own, so that the main window keeps polling meanwhile.
#pragma once

#include "IOTestParameters.h"

class IOTestSelector {
public:
    IOTestSelector();
    virtual ~IOTestSelector();

    // A fixed method (any accessAPI but kAutoSelect) is taken at once; the automatic choice starts the
    // selector thread and is done once that thread has run.
    void BeginTestSelection(IOTestParameters& settings);
    bool IsDone() { return done; }
    SInt32 GetSelectedFileAccessMethod() { return method; }

    // The selector thread's body: the automatic choice is always the platform file API.
    // -1 for a null selector, else 0.
    static SInt32 CheckAndSelectTest_ThreadControlFunc(void* selector);

    IOTestParameters params;
    SInt32 method = IOTestParameters::kMacFileAPI;  // an IOTestParameters::AccessMethod
    bool done = false;
};
