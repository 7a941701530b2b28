/*
 * Converts text between counted strings, C strings, UTF-8 and UTF-16, compares it, and serves
 * numbered texts from string-list files. A counted string keeps its length in byte 0 and its text
 * from byte 1, which is why the conversions clamp at 255 bytes. GetIndString gets its text through
 * FindList, which reads and parses a list on first use and keeps the result, present or missing,
 * for the rest of the run. The other functions keep no state between calls.
 */
#include "TextUtils.h"

#include "ResourceFiles.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

// String-list files
// -----------------
// String list <id> is the resource file StringLists/<id>.strings: UTF-8 text, one item per
// line, written as
//
//     <index><TAB><text>
//
// where <index> is the item's number in decimal (1 to 32767) and <text> runs to the end of
// the line. Inside <text>, a backslash starts an escape: \r carriage return, \n line feed,
// \t tab, \\ a backslash; a backslash before any other character (or at the end of the line)
// stands for itself. Lines that are empty or begin with "#" are comments. Lines without a
// valid index and tab are skipped. A line ending may be LF or CR LF. When an index appears
// twice, the later line wins. Texts longer than 255 bytes are cut at 255.

namespace {

constexpr size_t kMaxText = 255;

// Folds only A to Z and leaves bytes from 0x80 up alone, so UTF-8 sequences pass unchanged and the
// result doesn't depend on the locale.
unsigned char AsciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

std::optional<SInt16> ParseIndex(std::string_view digits)
{
    // Five digits at most keep value at or below 99999, so the sum can't overflow before the range
    // check. Leading zeros count as digits: "00007" gives 7, "000007" is refused.
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    SInt32 value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 32767) return std::nullopt;
    return SInt16(value);
}

std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        switch (text[i + 1]) {
        case 'r':
            out += '\r';
            ++i;
            break;
        case 'n':
            out += '\n';
            ++i;
            break;
        case 't':
            out += '\t';
            ++i;
            break;
        case '\\':
            out += '\\';
            ++i;
            break;
        default:
            // Only the backslash is added and i stays put, so the next pass copies the character
            // after it: \q comes out as \q.
            out += c;
            break;
        }
    }
    if (out.size() > kMaxText) out.resize(kMaxText);
    return out;
}

// Parsed lists by ID, read once; a missing list is remembered as missing.
const std::map<SInt16, std::string>* FindList(SInt16 strListID)
{
    static std::mutex lock;
    static std::unordered_map<SInt16, std::optional<std::map<SInt16, std::string>>> lists;
    std::lock_guard guard(lock);
    auto found = lists.find(strListID);
    if (found == lists.end()) {
        std::optional<std::map<SInt16, std::string>> parsed;
        if (auto text = ReadResourceFile(ResourcePath("StringLists", strListID, "strings")))
            parsed = StringLists::Parse(*text);
        found = lists.emplace(strListID, std::move(parsed)).first;
    }
    // The pointer outlives the lock: entries are never erased or changed, and an unordered_map
    // keeps its elements in place when it grows.
    return found->second ? &*found->second : nullptr;
}

}  // namespace

std::map<SInt16, std::string> StringLists::Parse(std::string_view fileText)
{
    std::map<SInt16, std::string> items;
    size_t start = 0;
    while (start < fileText.size()) {
        size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = fileText.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        const auto index = ParseIndex(line.substr(0, tab));
        if (!index) continue;
        items[*index] = Unescape(line.substr(tab + 1));
    }
    return items;
}

std::string PascalToString(ConstStr255Param inPString)
{
    if (inPString == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(inPString + 1), inPString[0]);
}

StringPtr StringToPascal(std::string_view inText, Str255 outPString)
{
    const std::size_t n = std::min<std::size_t>(inText.size(), 255);
    outPString[0] = UInt8(n);
    if (n > 0) {
        std::memmove(outPString + 1, inText.data(), n);
    }
    return outPString;
}

void CopyCStringToPascal(const char* inCString, Str255 outPString)
{
    const size_t length = inCString ? strnlen(inCString, kMaxText) : 0;
    if (length > 0) std::memmove(outPString + 1, inCString, length);
    outPString[0] = UInt8(length);
}

void CopyPascalStringToC(ConstStr255Param inPString, char* outCString)
{
    const size_t length = inPString ? inPString[0] : 0;
    if (length > 0) std::memmove(outCString, inPString + 1, length);
    outCString[length] = '\0';
}

