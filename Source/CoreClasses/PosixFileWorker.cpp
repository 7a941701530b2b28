#include "PosixFileWorker.h"

#include "MemoryHandles.h"
#include "PosixFiles.h"
#include "TransferCycle.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// The sample file is written in whole 128 KiB blocks, each ending in 512 bytes of 0x5B,
// the rest zero: the marks sit where they always did, and the file is not sparse. This
// method has no cache control, so the reads of the sample just written are served from
// the file cache, not the device.
constexpr UInt32 kSampleBlockBytes = 131'072;
constexpr UInt32 kSampleMarkBytes = 512;
// 131,072 - 512 = 130,560, counted from the start of a block.
constexpr UInt32 kSampleMarkOffset = kSampleBlockBytes - kSampleMarkBytes;
constexpr unsigned char kSampleByte = 0x5B;

TransferCycle::Texts MakeTexts()
{
    TransferCycle::Texts texts = TransferCycle::kStandardTexts;
    texts.openErrorWrite = texts.openErrorRead;  // name and -1 in both phases
    // The read text copied above has no place for a path, so the base must pass only the name and
    // the number.
    texts.openErrorNamesPath = false;
    return texts;
}

const TransferCycle::Texts kTexts = MakeTexts();

const TransferCycle::Traits kTraits = {
    501'000,  // yield budget
    true,     // both phases yield to the timer thread
    kSampleBlockBytes,
    kSampleMarkOffset,  // a block is written while its mark lies below the size
    true,               // the sample needs a block written
    true,               // no read phase below 1 MiB
    true,               // the fill yields to the timer, then to all
    &kTexts,
};

class PosixTransfers final : public TransferCycle {
public:
    explicit PosixTransfers(FileReadWriteWorker& worker) : TransferCycle(worker, kTraits) {}
    ~PosixTransfers() override
    {
        // Close and CloseSample set the pointer to null, so this closes only a stream that neither
        // of them has closed; closing one twice is undefined.
        if (stream != nullptr) {
            posix::fclose(stream);
        }
        ReleaseFillBuffer();
    }

protected:
    bool Exists(const char* name) override
    {
        // A file counts as existing when it can be opened for reading. One that is present but
        // unreadable looks free here, and the exclusive open then refuses it.
        posix::FILE* probe = posix::fopen(name, "r");
        if (probe == nullptr) {
            return false;
        }
        posix::fclose(probe);
        return true;
    }

    OpenResult Open(Direction direction, const char* name, const FileIdentity* own) override
    {
        if (direction == kRead) {
            stream = posix::fopen(name, "r");  // the read phase only reads
            return {stream != nullptr, false, stream != nullptr ? 0 : -1};
        }
        // A new name is created, never opened over a file ("x"; "w" never follows a
        // symbolic link). A file of our own is opened without creating it and emptied
        // only once it is known to be still that file.
        stream = posix::fopen(name, own == nullptr ? "w+x" : "r+");
        if (stream == nullptr) {
            return {false, errno == EEXIST, -1};
        }
        FileIdentity identity;
        const int fd = posix::fileno(stream);
        if (!posix::IdentityOf(fd, identity) ||
            (own != nullptr && (!(identity == *own) || posix::ftruncate(fd, 0) != 0))) {
            Close();
            return {false, false, -1};
        }
        return {true, false, 0, own == nullptr, identity};
    }

    UInt64 SetUpFile(Direction) override
    {
        posix::fseek(stream, 0, SEEK_SET);
        // No volume is queried, so the room is given as unlimited and a write is bounded by the
        // maximum file size and the time alone.
        return UINT64_MAX;
    }

    SInt64 Move(const Transfer& t) override
    {
        return SInt64(t.direction == kWrite ? posix::fwrite(t.buffer, 1, t.length, stream)
                                            : posix::fread(t.buffer, 1, t.length, stream));
    }

