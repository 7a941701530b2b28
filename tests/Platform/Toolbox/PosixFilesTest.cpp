/*
 * Tests the POSIX-style file layer against a real file system, looking behind it with plain system
 * calls. Files are opened through the layer by colon path, mostly under Home, and the same files
 * are inspected by their "/" path. The cache tests write a known pattern, switch F_NOCACHE on and
 * ask mincore whether pages stay in memory, once with direct transfers and once with these
 * refused. Other tests cover path errors, links, special files, streams, the clock and buffer
 * alignment. The volume table, the refusal switch and the clock are shared state, set per test.
 */
#include <gtest/gtest.h>

#include "Clocks.h"
#include "FifoWatchdog.h"
#include "FilePaths.h"
#include "PosixFiles.h"
#include "TestFolder.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr size_t kMiB = 1024 * 1024;

// Pages of a file's byte range that are in the page cache now.
size_t CachedPages(const std::string& path, off_t offset = 0, size_t length = 0)
{
    // A descriptor of its own, opened past the layer, so the measurement does not disturb the mode
    // or position of the one under test.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SIZE_MAX;
    struct ::stat st;
    ::fstat(fd, &st);
    // Length 0 means up to the end of the file. A given offset has to be a multiple of the page
    // size, as mmap demands.
    if (length == 0) length = static_cast<size_t>(st.st_size) - static_cast<size_t>(offset);
    // Mapping alone loads no pages, so the count is not changed by taking it. The mapping also
    // stays valid after the descriptor is closed.
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, offset);
    ::close(fd);
    if (map == MAP_FAILED) return SIZE_MAX;
    size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    // mincore fills one byte per page, a partly used last page included: 5000 bytes at 4096 per
    // page need two entries.
    std::vector<unsigned char> resident((length + page - 1) / page);
    size_t count = SIZE_MAX;
    if (::mincore(map, length, resident.data()) == 0) {
        count = 0;
        // Only the lowest bit tells whether the page is resident; the others are reserved.
        for (unsigned char r : resident) count += r & 1;
    }
    ::munmap(map, length);
    return count;
}

// Writes a file of a byte pattern through the ordinary cached path.
void MakeFile(const std::string& path, size_t size)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    std::vector<unsigned char> block(kMiB);
    for (size_t done = 0; done < size; done += block.size()) {
        // Each run of 4096 bytes holds its own number modulo 256: bytes 0 to 4095 are 0, the next
        // run is 1. The pattern starts over after 1 MiB.
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>((done + i) / 4096);
        ASSERT_EQ(::write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    }
    ::close(fd);
}

// The offset is the place in the file where data was read. For 5000 bytes from 12298, the first
// 4086 must be 3 and the remaining 914 must be 4.
bool PatternHolds(const unsigned char* data, size_t offset, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (data[i] != static_cast<unsigned char>((offset + i) / 4096)) return false;
    return true;
}

class PosixFiles : public ::testing::Test {
protected:
    // The table is built from the folder's path, which is why folder is declared before it.
    PosixFiles() : table(folder.str(), {}) {}
    // The switch applies to the whole layer. Resetting it here also works when a test stops early
    // at a failed ASSERT.
    ~PosixFiles() override { posix::SetDirectIORefused(false); }

    TestFolder folder{"posix"};
    FilePaths::ScopedVolumeTable table;  // "Home" is the test folder
};

