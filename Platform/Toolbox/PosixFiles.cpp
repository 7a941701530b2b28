/*
 * Puts path mapping, guarded opening and an emulated no-cache control in front of the system's
 * file calls. Calls that take a path map it first and fail with errno set when that is impossible.
 * Descriptors with the control on have an entry in one shared table, and read and write consult it
 * to choose between a plain, a direct and a cold-buffered transfer. That choice depends on the
 * file offset kept in the entry, so seeks and closes of such descriptors must come through here
 * too. Stream calls, once fopen has its descriptor, go to the C library without looking at the
 * table.
 */
#include "PosixFiles.h"

#include "Clocks.h"
#include "FilePaths.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace posix {
namespace {

// One descriptor with the no-cache control on. The table is small and searched only
// while at least one entry is in use, so a cached descriptor costs one comparison.
struct NoCacheEntry {
    // Negative marks a free slot; the other fields then hold leftovers that EnableNoCache
    // overwrites on reuse.
    int fd = -1;
    CacheMode mode = CacheMode::Cached;
    bool append = false;
    off_t offset = 0;  // the descriptor's file offset, kept by our calls
    std::uint32_t memAlign = 4096;
    std::uint32_t offsetAlign = 4096;
};

// The most descriptors that can have the control on at once; one more makes EnableNoCache fail
// with ENFILE.
constexpr int kSlots = 256;
NoCacheEntry gEntries[kSlots];
// Must equal the number of slots with a non-negative fd: at zero, Find skips the search
// altogether.
int gInUse = 0;
bool gDirectRefused = false;

long PageSize()
{
    static const long page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
    return page;
}

NoCacheEntry* Find(int fd)
{
    // The negative check matters because free slots hold -1, so a search for -1 would return a
    // free slot as if it were in use.
    if (gInUse == 0 || fd < 0) return nullptr;
    for (NoCacheEntry& entry : gEntries)
        if (entry.fd == fd) return &entry;
    return nullptr;
}

// Accepts null, so close can pass on whatever Find returned.
void Release(NoCacheEntry* entry)
{
    if (entry) {
        entry->fd = -1;
        --gInUse;
    }
}

std::optional<std::string> MapPath(const char* path)
{
    if (!path) {
        errno = EFAULT;
        return std::nullopt;
    }
    FilePaths::PathError error;
    std::optional<std::string> mapped = FilePaths::ToPOSIX(path, &error);
    if (!mapped) errno = FilePaths::ErrnoFor(error);
    return mapped;
}

// Drops the cached pages of a byte range, widened to whole pages.
void DropRange(int fd, off_t offset, off_t length)
{
    // posix_fadvise takes a length of 0 as "to the end of the file", so an empty transfer must not
    // reach it.
    if (length <= 0) return;
    off_t page = PageSize();
    // With 4096-byte pages, offset 5000 and length 100 give start 4096 and end 5100, which is
    // rounded up to 8192. An end already on a page boundary stays, thanks to the outer remainder.
    off_t start = offset - offset % page;
    off_t end = offset + length;
    end += (page - end % page) % page;
    ::posix_fadvise(fd, start, end - start, POSIX_FADV_DONTNEED);
}

bool SetDirectFlag(int fd, bool on)
{
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    int wanted = on ? (flags | O_DIRECT) : (flags & ~O_DIRECT);
    return wanted == flags || ::fcntl(fd, F_SETFL, wanted) == 0;
}

// All three must fit, the offset being the one kept in the entry. With an alignment of 512 a count
// of 4608 passes; with 4096 it does not.
bool MeetsAlignment(const NoCacheEntry& entry, const void* buffer, size_t count)
{
    return reinterpret_cast<std::uintptr_t>(buffer) % entry.memAlign == 0 &&
           static_cast<std::uint64_t>(entry.offset) % entry.offsetAlign == 0 && count % entry.offsetAlign == 0;
}

int EnableNoCache(int fd)
{
    struct ::stat st;
    if (::fstat(fd, &st) != 0) return -1;
    if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode)) return 0;  // pipes and the like have no cache to bypass
    // Turning the control on twice reuses the entry and refreshes its state, so a descriptor never
    // takes two slots.
    NoCacheEntry* entry = Find(fd);
    if (!entry) {
        for (NoCacheEntry& slot : gEntries)
            if (slot.fd < 0) {
                entry = &slot;
                break;
            }
        if (!entry) {
            errno = ENFILE;
            return -1;
        }
        entry->fd = fd;
        ++gInUse;
    }
    int flags = ::fcntl(fd, F_GETFL);
    off_t offset = ::lseek(fd, 0, SEEK_CUR);
    entry->append = flags >= 0 && (flags & O_APPEND);
    entry->offset = offset < 0 ? 0 : offset;

    bool directPossible = !gDirectRefused;
    entry->memAlign = entry->offsetAlign = 4096;
    struct ::statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_DIOALIGN, &sx) == 0 && (sx.stx_mask & STATX_DIOALIGN)) {
        // Zero alignments are how statx reports that this file does not support direct I/O.
        if (sx.stx_dio_offset_align == 0 || sx.stx_dio_mem_align == 0) {
            directPossible = false;
        } else {
            entry->memAlign = sx.stx_dio_mem_align;
            entry->offsetAlign = sx.stx_dio_offset_align;
        }
    }

    // Start cold in either mode: nothing of the file stays cached, and no read-ahead
    // for the transfers that cannot go direct.
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);

    // The flag is read back after being set, so Direct is recorded only when the descriptor really
    // carries O_DIRECT.
    if (directPossible && SetDirectFlag(fd, true) && (::fcntl(fd, F_GETFL) & O_DIRECT))
        entry->mode = CacheMode::Direct;
    else
        entry->mode = CacheMode::ColdBuffered;
    return 0;
}

