/*
 * Stores untyped pointers in one heap block, with size counting the entries in use and capacity
 * the slots allocated. Growing, inserting, copying and appending all go through SetSize, which may
 * replace the block, so a data pointer taken before such a call must not be used after it.
 * RemoveAt only lowers size; FreeExtra or a size of 0 gives storage back.
 */
#include "CPtrArray.h"

#include <cstring>

CPtrArray::CPtrArray() : data(nullptr), size(0), capacity(0), growBy(0) {}

CPtrArray::~CPtrArray()
{
    delete[] data;
}

void* CPtrArray::GetAt(SInt32 index) const
{
    if (index < 0 || index >= size) {
        return nullptr;
    }
    return data[index];
}

void CPtrArray::SetAt(SInt32 index, void* p)
{
    if (index < 0 || index >= size) {
        return;
    }
    data[index] = p;
}

void CPtrArray::SetSize(SInt32 newSize, SInt32 growStep)
{
    if (growStep != -1) {
        growBy = growStep;
    }
    if (newSize == 0) {
        delete[] data;
        data = nullptr;
        size = 0;
        capacity = 0;
        return;
    }
    if (data == nullptr) {
        data = new void*[newSize]();
        size = newSize;
        capacity = newSize;
        return;
    }
    if (newSize <= capacity) {
        if (newSize > size) {
            // RemoveAt and an earlier shrink leave old pointers behind size, so slots coming back
            // into use are cleared here.
            std::memset(data + size, 0, sizeof(void*) * (newSize - size));
        }
        size = newSize;
        return;
    }
    SInt32 step = growBy;
    if (step == 0) {
        // The automatic step follows the size: 10 entries give 4, 80 give 10, and from 8192 on it
        // stays at 1024. A request beyond capacity plus step gets exactly the size it asked for.
        step = size < 32 ? 4 : size / 8;
        if (step > 1024) {
            step = 1024;
        }
    }
    SInt32 newCapacity = capacity + step;
    if (newSize > newCapacity) {
        newCapacity = newSize;
    }
    void** grown = new void*[newCapacity];  // throws before anything changes
    std::memcpy(grown, data, sizeof(void*) * size);
    std::memset(grown + size, 0, sizeof(void*) * (newSize - size));
    delete[] data;
    data = grown;
    size = newSize;
    capacity = newCapacity;
}

void CPtrArray::SetAtGrow(SInt32 index, void* p)
{
    if (index >= size) {
        SetSize(index + 1, -1);
    }
    data[index] = p;
}

// Closes the gap by moving the tail down. The range must lie inside the array, as neither argument
// is checked.
void CPtrArray::RemoveAt(SInt32 index, SInt32 count)
{
    SInt32 moveCount = size - (index + count);
    if (moveCount > 0) {
        std::memmove(data + index, data + index + count, sizeof(void*) * moveCount);
    }
    size -= count;
}

void CPtrArray::InsertAt(SInt32 index, void* p, SInt32 count)
{
    if (index < size) {
        SInt32 oldSize = size;
        SetSize(size + count, -1);
        // Only the old tail moves: with 5 entries, index 2 and count 1, three pointers go from
        // slot 2 to slot 3.
        std::memmove(data + index + count, data + index, sizeof(void*) * (oldSize - index));
    } else {
        SetSize(index + count, -1);
    }
    for (SInt32 i = 0; i < count; ++i) {
        data[index + i] = p;
    }
}

void CPtrArray::InsertAt(SInt32 startIndex, CPtrArray* other)
{
    if (other == nullptr || other->GetSize() == 0) {
        return;
    }
    if (other == this) {
        // Opening the gap would shift the very entries being read, so a self-insert works from a
        // copy.
        CPtrArray snapshot;
        snapshot.Copy(*this);
        InsertAt(startIndex, &snapshot);
        return;
    }
    // Opens the whole gap filled with the first pointer; the loop then puts each entry in its
    // place.
    InsertAt(startIndex, other->GetAt(0), other->GetSize());
    for (SInt32 i = 0; i < other->GetSize(); ++i) {
        SetAt(startIndex + i, other->GetAt(i));
    }
}

void CPtrArray::FreeExtra()
{
    if (capacity == size) {
        return;
    }
    void** exact = nullptr;
    if (size != 0) {
        exact = new void*[size];
        std::memcpy(exact, data, sizeof(void*) * size);
    }
    delete[] data;
    data = exact;
    capacity = size;
}

void CPtrArray::Copy(const CPtrArray& src)
{
    if (&src == this) {
        return;
    }
    SetSize(src.size, -1);
    if (src.size != 0) {
        std::memcpy(data, src.data, sizeof(void*) * src.size);
    }
}

SInt32 CPtrArray::Append(const CPtrArray& src)
{
    SInt32 oldSize = size;
    SInt32 count = src.size;  // src may be this array
    SetSize(size + count, -1);
    if (count != 0) {
        // When src is this array, src.data is read after SetSize and so already names the new
        // block, while count still holds the old size.
        std::memcpy(data + oldSize, src.data, sizeof(void*) * count);
    }
    return oldSize;
}
