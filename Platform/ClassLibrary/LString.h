// Counted strings of the class library: a length byte followed by the text.
//
// LStr255 keeps its text in one fixed 256-byte store inside the object (length byte plus up to
// 255 bytes), allocates nothing and has no terminating NUL. Every assignment and append keeps
// at most 255 bytes and drops the rest. Positions are counted from 1, as in counted strings:
// operator[](1) is the first character, operator[](0) the length byte.
#pragma once

#include "MacTypes.h"

#include <compare>
#include <concepts>
#include <type_traits>

class LString {
public:
    // The length of a NUL-terminated string, counting at most 255 bytes; a null pointer is 0.
    static UInt8 CStringLength(const char* inCString);

    static constexpr SInt32 kMaxLength = 255;
};

class LStr255 : public LString {
public:
    LStr255() { mString[0] = 0; }
    LStr255(const LStr255& inOriginal) = default;
    LStr255(const char* inCString) { Assign(inCString); }
    LStr255(ConstStringPtr inPString) { Assign(inPString); }
    LStr255(const void* inBytes, SInt32 inLength) { Assign(inBytes, inLength); }
    // Item inIndex (from 1) of string list inStringListID; a missing list or item is empty.
    LStr255(ResIDT inStringListID, SInt16 inIndex);

    LStr255& operator=(const LStr255& inOther) = default;
    LStr255& operator=(const char* inCString) { return Assign(inCString); }
    LStr255& operator=(ConstStringPtr inPString) { return Assign(inPString); }

    // Assignment. Sources may lie inside this string's own store.
    LStr255& Assign(const void* inBytes, SInt32 inLength);
    LStr255& Assign(const char* inCString);
    LStr255& Assign(ConstStringPtr inPString);
    LStr255& Assign(const LStr255& inOther) { return *this = inOther; }
    LStr255& Assign(ResIDT inStringListID, SInt16 inIndex);

    // Appending. A number is written in decimal, a minus sign first when negative, no
    // leading zeros. Whatever does not fit in 255 bytes is dropped.
    LStr255& Append(const void* inBytes, SInt32 inLength);
    LStr255& Append(const char* inCString);
    LStr255& Append(ConstStringPtr inPString);
    LStr255& Append(const LStr255& inOther);
    LStr255& Append(char inChar);
    LStr255& Append(SInt32 inNumber);
    // Other integer types are appended as the 32-bit signed number they convert to.
    template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, SInt32> && !std::same_as<T, bool>) LStr255& Append(T inNumber)
    {
        return Append(static_cast<SInt32>(inNumber));
    }

    LStr255& operator+=(const char* inCString) { return Append(inCString); }
    LStr255& operator+=(ConstStringPtr inPString) { return Append(inPString); }
    LStr255& operator+=(const LStr255& inOther) { return Append(inOther); }
    LStr255& operator+=(char inChar) { return Append(inChar); }
    template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>) LStr255& operator+=(T inNumber)
    {
        return Append(static_cast<SInt32>(inNumber));
    }

    // Removes inCount characters from position inStart (from 1). A start of 0 (or less)
    // counts as 1; a start past the end removes nothing; the count is cut at the end.
    LStr255& Remove(SInt32 inStart, SInt32 inCount);

    // Whether the text begins or ends with the given bytes (an empty sequence always matches).
    bool BeginsWith(const void* inBytes, SInt32 inLength) const;
    bool BeginsWith(const char* inCString) const;
    bool BeginsWith(ConstStringPtr inPString) const;
    bool BeginsWith(char inChar) const { return BeginsWith(&inChar, 1); }
    bool EndsWith(const void* inBytes, SInt32 inLength) const;
    bool EndsWith(const char* inCString) const;
    bool EndsWith(ConstStringPtr inPString) const;
    bool EndsWith(char inChar) const { return EndsWith(&inChar, 1); }

    UInt8 Length() const { return mString[0]; }
    UInt8 GetMaxLength() const { return UInt8(kMaxLength); }

    // 1-based character access; index 0 is the length byte.
    unsigned char& operator[](SInt16 inIndex) { return mString[UInt8(inIndex)]; }
    unsigned char operator[](SInt16 inIndex) const { return mString[UInt8(inIndex)]; }

    // The text's first byte (not NUL-terminated) and the counted string itself.
    char* TextPtr() { return reinterpret_cast<char*>(mString + 1); }
    const char* TextPtr() const { return reinterpret_cast<const char*>(mString + 1); }
    operator StringPtr() { return mString; }
    operator ConstStringPtr() const { return mString; }

    // Byte-wise comparison of the texts; a text sorts before every longer text it begins.
    static int Compare(const void* inLeft, SInt32 inLeftLength, const void* inRight, SInt32 inRightLength);

    friend bool operator==(const LStr255& inLeft, const LStr255& inRight)
    {
        return Compare(inLeft.TextPtr(), inLeft.Length(), inRight.TextPtr(), inRight.Length()) == 0;
    }
    friend std::strong_ordering operator<=>(const LStr255& inLeft, const LStr255& inRight)
    {
        return Compare(inLeft.TextPtr(), inLeft.Length(), inRight.TextPtr(), inRight.Length()) <=> 0;
    }
    friend bool operator==(const LStr255& inLeft, ConstStringPtr inRight) { return inLeft == LStr255(inRight); }
    friend std::strong_ordering operator<=>(const LStr255& inLeft, ConstStringPtr inRight)
    {
        return inLeft <=> LStr255(inRight);
    }
    friend bool operator==(const LStr255& inLeft, const char* inRight) { return inLeft == LStr255(inRight); }
    friend std::strong_ordering operator<=>(const LStr255& inLeft, const char* inRight)
    {
        return inLeft <=> LStr255(inRight);
    }

private:
    Str255 mString;
};

static_assert(std::is_trivially_copyable_v<LStr255>);