int DisableNoCache(int fd)
{
    NoCacheEntry* entry = Find(fd);
    if (!entry) return 0;
    if (entry->mode == CacheMode::Direct) SetDirectFlag(fd, false);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_NORMAL);
    Release(entry);
    return 0;
}

// A transfer outside O_DIRECT: the write made durable, the range dropped afterwards.
ssize_t ColdTransfer(NoCacheEntry& entry, bool isWrite, void* buffer, size_t count)
{
    off_t start = entry.offset;
    ssize_t moved = isWrite ? ::write(entry.fd, buffer, count) : ::read(entry.fd, buffer, count);
    if (moved < 0) return moved;
    // When the sync fails the bytes have still been written and the kernel's offset has moved, so
    // the kept offset advances although the caller gets -1.
    if (isWrite && moved > 0 && ::fdatasync(entry.fd) != 0) {
        int error = errno;
        entry.offset = start + moved;
        errno = error;
        return -1;
    }
    entry.offset = start + moved;
    DropRange(entry.fd, start, moved);
    return moved;
}

ssize_t Transfer(int fd, bool isWrite, void* buffer, size_t count)
{
    NoCacheEntry* entry = Find(fd);
    if (!entry || entry->mode == CacheMode::Cached)
        return isWrite ? ::write(fd, buffer, count) : ::read(fd, buffer, count);
    // O_APPEND sends each write to the end of the file wherever the offset stood, so alignment has
    // to be judged there. With a file of 10000 bytes and an alignment of 4096, even a well-aligned
    // buffer goes cold-buffered.
    if (isWrite && entry->append) {
        off_t end = ::lseek(fd, 0, SEEK_END);
        entry->offset = end < 0 ? entry->offset : end;
    }
    if (entry->mode == CacheMode::ColdBuffered) return ColdTransfer(*entry, isWrite, buffer, count);

    if (MeetsAlignment(*entry, buffer, count)) {
        ssize_t moved = isWrite ? ::write(fd, buffer, count) : ::read(fd, buffer, count);
        // A short transfer can leave the offset unaligned: reading 8192 bytes from a 5000-byte
        // file moves it to 5000, and with an alignment of 4096 the next read goes cold-buffered.
        if (moved > 0) entry->offset += moved;
        return moved;
    }
    // This transfer cannot go direct: do it cold-buffered, then restore O_DIRECT.
    if (!SetDirectFlag(fd, false)) return -1;
    ssize_t moved = ColdTransfer(*entry, isWrite, buffer, count);
    // Restoring the flag makes system calls that may change errno, so the transfer's own error is
    // kept across them.
    int error = errno;
    SetDirectFlag(fd, true);
    errno = error;
    return moved;
}

}  // namespace

