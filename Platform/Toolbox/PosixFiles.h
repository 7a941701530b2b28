// The way the program's own POSIX and stdio calls reach the layer: functions of the same
// names and contracts in namespace posix, which the program calls qualified
// (posix::open, posix::fopen, ...). So every call gets the same treatment:
//
//  - Paths go through FilePaths: a colon path is mapped to its POSIX path, a path that
//    begins with "/" is used unchanged; a path that cannot be mapped fails with -1 or
//    NULL and errno ENOENT (unknown volume), ENAMETOOLONG (a name over 255 bytes) or
//    EINVAL (relative, "::", "." or "..", invalid UTF-8).
//  - No open waits on a special file: every open is made with O_NONBLOCK, and what fstat
//    says is not a regular file or a block device is closed again and refused (errno
//    EISDIR for a folder, ENXIO for a FIFO, socket or character device); a kept
//    descriptor then gets the blocking mode the caller asked for.
//  - Every descriptor is opened with O_CLOEXEC. Opening that may create or truncate
//    (O_CREAT or O_TRUNC; fopen modes "w" and "a") adds O_NOFOLLOW, and a new file gets
//    the mode asked for without execute bits (scratch files: 0666, the umask applies).
//  - fopen accepts the modes r, w, a with "+", "b", "t" (text: ignored), "x" (O_EXCL).
//  - fpos_t is a 64-bit file offset, as the program's sample offsets use it.
//  - fcntl(fd, F_NOCACHE, 1) turns the no-cache control on for the descriptor:
//      Direct: O_DIRECT, when the file system accepts it; a transfer whose buffer
//        address, file offset and length meet the file's direct-I/O alignment (statx
//        STATX_DIOALIGN, else 4096) goes straight to the device; one that does not is
//        done cold-buffered, that transfer alone.
//      ColdBuffered: where O_DIRECT is refused. On turning it on, the file is synced,
//        its cached pages dropped and read-ahead turned off (FADV_RANDOM); each write
//        includes its fdatasync, so a timed write times the storage; after each
//        transfer the pages of its range are dropped.
//    fcntl(fd, F_NOCACHE, 0) turns it off again. The per-transfer cost is constant and
//    allocation-free (a small table of the descriptors that have the control on).
//  - time() reads the layer's whole-second clock, so a test clock drives it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <ctime>

#ifndef F_NOCACHE
#define F_NOCACHE 48
#endif

namespace posix {

typedef ::FILE FILE;
typedef off_t fpos_t;

int open(const char* path, int flags, mode_t mode = 0);
int creat(const char* path, mode_t mode);
ssize_t read(int fd, void* buffer, size_t count);
ssize_t write(int fd, const void* buffer, size_t count);
off_t lseek(int fd, off_t offset, int whence);
int close(int fd);
int fcntl(int fd, int cmd);
int fcntl(int fd, int cmd, int arg);
int fcntl(int fd, int cmd, void* arg);
int fstat(int fd, struct ::stat* status);
int ftruncate(int fd, off_t length);

FILE* fopen(const char* path, const char* mode);
int fclose(FILE* stream);
int fileno(FILE* stream);
size_t fread(void* buffer, size_t size, size_t count, FILE* stream);
size_t fwrite(const void* buffer, size_t size, size_t count, FILE* stream);
int fseek(FILE* stream, long offset, int whence);
int fseeko(FILE* stream, off_t offset, int whence);
int fsetpos(FILE* stream, const fpos_t* position);
int fgetpos(FILE* stream, fpos_t* position);
long ftell(FILE* stream);
int fflush(FILE* stream);
int ferror(FILE* stream);
int feof(FILE* stream);
int fprintf(FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
int fputs(const char* text, FILE* stream);
int fscanf(FILE* stream, const char* format, ...) __attribute__((format(scanf, 2, 3)));

int unlink(const char* path);
int stat(const char* path, struct ::stat* status);
// As stat, of a symbolic link itself.
int lstat(const char* path, struct ::stat* status);
time_t time(time_t* out);

// What tells one file from another: its device, its inode and the inode's generation
// (0 where the file system keeps none), so that a file made anew in a freed inode of the
// same number is another file.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned long long generation = 0;
    bool operator==(const FileIdentity&) const = default;
};
// The identity of an open descriptor; false when fstat fails.
bool IdentityOf(int fd, FileIdentity& identity);

// What the no-cache control gave a descriptor.
enum class CacheMode { Cached, Direct, ColdBuffered };
CacheMode NoCacheMode(int fd);

// Test seam: while set, O_DIRECT counts as refused by every file system.
void SetDirectIORefused(bool refused);

// Page-aligned transfer buffers (the size is rounded up to whole pages), and an owner.
void* AllocateTransferBuffer(size_t size);
void FreeTransferBuffer(void* buffer);

class TransferBuffer {
public:
    explicit TransferBuffer(size_t size) : data_(AllocateTransferBuffer(size)), size_(size) {}
    ~TransferBuffer() { FreeTransferBuffer(data_); }
    TransferBuffer(const TransferBuffer&) = delete;
    TransferBuffer& operator=(const TransferBuffer&) = delete;
    void* data() const { return data_; }
    size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    void* data_;
    size_t size_;
};

}  // namespace posix
