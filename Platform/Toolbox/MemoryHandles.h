// The Memory Manager: relocatable blocks (handles) and non-relocatable blocks (pointers).
//
// A handle points at its block's master pointer; *h is the block's data. Data blocks of a
// page (4096 bytes) or more start on a page boundary, so a transfer buffer taken from a
// handle or a pointer meets the alignment of direct (uncached) I/O. Nothing is ever purged
// or moved behind the caller's back: a block moves only when SetHandleSize grows an unlocked
// handle beyond the room it has, and a locked handle that cannot grow in place fails with
// memFullErr, as it did on the original platform.
//
// Every call sets the result that MemError returns: noErr, memFullErr when memory could not
// be had (the call then returns null and changes nothing), nilHandleErr for a null handle,
// paramErr for a negative size or an offset outside the block. No call throws.
#pragma once

#include "MacTypes.h"

// The handle state bits of HGetState / HSetState.
enum : SInt8 { kHandleIsResourceBit = 5, kHandlePurgeableBit = 6, kHandleLockedBit = 7 };
enum : SInt8 { kHandleLockedMask = SInt8(0x80), kHandlePurgeableMask = 0x40, kHandleIsResourceMask = 0x20 };

// The heap needs no preparation; the call exists for the program's start-up.
void InitializeHeap(SInt16 masterPointerBlocks);

OSErr MemError();

Handle NewHandle(Size byteCount);
Handle NewHandleClear(Size byteCount);
void DisposeHandle(Handle h);
Size GetHandleSize(Handle h);
// Grows or shrinks the block; the contents up to the smaller size are kept. On failure the
// handle is unchanged.
void SetHandleSize(Handle h, Size newSize);
void HLock(Handle h);
void HUnlock(Handle h);
SInt8 HGetState(Handle h);
void HSetState(Handle h, SInt8 flags);

// A new handle holding a copy of size bytes from srcPtr (*dstHndl is null on failure).
OSErr PtrToHand(const void* srcPtr, Handle* dstHndl, Size size);

// Search and replace inside a handle's data, from offset on:
// - ptr1 null: the target is the len1 bytes at offset (cut at the end of the data).
// - ptr1 given, len1 0: the target is the empty range at offset (an insertion there).
// - ptr1 given, len1 > 0: the target is the first occurrence of those bytes at or after offset;
//   none found: the result is negative and nothing changes.
// Then, when ptr2 is null, nothing is replaced and the result is the target's offset;
// otherwise the target is replaced by the len2 bytes at ptr2 (len2 0: deleted) and the result
// is the offset just past the replacement. An offset outside the data gives a negative
// result; a failed resize gives a negative result with MemError memFullErr, the data unchanged.
long Munger(Handle h, long offset, const void* ptr1, long len1, const void* ptr2, long len2);

Ptr NewPtr(Size byteCount);
Ptr NewPtrClear(Size byteCount);
void DisposePtr(Ptr p);
Size GetPtrSize(Ptr p);

// Copies byteCount bytes; the ranges may overlap.
void BlockMoveData(const void* srcPtr, void* destPtr, Size byteCount);
void BlockMove(const void* srcPtr, void* destPtr, Size byteCount);