int open(const char* path, int flags, mode_t mode)
{
    std::optional<std::string> mapped = MapPath(path);
    if (!mapped) return -1;
    // With O_NOFOLLOW a symbolic link as the last path component makes the open fail, so creating
    // or truncating does not act on the link's target.
    if (flags & (O_CREAT | O_TRUNC)) flags |= O_NOFOLLOW;
    // Never wait in the kernel for a special file (a FIFO without a writer blocks for
    // good): open without blocking, keep only what is a regular file or a block device,
    // then give the descriptor the blocking mode the caller asked for.
    int fd = ::open(mapped->c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode & 0666);
    if (fd < 0) return -1;
    struct ::stat st;
    // Stays 0 for a descriptor worth keeping; otherwise it holds the errno to report.
    int refusal = 0;
    if (::fstat(fd, &st) != 0)
        refusal = errno;
    else if (S_ISDIR(st.st_mode))
        refusal = EISDIR;
    else if (!S_ISREG(st.st_mode) && !S_ISBLK(st.st_mode))
        refusal = ENXIO;  // what the kernel says for a socket or a FIFO without a reader
    else if (!(flags & O_NONBLOCK)) {
        int status = ::fcntl(fd, F_GETFL);
        if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) refusal = errno;
    }
    if (refusal != 0) {
        ::close(fd);
        // Set after the close, which could itself change errno.
        errno = refusal;
        return -1;
    }
    return fd;
}

int creat(const char* path, mode_t mode)
{
    return open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

ssize_t read(int fd, void* buffer, size_t count)
{
    return Transfer(fd, false, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    return Transfer(fd, true, const_cast<void*>(buffer), count);
}

off_t lseek(int fd, off_t offset, int whence)
{
    off_t result = ::lseek(fd, offset, whence);
    // Keeps the entry in step with the kernel; a stale offset would make MeetsAlignment judge the
    // wrong position. A failed seek leaves both as they were.
    if (result >= 0)
        if (NoCacheEntry* entry = Find(fd)) entry->offset = result;
    return result;
}

int close(int fd)
{
    // The slot is freed before the descriptor, because the kernel may give the same number to the
    // next open, which would otherwise inherit this entry.
    Release(Find(fd));
    return ::close(fd);
}

int fcntl(int fd, int cmd)
{
    return ::fcntl(fd, cmd);
}

int fcntl(int fd, int cmd, int arg)
{
    // F_NOCACHE is handled here and not passed to the kernel; any nonzero argument turns it on.
    if (cmd == F_NOCACHE) return arg ? EnableNoCache(fd) : DisableNoCache(fd);
    return ::fcntl(fd, cmd, arg);
}

int fcntl(int fd, int cmd, void* arg)
{
    return ::fcntl(fd, cmd, arg);
}

FILE* fopen(const char* path, const char* mode)
{
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) {
        errno = EINVAL;
        return nullptr;
    }
    bool plus = false, exclusive = false;
    for (const char* m = mode + 1; *m; ++m) {
        // "e" is accepted without effect, since open sets O_CLOEXEC anyway.
        if (*m == '+')
            plus = true;
        else if (*m == 'x')
            exclusive = true;
        else if (*m != 't' && *m != 'b' && *m != 'e') {
            errno = EINVAL;
            return nullptr;
        }
    }
    // For example, "w+x" becomes O_RDWR, O_CREAT, O_TRUNC and O_EXCL. An "x" after "r" is ignored.
    int flags = plus ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (mode[0] == 'w')
        flags |= O_CREAT | O_TRUNC;
    else if (mode[0] == 'a')
        flags |= O_CREAT | O_APPEND;
    if (exclusive && mode[0] != 'r') flags |= O_EXCL;
    int fd = open(path, flags, 0666);
    if (fd < 0) return nullptr;
    // Only the letter and the plus are passed on, since the open flags have already dealt with the
    // rest: "rb" becomes "r".
    char streamMode[3] = {mode[0], plus ? '+' : '\0', '\0'};
    FILE* stream = ::fdopen(fd, streamMode);
    if (!stream) {
        int error = errno;
        ::close(fd);
        errno = error;
    }
    return stream;
}

int fstat(int fd, struct ::stat* status)
{
    return ::fstat(fd, status);
}

int ftruncate(int fd, off_t length)
{
    return ::ftruncate(fd, length);
}

int fileno(FILE* stream)
{
    return ::fileno(stream);
}

int fclose(FILE* stream)
{
    return ::fclose(stream);
}

size_t fread(void* buffer, size_t size, size_t count, FILE* stream)
{
    return ::fread(buffer, size, count, stream);
}

size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream)
{
    return ::fwrite(buffer, size, count, stream);
}

