// Menu Manager records: menus with items, marks, enable states, key equivalents and the
// commands their items send.
//
// Item texts are taken literally: no character of a text has a meaning of its own, so
// "Data;Old" or "(-" is one item with exactly that text. Texts are UTF-8, at most 255 bytes.
//
// Menus are resources, one readable text file per menu: Resources/Menus/<id>.menu.
//
//     # comment lines and blank lines are ignored
//     title Edit
//     item Undo
//         command 11
//         key Z
//     separator
//     item Select All
//         command 17
//         key A
//         disabled
//         checked
//
// "title <text>" names the menu. "item <text>" appends an item whose text is everything
// after "item " up to the end of the line, taken literally (a trailing carriage return
// excepted). Indented lines after an item set its attributes: "command <n>" the command it
// sends, "key <c>" its Command-key equivalent (one character), "disabled", "checked" (a
// check mark). "separator" appends a dividing line, which is an item that is never enabled.
#pragma once

#include "MacTypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MenuItemRecord {
    std::string text;
    CommandT command = 0;
    UInt16 mark = 0;  // 0: none; checkMark: ticked; else the mark character
    char keyEquivalent = 0;
    bool enabled = true;
    bool separator = false;
};

struct MenuRecord {
    SInt16 menuID = 0;
    std::string title;
    bool enabled = true;
    std::vector<MenuItemRecord> items;
};
typedef MenuRecord* MenuPtr;
typedef MenuRecord** MenuHandle;
typedef MenuHandle MenuRef;
typedef SInt16 MenuItemIndex;

enum : UInt16 { noMark = 0, checkMark = 0x12 };

MenuHandle NewMenu(SInt16 menuID, ConstStr255Param title);
// A new menu built from the menu resource of that ID, or nil when there is none or it is
// malformed. Every call gives a menu of its own; dispose of it with DisposeMenu.
MenuHandle GetMenu(SInt16 resourceID);
void DisposeMenu(MenuHandle menu);

// Builds a menu from the text of a menu file; nothing, with the reason in error, when the
// text is malformed (an unknown line, an attribute before the first item, a bad number).
std::optional<MenuRecord> ParseMenuText(std::string_view text, SInt16 menuID, std::string* error = nullptr);

SInt16 GetMenuID(MenuHandle menu);
void GetMenuTitle(MenuHandle menu, Str255 outTitle);
void SetMenuTitle(MenuHandle menu, ConstStr255Param title);

// Items count from 1. Calls naming an item that does not exist do nothing (the getters
// give an empty text, no mark, disabled, command 0).
void AppendMenu(MenuHandle menu, ConstStr255Param itemText);
void AppendMenuItemText(MenuHandle menu, ConstStr255Param itemText);
void InsertMenuItem(MenuHandle menu, ConstStr255Param itemText, SInt16 afterItem);
void DeleteMenuItem(MenuHandle menu, SInt16 item);
SInt16 CountMenuItems(MenuHandle menu);
SInt16 CountMItems(MenuHandle menu);

void SetMenuItemText(MenuHandle menu, SInt16 item, ConstStr255Param itemText);
void GetMenuItemText(MenuHandle menu, SInt16 item, Str255 outItemText);

void SetItemMark(MenuHandle menu, SInt16 item, SInt16 markChar);
void GetItemMark(MenuHandle menu, SInt16 item, SInt16* outMarkChar);
void CheckMenuItem(MenuHandle menu, SInt16 item, Boolean checked);

void SetItemCmd(MenuHandle menu, SInt16 item, SInt16 keyEquivalent);
void GetItemCmd(MenuHandle menu, SInt16 item, SInt16* outKeyEquivalent);
void SetMenuItemCommandID(MenuHandle menu, SInt16 item, CommandT command);
CommandT GetMenuItemCommandID(MenuHandle menu, SInt16 item);

// Item 0 names the whole menu.
void EnableMenuItem(MenuHandle menu, SInt16 item);
void DisableMenuItem(MenuHandle menu, SInt16 item);
Boolean IsMenuItemEnabled(MenuHandle menu, SInt16 item);
