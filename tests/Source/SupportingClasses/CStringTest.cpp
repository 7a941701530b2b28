#include "CString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(CString& s)
{
    return std::string(s.GetChars());
}

}  // namespace

TEST(CString, ConstructionCutsAt255AndTakesNullAsEmpty)
{
    // The cast gives the null a type, so the constructor taking a C string is the one tested.
    CString none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.GetLength(), 0);
    EXPECT_STREQ(none.GetChars(), "");

    const std::string long300(300, 'x');
    CString cut(long300.c_str());
    EXPECT_EQ(cut.GetLength(), 255);
    EXPECT_EQ(Text(cut), std::string(255, 'x'));
    // The length byte cannot hold more than 255, which is why longer text is cut.
    EXPECT_EQ(cut.GetUChars()[0], 255);

    CString copy(cut);
    EXPECT_EQ(copy.GetLength(), 255);
    copy = "abc";
    EXPECT_EQ(Text(copy), "abc");
    EXPECT_EQ(copy.GetUChars()[0], 3);
    EXPECT_EQ(copy.GetUChars()[1], 'a');
}

TEST(CString, EachViewShowsItsOwnText)
{
    CString path("Disk:Folder:file.tio");
    CString date("Tue March 3, 2009 14:05:09");
    // Both pointers are held before either is compared. If the views shared one buffer, the first
    // would now show the date.
    const char* pathView = path.GetChars();
    const char* dateView = date.GetChars();
    EXPECT_STREQ(pathView, "Disk:Folder:file.tio");
    EXPECT_STREQ(dateView, "Tue March 3, 2009 14:05:09");
    EXPECT_NE(pathView, dateView);

    // A view is NUL-terminated at the text's end, even after the text shrinks.
    path = "A:";
    EXPECT_STREQ(path.GetChars(), "A:");
    CString full(std::string(255, 'z').c_str());
    // At full length the terminator needs a byte beyond the 255 characters and the length byte.
    EXPECT_EQ(std::string(full.GetChars()).size(), 255u);
}

TEST(CString, TrimRemovesSpacesOnly)
{
    struct Case {
        const char* text;
        const char* left;
        const char* right;
    };
    const Case cases[] = {
        {"  ab  ", "ab  ", "  ab"},
        {"\tab\t", "\tab\t", "\tab\t"},  // tabs stay
        {" \tab", "\tab", " \tab"},
        {"   ", "", ""},
        {"", "", ""},
        {"a", "a", "a"},
    };
    for (const Case& c : cases) {
        CString left(c.text);
        left.TrimLeft();
        EXPECT_EQ(Text(left), c.left) << '"' << c.text << '"';
        CString right(c.text);
        right.TrimRight();
        EXPECT_EQ(Text(right), c.right) << '"' << c.text << '"';
    }
}

TEST(CString, IsEmptyForSpacesOnlyAndLeavesTheText)
{
    struct Case {
        const char* text;
        bool empty;
    };
    const Case cases[] = {{"", true}, {"   ", true}, {" a ", false}, {"\t", false}};
    for (const Case& c : cases) {
        CString s(c.text);
        // Text of spaces alone counts as empty although its length is not zero, so the text is
        // compared afterwards to show that nothing was trimmed.
        EXPECT_EQ(s.IsEmpty(), c.empty) << '"' << c.text << '"';
        EXPECT_EQ(Text(s), c.text);
    }
}

TEST(CString, StripFileNameCutsBackToTheDirectory)
{
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {"Disk:Folder:file.tio", "Disk:Folder:"}, {"Disk:", "Disk:"}, {"A:B", "A:"}, {"name", ""}, {"", ""}, {":", ":"},
    };
    for (const Case& c : cases) {
        CString s(c.text);
        CString result = s.StripFileName();
        EXPECT_EQ(Text(result), c.result) << c.text;
        EXPECT_EQ(Text(s), c.result) << c.text;  // the object itself is cut too
    }
}

TEST(CString, EmptyAndMissingStringListItem)
{
    CString s("text");
    s.Empty();
    EXPECT_EQ(s.GetLength(), 0);

    s.LoadString(2);
    // Searching backwards from position 0 can match only there, so this tests how the text begins.
    EXPECT_EQ(Text(s).rfind("Writes scratch files", 0), 0u) << Text(s);

    s = "stays?";
    // A missing item must clear the old text, or a caller would take it for the loaded string.
    s.LoadString(30000);
    EXPECT_EQ(s.GetLength(), 0);
}
