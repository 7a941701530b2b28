/*
 * Checks the helpers for strings, byte blocks, hexadecimal text and relocatable memory against
 * small fixed examples. The tests share no state; each fills its own buffers, often with 'x'
 * beforehand, so that a missing terminator or a write too far becomes visible. Edge cases such as
 * zero or negative counts, overlapping blocks and bytes above 0x7F sit beside the ordinary ones.
 */
#include <gtest/gtest.h>

#include "MemoryHandles.h"
#include "utilities.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

TEST(Utilities, CountedAndWideConversions)
{
    std::string longText(300, 'q');
    // Index 254 is the 255th character, the last one that a length byte can count; behind that
    // byte it lands at counted[255], and the other 45 characters are dropped.
    longText[254] = 'z';
    unsigned char counted[256];
    SzCopySt(longText.c_str(), counted);
    EXPECT_EQ(counted[0], 255);
    EXPECT_EQ(counted[255], 'z');

    // A length byte of 200 is read as unsigned; 0 gives the empty text.
    unsigned char st[256];
    st[0] = 200;
    std::memset(st + 1, 0xE9, 200);
    char out[300];
    // No zero is left in the buffer, so a length of 200 proves that the terminator was written.
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(StCopySz(st, out), out);
    EXPECT_EQ(std::strlen(out), 200u);
    EXPECT_EQ(static_cast<unsigned char>(out[199]), 0xE9);
    st[0] = 0;
    EXPECT_STREQ(StCopySz(st, out), "");

    // Bytes 0x80..0xFF widen as signed values; wide units narrow to their low 8 bits.
    wchar_t wide[8];
    WszFromSz(wide, "a\xE9");
    EXPECT_EQ(wide[0], L'a');
    // 0xE9 is 233, and as a signed byte 233 - 256 = -23.
    EXPECT_EQ(wide[1], static_cast<wchar_t>(-23));
    EXPECT_EQ(wide[2], 0);
    // 0x141 keeps its low byte 0x41, which is 'A'; size 4 leaves room for three characters, so
    // 0x44 is dropped.
    const wchar_t units[] = {0x141, 0x42, 0x43, 0x44, 0};
    char narrow[8];
    EXPECT_STREQ(SzFromWsz(narrow, units, 4), "ABC");  // size counts the NUL
    EXPECT_STREQ(SzFromWsz(narrow, units, 1), "");
}

TEST(Utilities, BoundedCopies)
{
    struct Case {
        const char* in;
        // The limit does not include the terminator: a count of 3 writes 4 bytes. Negative counts
        // act like 0 and give empty text.
        int count;
        const char* out;
        int copied;
    } cases[] = {
        {"abcde", 3, "abc", 3}, {"abcde", 9, "abcde", 5}, {"", 4, "", 0}, {"abc", 0, "", 0}, {"abc", -2, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in) + "/" + std::to_string(c.count));
        char out[16];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(CchSzCopyCch(c.in, out, c.count), c.copied);
        EXPECT_STREQ(out, c.out);
        EXPECT_EQ(out[c.copied + 1], 'x');  // nothing written past the NUL
    }
    wchar_t wout[8];
    EXPECT_EQ(CchWSzCopyCch(L"wide", wout, 2), 2);
    EXPECT_TRUE(WSzEqExact(wout, L"wi"));
}

TEST(Utilities, SearchesAndComparisons)
{
    struct Search {
        const char* find;
        const char* in;
        int first;
        // The index just after the first match, not after a later one: "ab" occurs in "xxabyab" at
        // 2 and 5, and the result is 2 + 2 = 4. An empty search text counts as not found.
        int pastEnd;
    } searches[] = {
        {"ab", "xxabyab", 2, 4}, {"ab", "xxa", -1, -1},    {"", "abc", -1, -1},
        {"abc", "abc", 0, 3},    {"yab", "xxabyab", 4, 7},
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(std::string(s.find) + " in " + s.in);
        EXPECT_EQ(IchSzInSz(s.find, s.in), s.first);
        EXPECT_EQ(IchLastSzInSz(s.find, s.in), s.pastEnd);
    }
    EXPECT_EQ(CchSz("storage"), 7);

    EXPECT_TRUE(SzEqExact("Abc", "Abc"));
    EXPECT_FALSE(SzEqExact("Abc", "Ab"));
    EXPECT_TRUE(SzEqNoCase("Abc", "aBC"));
    EXPECT_FALSE(SzEqNoCase("Abc", "Abd"));
    EXPECT_FALSE(SzEqNoCase("\xC9", "\xE9"));  // only A to Z change
    EXPECT_FALSE(WSzEqExact(L"ab", L"abc"));

    EXPECT_EQ(stricmp("abc", "ABC"), 0);
    // Case is ignored for equality only; the result is the difference of the original bytes, 100 -
    // 67 = 33.
    EXPECT_EQ(stricmp("abd", "ABC"), 'd' - 'C');  // the bytes as they stand
    // The shorter text ends first, so its terminator is compared with 'c': 0 - 99.
    EXPECT_EQ(stricmp("ab", "abc"), -'c');
    // Bytes above 0x7F are negative as signed chars: compared without undefined behaviour.
    EXPECT_EQ(stricmp("\xE9", "a"), static_cast<signed char>('\xE9') - 'a');
    EXPECT_EQ(stricmp("x\xFF", "X\xFF"), 0);
}

