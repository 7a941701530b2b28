/*
 * Checks the counted strings of LString.h, whose text holds at most 255 bytes behind a length
 * byte. The tests build strings from C strings, from counted strings and from bytes with a length,
 * change them, and compare length and text with the expected result. Tables cover the edges where
 * text is cut or a position lies outside the string. Longer input is shortened to what fits, not
 * refused.
 */
#include <gtest/gtest.h>

#include "LString.h"

#include <cstring>
#include <functional>
#include <string>

namespace {

// Copies by length and not up to a NUL, so a string such as "a\0b" is compared with all three
// bytes.
std::string Text(const LStr255& s)
{
    return std::string(s.TextPtr(), s.Length());
}

// Makes a string of count equal bytes. The count must not be negative, since the cast to size_t
// would turn it into a huge size.
LStr255 Filled(SInt32 count, char c = 'a')
{
    const std::string text(size_t(count), c);
    return LStr255(text.data(), count);
}

}  // namespace

TEST(LString, CStringLengthCountsAtMost255Bytes)
{
    const std::string longText(400, 'x');
    EXPECT_EQ(LString::CStringLength(nullptr), 0);
    EXPECT_EQ(LString::CStringLength(""), 0);
    EXPECT_EQ(LString::CStringLength("abc"), 3);
    EXPECT_EQ(LString::CStringLength(longText.substr(0, 255).c_str()), 255);
    // 400 bytes give the same 255 as a string that just fits, so the result can't tell whether
    // text was cut.
    EXPECT_EQ(LString::CStringLength(longText.c_str()), 255);
}

