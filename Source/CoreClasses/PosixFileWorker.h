// Access method 3, POSIX standard I/O: data through buffered streams, on the program's
// paths as the layer maps them; no cache control and no volume queries.
#pragma once

#include "TransferCycle.h"

class PosixFileWorker : public CycleWorker {
public:
    PosixFileWorker();
    ~PosixFileWorker() override;

    // False when a block of the transfer size cannot be had.
    bool PrepareWorker() override;

protected:
    std::unique_ptr<TransferCycle> MakeCycle(FileReadWriteWorker& w) override;
};
