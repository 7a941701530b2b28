// Access method 2, the self-test: the transfer cycle without any file or device. Every
// transfer is an empty step between two readings of the microsecond clock, so the test
// exercises the pacing, the statistics, the messages and the displays alone.
#pragma once

#include "TransferCycle.h"

class SelfTestFileWorker : public CycleWorker {
public:
    SelfTestFileWorker();
    ~SelfTestFileWorker() override;

    bool PrepareWorker() override;

    // Empties this worker's list without deleting anything; -1 without a list.
    virtual SInt32 CleanupFiles(FileReadWriteWorker* w);

protected:
    std::unique_ptr<TransferCycle> MakeCycle(FileReadWriteWorker& w) override;
};
