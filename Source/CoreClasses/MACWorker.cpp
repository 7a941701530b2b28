#include "MACWorker.h"

#include "CoreFoundation.h"
#include "PosixFiles.h"
#include "TransferCycle.h"
#include "Volumes.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr UInt32 kSampleBlockBytes = 4'194'304;
constexpr unsigned char kWriteByte = 0x1A;
constexpr unsigned char kSampleByte = 0x5B;

const TransferCycle::Traits kTraits = {
    251'000,  // yield budget
    false,    // the read phase yields to any ready thread
    kSampleBlockBytes,
    0,      // whole 4 MiB blocks from offset 0
    false,  // the sample is judged by the last call
    true,   // no read phase below 1 MiB
    true,   // the fill yields to the timer, then to all
    &TransferCycle::kStandardTexts,
};

// The slash path of a colon path, through the platform's URL services; empty when the
// path cannot be converted.
void SlashPathOf(const char* colonPath, char (&out)[1024])
{
    // Emptied first, so each early way out leaves an empty path. The callers pass that on
    // unchecked, and open then fails with ENOENT.
    out[0] = 0;
    CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, colonPath, kCFStringEncodingMacRoman);
    if (text == nullptr) {
        return;
    }
    CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text, kCFURLHFSPathStyle, false);
    if (url != nullptr) {
        CFStringRef slash = CFURLCopyFileSystemPath(url, kCFURLPOSIXPathStyle);
        if (slash != nullptr) {
            // The conversion fails when the path does not fit the 1024 bytes or the encoding; the
            // buffer is emptied again so that no partial path is used.
            if (!CFStringGetCString(slash, out, sizeof out, kCFStringEncodingMacRoman)) {
                out[0] = 0;
            }
            CFRelease(slash);
        }
        CFRelease(url);
    }
    CFRelease(text);
}

// A file reference for a colon path; false when none can be had (the name is free).
bool ReferenceOf(const char* colonPath, FSRef* ref)
{
    CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, colonPath, CFStringGetSystemEncoding());
    if (text == nullptr) {
        return false;
    }
    bool found = false;
    CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text, kCFURLHFSPathStyle, false);
    if (url != nullptr) {
        // Succeeds only for an item that exists, which is why false can be read as a free name.
        // Every object obtained from a Create or Copy call here must be released by this code.
        found = CFURLGetFSRef(url, ref);
        CFRelease(url);
    }
    CFRelease(text);
    return found;
}

