#include "SelfTestFileWorker.h"

#include "PosixFiles.h"
#include "TransferCycle.h"

#include <cstdint>

namespace {

TransferCycle::Texts MakeTexts()
{
    TransferCycle::Texts texts = TransferCycle::kStandardTexts;
    const char* preparing = "Preparing reader %d for read test.  ** Creating the test file may be time-consuming ** %s";
    texts.writerOpened = {"Writer %d opened file %s %s", 5, 2};
    texts.writeOverThreshold = {"WARNING: Write Over Threshold reader %d MS=%d at time %s", 5, 2};
    texts.readOverThreshold = {"WARNING: Read Over Threshold reader %d MS=%d at time %s", 5, 2};
    texts.writeWarningsMax = {"WARNING: Maximum number of write threshold warnings reached on reader %d at time %s", 7, 1};
    texts.endOfFile = {"EOF detected reader %d file %s %s", 5, 2};
    texts.endOfFileNumbered = false;
    texts.preparing = {preparing, 5, 2};
    texts.preparingFill = {preparing, 4, 2};
    return texts;
}

const TransferCycle::Texts kTexts = MakeTexts();

const TransferCycle::Traits kTraits = {
    751'000,           // yield budget
    true,              // both phases yield to the timer thread
    false,             // moves no data
    131'072, 130'560,  // the preparation walks the offsets of the 512-byte marks
    false,
    false,             // no minimum size
    &kTexts,
};

class NullTransfers final : public TransferCycle {
public:
    explicit NullTransfers(FileReadWriteWorker& worker) : TransferCycle(worker, kTraits) {}

protected:
    // The self-test's phase clock is the C library's.
    UInt32 PhaseClock() override { return UInt32(posix::time(nullptr)); }
    bool Exists(const char*) override { return false; }
    bool MakeNewName(const CString&, CString& name) override
    {
        name = kNullFileName;
        return true;
    }
    OpenResult Open(Direction, const char*, const FileIdentity*) override { return {true, false, 0}; }
    UInt64 SetUpFile(Direction) override { return UINT64_MAX; }
    SInt64 Move(Direction, void*, UInt32 length) override { return length; }
    Outcome Judge(Direction direction, SInt64 moved) override
    {
        return {direction == kRead && moved == 0 ? Outcome::kEndOfFile : Outcome::kMoved, 0};
    }
    int Close() override { return 0; }
};

}  // namespace

SelfTestFileWorker::SelfTestFileWorker() {}

SelfTestFileWorker::~SelfTestFileWorker() {}

SInt32 SelfTestFileWorker::WritePhase(FileReadWriteWorker* w)
{
    if (w == nullptr) {
        return 0;
    }
    NullTransfers cycle(*w);
    return cycle.RunPhase(TransferCycle::kWrite);
}

SInt32 SelfTestFileWorker::ReadPhase(FileReadWriteWorker* w)
{
    if (w == nullptr) {
        return 0;
    }
    NullTransfers cycle(*w);
    return cycle.RunPhase(TransferCycle::kRead);
}

bool SelfTestFileWorker::PrepareForReadPhase(FileReadWriteWorker* w)
{
    if (w == nullptr) {
        return false;
    }
    NullTransfers cycle(*w);
    return cycle.PrepareSample();
}

bool SelfTestFileWorker::PrepareWorker()
{
    return true;
}

bool SelfTestFileWorker::CleanupWorker()
{
    return true;
}

SInt32 SelfTestFileWorker::CleanupFiles(FileReadWriteWorker*)
{
    if (fileListPtr == nullptr) {
        return -1;
    }
    CString name;
    while (fileListPtr->RemoveFileThreadSafe(name)) {
    }
    return 0;
}

UInt64 SelfTestFileWorker::CalcMilliSecondsDiff(UnsignedWide later, UnsignedWide earlier)
{
    const UInt64 a = (UInt64(later.hi) << 32) | later.lo;
    const UInt64 b = (UInt64(earlier.hi) << 32) | earlier.lo;
    return (a - b) / 1000;
}
