/*
 * Implements relocatable blocks as a small heap-allocated record whose first field is the data
 * pointer, and non-relocatable ones as data behind a hidden header. The address of that first
 * field serves as the handle, so the data can be reallocated while callers keep the same handle.
 * Size changes of handles, whether from SetHandleSize or from Munger, go through Resize, which
 * decides between staying in place and moving. Results are left in a per-thread error value, so a
 * caller must read MemError before its next call here overwrites it.
 */
#include "MemoryHandles.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr size_t kPageSize = 4096;

// Each thread sees the result of its own last call, so concurrent calls don't disturb one
// another's MemError.
thread_local OSErr tMemError = noErr;

// Returns the code it stores, which allows both "return SetMemError(err)" and the comma form that
// sets the error and yields another value.
OSErr SetMemError(OSErr err)
{
    tMemError = err;
    return err;
}

// A handle points at the first field of its master block, so *h is the data.
struct MasterBlock {
    Ptr data;
    // Bytes in use, as GetHandleSize reports them; never more than capacity.
    Size size;
    // Bytes allocated. It stays above size after a shrink in place, so a later growth up to it
    // needs no move, even when locked.
    Size capacity;
    SInt8 state;
};
// BlockOf casts a handle straight to its record, which holds only while data sits at offset 0.
static_assert(offsetof(MasterBlock, data) == 0);

MasterBlock* BlockOf(Handle h)
{
    return reinterpret_cast<MasterBlock*>(h);
}

// Data of a page or more is page-aligned; smaller data has malloc's alignment. Both are
// released with free. A zero-byte block still gets a distinct address.
Ptr AllocateData(Size byteCount)
{
    void* p = nullptr;
    if (size_t(byteCount) >= kPageSize) {
        if (posix_memalign(&p, kPageSize, size_t(byteCount)) != 0) p = nullptr;
    } else {
        p = std::malloc(std::max<size_t>(size_t(byteCount), 1));
    }
    return static_cast<Ptr>(p);
}

// Succeeds in place when the new size fits, unless an unlocked block would waste over half of a
// capacity above one page. With capacity 10000, shrinking to 5000 stays put, while 4000 moves to a
// new allocation (8000 < 10000). After a move, a data pointer read earlier from *h is stale.
bool Resize(MasterBlock& block, Size newSize)
{
    if (newSize < 0) return SetMemError(paramErr), false;
    const bool locked = (block.state & kHandleLockedMask) != 0;
    const bool fits = newSize <= block.capacity;
    // A block much larger than needed is given back when the handle may move.
    const bool wasteful = !locked && size_t(newSize) * 2 < size_t(block.capacity) && size_t(block.capacity) > kPageSize;
    if (fits && !wasteful) {
        block.size = newSize;
        return SetMemError(noErr), true;
    }
    // A locked block may not move, and there is no room left where it is.
    if (!fits && locked) return SetMemError(memFullErr), false;
    Ptr data = AllocateData(newSize);
    if (data == nullptr) {
        if (fits) {  // shrinking in place is always possible
            block.size = newSize;
            return SetMemError(noErr), true;
        }
        return SetMemError(memFullErr), false;
    }
    // The old data is freed only after this copy, so a failed allocation leaves the block as it
    // was.
    std::memcpy(data, block.data, size_t(std::min(block.size, newSize)));
    std::free(block.data);
    block.data = data;
    block.size = newSize;
    block.capacity = std::max<Size>(newSize, 1);
    return SetMemError(noErr), true;
}

Handle NewHandleImpl(Size byteCount, bool clear)
{
    if (byteCount < 0) return SetMemError(paramErr), nullptr;
    // The capacity of at least 1 matches the single byte AllocateData takes for an empty block.
    auto* block = new (std::nothrow) MasterBlock{nullptr, byteCount, std::max<Size>(byteCount, 1), 0};
    if (block == nullptr) return SetMemError(memFullErr), nullptr;
    block->data = AllocateData(byteCount);
    if (block->data == nullptr) {
        delete block;
        return SetMemError(memFullErr), nullptr;
    }
    if (clear) std::memset(block->data, 0, size_t(byteCount));
    SetMemError(noErr);
    return &block->data;
}

