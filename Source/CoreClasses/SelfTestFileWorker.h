// Access method 2, the self-test: the transfer cycle without any file or device. Every
// transfer is an empty step between two readings of the microsecond clock, so the test
// exercises the pacing, the statistics, the messages and the displays alone.
#pragma once

#include "FileReadWriteWorker.h"

class SelfTestFileWorker : public FileReadWriteWorker {
public:
    SelfTestFileWorker();
    ~SelfTestFileWorker() override;

    SInt32 ReadPhase(FileReadWriteWorker* w) override;
    SInt32 WritePhase(FileReadWriteWorker* w) override;
    bool PrepareForReadPhase(FileReadWriteWorker* w) override;
    bool PrepareWorker() override;
    bool CleanupWorker() override;

    // Empties this worker's list without deleting anything; -1 without a list.
    virtual SInt32 CleanupFiles(FileReadWriteWorker* w);

    UInt64 CalcMilliSecondsDiff(UnsignedWide later, UnsignedWide earlier);
};