    Outcome Judge(const Transfer& t) override
    {
        const int number = int(t.moved);
        if (t.direction == kWrite) {
            return {posix::ferror(stream) != 0 ? Outcome::kFailed : Outcome::kMoved, number};
        }
        if (posix::ferror(stream) != 0 && posix::feof(stream) == 0) {
            return {Outcome::kFailed, number};
        }
        return {posix::feof(stream) != 0 ? Outcome::kEndOfFile : Outcome::kMoved, number};
    }

    // A close that fails (the data of its last buffer lost) says -1, what fclose said.
    int Close() override
    {
        const int result = posix::fclose(stream);
        stream = nullptr;
        return result == 0 ? 0 : -1;
    }

    void* TakeBuffer(Direction direction, UInt32 bytes) override
    {
        // The two directions use different allocators, so ReleaseBuffer must get the same
        // direction. For a write the handle is kept in block, and the pointer handed back is
        // ignored.
        if (direction == kRead) {
            return posix::AllocateTransferBuffer(bytes);
        }
        block = NewHandle(Size(bytes));
        return block != nullptr ? *block : nullptr;
    }

    void ReleaseBuffer(Direction direction, void* buffer) override
    {
        if (direction == kRead) {
            posix::FreeTransferBuffer(buffer);
        } else {
            DisposeHandle(block);
            block = nullptr;
        }
    }

    OpenResult CreateSample(const char* name) override
    {
        stream = posix::fopen(name, "w+x");
        if (stream == nullptr) {
            return {false, errno == EEXIST, -1};
        }
        FileIdentity identity;
        if (!posix::IdentityOf(posix::fileno(stream), identity)) {
            CloseSample();
            return {false, false, -1};
        }
        return {true, false, 0, true, identity};
    }

    bool TakeFillBuffer() override
    {
        fill = static_cast<unsigned char*>(posix::AllocateTransferBuffer(kSampleBlockBytes));
        if (fill == nullptr) {
            return false;
        }
        // The block is laid out once and written unchanged at each offset.
        std::memset(fill, 0, kSampleMarkOffset);
        std::memset(fill + kSampleMarkOffset, kSampleByte, kSampleMarkBytes);
        return true;
    }

    void ReleaseFillBuffer() override
    {
        posix::FreeTransferBuffer(fill);
        fill = nullptr;
    }

    bool FillBlock(UInt64 offset, UInt32 length, int& number) override
    {
        const posix::fpos_t position = posix::fpos_t(offset);
        if (posix::fsetpos(stream, &position) != 0) {
            number = 0;
            return false;
        }
        const size_t n = posix::fwrite(fill, 1, length, stream);
        number = int(n);
        return n == length;
    }

    int CloseSample() override
    {
        if (stream == nullptr) {
            return 0;
        }
        // The close is carried out even when the flush fails, so the stream is released either
        // way. Buffered data may meet a full disk only here, so either failure makes the sample
        // bad.
        const bool flushed = posix::fflush(stream) == 0;
        const bool closed = posix::fclose(stream) == 0;
        stream = nullptr;
        return flushed && closed ? 0 : -1;
    }

private:
    posix::FILE* stream = nullptr;
    Handle block = nullptr;
    unsigned char* fill = nullptr;
};

}  // namespace

PosixFileWorker::PosixFileWorker() {}

PosixFileWorker::~PosixFileWorker() {}

std::unique_ptr<TransferCycle> PosixFileWorker::MakeCycle(FileReadWriteWorker& w)
{
    return std::make_unique<PosixTransfers>(w);
}

bool PosixFileWorker::PrepareWorker()
{
    Handle probe = NewHandle(Size(UInt32(TransferSize)) + 10);
    DisposeHandle(probe);
    // A path the layer refuses, or a folder with no room for a scratch name, cannot start.
    return probe != nullptr && TransferCycle::PathCanHoldScratchFiles(params);
}