TEST(Utilities, ByteBlocks)
{
    unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    FillPv(block, 0, 0xEE);
    FillPv(block, -1, 0xEE);
    EXPECT_EQ(block[0], 1);
    FillPv(block + 6, 2, 0xEE);
    EXPECT_EQ(block[7], 0xEE);
    EXPECT_EQ(block[5], 6);

    EXPECT_TRUE(FRgbEq("abc", "abd", 0));
    // Two bytes are compared and both match; the third, 'c' against 'd', counts only from length 3
    // on.
    EXPECT_TRUE(FRgbEq("abc", "abd", 2));
    EXPECT_FALSE(FRgbEq("abc", "abd", 3));

    // Up a block: the copy from the last byte down keeps an overlapping move whole.
    unsigned char up[8] = {1, 2, 3, 4, 5, 0, 0, 0};
    // Copying upwards from the first byte would overwrite up[2] before it was read and repeat 1 2
    // through the block.
    EXPECT_EQ(RgbCopyDown(up, up + 2, 5), up + 2);
    EXPECT_EQ(std::memcmp(up, "\1\2\1\2\3\4\5\0", 8), 0);
    unsigned char down[6] = {0, 0, 1, 2, 3, 4};
    // The target lies below the source, so copying from the first byte up reads each byte before
    // it is overwritten; the last two bytes stay 3 and 4.
    EXPECT_EQ(RgbCopy(down + 2, down, 4), down);
    EXPECT_EQ(std::memcmp(down, "\1\2\3\4\3\4", 6), 0);
    RgbCopy(down, up, 0);
    EXPECT_EQ(up[0], 1);
}

TEST(Utilities, HexadecimalAndXOR)
{
    // Letters are valued by their distance from 'A' plus 10, so the lower-case "0a" gives 32 + 10
    // = 42, not 10.
    struct Hex {
        const char* digits;
        int value;
    } hexes[] = {{"7F", 127}, {"A0", 160}, {"00", 0}, {"FF", 255}, {"0a", (16 * 0 + ('a' - 'A' + 10)) % 256}};
    for (const Hex& h : hexes) EXPECT_EQ(BFromSzHex(h.digits), h.value) << h.digits;
    char two[3] = {0, 0, 'x'};
    // Writes exactly two digits and no terminator, so the third byte stays 'x'.
    SzHexFromB(10, two);
    EXPECT_EQ(std::string(two, 3), "0Ax");
    SzHexFromB(0xFF, two);
    EXPECT_EQ(std::string(two, 2), "FF");

    char out[16];
    // Works digit by digit: 0F ^ FF = F0 and 10 ^ 11 = 01. The returned pointer is the end of the
    // text, where the terminator stands.
    EXPECT_EQ(XORStrings("0F10", "FF11", out), out + 4);
    EXPECT_STREQ(out, "F001");
    EXPECT_EQ(XORStrings("", "", out), out);
    EXPECT_STREQ(out, "");

    // Different or odd lengths: out is left as it was and no address is made up.
    struct Refused {
        const char* a;
        const char* b;
    } refused[] = {{"0F", "0F10"}, {"ABC", "123"}, {"", "12"}};
    for (const Refused& r : refused) {
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(XORStrings(r.a, r.b, out), nullptr) << r.a << " ^ " << r.b;
        EXPECT_EQ(out[0], 'x');
        EXPECT_EQ(out[3], 'x');
        EXPECT_EQ(out[4], 'x');
    }
}

TEST(Utilities, RelocatableBlocks)
{
    Handle h = nullptr;
    void* data = PvAlloc(&h, 64);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(data, *h);
    EXPECT_TRUE(HGetState(h) & kHandleLockedMask);

    std::memset(data, 0x42, 64);
    // Growing may move the block, so the old data pointer is not used after this; byte 63 is the
    // last one that has to survive.
    void* grown = PvRealloc(h, 12345, 4096);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(GetHandleSize(h), 4096);
    EXPECT_EQ(static_cast<unsigned char*>(grown)[63], 0x42);
    EXPECT_TRUE(HGetState(h) & kHandleLockedMask);

    // A size that cannot be had: null, the block keeps its size and stays locked.
    EXPECT_EQ(PvRealloc(h, 0, -5), nullptr);
    EXPECT_EQ(GetHandleSize(h), 4096);
    EXPECT_TRUE(HGetState(h) & kHandleLockedMask);
    EXPECT_EQ(PvRealloc(nullptr, 0, 10), nullptr);
    PvFree(h);
    PvFree(nullptr);

    // A non-null start value shows that a failed allocation itself sets the handle to null.
    Handle none = reinterpret_cast<Handle>(1);
    EXPECT_EQ(PvAlloc(&none, -1), nullptr);
    EXPECT_EQ(none, nullptr);

    QX_PRINTF("%s %d", "ignored", 1);
    QX_T_PRINTF();
}

}  // namespace