TEST(LStr255, ConstructionFromEveryForm)
{
    const std::string longText(300, 'q');
    const unsigned char counted[] = {3, 'x', 'y', 'z'};

    EXPECT_EQ(LStr255().Length(), 0);
    // The cast picks the C string constructor. A bare nullptr would convert to the counted-string
    // pointer just as well.
    EXPECT_EQ(LStr255(static_cast<const char*>(nullptr)).Length(), 0);
    EXPECT_EQ(Text(LStr255("Disk:")), "Disk:");
    EXPECT_EQ(Text(LStr255(longText.c_str())), longText.substr(0, 255));
    // With an explicit length the NUL is ordinary text. Read as a C string, the same literal would
    // end after "a".
    EXPECT_EQ(Text(LStr255("a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(Text(LStr255(longText.data(), 300)), longText.substr(0, 255));
    EXPECT_EQ(Text(LStr255(counted)), "xyz");

    LStr255 copy("orig");
    LStr255 other = copy;
    // Changing the source after the copy shows that the two strings don't share their bytes.
    copy.Append('!');
    EXPECT_EQ(Text(other), "orig");
    EXPECT_EQ(Text(copy), "orig!");
}

// Every assignment and append keeps at most 255 bytes; the table starts at the edge.
TEST(LStr255, AssignAndAppendKeepAtMost255Bytes)
{
    // A row starts from startLength letters 'a', applies op, then checks the new length and the
    // last bytes. An empty expectedTail matches any string, so in the row that uses it the length
    // alone decides.
    struct Case {
        const char* name;
        SInt32 startLength;
        std::function<void(LStr255&)> op;
        SInt32 expectedLength;
        std::string expectedTail;
    };
    const std::string text300(300, 'b');
    const LStr255 full = Filled(255, 'c');
    // At 250 bytes there is room for 5 more, so appending 1234567 adds "12345" and drops the last
    // two digits. At 244 the 11 characters of -2147483648 fit exactly. A negative length assigns
    // an empty string.
    const Case cases[] = {
        {"assign 255 bytes", 0, [&](LStr255& s) { s.Assign(text300.data(), 255); }, 255, "bbb"},
        {"assign 256 bytes", 0, [&](LStr255& s) { s.Assign(text300.data(), 256); }, 255, "bbb"},
        {"assign negative length", 10, [](LStr255& s) { s.Assign("xy", -1); }, 0, ""},
        {"assign long C string", 5, [&](LStr255& s) { s.Assign(text300.c_str()); }, 255, "bbb"},
        {"assign another LStr255", 0, [&](LStr255& s) { s.Assign(full); }, 255, "ccc"},
        {"append fits exactly", 250, [](LStr255& s) { s.Append("12345"); }, 255, "12345"},
        {"append cut at the edge", 250, [](LStr255& s) { s.Append("1234567"); }, 255, "12345"},
        {"append to a full string", 255, [](LStr255& s) { s.Append("x"); }, 255, "aaa"},
        {"append char at 254", 254, [](LStr255& s) { s += 'z'; }, 255, "az"},
        {"append char when full", 255, [](LStr255& s) { s += 'z'; }, 255, "aaa"},
        {"append number fits", 244, [](LStr255& s) { s.Append(SInt32(-2147483647 - 1)); }, 255, "-2147483648"},
        {"append number cut", 250, [](LStr255& s) { s.Append(SInt32(1234567)); }, 255, "a12345"},
        {"append number zero", 0, [](LStr255& s) { s += 0; }, 1, "0"},
        {"append own text", 200, [](LStr255& s) { s.Append(s); }, 255, "aaa"},
        {"append counted string", 254,
         [](LStr255& s) {
             // The first byte is the length, 2. From 254 bytes there is room for one more, so 'p'
             // is added and 'q' is lost.
             const unsigned char p[] = {2, 'p', 'q'};
             s += p;
         },
         255, "ap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LStr255 s = Filled(c.startLength);
        c.op(s);
        EXPECT_EQ(s.Length(), c.expectedLength);
        EXPECT_TRUE(s.EndsWith(c.expectedTail.c_str()));
    }
}

// The operand's type picks what is added: a char appends that one character, an integer its
// decimal digits. The smallest 32-bit number is covered by the table above, the largest here.
TEST(LStr255, AppendsNumbersInDecimalWithoutLeadingZeros)
{
    LStr255 s("n=");
    s.Append(SInt32(7));
    s += ',';
    s += SInt32(-42);
    s += ',';
    s.Append(SInt32(2147483647));
    s += ',';
    s += 1000L;  // other integer types append as a 32-bit number
    EXPECT_EQ(Text(s), "n=7,-42,2147483647,1000");
}

// Positions count from 1. A start below 1 is taken as 1 without shortening the count, so Remove(0,
// 2) leaves "cdef". A count that runs past the end is cut there, so Remove(4, 1000) leaves "abc".
// A start past the end, or a count of 0 or less, changes nothing.
TEST(LStr255, RemoveCountsFromOneAndCutsAtTheEnd)
{
    struct Case {
        SInt32 start;
        SInt32 count;
        const char* expected;
    };
    const Case cases[] = {
        {1, 1, "bcdef"},  {0, 2, "cdef"},   {-3, 1, "bcdef"}, {3, 2, "abef"},    {6, 1, "abcde"}, {6, 99, "abcde"},
        {4, 1000, "abc"}, {7, 1, "abcdef"}, {2, 0, "abcdef"}, {2, -1, "abcdef"}, {1, 6, ""},
    };
    for (const Case& c : cases) {
        LStr255 s("abcdef");
        s.Remove(c.start, c.count);
        EXPECT_EQ(Text(s), c.expected) << "Remove(" << c.start << ", " << c.count << ")";
    }
    LStr255 full = Filled(255);
    // Position 255 is the last byte a string can have, the upper edge for the start.
    full.Remove(255, 1);
    EXPECT_EQ(full.Length(), 254);
}

TEST(LStr255, BeginsWithAndEndsWith)
{
    const LStr255 s("Disk:Folder:");
    EXPECT_TRUE(s.BeginsWith("Disk"));
    EXPECT_TRUE(s.EndsWith(":"));
    EXPECT_TRUE(s.EndsWith(':'));
    EXPECT_TRUE(s.BeginsWith("Disk:Folder:"));
    EXPECT_TRUE(s.BeginsWith(""));
    EXPECT_TRUE(s.EndsWith("", 0));
    EXPECT_FALSE(s.BeginsWith("disk"));
    EXPECT_FALSE(s.EndsWith("Folder"));
    // A prefix or suffix longer than the string itself can't match, even if the whole string is
    // part of it.
    EXPECT_FALSE(s.BeginsWith("Disk:Folder:x"));
    EXPECT_FALSE(s.EndsWith("xDisk:Folder:"));
    EXPECT_FALSE(LStr255().EndsWith(":"));
    EXPECT_TRUE(LStr255().EndsWith(""));
}

TEST(LStr255, ComparesBytewise)
{
    const LStr255 abc("abc");
    EXPECT_TRUE(abc == LStr255("abc"));
    EXPECT_TRUE(abc == "abc");
    EXPECT_TRUE(abc != "abd");
    EXPECT_TRUE(abc < LStr255("abd"));
    EXPECT_TRUE(abc < LStr255("abca"));  // a prefix sorts first
    EXPECT_TRUE(LStr255("ab") <= abc);
    EXPECT_TRUE(LStr255("B") < LStr255("a"));         // bytes, not letters
    // 0xC3 is 195 and 'z' is 122. Compared as signed chars the first would be -61 and sort before
    // 'z'.
    EXPECT_TRUE(LStr255("\xC3\xA9") > LStr255("z"));  // bytes compare unsigned
    EXPECT_TRUE(abc >= abc);
    EXPECT_FALSE(abc > abc);
    EXPECT_TRUE(LStr255() < LStr255("a"));
    // The length takes part in the comparison. A C string compare would stop at the NUL and call
    // these two equal.
    EXPECT_TRUE(LStr255("a\0b", 3) != LStr255("a"));

    const unsigned char counted[] = {3, 'a', 'b', 'c'};
    EXPECT_TRUE(abc == counted);
    EXPECT_TRUE(counted == abc);
}

TEST(LStr255, IndexesFromOneAndConvertsToACountedString)
{
    LStr255 s("xyz");
    EXPECT_EQ(s[1], 'x');
    EXPECT_EQ(s[3], 'z');
    // Index 0 reaches the length byte, which is why the text starts at 1.
    EXPECT_EQ(s[0], 3);
    s[2] = 'Y';
    EXPECT_EQ(Text(s), "xYz");
    ConstStringPtr p = s;
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(std::memcmp(p + 1, "xYz", 3), 0);
}
