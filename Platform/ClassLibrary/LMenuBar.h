// The application's one menu bar: menus by resource ID, shown on every window that carries
// it (the layout's "menubar yes"). Choosing an item sends its command to the keyboard
// target's chain; when a menu opens, each item's state is asked through FindCommandStatus
// of that chain. The items' key equivalents (Ctrl and the key) serve every window, also
// those without the bar: a window hands such a key to FindKeyCommand before its target.
#pragma once

#include "HostWindow.h"
#include "Menus.h"

#include <vector>

class LMenuBar {
public:
    // Loads the menu bar resource (Resources/Menus/<id>.mbar: menu IDs in order).
    explicit LMenuBar(ResIDT inMenuBarID = 128);
    ~LMenuBar();
    LMenuBar(const LMenuBar&) = delete;
    LMenuBar& operator=(const LMenuBar&) = delete;

    static LMenuBar* GetCurrentMenuBar() { return sMenuBar; }

    // The menu of the bar with the ID; nil when absent.
    MenuHandle FetchMenu(ResIDT inMenuID) const;
    // Takes the menu out of the bar (the menu itself stays allocated until the bar goes).
    void RemoveMenu(MenuHandle inMenu);
    void InstallMenu(MenuHandle inMenu, ResIDT inBeforeID = 0);
    const std::vector<MenuHandle>& GetMenus() const { return mMenus; }
    // The command of an item; cmd_Nothing when there is none.
    CommandT FindCommand(ResIDT inMenuID, SInt16 inItem) const;
    // The command of the item whose key equivalent is the key (letters in either case);
    // cmd_Nothing when no item of an enabled menu has it.
    CommandT FindKeyCommand(UInt8 inKey) const;
    // The menus as a host window shows them.
    std::vector<Host::MenuView> GetHostMenus() const;
    // Tells the windows that carry the bar to rebuild it.
    void MenusChanged();

private:
    std::vector<MenuHandle> mMenus;
    std::vector<MenuHandle> mRemoved;
    static LMenuBar* sMenuBar;
};
