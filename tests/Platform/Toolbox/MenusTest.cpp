/*
 * Tests menus built by calls and menus parsed from text. Item numbers start at 1, and texts cross
 * the interface as counted strings. Calls on items that do not exist change nothing and give
 * neutral answers, while a malformed menu text yields no menu and an error naming the line.
 */
#include "Menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Holds up to 255 characters. A temporary lives until the end of the full call expression, long
// enough to pass its s.
struct PString {
    Str255 s;
    explicit PString(const char* text)
    {
        s[0] = UInt8(std::strlen(text));
        std::memcpy(s + 1, text, s[0]);
    }
};

std::string ItemText(MenuHandle m, SInt16 item)
{
    Str255 out;
    GetMenuItemText(m, item, out);
    return std::string(reinterpret_cast<char*>(out + 1), out[0]);
}

TEST(Menus, ItemTextsAreTakenLiterally)
{
    MenuHandle m = NewMenu(200, PString("Volumes").s);
    // Classic AppendMenu reads these signs as commands: ";" separates items, "(" disables and "/"
    // sets a key. Five items afterwards show that nothing was split.
    for (const char* text : {"Data;Old", "(-", "-", "Disk/1^2!x<B", "Home:"}) {
        AppendMenu(m, PString(text).s);
    }
    ASSERT_EQ(CountMenuItems(m), 5);
    EXPECT_EQ(ItemText(m, 1), "Data;Old");
    EXPECT_EQ(ItemText(m, 2), "(-");
    EXPECT_EQ(ItemText(m, 3), "-");
    EXPECT_TRUE(IsMenuItemEnabled(m, 2));
    EXPECT_EQ(ItemText(m, 4), "Disk/1^2!x<B");
    SetMenuItemText(m, 5, PString("a;b").s);
    EXPECT_EQ(ItemText(m, 5), "a;b");
    DisposeMenu(m);
}

TEST(Menus, ItemsThatDoNotExistAreIgnored)
{
    MenuHandle m = NewMenu(1, PString("M").s);
    AppendMenu(m, PString("one").s);
    SetMenuItemText(m, 2, PString("x").s);
    SetMenuItemText(m, 0, PString("x").s);
    EXPECT_EQ(CountMenuItems(m), 1);
    EXPECT_EQ(ItemText(m, 2), "");
    EXPECT_FALSE(IsMenuItemEnabled(m, 7));
    // A value that is no mark here, to prove that noMark is really written for the absent item.
    SInt16 mark = 99;
    GetItemMark(m, 3, &mark);
    EXPECT_EQ(mark, noMark);
    CheckMenuItem(m, 1, true);
    GetItemMark(m, 1, &mark);
    EXPECT_EQ(mark, checkMark);
    DisposeMenu(m);
}

TEST(Menus, ParsesTheMenuFileFormat)
{
    // Covers both line endings, both kinds of indentation and a blank line. "#" opens a comment
    // only at the start of a line, so the item text keeps its own.
    const char* text =
        "# the edit menu\n"
        "title Edit\r\n"
        "item Undo\n"
        "    command 11\n"
        "    key Z\n"
        "separator\n"
        "\n"
        "item Select All;  # not a comment\n"
        "\tcommand 17\n"
        "\tdisabled\n"
        "\tchecked\n";
    std::string error;
    auto menu = ParseMenuText(text, 130, &error);
    ASSERT_TRUE(menu) << error;
    EXPECT_EQ(menu->title, "Edit");
    // The separator counts as an item and so takes number 2.
    ASSERT_EQ(menu->items.size(), 3u);
    EXPECT_EQ(menu->items[0].text, "Undo");
    EXPECT_EQ(menu->items[0].command, 11);
    EXPECT_EQ(menu->items[0].keyEquivalent, 'Z');
    EXPECT_TRUE(menu->items[1].separator);
    EXPECT_FALSE(menu->items[1].enabled);
    EXPECT_EQ(menu->items[2].text, "Select All;  # not a comment");
    EXPECT_FALSE(menu->items[2].enabled);
    EXPECT_EQ(menu->items[2].mark, checkMark);
}

TEST(Menus, MalformedMenuFilesAreRefusedWithTheLine)
{
    // In turn: an attribute before any item, trailing characters after a number, a key of two
    // characters, an unknown keyword, an unknown attribute, and an attribute on a separator.
    for (const char* bad : {"title X\n    command 3\n", "item A\n    command 3x\n", "item A\n    key ZZ\n", "menu A\n",
                            "item A\n    colour red\n", "separator\n    disabled\n"}) {
        std::string error;
        EXPECT_FALSE(ParseMenuText(bad, 5, &error)) << bad;
        EXPECT_NE(error.find("line"), std::string::npos) << error;
    }
    EXPECT_EQ(GetMenu(32000), nullptr);
}

}  // namespace
