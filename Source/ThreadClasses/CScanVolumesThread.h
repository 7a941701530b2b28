// The thread that runs the shared-storage default-path search, waits a little and then
// sets the flag it was given.
#pragma once

#include "LAttachable.h"
#include "LThread.h"

class CScanVolumesThread : public LThread, public LAttachable {
public:
    // Clears *inDone; the thread starts suspended.
    explicit CScanVolumesThread(bool* inDone);
    virtual ~CScanVolumesThread();

    bool* target;  // set when the search is done

    enum : UInt32 { kSettleMS = 800 };

protected:
    void* Run() override;
};
