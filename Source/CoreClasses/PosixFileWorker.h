// Access method 3, POSIX standard I/O: data through buffered streams, on the program's
// paths as the layer maps them; no cache control and no volume queries.
#pragma once

#include "FileReadWriteWorker.h"

class PosixFileWorker : public FileReadWriteWorker {
public:
    PosixFileWorker();
    ~PosixFileWorker() override;

    SInt32 ReadPhase(FileReadWriteWorker* w) override;
    SInt32 WritePhase(FileReadWriteWorker* w) override;
    bool PrepareForReadPhase(FileReadWriteWorker* w) override;
    // False when a block of the transfer size cannot be had.
    bool PrepareWorker() override;
    bool CleanupWorker() override;

    UInt64 CalcMilliSecondsDiff(UnsignedWide later, UnsignedWide earlier);
};
