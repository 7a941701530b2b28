/*
 * Checks the handle and pointer calls of MemoryHandles.h: sizes, locking, growth, alignment, text
 * replacement with Munger and failed allocation. A handle points to a pointer to the block, so the
 * tests read *h again after a call that may move the data. Many of the calls report errors through
 * MemError, which is read straight after the call in question. Exhausted memory is tried in a
 * child process, because the limit it sets would spoil the tests that follow.
 */
#include <gtest/gtest.h>

#include "LGrowZone.h"
#include "MemoryHandles.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Uses the handle's size, since the block carries no terminating NUL, and reads *h at the time of
// the call, so it also works after a move.
std::string Contents(Handle h)
{
    return std::string(*h, size_t(GetHandleSize(h)));
}

// Copies the text into a new block. The caller owns the handle and must dispose of it.
Handle HandleOf(const std::string& text)
{
    Handle h = nullptr;
    EXPECT_EQ(PtrToHand(text.data(), &h, Size(text.size())), noErr);
    return h;
}

bool PageAligned(const void* p)
{
    return reinterpret_cast<std::uintptr_t>(p) % 4096 == 0;
}

}  // namespace

TEST(MemoryHandles, SizesAndStates)
{
    Handle h = NewHandleClear(100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 100);
    EXPECT_EQ(std::string(*h, 100), std::string(100, '\0'));

    EXPECT_EQ(HGetState(h) & kHandleLockedMask, 0);
    HLock(h);
    EXPECT_NE(HGetState(h) & kHandleLockedMask, 0);
    HUnlock(h);
    EXPECT_EQ(HGetState(h) & kHandleLockedMask, 0);
    DisposeHandle(h);

    // An empty block still has a handle and a data pointer that aren't null, so size 0 can be told
    // from a failed allocation.
    Handle empty = NewHandle(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_NE(*empty, nullptr);
    EXPECT_EQ(GetHandleSize(empty), 0);
    DisposeHandle(empty);

    EXPECT_EQ(NewHandle(-1), nullptr);
    EXPECT_EQ(MemError(), paramErr);
    // Size 0 is also the right answer for an empty block. MemError tells the two apart.
    EXPECT_EQ(GetHandleSize(nullptr), 0);
    EXPECT_EQ(MemError(), nilHandleErr);
    HLock(nullptr);
    EXPECT_EQ(MemError(), nilHandleErr);
}

TEST(MemoryHandles, SetHandleSizeKeepsTheContents)
{
    Handle h = HandleOf("0123456789");
    SetHandleSize(h, 1 << 20);  // grows past a page: the data moves and becomes aligned
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(GetHandleSize(h), 1 << 20);
    EXPECT_EQ(std::string(*h, 10), "0123456789");
    EXPECT_TRUE(PageAligned(*h));
    (*h)[(1 << 20) - 1] = 'z';

    // Shrinking keeps the leading bytes, here the first 4 of the original 10.
    SetHandleSize(h, 4);
    EXPECT_EQ(Contents(h), "0123");
    // A refused size leaves both the length and the text as they were.
    SetHandleSize(h, -1);
    EXPECT_EQ(MemError(), paramErr);
    EXPECT_EQ(Contents(h), "0123");

    // A locked block does not move: shrinking works, growing past its room fails unchanged.
    HLock(h);
    // Kept to show that the data stays at this address through the calls below, while the handle
    // is locked.
    Ptr lockedData = *h;
    SetHandleSize(h, 2);
    EXPECT_EQ(MemError(), noErr);
    EXPECT_EQ(*h, lockedData);
    // 4 MiB is more than this block ever held, so growing would need a move, which the lock
    // forbids.
    SetHandleSize(h, 1 << 22);
    EXPECT_EQ(MemError(), memFullErr);
    EXPECT_EQ(*h, lockedData);
    EXPECT_EQ(Contents(h), "01");
    HUnlock(h);
    DisposeHandle(h);
}

TEST(MemoryHandles, LargeBlocksArePageAligned)
{
    // 4096 is the smallest size checked for alignment and 4097 the first that needs a second page.
    for (Size size : {4096, 4097, 65536, 1 << 22}) {
        Handle h = NewHandle(size);
        ASSERT_NE(h, nullptr);
        EXPECT_TRUE(PageAligned(*h)) << "handle of " << size;
        DisposeHandle(h);

        Ptr p = NewPtrClear(size);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(PageAligned(p)) << "pointer of " << size;
        EXPECT_EQ(GetPtrSize(p), size);
        // The last byte is read to show that clearing reaches the end of the block.
        EXPECT_EQ(p[size - 1], 0);
        DisposePtr(p);
    }
    Ptr small = NewPtr(10);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(GetPtrSize(small), 10);
    DisposePtr(small);
}

TEST(MemoryHandles, MungerInsertsReplacesAndDeletes)
{
    // One Munger call and its outcome. Text at ptr1 is searched for from offset on; a null ptr1
    // instead means the len1 bytes at offset, whatever they are. The match is replaced by ptr2, or
    // just located if ptr2 is null. The result is the position after the replacement, the position
    // of the match when only finding, or -1.
    struct Case {
        const char* name;
        std::string start;
        long offset;
        const char* ptr1;
        long len1;
        const char* ptr2;
        long len2;
        long result;
        std::string after;
    };
    // In "a-b-c" a search from 2 skips the first '-' and finds the one at 3; one byte replaces it,
    // so the result is 4. In "abcdef" a range of 10 at offset 4 is cut to the last 2 bytes, giving
    // "abcd!" and 5. An offset equal to the length is valid and appends; one beyond it fails.
    const Case cases[] = {
        {"insert at 0", "file", 0, "", 0, "Disk:", 5, 5, "Disk:file"},
        {"insert at the end", "Disk:", 5, "", 0, "file", 4, 9, "Disk:file"},
        {"insert into empty", "", 0, "", 0, "abc", 3, 3, "abc"},
        {"replace found text", "a-b-c", 0, "-", 1, "::", 2, 3, "a::b-c"},
        {"replace found after offset", "a-b-c", 2, "-", 1, "+", 1, 4, "a-b+c"},
        {"replace range", "abcdef", 1, nullptr, 2, "XYZ", 3, 4, "aXYZdef"},
        {"replace range cut at end", "abcdef", 4, nullptr, 10, "!", 1, 5, "abcd!"},
        {"delete found text", "a--b", 0, "--", 2, "", 0, 1, "ab"},
        {"delete range", "abcdef", 0, nullptr, 3, "", 0, 0, "def"},
        {"find only", "abcabc", 1, "abc", 3, nullptr, 0, 3, "abcabc"},
        {"not found", "abc", 0, "x", 1, "y", 1, -1, "abc"},
        {"offset past the end", "abc", 4, "", 0, "y", 1, -1, "abc"},
        {"negative offset", "abc", -1, "", 0, "y", 1, -1, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Handle h = HandleOf(c.start);
        EXPECT_EQ(Munger(h, c.offset, c.ptr1, c.len1, c.ptr2, c.len2), c.result);
        // Checked for the failing rows too: there the text must be unchanged.
        EXPECT_EQ(Contents(h), c.after);
        DisposeHandle(h);
    }
}

TEST(MemoryHandles, MungerBuildsAFullPathFromTheFront)
{
    Handle h = HandleOf("log.txt");
    // The nearest folder comes first, because each parent goes in front of what is there:
    // "logs:log.txt", then "user:logs:log.txt", and so on.
    for (const char* parent : {"logs:", "user:", "Home:"}) {
        // A null ptr1 with length 0 replaces an empty range at offset 0, which is an insertion.
        Munger(h, 0, nullptr, 0, parent, long(std::strlen(parent)));
        EXPECT_EQ(MemError(), noErr);
    }
    EXPECT_EQ(Contents(h), "Home:user:logs:log.txt");

    // A replacement taken from the handle itself survives the block's move.
    const std::string big(5000, 'b');
    Handle self = HandleOf(big);
    EXPECT_EQ(Munger(self, 0, nullptr, 0, *self, 5000), 5000);
    EXPECT_EQ(Contents(self), big + big);
    DisposeHandle(self);
    DisposeHandle(h);
}

// Runs in the child: limits the address space, then expects every allocation beyond it to
// fail cleanly. The exit code names the first check that failed.
[[noreturn]] [[maybe_unused]] static void AllocateBeyondTheLimit()
{
    // A readable source for the replacement that Munger cannot make room for.
    const size_t sourceSize = size_t(1) << 29;
    // Mapped before the limit is set, since 512 MiB would not fit afterwards. The pages are not
    // touched here, so the mapping costs address space and hardly any memory.
    void* source = mmap(nullptr, sourceSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (source == MAP_FAILED) std::_Exit(1);
    long pages = 0;
    // The first number in statm is the size of the whole address space in pages.
    std::ifstream("/proc/self/statm") >> pages;
    // Leaves 64 MiB above what is in use now. That is plenty for the small handle below, and far
    // too little for 1 GiB or for a second 512 MiB.
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (64u << 20);
    const rlimit lim{limit, limit};
    if (setrlimit(RLIMIT_AS, &lim) != 0) std::_Exit(2);
    const Size huge = 1 << 30;
    if (NewHandle(huge) != nullptr || MemError() != memFullErr) std::_Exit(3);
    if (NewPtr(huge) != nullptr || MemError() != memFullErr) std::_Exit(4);
    Handle h = NewHandle(8);
    std::memcpy(*h, "contents", 8);
    SetHandleSize(h, huge);
    // The failed growth must leave the old block in place, with its size and all 8 bytes.
    if (MemError() != memFullErr || GetHandleSize(h) != 8 || std::memcmp(*h, "contents", 8)) std::_Exit(5);
    // Inserting the source would need 512 MiB plus 8 bytes, so Munger has to return a negative
    // result and keep the handle's size.
    if (Munger(h, 0, nullptr, 0, source, long(sourceSize)) >= 0 || GetHandleSize(h) != 8) std::_Exit(6);
    std::_Exit(0);
}

// Linux overcommits memory, so a failed allocation is produced with an address-space limit in
// a child process.
TEST(MemoryHandles, FailedAllocationSetsMemFullAndChangesNothing)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer aborts on an exhausted address space instead of failing";
#else
    // The statement runs in a child process, so the limit ends with it. Exit code 0 means that all
    // the checks passed.
    EXPECT_EXIT(AllocateBeyondTheLimit(), ::testing::ExitedWithCode(0), "");
#endif
}

TEST(LGrowZone, HoldsItsReserve)
{
    LGrowZone zone(20000);
    EXPECT_EQ(zone.GetReserveSize(), 20000);
    // Constructing a zone is enough to make it the one GetGrowZone returns.
    EXPECT_EQ(LGrowZone::GetGrowZone(), &zone);
}
