/*
 * Keeps menus as in-memory records behind double-pointer handles, built either empty by NewMenu or
 * from a text resource by GetMenu, which passes the text through ParseMenuText. Later calls read
 * or change items by their 1-based number, and nearly all of them go through one lookup that
 * yields null for a bad menu or number. Setters then do nothing and getters report an empty or
 * zero value, so callers need no checks of their own. A menu lives until DisposeMenu frees it.
 */
#include "Menus.h"

#include "ResourceFiles.h"
#include "TextUtils.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

// Maps item number 1 to index 0 and rejects 0, negatives and numbers past the end. The pointer
// goes into the items vector, so it must not be kept across an insertion or deletion.
MenuItemRecord* Item(MenuHandle menu, SInt16 item)
{
    if (menu == nullptr || *menu == nullptr || item < 1 || size_t(item) > (*menu)->items.size()) {
        return nullptr;
    }
    return &(*menu)->items[size_t(item - 1)];
}

// Makes two allocations, the record and the pointer to it; DisposeMenu must release both.
MenuHandle Wrap(MenuRecord record)
{
    auto** handle = new MenuRecord*;
    *handle = new MenuRecord(std::move(record));
    return handle;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

// Parses line by line: an unindented line starts an item, a separator or the title, and an
// indented one sets an attribute of the item before it. For example, "item Open" followed by "
// command 12" gives one item with text "Open" and command 12. The first bad line ends parsing with
// no menu at all, and error, when given, receives the reason.
std::optional<MenuRecord> ParseMenuText(std::string_view text, SInt16 menuID, std::string* error)
{
    MenuRecord menu;
    menu.menuID = menuID;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) -> std::optional<MenuRecord> {
        if (error != nullptr) {
            *error = "menu " + std::to_string(menuID) + ", line " + std::to_string(lineNumber) + ": " + why;
        }
        return std::nullopt;
    };
    while (!text.empty()) {
        // Blank and comment lines count too, so the number in a message matches the text as an
        // editor shows it.
        ++lineNumber;
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // The last line may lack a newline; the rest of the text is then consumed, which ends the
        // loop.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Must be taken from the untrimmed line, since leading blanks are what tells an attribute
        // from an item.
        const bool indented = !line.empty() && (line.front() == ' ' || line.front() == '\t');
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#') {
            continue;
        }
        if (!indented) {
            if (line.starts_with("item ")) {
                // Taken from the untrimmed line, so trailing blanks stay part of the item's text.
                std::string_view itemText = line.substr(5);
                // A Str255 has one length byte, so 255 is the longest text GetMenuItemText could
                // hand back whole.
                if (itemText.size() > 255) {
                    return fail("item text longer than 255 bytes");
                }
                menu.items.push_back(MenuItemRecord{std::string(itemText)});
            } else if (line == "item") {
                menu.items.push_back(MenuItemRecord{});
            } else if (line.starts_with("title ")) {
                menu.title = std::string(line.substr(6));
            } else if (trimmed == "separator") {
                MenuItemRecord sep;
                // Separators start disabled, and EnableMenuItem refuses to change that.
                sep.enabled = false;
                sep.separator = true;
                menu.items.push_back(sep);
            } else {
                return fail("unknown line \"" + std::string(trimmed) + "\"");
            }
            continue;
        }
        // Attributes go to the latest item, so one that comes first or follows a separator has
        // nothing valid to apply to.
        if (menu.items.empty() || menu.items.back().separator) {
            return fail("attribute without an item");
        }
        MenuItemRecord& item = menu.items.back();
        const size_t space = trimmed.find(' ');
        const std::string_view word = trimmed.substr(0, space);
        const std::string_view arg = space == std::string_view::npos ? std::string_view{} : Trim(trimmed.substr(space));
        if (word == "command") {
            CommandT command = 0;
            const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), command);
            // The whole argument must be a number: "12x" stops early and fails on end, while an
            // empty argument fails on ec. A leading minus is accepted.
            if (ec != std::errc{} || end != arg.data() + arg.size()) {
                return fail("bad command number \"" + std::string(arg) + "\"");
            }
            item.command = command;
        } else if (word == "key") {
            if (arg.size() != 1) {
                return fail("a key equivalent is one character");
            }
            item.keyEquivalent = arg[0];
        } else if (word == "disabled" && arg.empty()) {
            item.enabled = false;
        } else if (word == "checked" && arg.empty()) {
            item.mark = checkMark;
        } else {
            return fail("unknown attribute \"" + std::string(trimmed) + "\"");
        }
    }
    return menu;
}

MenuHandle NewMenu(SInt16 menuID, ConstStr255Param title)
{
    MenuRecord record;
    record.menuID = menuID;
    record.title = PascalToString(title);
    return Wrap(std::move(record));
}

// The resource ID becomes the menu ID. Null covers both a resource that could not be read and text
// that does not parse; the parser's message is not requested.
MenuHandle GetMenu(SInt16 resourceID)
{
    const auto text = ReadResourceFile(ResourcePath("Menus", resourceID, "menu"));
    if (!text) {
        return nullptr;
    }
    auto record = ParseMenuText(*text, resourceID);
    if (!record) {
        return nullptr;
    }
    return Wrap(std::move(*record));
}