// Non-relocatable blocks carry their size in a header just before the data. Blocks of a
// page or more get a whole page in front, so that their data starts on a page boundary.
struct PtrHeader {
    SInt64 size;
    UInt64 offset;  // from the allocation's start to the data
};
// GetPtrSize and DisposePtr find the header by stepping back its size from the data, and a small
// block's data starts right behind it. Sixteen bytes keep that data on a 16-byte boundary when
// malloc returns one.
static_assert(sizeof(PtrHeader) == 16);

PtrHeader* HeaderOf(Ptr p)
{
    return reinterpret_cast<PtrHeader*>(p - sizeof(PtrHeader));
}

Ptr NewPtrImpl(Size byteCount, bool clear)
{
    if (byteCount < 0) return SetMemError(paramErr), nullptr;
    // For 5000 bytes the allocation is 9096 long: data starts at 4096 and the header fills bytes
    // 4080 to 4095. For 100 bytes it is 116 long, with the header at 0 and the data at 16.
    const size_t offset = size_t(byteCount) >= kPageSize ? kPageSize : sizeof(PtrHeader);
    void* base = nullptr;
    if (offset == kPageSize) {
        if (posix_memalign(&base, kPageSize, offset + size_t(byteCount)) != 0) base = nullptr;
    } else {
        base = std::malloc(offset + size_t(byteCount));
    }
    if (base == nullptr) return SetMemError(memFullErr), nullptr;
    Ptr p = static_cast<Ptr>(base) + offset;
    *HeaderOf(p) = PtrHeader{byteCount, offset};
    if (clear) std::memset(p, 0, size_t(byteCount));
    SetMemError(noErr);
    return p;
}

}  // namespace

void InitializeHeap(SInt16 masterPointerBlocks)
{
    (void)masterPointerBlocks;
    SetMemError(noErr);
}

OSErr MemError()
{
    return tMemError;
}

Handle NewHandle(Size byteCount)
{
    return NewHandleImpl(byteCount, false);
}

Handle NewHandleClear(Size byteCount)
{
    return NewHandleImpl(byteCount, true);
}

void DisposeHandle(Handle h)
{
    if (h == nullptr) {
        SetMemError(nilHandleErr);
        return;
    }
    MasterBlock* block = BlockOf(h);
    std::free(block->data);
    delete block;
    SetMemError(noErr);
}

Size GetHandleSize(Handle h)
{
    if (h == nullptr) return SetMemError(nilHandleErr), 0;
    SetMemError(noErr);
    return BlockOf(h)->size;
}

void SetHandleSize(Handle h, Size newSize)
{
    if (h == nullptr) {
        SetMemError(nilHandleErr);
        return;
    }
    Resize(*BlockOf(h), newSize);
}

void HLock(Handle h)
{
    if (h == nullptr) {
        SetMemError(nilHandleErr);
        return;
    }
    // Sets just the lock bit; the other state bits survive, as they do in HUnlock.
    BlockOf(h)->state |= kHandleLockedMask;
    SetMemError(noErr);
}

void HUnlock(Handle h)
{
    if (h == nullptr) {
        SetMemError(nilHandleErr);
        return;
    }
    BlockOf(h)->state &= SInt8(~kHandleLockedMask);
    SetMemError(noErr);
}

SInt8 HGetState(Handle h)
{
    if (h == nullptr) return SetMemError(nilHandleErr), 0;
    SetMemError(noErr);
    return BlockOf(h)->state;
}

// Replaces the whole state byte, lock bit included, so a value saved with HGetState restores the
// earlier lock state.
void HSetState(Handle h, SInt8 flags)
{
    if (h == nullptr) {
        SetMemError(nilHandleErr);
        return;
    }
    BlockOf(h)->state = flags;
    SetMemError(noErr);
}

OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, Size size)
{
    if (dstHndl == nullptr) return SetMemError(paramErr);
    *dstHndl = nullptr;
    // A null source is accepted for size 0 and gives an empty handle.
    if (size < 0 || (srcPtr == nullptr && size > 0)) return SetMemError(paramErr);
    Handle h = NewHandle(size);
    if (h == nullptr) return MemError();
    if (size > 0) std::memcpy(*h, srcPtr, size_t(size));
    *dstHndl = h;
    return SetMemError(noErr);
}

