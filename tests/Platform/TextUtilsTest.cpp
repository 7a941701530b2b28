/*
 * Checks string list lookup, resource file access and the Pascal string helpers. The lookup tests
 * read the application's real list 200, while the parser gets its text directly, so malformed
 * lines can be tried without a file. Results in Pascal form are turned into std::string before
 * they are compared. Comparison of text is tested with tables that include bytes outside ASCII.
 */
#include <gtest/gtest.h>

#include "LString.h"
#include "ResourceFiles.h"
#include "TextUtils.h"

#include <cstring>
#include <string>

namespace {

// A Pascal string has its length in byte 0 and its text from byte 1 on, with no terminator. Length
// 0 gives an empty string.
std::string Text(ConstStringPtr p)
{
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

std::string Item(SInt16 list, SInt16 index)
{
    Str255 out;
    out[0] = 99;  // must be overwritten even when nothing is found
    GetIndString(out, list, index);
    return Text(out);
}

LStr255 P(const char* text)
{
    return LStr255(text);
}

}  // namespace

TEST(StringLists, LooksUpItemsOfTheApplicationsList)
{
    EXPECT_EQ(Item(200, 12), "Automatically Select");
    EXPECT_EQ(Item(200, 5), "MAC File API");
    EXPECT_EQ(Item(200, 28), "Self-Test");
    EXPECT_EQ(Item(200, 29), "Posix-Test");
    EXPECT_EQ(Item(200, 6), "Writes, then Reads (Sequentially)");
    EXPECT_EQ(Item(200, 11), "Writes Only");
    EXPECT_EQ(Item(200, 7), "Reads Only");

    EXPECT_EQ(Item(200, 1), "");  // an item the list does not have
    EXPECT_EQ(Item(200, 0), "");
    EXPECT_EQ(Item(200, -5), "");
    EXPECT_EQ(Item(201, 12), "");  // a list that does not exist
    // The constructor with two numbers, list and index, looks up the same item. A missing one
    // gives an empty string.
    EXPECT_EQ(Text(LStr255(200, 7)), "Reads Only");
    EXPECT_EQ(LStr255(201, 1).Length(), 0);
}

TEST(StringLists, EveryItemTheProgramUsesIsPresent)
{
    // The numbers have gaps, for example at 4 and 8. An item that gets a use in the program has to
    // be added here by hand.
    for (SInt16 index :
         std::initializer_list<SInt16>{2, 3, 5, 6, 7, 11, 12, 15, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})
        EXPECT_FALSE(Item(200, index).empty()) << "item " << index;
}

TEST(StringLists, ParsesTheFileFormat)
{
    const auto items = StringLists::Parse(
        "# a comment\n"
        "\n"
        "1\tFirst line\\rSecond line\n"
        "2\ttab\\there, newline\\n, backslash \\\\, other \\q, end \\\n"
        "3\t\n"
        "4\tCR LF ending\r\n"
        "x\tnot an index\n"
        "5 no tab\n"
        "0\tindex out of range\n"
        "40000\tindex out of range\n"
        "6\tfirst\n"
        "6\tsecond\n"
        "7\tlast line without an ending");
    EXPECT_EQ(items.at(1), "First line\rSecond line");
    EXPECT_EQ(items.at(2), "tab\there, newline\n, backslash \\, other \\q, end \\");
    // A tab with nothing after it makes an empty item, which is present. at() would throw for a
    // missing one.
    EXPECT_EQ(items.at(3), "");
    EXPECT_EQ(items.at(4), "CR LF ending");
    // When an index is repeated, the later line wins.
    EXPECT_EQ(items.at(6), "second");
    EXPECT_EQ(items.at(7), "last line without an ending");
    // Items 1, 2, 3, 4, 6 and 7 remain, so none of the rejected lines left an entry.
    EXPECT_EQ(items.size(), 6u);

    // Item text is cut to 255 bytes, the most a Pascal string can hold.
    const auto cut = StringLists::Parse("1\t" + std::string(300, 'w'));
    EXPECT_EQ(cut.at(1).size(), 255u);
}

TEST(ResourceFiles, ReadsOnlyInsideTheResourceFolder)
{
    const auto list = ReadResourceFile("StringLists/200.strings");
    ASSERT_TRUE(list.has_value());
    EXPECT_NE(list->find("\tAutomatically Select\n"), std::string::npos);
    EXPECT_FALSE(ReadResourceFile("StringLists/999.strings").has_value());
    EXPECT_FALSE(ReadResourceFile("").has_value());
    // This path and the one with ".." name a file that was just read by its plain path. They fail
    // because of their form, not because the file is missing.
    EXPECT_FALSE(ReadResourceFile("/StringLists/200.strings").has_value());
    EXPECT_FALSE(ReadResourceFile("Menus/../StringLists/200.strings").has_value());
    EXPECT_EQ(ResourcePath("Layouts", 2128, "layout"), "Layouts/2128.layout");
}

TEST(TextUtils, CopyCStringToPascalCutsAt255)
{
    Str255 out;
    CopyCStringToPascal("TEXT file", out);
    EXPECT_EQ(Text(out), "TEXT file");
    CopyCStringToPascal(std::string(400, 'k').c_str(), out);
    EXPECT_EQ(Text(out), std::string(255, 'k'));
    CopyCStringToPascal(nullptr, out);
    EXPECT_EQ(out[0], 0);

    // Both conversions work inside this buffer. The Pascal form puts a length byte before the text
    // and the C form a NUL after it, so either needs one byte more than the text.
    char buffer[256] = "in place";
    StringPtr p = c2pstr(buffer);
    EXPECT_EQ(Text(p), "in place");
    EXPECT_STREQ(p2cstr(p), "in place");
}

TEST(TextUtils, EqualStringIsExactWhenCaseAndDiacriticalsCount)
{
    struct Case {
        const char* a;
        const char* b;
        bool caseSensitive;
        bool exact;  // expected with caseSensitive as given, diacSensitive true
    };
    // The last rows hold UTF-8: \xC3\xA9 and \xC3\x89 are the small and capital form of one
    // accented letter. Ignoring case makes "caf" equal to "CAF", but the bytes after it must match
    // exactly.
    const Case cases[] = {
        {"Reads Only", "Reads Only", true, true},
        {"Reads Only", "reads only", true, false},
        {"Reads Only", "reads only", false, true},
        {"Reads Only", "Reads Only ", true, false},
        {"", "", true, true},
        {"caf\xC3\xA9", "caf\xC3\xA9", true, true},
        {"caf\xC3\xA9", "cafe", true, false},
        {"caf\xC3\xA9", "CAF\xC3\xA9", false, true},
        {"caf\xC3\xA9", "caf\xC3\x89", false, false},  // only ASCII letters fold
    };
    for (const Case& c : cases)
        EXPECT_EQ(bool(EqualString(P(c.a), P(c.b), c.caseSensitive, true)), c.exact)
            << '"' << c.a << "\" vs \"" << c.b << '"';
}

TEST(TextUtils, CompareTextOrdersWithoutRegardToAsciiCase)
{
    struct Case {
        const char* a;
        const char* b;
        SInt16 expected;
    };
    // The case of ASCII letters is ignored, so "B" sorts after "a" although its byte is smaller. A
    // prefix sorts first, digits come before letters, and 0xC3 counts as 195, after 'z'.
    const Case cases[] = {
        {"unlimited", "unlimited", 0},
        {"Unlimited", "unlimited", 0},
        {"UNLIMITED", "unlimited", 0},
        {"unlimite", "unlimited", -1},
        {"unlimited ", "unlimited", 1},
        {"128", "unlimited", -1},
        {"", "unlimited", -1},
        {"", "", 0},
        {"B", "a", 1},
        {"a", "B", -1},
        {"\xC3\xA9", "z", 1},
    };
    for (const Case& c : cases) {
        // CompareText gets the lengths separately, so each operand is measured on its own, and the
        // lengths are swapped together with the texts below.
        const SInt16 la = SInt16(std::strlen(c.a));
        const SInt16 lb = SInt16(std::strlen(c.b));
        EXPECT_EQ(CompareText(c.a, c.b, la, lb, nullptr), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
        // Swapping the operands must flip the sign; equal texts stay at 0.
        EXPECT_EQ(CompareText(c.b, c.a, lb, la, nullptr), -c.expected);
    }
}