void DisposeMenu(MenuHandle menu)
{
    if (menu == nullptr) {
        return;
    }
    // The record goes first, since its address is held in the outer pointer.
    delete *menu;
    delete menu;
}

SInt16 GetMenuID(MenuHandle menu)
{
    return (menu && *menu) ? (*menu)->menuID : 0;
}

void GetMenuTitle(MenuHandle menu, Str255 outTitle)
{
    StringToPascal((menu && *menu) ? std::string_view((*menu)->title) : std::string_view{}, outTitle);
}

void SetMenuTitle(MenuHandle menu, ConstStr255Param title)
{
    if (menu && *menu) {
        (*menu)->title = PascalToString(title);
    }
}

void AppendMenu(MenuHandle menu, ConstStr255Param itemText)
{
    InsertMenuItem(menu, itemText, CountMenuItems(menu));
}

void AppendMenuItemText(MenuHandle menu, ConstStr255Param itemText)
{
    AppendMenu(menu, itemText);
}

// Because items count from 1, afterItem is also the index to insert at: 2 puts the new item at
// index 2, making it item 3. Zero or less inserts at the front, and a number past the end appends.
void InsertMenuItem(MenuHandle menu, ConstStr255Param itemText, SInt16 afterItem)
{
    if (menu == nullptr || *menu == nullptr) {
        return;
    }
    auto& items = (*menu)->items;
    const size_t at = size_t(std::clamp<SInt32>(afterItem, 0, SInt32(items.size())));
    // Item numbers and counts are SInt16, so a 32768th item could not be addressed; the call then
    // leaves the menu unchanged.
    if (items.size() >= 32767) {
        return;
    }
    items.insert(items.begin() + std::ptrdiff_t(at), MenuItemRecord{PascalToString(itemText)});
}

void DeleteMenuItem(MenuHandle menu, SInt16 item)
{
    if (Item(menu, item) != nullptr) {
        (*menu)->items.erase((*menu)->items.begin() + (item - 1));
    }
}

SInt16 CountMenuItems(MenuHandle menu)
{
    return (menu && *menu) ? SInt16((*menu)->items.size()) : 0;
}

SInt16 CountMItems(MenuHandle menu)
{
    return CountMenuItems(menu);
}

void SetMenuItemText(MenuHandle menu, SInt16 item, ConstStr255Param itemText)
{
    if (auto* it = Item(menu, item)) {
        it->text = PascalToString(itemText);
    }
}

void GetMenuItemText(MenuHandle menu, SInt16 item, Str255 outItemText)
{
    const auto* it = Item(menu, item);
    StringToPascal(it ? std::string_view(it->text) : std::string_view{}, outItemText);
}

void SetItemMark(MenuHandle menu, SInt16 item, SInt16 markChar)
{
    if (auto* it = Item(menu, item)) {
        it->mark = UInt16(markChar);
    }
}

void GetItemMark(MenuHandle menu, SInt16 item, SInt16* outMarkChar)
{
    const auto* it = Item(menu, item);
    *outMarkChar = it ? SInt16(it->mark) : SInt16(noMark);
}

void CheckMenuItem(MenuHandle menu, SInt16 item, Boolean checked)
{
    SetItemMark(menu, item, checked ? checkMark : noMark);
}

void SetItemCmd(MenuHandle menu, SInt16 item, SInt16 keyEquivalent)
{
    if (auto* it = Item(menu, item)) {
        // Keeps just the low byte of the given value.
        it->keyEquivalent = char(keyEquivalent);
    }
}

void GetItemCmd(MenuHandle menu, SInt16 item, SInt16* outKeyEquivalent)
{
    // The getter goes through UInt8 so that a byte above 127 comes back positive: 0xE9 gives 233,
    // not -23, where char is signed.
    const auto* it = Item(menu, item);
    *outKeyEquivalent = it ? SInt16(UInt8(it->keyEquivalent)) : 0;
}

void SetMenuItemCommandID(MenuHandle menu, SInt16 item, CommandT command)
{
    if (auto* it = Item(menu, item)) {
        it->command = command;
    }
}

CommandT GetMenuItemCommandID(MenuHandle menu, SInt16 item)
{
    const auto* it = Item(menu, item);
    return it ? it->command : 0;
}

// Item 0 stands for the menu as a whole. Its flag is separate from the items' own, so disabling
// and re-enabling a menu brings back each item's earlier state.
void EnableMenuItem(MenuHandle menu, SInt16 item)
{
    if (item == 0 && menu && *menu) {
        (*menu)->enabled = true;
    } else if (auto* it = Item(menu, item); it && !it->separator) {
        it->enabled = true;
    }
}

void DisableMenuItem(MenuHandle menu, SInt16 item)
{
    if (item == 0 && menu && *menu) {
        (*menu)->enabled = false;
    } else if (auto* it = Item(menu, item)) {
        it->enabled = false;
    }
}

Boolean IsMenuItemEnabled(MenuHandle menu, SInt16 item)
{
    if (item == 0) {
        return (menu && *menu) ? (*menu)->enabled : false;
    }
    const auto* it = Item(menu, item);
    // An item counts as enabled only if its menu is too; the lookup comes first, as it also guards
    // the menu dereference at the end.
    return it && it->enabled && (*menu)->enabled;
}