TEST_F(PosixFiles, NoCacheReadsGoDirectAndLeaveNothingCached)
{
    const std::string path = folder / "direct.bin";
    MakeFile(path, 8 * kMiB);
    posix::TransferBuffer buffer(kMiB);

    // The control first: an ordinary read leaves the file in the page cache.
    int fd = posix::open("Home:direct.bin", O_RDWR);
    ASSERT_GE(fd, 0);
    // Reads to the end, where read returns 0.
    while (posix::read(fd, buffer.data(), kMiB) > 0) {
    }
    ASSERT_GT(CachedPages(path), 0u) << "mincore shows no page cache here";

    ASSERT_EQ(posix::fcntl(fd, F_NOCACHE, 1), 0);
    // Not every file system supports O_DIRECT. There the layer falls back and the checks below
    // would not apply, so the test is skipped.
    if (posix::NoCacheMode(fd) != posix::CacheMode::Direct)
        GTEST_SKIP() << "the file system of " << path << " refuses O_DIRECT";
    EXPECT_TRUE(::fcntl(fd, F_GETFL) & O_DIRECT);
    EXPECT_EQ(CachedPages(path), 0u);  // dropped when the control was set

    // The control read left the position at the end of the file.
    ASSERT_EQ(posix::lseek(fd, 0, SEEK_SET), 0);
    for (size_t offset = 0; offset < 8 * kMiB; offset += kMiB) {
        ASSERT_EQ(posix::read(fd, buffer.data(), kMiB), static_cast<ssize_t>(kMiB));
        ASSERT_TRUE(PatternHolds(static_cast<unsigned char*>(buffer.data()), offset, kMiB));
    }
    EXPECT_EQ(posix::read(fd, buffer.data(), kMiB), 0);
    EXPECT_EQ(CachedPages(path), 0u);

    // A transfer that misses the alignment is done buffered and cold, that one alone.
    auto* bytes = static_cast<unsigned char*>(buffer.data());
    // Position 12298, the address bytes + 1 and the length 5000 all miss the alignment that direct
    // transfers need. The caller still gets the full count and the right data.
    ASSERT_EQ(posix::lseek(fd, 3 * 4096 + 10, SEEK_SET), 3 * 4096 + 10);
    ASSERT_EQ(posix::read(fd, bytes + 1, 5000), 5000);
    EXPECT_TRUE(PatternHolds(bytes + 1, 3 * 4096 + 10, 5000));
    // The descriptor is still in direct mode, so the buffered detour must have restored the flag.
    EXPECT_EQ(posix::NoCacheMode(fd), posix::CacheMode::Direct);
    EXPECT_TRUE(::fcntl(fd, F_GETFL) & O_DIRECT);
    EXPECT_EQ(CachedPages(path), 0u);

    // So does a write of an odd length; the next aligned write goes direct again.
    std::memset(bytes, 0xAB, kMiB);
    ASSERT_EQ(posix::lseek(fd, 0, SEEK_SET), 0);
    EXPECT_EQ(posix::write(fd, bytes, 4096 + 100), 4096 + 100);
    // The odd write ended at position 4196, from which no direct write could start. Seeking to 1
    // MiB brings the position back into alignment.
    ASSERT_EQ(posix::lseek(fd, kMiB, SEEK_SET), static_cast<off_t>(kMiB));
    EXPECT_EQ(posix::write(fd, bytes, kMiB), static_cast<ssize_t>(kMiB));
    EXPECT_EQ(CachedPages(path), 0u);

    ASSERT_EQ(posix::fcntl(fd, F_NOCACHE, 0), 0);
    EXPECT_EQ(posix::NoCacheMode(fd), posix::CacheMode::Cached);
    EXPECT_FALSE(::fcntl(fd, F_GETFL) & O_DIRECT);
    EXPECT_EQ(posix::close(fd), 0);
}

TEST_F(PosixFiles, RefusedDirectIOFallsBackColdAndNothingFails)
{
    // Set before F_NOCACHE is requested, since that is when the mode is chosen. It makes the
    // fallback testable on a file system that would accept direct transfers.
    posix::SetDirectIORefused(true);
    const std::string path = folder / "cold.bin";
    MakeFile(path, 4 * kMiB);
    ASSERT_GT(CachedPages(path), 0u);

    int fd = posix::open("Home:cold.bin", O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(posix::fcntl(fd, F_NOCACHE, 1), 0);
    EXPECT_EQ(posix::NoCacheMode(fd), posix::CacheMode::ColdBuffered);
    EXPECT_FALSE(::fcntl(fd, F_GETFL) & O_DIRECT);
    EXPECT_EQ(CachedPages(path), 0u);  // synced and dropped when the control was set

    // Each write returns with its data on the device: dirty pages cannot be dropped, so
    // a range with no cached pages right after the call was written back inside it.
    std::vector<unsigned char> data(kMiB + 123, 0x1A);
    // Each write has 1 MiB + 122 bytes, so the second starts at 1048698, in the middle of a page.
    // The page shared by two writes must be dropped as well, because the whole file is counted.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(posix::write(fd, data.data() + 1, data.size() - 1), static_cast<ssize_t>(data.size() - 1));
        EXPECT_EQ(CachedPages(path), 0u) << "write " << i;
    }

    // Reads leave nothing behind either, and read what was written.
    ASSERT_EQ(posix::lseek(fd, 0, SEEK_SET), 0);
    std::vector<unsigned char> back(data.size() - 1);
    ASSERT_EQ(posix::read(fd, back.data(), back.size()), static_cast<ssize_t>(back.size()));
    EXPECT_EQ(std::memcmp(back.data(), data.data() + 1, back.size()), 0);
    EXPECT_EQ(CachedPages(path), 0u);
    EXPECT_EQ(posix::close(fd), 0);
    // The closed number serves only as a lookup key here. The system hands such numbers out again,
    // and a new file must not inherit the old mode.
    EXPECT_EQ(posix::NoCacheMode(fd), posix::CacheMode::Cached);  // forgotten on close
}

