// Access method 1, the platform file API: data through POSIX descriptors on the slash
// paths of the program's colon paths, with the file cache bypassed per descriptor when
// the settings ask for it; the file services give existence tests, the sample file's
// FSSpec and the volume byte counts.
#pragma once

#include "Files.h"
#include "TransferCycle.h"

class MACWorker : public CycleWorker {
public:
    MACWorker();
    ~MACWorker() override;

    // False when a transfer buffer of the transfer size cannot be had.
    bool PrepareWorker() override;

    // The sample file of the last read preparation.
    FSSpec sampleSpec;

protected:
    std::unique_ptr<TransferCycle> MakeCycle(FileReadWriteWorker& w) override;
};
