/*
 * Fills, extends, cuts and compares counted strings held in one 256-byte store. The overloads for
 * C strings, counted strings and numbers work out a pointer and a length and hand them to the byte
 * versions of Assign, Append, BeginsWith and EndsWith; the first two of these clamp to the store.
 * The length byte must match the text after every change.
 */
#include "LString.h"

#include "TextUtils.h"

#include <algorithm>
#include <cstring>

UInt8 LString::CStringLength(const char* inCString)
{
    if (inCString == nullptr) return 0;
    return UInt8(strnlen(inCString, kMaxLength));
}

LStr255::LStr255(ResIDT inStringListID, SInt16 inIndex)
{
    Assign(inStringListID, inIndex);
}

LStr255& LStr255::Assign(const void* inBytes, SInt32 inLength)
{
    SInt32 length = std::clamp<SInt32>(inLength, 0, kMaxLength);
    if (inBytes == nullptr) length = 0;
    // The source may overlap the store, which memcpy would not allow, and it may include the
    // length byte, which is therefore written afterwards. With abcdef stored, taking 3 bytes from
    // TextPtr() + 2 leaves cde.
    if (length > 0) std::memmove(mString + 1, inBytes, size_t(length));
    mString[0] = UInt8(length);
    return *this;
}

LStr255& LStr255::Assign(const char* inCString)
{
    return Assign(inCString, CStringLength(inCString));
}

LStr255& LStr255::Assign(ConstStringPtr inPString)
{
    if (inPString == nullptr) return Assign(nullptr, 0);
    return Assign(inPString + 1, inPString[0]);
}

LStr255& LStr255::Assign(ResIDT inStringListID, SInt16 inIndex)
{
    GetIndString(mString, inStringListID, inIndex);
    return *this;
}

LStr255& LStr255::Append(const void* inBytes, SInt32 inLength)
{
    // With 250 bytes stored, room is 5, so 10 new bytes are cut to 5 and the new length cannot
    // pass 255.
    const SInt32 room = kMaxLength - Length();
    SInt32 length = std::clamp<SInt32>(inLength, 0, room);
    if (inBytes == nullptr) length = 0;
    if (length > 0) std::memmove(mString + 1 + Length(), inBytes, size_t(length));
    mString[0] = UInt8(Length() + length);
    return *this;
}

LStr255& LStr255::Append(const char* inCString)
{
    return Append(inCString, CStringLength(inCString));
}

LStr255& LStr255::Append(ConstStringPtr inPString)
{
    if (inPString == nullptr) return *this;
    return Append(inPString + 1, inPString[0]);
}

LStr255& LStr255::Append(const LStr255& inOther)
{
    return Append(inOther.TextPtr(), inOther.Length());
}

LStr255& LStr255::Append(char inChar)
{
    return Append(&inChar, 1);
}

LStr255& LStr255::Append(SInt32 inNumber)
{
    // The longest number, -2147483648, takes 11 characters. Digits come out lowest first, so the
    // buffer fills from its end: for -42 that is 2, 4, then the sign.
    char digits[12];
    char* p = digits + sizeof digits;
    // Work in 64 bits so that the most negative number has a magnitude too.
    SInt64 magnitude = inNumber < 0 ? -SInt64(inNumber) : SInt64(inNumber);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (inNumber < 0) *--p = '-';
    return Append(p, SInt32(digits + sizeof digits - p));
}

LStr255& LStr255::Remove(SInt32 inStart, SInt32 inCount)
{
    const SInt32 length = Length();
    const SInt32 start = std::max<SInt32>(inStart, 1);
    if (start > length || inCount <= 0) return *this;
    // Limiting the count, instead of adding it to start, avoids overflow for a huge inCount.
    // Removing 3 from position 2 of abcdef leaves a tail of 2, moves ef to position 2 and gives
    // aef.
    const SInt32 count = std::min(inCount, length - start + 1);
    const SInt32 tail = length - (start - 1) - count;
    std::memmove(mString + start, mString + start + count, size_t(tail));
    mString[0] = UInt8(length - count);
    return *this;
}

bool LStr255::BeginsWith(const void* inBytes, SInt32 inLength) const
{
    // Tested before the null check, so a null C string, whose length is 0, matches.
    if (inLength <= 0) return true;
    if (inBytes == nullptr || inLength > Length()) return false;
    return std::memcmp(mString + 1, inBytes, size_t(inLength)) == 0;
}

bool LStr255::BeginsWith(const char* inCString) const
{
    return BeginsWith(inCString, CStringLength(inCString));
}

bool LStr255::BeginsWith(ConstStringPtr inPString) const
{
    return inPString == nullptr || BeginsWith(inPString + 1, inPString[0]);
}

bool LStr255::EndsWith(const void* inBytes, SInt32 inLength) const
{
    if (inLength <= 0) return true;
    if (inBytes == nullptr || inLength > Length()) return false;
    return std::memcmp(mString + 1 + Length() - inLength, inBytes, size_t(inLength)) == 0;
}

bool LStr255::EndsWith(const char* inCString) const
{
    return EndsWith(inCString, CStringLength(inCString));
}

bool LStr255::EndsWith(ConstStringPtr inPString) const
{
    return inPString == nullptr || EndsWith(inPString + 1, inPString[0]);
}

int LStr255::Compare(const void* inLeft, SInt32 inLeftLength, const void* inRight, SInt32 inRightLength)
{
    // When the shared bytes are equal the lengths decide: ab against abc gives -1. memcmp compares
    // unsigned bytes, so 0x80 and up sort after ASCII.
    const SInt32 common = std::min(inLeftLength, inRightLength);
    if (common > 0) {
        const int order = std::memcmp(inLeft, inRight, size_t(common));
        if (order != 0) return order < 0 ? -1 : 1;
    }
    return inLeftLength < inRightLength ? -1 : (inLeftLength > inRightLength ? 1 : 0);
}
