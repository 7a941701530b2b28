// A growable array of untyped pointers. The array owns its storage, never the objects
// its entries point to: their owners delete them.
#pragma once

#include "MacTypes.h"

class CPtrArray {
public:
    CPtrArray();
    ~CPtrArray();

    CPtrArray(const CPtrArray&) = delete;
    CPtrArray& operator=(const CPtrArray&) = delete;

    SInt32 GetSize() const { return size; }
    // Null outside 0 .. size - 1.
    void* GetAt(SInt32 index) const;
    // Does nothing outside 0 .. size - 1.
    void SetAt(SInt32 index, void* p);

    // A step other than -1 first becomes the array's growBy.
    void SetSize(SInt32 newSize, SInt32 growStep = -1);
    void SetAtGrow(SInt32 index, void* p);
    void RemoveAt(SInt32 index, SInt32 count = 1);
    void InsertAt(SInt32 index, void* p, SInt32 count = 1);
    void InsertAt(SInt32 startIndex, CPtrArray* other);
    void FreeExtra();
    void Copy(const CPtrArray& src);
    SInt32 Append(const CPtrArray& src);

protected:
    void** data;
    SInt32 size;
    SInt32 capacity;
    SInt32 growBy;  // 0: the automatic step
};
