// Text utilities: counted-string conversion, comparison and indexed string lists.
//
// Texts are bytes in the system encoding, which is UTF-8 on Linux.
#pragma once

#include "MacTypes.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// Copies a NUL-terminated string into a counted string, cut at 255 bytes; null gives "".
void CopyCStringToPascal(const char* inCString, Str255 outPString);
// Copies a counted string into a NUL-terminated buffer of at least 256 bytes.
void CopyPascalStringToC(ConstStr255Param inPString, char* outCString);

// The bytes of a counted string (null gives the empty text).
std::string PascalToString(ConstStr255Param inPString);
// Copies a text into a counted string, cut at 255 bytes; returns outPString.
StringPtr StringToPascal(std::string_view inText, Str255 outPString);

// Converts a string in place between NUL-terminated and counted forms (255 bytes at most).
StringPtr c2pstr(char* ioString);
char* p2cstr(StringPtr ioString);

// Whether two counted strings are equal. With caseSensitive false, ASCII letters match
// regardless of case; every other byte (UTF-8 sequences included) must match exactly, so
// diacSensitive has no further effect. Both true: an exact byte comparison.
Boolean EqualString(ConstStr255Param inLeft, ConstStr255Param inRight, Boolean caseSensitive, Boolean diacSensitive);

// Orders two texts of len1 and len2 bytes: -1 when the first sorts first, 0 when they are
// equal, 1 otherwise. ASCII letters compare without regard to case ("Unlimited" equals
// "unlimited"); other bytes compare by value; a text sorts before every longer text it
// begins. The sorting resource itl2 is not used (null is fine). A negative length counts as 0.
SInt16 CompareText(const void* aPtr, const void* bPtr, SInt16 aLen, SInt16 bLen, Handle itl2);

// Item index (from 1) of string list strListID. A missing list or item gives the empty text.
void GetIndString(Str255 outString, SInt16 strListID, SInt16 index);

namespace StringLists {

// Parses the text of a string-list file (the format is described in TextUtils.cpp) into its
// items by index. Malformed lines are skipped; texts are cut at 255 bytes.
std::map<SInt16, std::string> Parse(std::string_view fileText);

}  // namespace StringLists

namespace TextUtils {

// UTF-8 <-> UTF-16 (invalid input becomes U+FFFD).
std::u16string UTF8ToUTF16(const std::string& text);
std::string UTF16ToUTF8(const UniChar* units, std::size_t count);

}  // namespace TextUtils