// The cycle over POSIX descriptors.
class MACTransfers final : public TransferCycle {
public:
    MACTransfers(FileReadWriteWorker& worker, FSSpec& spec) : TransferCycle(worker, kTraits), sampleSpec(spec) {}
    ~MACTransfers() override
    {
        // Covers a phase that ends with a file still open; Close and CloseSample set fd to -1, so
        // a descriptor is not closed twice.
        if (fd >= 0) {
            posix::close(fd);
        }
        ReleaseFillBuffer();
    }

protected:
    bool Exists(const char* name) override
    {
        CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, name, CFStringGetSystemEncoding());
        if (text == nullptr) {
            return true;  // a name that cannot be made counts as taken
        }
        CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text, kCFURLHFSPathStyle, false);
        // Starts as taken, so a name whose URL cannot be made is treated like one that cannot be
        // converted. Only a URL without an existing file behind it makes the name free.
        bool taken = true;
        if (url != nullptr) {
            FSRef ref;
            taken = CFURLGetFSRef(url, &ref);
            CFRelease(url);
        }
        CFRelease(text);
        return taken;
    }

    OpenResult Open(Direction direction, const char* name, const FileIdentity* own) override
    {
        SlashPathOf(name, path);
        if (direction == kRead) {
            fd = posix::open(path, O_RDONLY);
            return fd < 0 ? OpenResult{false, false, errno} : OpenResult{true, false, 0};
        }
        // Written files never through a symbolic link; a new name never over a file; a
        // file of our own never created again.
        fd = posix::open(path, own == nullptr ? O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW : O_RDWR | O_NOFOLLOW, 0666);
        if (fd < 0) {
            const int error = errno;
            return {false, error == EEXIST, error};
        }
        FileIdentity identity;
        if (!posix::IdentityOf(fd, identity) || (own != nullptr && !(identity == *own))) {
            Close();
            return {false, false, EEXIST};  // another file now bears the name
        }
        return {true, false, 0, own == nullptr, identity};
    }

    const char* OpenErrorPath() override { return path; }

    UInt64 SetUpFile(Direction direction) override
    {
        if (w.params.noCache) {
            // The setting belongs to the descriptor, so it has to be made again after each open.
            posix::fcntl(fd, F_NOCACHE, 1);
        }
        // The largest value stands for no known limit: it is returned for reads and when the
        // volume cannot be queried.
        UInt64 volumeBytes = UINT64_MAX;
        if (direction == kWrite) {
            XVolumeParam pb = {};
            pb.ioVRefNum = Volumes::RefNumOfPOSIXPath(path);
            if (pb.ioVRefNum != 0 && PBXGetVolInfoSync(&pb) == noErr) {
                // The volume's whole capacity, not its free space.
                volumeBytes = pb.ioVTotalBytes;
            }
        }
        posix::lseek(fd, 0, SEEK_SET);
        return volumeBytes;
    }

    SInt64 Move(const Transfer& t) override
    {
        const SInt64 n =
            t.direction == kWrite ? posix::write(fd, t.buffer, t.length) : posix::read(fd, t.buffer, t.length);
        if (n < 0) {
            failure = errno;
        }
        return n;
    }

    Outcome Judge(const Transfer& t) override
    {
        if (t.moved < 0) {
            return {Outcome::kFailed, failure};
        }
        if (t.moved == 0 && t.direction == kRead) {
            return {Outcome::kEndOfFile, -39};
        }
        return {Outcome::kMoved, t.moved == 0 ? -39 : 0};
    }

    int Close() override
    {
        posix::close(fd);
        fd = -1;
        return 0;
    }

    void* TakeBuffer(Direction, UInt32 bytes) override { return posix::AllocateTransferBuffer(bytes); }
    void ReleaseBuffer(Direction, void* buffer) override { posix::FreeTransferBuffer(buffer); }

    OpenResult CreateSample(const char* name) override
    {
        SlashPathOf(name, path);
        fd = posix::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (fd < 0) {
            const int error = errno;
            return {false, error == EEXIST, Files::ResultForErrno(error)};
        }
        FileIdentity identity;
        const bool identified = posix::IdentityOf(fd, identity);
        FSRef ref;
        OSErr result = fnfErr;
        std::memset(&sampleSpec, 0, sizeof sampleSpec);
        if (ReferenceOf(name, &ref)) {
            result = FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &sampleSpec, nullptr);
        }
        if (result == noErr && !identified) {
            result = ioErr;
        }
        if (result != noErr) {
            Close();
            return {false, false, result, identified, identity};
        }
        return {true, false, 0, true, identity};
    }

    UInt64 SampleSize(UInt64 maximumBytes) override
    {
        XVolumeParam pb = {};
        pb.ioVRefNum = sampleSpec.vRefNum;
        const UInt64 freeBytes = PBXGetVolInfoSync(&pb) == noErr ? pb.ioVFreeBytes : 0;
        if (freeBytes < maximumBytes) {
            Log(kTraits.texts->spaceWarning, static_cast<unsigned long>(freeBytes >> 32),
                static_cast<unsigned long>(freeBytes & 0xffffffffu));
            return freeBytes;
        }
        return maximumBytes;
    }

    // Opens nothing: it goes on with the descriptor that CreateSample left open. Seeking to the
    // end position does not lengthen the file; it only shows whether the offset is accepted.
    // FillBlock seeks again for each block.
    int OpenSampleForFill(UInt64 sampleSize) override
    {
        if (w.params.noCache) {
            posix::fcntl(fd, F_NOCACHE, 1);
        }
        return posix::lseek(fd, off_t(sampleSize), SEEK_SET) < 0 ? errno : 0;
    }

    bool TakeFillBuffer() override
    {
        fill = static_cast<unsigned char*>(posix::AllocateTransferBuffer(kSampleBlockBytes));
        if (fill == nullptr) {
            return false;
        }
        // Filled once, as FillBlock writes the same buffer for every block.
        std::memset(fill, kSampleByte, kSampleBlockBytes);
        return true;
    }

    void ReleaseFillBuffer() override
    {
        posix::FreeTransferBuffer(fill);
        fill = nullptr;
    }

    bool FillBlock(UInt64 offset, UInt32 length, int& number) override
    {
        if (posix::lseek(fd, off_t(offset), SEEK_SET) < 0) {
            number = errno;
            return false;
        }
        // A short write goes on with the rest; a failed call or no progress ends the fill.
        for (UInt32 done = 0; done < length;) {
            const ssize_t n = posix::write(fd, fill + done, length - done);
            if (n <= 0) {
                number = n < 0 ? errno : -39;
                return false;
            }
            done += UInt32(n);
        }
        number = 0;
        return true;
    }

    // Unlike Close it reports the result, because a delayed write error may only show up at close.
    // fd is given up even then, and a second call returns 0.
    int CloseSample() override
    {
        if (fd < 0) {
            return 0;
        }
        const int result = posix::close(fd);
        fd = -1;
        return result < 0 ? errno : 0;
    }

private:
    // Refers to the worker's member, so what CreateSample stores remains after this object is
    // gone.
    FSSpec& sampleSpec;
    int fd = -1;
    int failure = 0;  // errno of the last failed transfer
    char path[1024] = {};
    unsigned char* fill = nullptr;
};

}  // namespace

MACWorker::MACWorker()
{
    std::memset(&sampleSpec, 0, sizeof sampleSpec);
}

MACWorker::~MACWorker() {}

std::unique_ptr<TransferCycle> MACWorker::MakeCycle(FileReadWriteWorker& w)
{
    return std::make_unique<MACTransfers>(w, sampleSpec);
}

bool MACWorker::PrepareWorker()
{
    void* probe = posix::AllocateTransferBuffer(size_t(UInt32(TransferSize)) + 10);
    posix::FreeTransferBuffer(probe);
    // A path the layer refuses, or a folder with no room for a scratch name, cannot start.
    return probe != nullptr && TransferCycle::PathCanHoldScratchFiles(params);
}
