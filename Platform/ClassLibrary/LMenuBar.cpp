/*
 * Builds the bar's list of menus from a text resource and keeps the host windows that carry the
 * bar in step with it. The constructor parses the IDs, makes the bar current and pushes it to the
 * open windows; adding or taking out a menu pushes it again. Menus taken out move to a second
 * list, so that both lists together hold what the destructor must dispose of. Lookups walk the
 * installed list in bar order.
 */
#include "LMenuBar.h"

#include "HostFiles.h"
#include "LCommander.h"
#include "LWindow.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

LMenuBar* LMenuBar::sMenuBar = nullptr;

LMenuBar::LMenuBar(ResIDT inMenuBarID)
{
    // When the file can't be read the bar is empty but still becomes the current one.
    std::string text;
    if (Host::ReadWholeFile(":/Resources/Menus/" + std::to_string(inMenuBarID) + ".mbar", text)) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            const size_t hash = line.find('#');
            // The text from '#' on is dropped, so "128 129 # main" loads menus 128 and 129.
            if (hash != std::string::npos) line.erase(hash);
            std::istringstream words(line);
            long id = 0;
            // Reading stops at the first word that is not a number; the rest of that line is
            // ignored.
            while (words >> id) {
                if (MenuHandle menu = GetMenu(ResIDT(id))) {
                    mMenus.push_back(menu);
                } else {
                    std::fprintf(stderr, "IOVantrel: menu %ld of the menu bar not found\n", id);
                }
            }
        }
    }
    sMenuBar = this;
    MenusChanged();
}

LMenuBar::~LMenuBar()
{
    // A bar created later stays current when this one goes.
    if (sMenuBar == this) sMenuBar = nullptr;
    for (LWindow* window : LWindow::GetWindowList()) {
        if (window->GetWindowInfo().menuBar) {
            window->GetHostWindow().RemoveMenuBar();
        }
    }
    for (MenuHandle menu : mMenus) DisposeMenu(menu);
    // Menus taken out of the bar are disposed of here, as RemoveMenu only sets them aside.
    for (MenuHandle menu : mRemoved) DisposeMenu(menu);
}

MenuHandle LMenuBar::FetchMenu(ResIDT inMenuID) const
{
    for (MenuHandle menu : mMenus) {
        if ((*menu)->menuID == inMenuID) return menu;
    }
    return nullptr;
}

void LMenuBar::RemoveMenu(MenuHandle inMenu)
{
    auto it = std::find(mMenus.begin(), mMenus.end(), inMenu);
    if (it != mMenus.end()) {
        mMenus.erase(it);
        // The handle stays allocated, so a caller can still use it or install it again.
        mRemoved.push_back(inMenu);
        MenusChanged();
    }
}

void LMenuBar::InstallMenu(MenuHandle inMenu, ResIDT inBeforeID)
{
    if (inMenu == nullptr || std::find(mMenus.begin(), mMenus.end(), inMenu) != mMenus.end()) return;
    // Left on this list as well, the menu would be disposed of twice by the destructor.
    mRemoved.erase(std::remove(mRemoved.begin(), mRemoved.end(), inMenu), mRemoved.end());
    auto before = std::find_if(mMenus.begin(), mMenus.end(), [&](MenuHandle m) { return (*m)->menuID == inBeforeID; });
    // With menus 128, 129 and 130, before ID 129 gives 128, new, 129, 130. ID 0, or an ID not in
    // the bar, appends.
    mMenus.insert(inBeforeID != 0 ? before : mMenus.end(), inMenu);
    MenusChanged();
}

CommandT LMenuBar::FindCommand(ResIDT inMenuID, SInt16 inItem) const
{
    MenuHandle menu = FetchMenu(inMenuID);
    return menu != nullptr ? GetMenuItemCommandID(menu, inItem) : cmd_Nothing;
}

CommandT LMenuBar::FindKeyCommand(UInt8 inKey) const
{
    auto upper = [](UInt8 c) { return (c >= 'a' && c <= 'z') ? UInt8(c - 'a' + 'A') : c; };
    if (inKey == 0) return cmd_Nothing;
    for (MenuHandle menu : mMenus) {
        if (!(*menu)->enabled) continue;
        for (const MenuItemRecord& item : (*menu)->items) {
            // Both sides are folded to upper case, so 's' finds 'S'; the first match in bar order
            // wins.
            if (!item.separator && item.keyEquivalent != 0 && upper(UInt8(item.keyEquivalent)) == upper(inKey)) {
                return item.command;
            }
        }
    }
    return cmd_Nothing;
}

std::vector<Host::MenuView> LMenuBar::GetHostMenus() const
{
    std::vector<Host::MenuView> menus;
    for (MenuHandle handle : mMenus) {
        const MenuRecord* menu = *handle;
        Host::MenuView view{menu->title, bool(menu->enabled), {}};
        for (const MenuItemRecord& item : menu->items) {
            view.items.push_back(Host::MenuItemView{item.text, bool(item.enabled), bool(item.separator), item.command,
                                                    char(item.keyEquivalent)});
        }
        menus.push_back(std::move(view));
    }
    return menus;
}

void LMenuBar::MenusChanged()
{
    for (LWindow* window : LWindow::GetWindowList()) {
        if (window->GetWindowInfo().menuBar) {
            // The whole list is built afresh and handed over for each window, so one change to a
            // menu needs one call here.
            window->GetHostWindow().InstallMenuBar(GetHostMenus());
        }
    }
}