// Shifts the text up one byte to make room for the length byte, which uses the space the
// terminating NUL had: "abc" plus NUL becomes 3, a, b, c. ioString must not be null, and text past
// 255 bytes is left out of the count.
StringPtr c2pstr(char* ioString)
{
    const size_t length = strnlen(ioString, kMaxText);
    std::memmove(ioString + 1, ioString, length);
    ioString[0] = char(UInt8(length));
    return reinterpret_cast<StringPtr>(ioString);
}

char* p2cstr(StringPtr ioString)
{
    const size_t length = ioString[0];
    std::memmove(ioString, ioString + 1, length);
    ioString[length] = '\0';
    return reinterpret_cast<char*>(ioString);
}

Boolean EqualString(ConstStr255Param inLeft, ConstStr255Param inRight, Boolean caseSensitive, Boolean diacSensitive)
{
    (void)diacSensitive;
    // Case folding never changes a length, so differing length bytes settle it at once. Both
    // pointers must be non-null.
    if (inLeft[0] != inRight[0]) return false;
    for (size_t i = 1; i <= inLeft[0]; ++i) {
        const unsigned char a = inLeft[i];
        const unsigned char b = inRight[i];
        if (a != b && (caseSensitive || AsciiLower(a) != AsciiLower(b))) return false;
    }
    return true;
}

SInt16 CompareText(const void* aPtr, const void* bPtr, SInt16 aLen, SInt16 bLen, Handle itl2)
{
    (void)itl2;
    const auto* a = static_cast<const unsigned char*>(aPtr);
    const auto* b = static_cast<const unsigned char*>(bPtr);
    const SInt32 aLength = std::max<SInt32>(aLen, 0);
    const SInt32 bLength = std::max<SInt32>(bLen, 0);
    const SInt32 common = std::min(aLength, bLength);
    for (SInt32 i = 0; i < common; ++i) {
        // Comparing folded, unsigned bytes decides where punctuation falls: '_' (0x5F) sorts
        // before 'B', which is compared as 0x62, though a raw 'B' is 0x42.
        const unsigned char x = AsciiLower(a[i]);
        const unsigned char y = AsciiLower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

void GetIndString(Str255 outString, SInt16 strListID, SInt16 index)
{
    // Emptied first, so that the early returns for a missing list or item leave a valid empty
    // string.
    outString[0] = 0;
    const auto* list = FindList(strListID);
    if (list == nullptr) return;
    const auto item = list->find(index);
    if (item == list->end()) return;
    const size_t length = std::min(item->second.size(), kMaxText);
    std::memcpy(outString + 1, item->second.data(), length);
    outString[0] = UInt8(length);
}

namespace TextUtils {

std::u16string UTF8ToUTF16(const std::string& text)
{
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        char32_t code;
        int extra;
        unsigned char c = *p;
        // The lead byte gives the number of continuation bytes. C0 and C1 could only start
        // overlong forms, and F5 and up would pass U+10FFFF, so they fall to the last branch, as
        // does a stray continuation byte.
        if (c < 0x80) {
            code = c;
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            code = c & 0x1F;
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            code = c & 0x0F;
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            code = c & 0x07;
            extra = 3;
        } else {
            out += u'\uFFFD';
            ++p;
            continue;
        }
        bool good = end - p > extra;
        for (int i = 1; good && i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                good = false;
            else
                code = (code << 6) | (p[i] & 0x3F);
        }
        // Refuses overlong forms, surrogates encoded as UTF-8 and values above U+10FFFF, which
        // have the right bit pattern but are not valid UTF-8.
        if (good && ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                     (extra == 3 && (code < 0x10000 || code > 0x10FFFF))))
            good = false;
        if (!good) {
            out += u'\uFFFD';
            // Only the lead byte is skipped, so the bytes after it are tried afresh: E2 82 at the
            // end of the text gives two U+FFFD.
            ++p;
            continue;
        }
        p += extra + 1;
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here: the top ten bits, 0x3D, give D83D and the low ten,
            // 0x200, give DE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string UTF16ToUTF8(const UniChar* units, std::size_t count)
{
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        char32_t code = units[i];
        // A high surrogate counts only with a low one right after it, and ++i then consumes both;
        // an unpaired half becomes U+FFFD. Testing i + 1 < count first keeps the read in range.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // U+20AC takes three bytes here: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C, that is E2 82 AC.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace TextUtils