int fseek(FILE* stream, long offset, int whence)
{
    return ::fseek(stream, offset, whence);
}

int fseeko(FILE* stream, off_t offset, int whence)
{
    return ::fseeko(stream, offset, whence);
}

int fsetpos(FILE* stream, const fpos_t* position)
{
    if (!position) {
        errno = EINVAL;
        return -1;
    }
    // The position is a plain byte offset, so restoring it is an absolute seek.
    return ::fseeko(stream, *position, SEEK_SET);
}

int fgetpos(FILE* stream, fpos_t* position)
{
    off_t at = ::ftello(stream);
    if (at < 0 || !position) return -1;
    *position = at;
    return 0;
}

long ftell(FILE* stream)
{
    return ::ftell(stream);
}

int fflush(FILE* stream)
{
    return ::fflush(stream);
}

int ferror(FILE* stream)
{
    return ::ferror(stream);
}

int feof(FILE* stream)
{
    return ::feof(stream);
}

int fprintf(FILE* stream, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ::vfprintf(stream, format, args);
    va_end(args);
    return result;
}

int fputs(const char* text, FILE* stream)
{
    return ::fputs(text, stream);
}

int fscanf(FILE* stream, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = ::vfscanf(stream, format, args);
    va_end(args);
    return result;
}

int unlink(const char* path)
{
    std::optional<std::string> mapped = MapPath(path);
    return mapped ? ::unlink(mapped->c_str()) : -1;
}

int stat(const char* path, struct ::stat* status)
{
    std::optional<std::string> mapped = MapPath(path);
    return mapped ? ::stat(mapped->c_str(), status) : -1;
}

int lstat(const char* path, struct ::stat* status)
{
    std::optional<std::string> mapped = MapPath(path);
    return mapped ? ::lstat(mapped->c_str(), status) : -1;
}

time_t time(time_t* out)
{
    return Clocks::Time(out);
}

bool IdentityOf(int fd, FileIdentity& identity)
{
    struct ::stat st;
    if (::fstat(fd, &st) != 0) return false;
    int generation = 0;
    // A file system without generations is no failure; the identity then rests on device and
    // inode.
    if (::ioctl(fd, FS_IOC_GETVERSION, &generation) != 0) generation = 0;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    // Going through unsigned int avoids sign extension: -1 becomes 4294967295, not a value with
    // all 64 bits set.
    identity.generation = static_cast<unsigned int>(generation);
    return true;
}

CacheMode NoCacheMode(int fd)
{
    NoCacheEntry* entry = Find(fd);
    return entry ? entry->mode : CacheMode::Cached;
}

void SetDirectIORefused(bool refused)
{
    // Read only when the control is turned on, so descriptors already in Direct mode keep it.
    gDirectRefused = refused;
}

void* AllocateTransferBuffer(size_t size)
{
    size_t page = static_cast<size_t>(PageSize());
    // aligned_alloc wants a multiple of the alignment: with 4096-byte pages, 5000 becomes 8192,
    // and 0 still gives one page. The result is null when allocation fails.
    size_t rounded = size == 0 ? page : (size + page - 1) / page * page;
    void* buffer = std::aligned_alloc(page, rounded);
    if (buffer) std::memset(buffer, 0, rounded);
    return buffer;
}

void FreeTransferBuffer(void* buffer)
{
    std::free(buffer);
}

}  // namespace posix
