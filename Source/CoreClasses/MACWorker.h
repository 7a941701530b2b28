// Access method 1, the platform file API: data through POSIX descriptors on the slash
// paths of the program's colon paths, with the file cache bypassed per descriptor when
// the settings ask for it; the file services give existence tests, the sample file's
// FSSpec and the volume byte counts.
#pragma once

#include "FileReadWriteWorker.h"
#include "Files.h"

class MACWorker : public FileReadWriteWorker {
public:
    MACWorker();
    ~MACWorker() override;

    SInt32 ReadPhase(FileReadWriteWorker* w) override;
    SInt32 WritePhase(FileReadWriteWorker* w) override;
    bool PrepareForReadPhase(FileReadWriteWorker* w) override;
    // False when a transfer buffer of the transfer size cannot be had.
    bool PrepareWorker() override;
    bool CleanupWorker() override;

    // (later - earlier) / 1000, unsigned 64-bit.
    UInt64 CalcMilliSecondsDiff(UnsignedWide later, UnsignedWide earlier);

    // The sample file of the last read preparation.
    FSSpec sampleSpec;
};
