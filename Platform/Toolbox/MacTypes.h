// Basic types and result codes of the Toolbox, as the program's code names them.
#pragma once

#include <cstddef>
#include <cstdint>

typedef std::uint8_t UInt8;
typedef std::int8_t SInt8;
typedef std::uint16_t UInt16;
typedef std::int16_t SInt16;
typedef std::uint32_t UInt32;
typedef std::int32_t SInt32;
typedef std::uint64_t UInt64;
typedef std::int64_t SInt64;

typedef unsigned char Boolean;
typedef SInt16 OSErr;
typedef SInt32 OSStatus;
typedef UInt32 OSType;
typedef UInt32 ResType;
typedef UInt32 FourCharCode;
typedef SInt32 Size;
typedef SInt32 MessageT;
typedef SInt32 CommandT;
typedef SInt32 PaneIDT;
typedef SInt16 ResIDT;
typedef UInt32 ClassIDT;
typedef UInt16 UniChar;

typedef char* Ptr;
typedef Ptr* Handle;

// Counted (length-prefixed) strings: byte 0 holds the length.
typedef unsigned char Str255[256];
typedef unsigned char Str63[64];
typedef unsigned char Str31[32];
typedef unsigned char Str15[16];
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStringPtr;
typedef const unsigned char* ConstStr255Param;
typedef const unsigned char* ConstStr63Param;

// The microsecond clock's 64-bit reading, high word first.
struct UnsignedWide {
    UInt32 hi;
    UInt32 lo;
};

struct Point {
    SInt16 v;
    SInt16 h;
};

struct Rect {
    SInt16 top;
    SInt16 left;
    SInt16 bottom;
    SInt16 right;
};

// Colours carry 16 bits a channel.
struct RGBColor {
    UInt16 red;
    UInt16 green;
    UInt16 blue;
};

inline constexpr std::nullptr_t nil = nullptr;

enum : OSErr {
    noErr = 0,
    paramErr = -50,
    memFullErr = -108,
    nilHandleErr = -109,
    memWZErr = -111,
    nsvErr = -35,  // no such volume
    ioErr = -36,
    bdNamErr = -37,  // bad name
    fnOpnErr = -38,
    eofErr = -39,
    posErr = -40,
    dskFulErr = -34,
    wPrErr = -44,  // write-protected
    fnfErr = -43,  // file not found
    dupFNErr = -48,
    opWrErr = -49,
    permErr = -54,
    dirNFErr = -120,
    resNotFound = -192,
    userCanceledErr = -128
};

// Packs four characters into a code the way the program's literals ('nilP') do.
constexpr FourCharCode FOUR_CHAR_CODE(const char (&s)[5])
{
    return (FourCharCode(UInt8(s[0])) << 24) | (FourCharCode(UInt8(s[1])) << 16) | (FourCharCode(UInt8(s[2])) << 8) |
           FourCharCode(UInt8(s[3]));
}