// Finds the target range, then splices the replacement in by shifting the tail. For "abcdef" with
// "cd" replaced by "XYZ" from offset 0, the target starts at 2, the tail "ef" moves from 4 to 5,
// the size becomes 7 and the result is 5.
long Munger(Handle h, long offset, const void* ptr1, long len1, const void* ptr2, long len2)
{
    if (h == nullptr) return SetMemError(nilHandleErr), -1;
    MasterBlock& block = *BlockOf(h);
    const long size = block.size;
    if (offset < 0 || offset > size) return SetMemError(paramErr), -1;
    len1 = std::max(len1, 0L);
    len2 = std::max(len2, 0L);

    long targetStart = offset;
    long targetLength = 0;
    if (ptr1 == nullptr) {
        targetLength = std::min(len1, size - offset);
    } else if (len1 > 0) {
        const char* pattern = static_cast<const char*>(ptr1);
        const char* found = std::search(block.data + offset, block.data + size, pattern, pattern + len1);
        if (found == block.data + size) return SetMemError(noErr), -1;
        targetStart = long(found - block.data);
        targetLength = len1;
    }
    if (ptr2 == nullptr) return SetMemError(noErr), targetStart;

    // The replacement may come from this very block, which the resize may move or the
    // shift overwrite: take a copy first in that case.
    const char* source = static_cast<const char*>(ptr2);
    Ptr copy = nullptr;
    const auto from = reinterpret_cast<std::uintptr_t>(source);
    const auto blockStart = reinterpret_cast<std::uintptr_t>(block.data);
    // Tests against capacity, not size, since a source in the unused room behind the data would be
    // overwritten or freed just the same.
    if (len2 > 0 && from < blockStart + std::uintptr_t(block.capacity) && from + std::uintptr_t(len2) > blockStart) {
        copy = NewPtr(Size(len2));
        if (copy == nullptr) return -1;
        std::memcpy(copy, source, size_t(len2));
        source = copy;
    }

    const long tailStart = targetStart + targetLength;
    const long tailLength = size - tailStart;
    const long newSize = size - targetLength + len2;
    // Sizes are computed in long but stored in the 32-bit Size, so a larger total must be refused
    // before the casts below.
    if (newSize > 0x7FFFFFFFL) {
        if (copy) DisposePtr(copy);
        return SetMemError(memFullErr), -1;
    }
    // Order matters: growing needs the room before the tail can move up, while shrinking must move
    // the tail down first, because Resize keeps just the first newSize bytes.
    if (newSize > size) {
        if (!Resize(block, Size(newSize))) {
            if (copy) DisposePtr(copy);
            return -1;
        }
        std::memmove(block.data + targetStart + len2, block.data + tailStart, size_t(tailLength));
    } else {
        std::memmove(block.data + targetStart + len2, block.data + tailStart, size_t(tailLength));
        Resize(block, Size(newSize));  // shrinking never fails
    }
    // Reads block.data afresh, as Resize may have replaced it.
    if (len2 > 0) std::memcpy(block.data + targetStart, source, size_t(len2));
    if (copy) DisposePtr(copy);
    SetMemError(noErr);
    return targetStart + len2;
}

Ptr NewPtr(Size byteCount)
{
    return NewPtrImpl(byteCount, false);
}

Ptr NewPtrClear(Size byteCount)
{
    return NewPtrImpl(byteCount, true);
}

void DisposePtr(Ptr p)
{
    if (p == nullptr) {
        SetMemError(paramErr);
        return;
    }
    // The stored offset leads back to the address that was allocated, which is what free needs,
    // for both header layouts.
    std::free(p - HeaderOf(p)->offset);
    SetMemError(noErr);
}

Size GetPtrSize(Ptr p)
{
    if (p == nullptr) return SetMemError(paramErr), 0;
    SetMemError(noErr);
    return Size(HeaderOf(p)->size);
}

void BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount)
{
    // A zero or negative count copies nothing.
    if (byteCount > 0) std::memmove(destPtr, srcPtr, size_t(byteCount));
}

void BlockMove(const void* srcPtr, void* destPtr, Size byteCount)
{
    BlockMoveData(srcPtr, destPtr, byteCount);
}