TEST_F(PosixFiles, OpenMapsPathsAndUsesSafeFlags)
{
    // Colon paths, "/" paths, and what cannot be mapped.
    int fd = posix::open("Home:made.tio", O_RDWR | O_CREAT, 0777);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
    posix::close(fd);
    struct ::stat st;
    ASSERT_EQ(posix::stat((folder / "made.tio").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0111, 0u);  // never executable

    struct Refusal {
        const char* path;
        int error;
    };
    // Paths of a wrong form, relative or with an empty component, give EINVAL. A well-formed path
    // to an unknown volume gives ENOENT, as a missing file would.
    for (const Refusal& r : {Refusal{"made.tio", EINVAL}, Refusal{":made.tio", EINVAL},
                             Refusal{"Home::made.tio", EINVAL}, Refusal{"Nowhere:made.tio", ENOENT}}) {
        // Cleared first, so that a value left by an earlier call cannot satisfy the check.
        errno = 0;
        EXPECT_EQ(posix::open(r.path, O_RDONLY), -1) << r.path;
        EXPECT_EQ(errno, r.error) << r.path;
        errno = 0;
        EXPECT_EQ(posix::fopen(r.path, "r"), nullptr) << r.path;
        EXPECT_EQ(errno, r.error) << r.path;
    }

    // Creating or truncating never follows a link.
    std::filesystem::create_symlink(folder / "made.tio", folder / "link.tio");
    // The target exists and could be opened, so ELOOP can only come from refusing the link.
    EXPECT_EQ(posix::open("Home:link.tio", O_RDWR | O_CREAT, 0666), -1);
    EXPECT_EQ(errno, ELOOP);
    EXPECT_EQ(posix::fopen("Home:link.tio", "w+"), nullptr);
    fd = posix::open("Home:link.tio", O_RDONLY);  // reading may
    EXPECT_GE(fd, 0);
    posix::close(fd);

    EXPECT_EQ(posix::unlink("Home:made.tio"), 0);
    EXPECT_EQ(posix::stat((folder / "made.tio").c_str(), &st), -1);
}

TEST_F(PosixFiles, OpenNeverWaitsOnASpecialFile)
{
    // A plain blocking open of a FIFO for reading waits for a writer, and one for writing waits
    // for a reader. Neither exists here.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0666), 0);
    std::filesystem::create_directory(folder / "folder");
    struct Case {
        const char* path;
        int flags;         // for open; -1: not opened this way
        const char* mode;  // for fopen; nullptr: not opened this way
        int error;
    };
    // FIFOs and the character device are refused with ENXIO, folders with EISDIR. The O_CREAT row
    // shows that permission to create does not change this for an existing FIFO.
    const Case cases[] = {
        {"Home:fifo", O_RDONLY, "r", ENXIO},    {"Home:fifo", O_WRONLY, nullptr, ENXIO},
        {"Home:fifo", O_RDWR, "r+", ENXIO},     {"Home:fifo", O_RDWR | O_CREAT, "w+", ENXIO},
        {"Home:folder", O_RDONLY, "r", EISDIR}, {"/dev/null", O_RDWR, "w+", ENXIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " flags " << c.flags << " mode " << (c.mode ? c.mode : "-"));
        // One watchdog for each row, so a wait is reported for the path and mode that caused it.
        FifoWatchdog watchdog(folder / "fifo");
        if (c.flags != -1) {
            errno = 0;
            const int fd = posix::open(c.path, c.flags, 0666);
            EXPECT_EQ(fd, -1);
            EXPECT_EQ(errno, c.error);
            // Reached only when the check above failed; a FIFO left open would change how the next
            // rows behave.
            if (fd >= 0) posix::close(fd);
        }
        if (c.mode != nullptr) {
            errno = 0;
            posix::FILE* stream = posix::fopen(c.path, c.mode);
            EXPECT_EQ(stream, nullptr);
            EXPECT_EQ(errno, c.error);
            if (stream != nullptr) posix::fclose(stream);
        }
        EXPECT_FALSE(watchdog.Fired()) << "an open waited on the special file";
    }
    // What is kept is a regular file, in the blocking mode asked for.
    const int fd = posix::open("Home:plain.tio", O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    posix::close(fd);
    // O_NONBLOCK must survive when the caller asks for it, so it cannot simply be cleared after
    // each open.
    const int asked = posix::open("Home:plain.tio", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(asked, 0);
    EXPECT_NE(::fcntl(asked, F_GETFL) & O_NONBLOCK, 0);
    posix::close(asked);
}

TEST_F(PosixFiles, StreamsOpenColonPathsAndSeekBeyondFourGiB)
{
    // The "t" is no standard mode letter, but the layer accepts it here and in "rt" below.
    posix::FILE* log = posix::fopen("Home:log.txt", "w+t");
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(::fcntl(::fileno(log), F_GETFD) & FD_CLOEXEC);
    EXPECT_GT(posix::fprintf(log, "%s\r", "line one"), 0);
    EXPECT_GE(posix::fputs("closing\r", log), 0);
    EXPECT_EQ(posix::fclose(log), 0);

    posix::FILE* in = posix::fopen((folder / "log.txt").c_str(), "rt");
    ASSERT_NE(in, nullptr);
    char word[400];
    // The width 399 leaves one byte of the buffer for the closing zero. Reading stops at the
    // space, so only "line" is taken.
    EXPECT_EQ(posix::fscanf(in, "%399s", word), 1);
    EXPECT_STREQ(word, "line");
    posix::fclose(in);

    posix::FILE* big = posix::fopen("Home:big.tio", "w+");
    ASSERT_NE(big, nullptr);
    // 5 GiB + 130560 is 5368839680, beyond what 32 bits can hold. The 5 is converted first so that
    // the product is computed in the wide type.
    const posix::fpos_t far = posix::fpos_t(5) * 1024 * kMiB + 130560;
    ASSERT_EQ(posix::fsetpos(big, &far), 0);
    const char mark[512] = {0x5B};
    EXPECT_EQ(posix::fwrite(mark, 1, sizeof mark, big), sizeof mark);
    posix::fpos_t at = 0;
    ASSERT_EQ(posix::fgetpos(big, &at), 0);
    // The layer's position is a plain number that can be compared and added to, here moved on by
    // the 512 bytes written.
    EXPECT_EQ(at, far + 512);
    EXPECT_EQ(posix::ferror(big), 0);
    // On a stream open for update, C requires a seek between writing and reading.
    ASSERT_EQ(posix::fseek(big, 0, SEEK_SET), 0);
    char first[16];
    EXPECT_EQ(posix::fread(first, 1, sizeof first, big), sizeof first);
    // All 16 bytes were there, from the unwritten gap at the start, so the end was not reached.
    EXPECT_EQ(posix::feof(big), 0);
    posix::fclose(big);
    EXPECT_EQ(std::filesystem::file_size(folder / "big.tio"), std::uintmax_t(far + 512));

    EXPECT_EQ(posix::fopen("Home:log.txt", "q"), nullptr);
}

TEST(PosixFilesClock, TimeFollowsTheLayersClock)
{
    Clocks::TestClock clock(0);
    Clocks::ScopedClock installed(clock);
    time_t start = 0;
    // The time is both returned and stored. The macro takes start by reference, so the comparison
    // sees the stored value.
    EXPECT_EQ(posix::time(&start), start);
    // The clock counts microseconds, so this adds 120 seconds.
    clock.Advance(120'000'000);  // a two-minute phase, no waiting
    EXPECT_EQ(posix::time(nullptr) - start, 120);
    clock.StepWall(-3600);  // a clock step does not stretch the phase
    clock.Advance(1'000'000);
    // 120 + 1 seconds: only the advances count, not the step of the wall clock.
    EXPECT_EQ(posix::time(nullptr) - start, 121);
}

TEST(PosixFilesBuffers, TransferBuffersArePageAligned)
{
    // One size below a page, one that is no multiple of a page, and one of whole pages; the start
    // has to be aligned for each.
    for (size_t size : {size_t(1), size_t(262144 + 10), size_t(4194304)}) {
        posix::TransferBuffer buffer(size);
        ASSERT_TRUE(buffer);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE)), 0u);
        // Writes to the last byte, so the full requested size has to be usable.
        std::memset(buffer.data(), 0x1A, size);
    }
}

}  // namespace
