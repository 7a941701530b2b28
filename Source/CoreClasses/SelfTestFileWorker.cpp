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
    texts.writeWarningsMax = {"WARNING: Maximum number of write threshold warnings reached on reader %d at time %s", 7,
                              1};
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
    131'072, 130'560,  // the preparation walks the offsets of the 512-byte marks
    false,
    false,  // no minimum size
    false,  // the walk yields to the timer thread alone
    &kTexts,
};

// The self-test moves no data: its transfers have no buffer behind them and count no
// bytes, its read file is a walk of the maximum size, and its sample file is a name.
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
    UInt64 SetUpFile(Direction) override
    {
        position = 0;
        size = MaximumFileBytes();
        return UINT64_MAX;
    }
    SInt64 Move(const Transfer& transfer) override { return transfer.length; }
    Outcome Judge(const Transfer& transfer) override
    {
        if (transfer.direction == kWrite) {
            return {Outcome::kMoved, 0, false};
        }
        if (transfer.moved == 0) {
            return {Outcome::kEndOfFile, 0, false};
        }
        position += UInt64(transfer.moved);
        return {Outcome::kMoved, 0, false, position >= size};
    }
    int Close() override { return 0; }
    // No memory stands behind the transfers: the moves never touch it.
    void* TakeBuffer(Direction, UInt32) override { return &placeholder; }
    void ReleaseBuffer(Direction, void*) override {}
    void FillWriteBlock(void*, UInt32) override {}

    // The sample is the shared file's name or the null file's, made by listing it.
    SampleStart MakeSample(CString& name, UInt64&) override
    {
        name = w.params.sharedFile ? w.params.drivePath : CString(kNullFileName);
        w.fileListPtr->AddFile(name.GetChars());
        return SampleStart::kMade;
    }
    // Without a file, the walk fails only when it was stopped.
    bool FinishSample(const CString&, Fill) override { return !StopAsked(); }

private:
    UInt64 position = 0;  // the read position in the walk of the file
    UInt64 size = 0;      // where the walk ends: the maximum file size
    unsigned char placeholder = 0;
};

}  // namespace

SelfTestFileWorker::SelfTestFileWorker() {}

SelfTestFileWorker::~SelfTestFileWorker() {}

std::unique_ptr<TransferCycle> SelfTestFileWorker::MakeCycle(FileReadWriteWorker& w)
{
    return std::make_unique<NullTransfers>(w);
}

bool SelfTestFileWorker::PrepareWorker()
{
    return true;
}

SInt32 SelfTestFileWorker::CleanupFiles(FileReadWriteWorker*)
{
    if (fileListPtr == nullptr) {
        return -1;
    }
    CString name;
    // The list is this object's own, whatever worker is passed. The names are taken out and
    // dropped until none is left.
    while (fileListPtr->RemoveFileThreadSafe(name)) {
    }
    return 0;
}
