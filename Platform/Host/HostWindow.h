// The host's windows, in plain C++: a top-level window that may carry a menu bar and shows
// a backing surface as its content. The class library's window implements WindowClient and
// gets the host's mouse, key, activation, close and menu events through it; the host never
// names the layers above it.
#pragma once

#include "HostSurface.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

// Modifier keys held during an event: Ctrl is the command key, Alt the option key, Meta
// the control key.
enum ModifierBits : std::uint16_t {
    kModCommand = 0x01,
    kModShift = 0x02,
    kModOption = 0x04,
    kModControl = 0x08,
};

// The keys the host names; every other key comes as its character.
enum class NamedKey : std::uint8_t {
    None,
    Return,
    Enter,
    Escape,
    Clear,
    Tab,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Period,  // '.' typed with Ctrl
};

// One key stroke: a named key, or one byte of the typed text (UTF-8 text gives one stroke
// per byte). With Ctrl held, a printable key is its lower-case character (upper case with
// Shift).
struct KeyStroke {
    NamedKey key = NamedKey::None;
    std::uint8_t character = 0;
    std::uint16_t modifiers = 0;
    bool autoRepeat = false;
};

// A press or release of the left mouse button: where on the screen, and where in the
// window's content.
struct MouseClick {
    int globalH = 0;
    int globalV = 0;
    int localH = 0;
    int localV = 0;
    std::uint16_t modifiers = 0;
};

// A menu of the menu bar as the host shows it.
struct MenuItemView {
    std::string text;
    bool enabled = true;
    bool separator = false;
    std::int32_t command = 0;
    char keyEquivalent = 0;  // shown as Ctrl and the key; 0 for none
};
struct MenuView {
    std::string title;
    bool enabled = true;
    std::vector<MenuItemView> items;
};

// A menu command's state when its menu opens: an empty name keeps the item's own text.
struct CommandState {
    bool enabled = false;
    bool usesMark = false;
    bool marked = false;
    std::string name;
};

// What a window's owner answers. Every call comes from the host's event handling, which
// drops an exception of the owner's code; AfterEvent follows each mouse, key, close and
// menu event (the owner may delete closed windows there).
class WindowClient {
public:
    virtual void MouseDown(const MouseClick& click) = 0;
    virtual void MouseUp(const MouseClick& click) = 0;
    // True when some handler took the key.
    virtual bool Key(const KeyStroke& stroke) = 0;
    virtual void Activated(bool active) = 0;
    virtual void CloseRequested() = 0;
    virtual void MenuCommand(std::int32_t command) = 0;
    virtual CommandState MenuStatus(std::int32_t command) = 0;
    virtual void AfterEvent() = 0;

protected:
    ~WindowClient() = default;
};

struct WindowStyle {
    std::string title;
    bool closeBox = true;
    bool modal = false;  // application-modal
};

class Window {
public:
    // A hidden window for the client (which must outlive it).
    static std::unique_ptr<Window> Make(WindowClient& client, const WindowStyle& style);
    // Hides the window and sends it no more events; the host frees its widgets once the
    // event being handled (perhaps one of this window's) is over.
    virtual ~Window() = default;

    virtual void SetTitle(std::string_view utf8) = 0;
    virtual void InstallMenuBar(const std::vector<MenuView>& menus) = 0;
    virtual void RemoveMenuBar() = 0;
    // The content's size in pixels; a window that is not resizable keeps that size.
    virtual void SetContentSize(int width, int height, bool resizable) = 0;
    // The content's top left corner on the screen.
    virtual void GetContentOrigin(int& outH, int& outV) const = 0;
    // Moves the window so that its content's top left corner lies at (h, v).
    virtual void MoveContentTo(int h, int v) = 0;
    // Centres the window horizontally in the screen's available area, a third from the top.
    virtual void Centre() = 0;
    virtual bool IsShown() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Brings the window to the front and asks for it to become the active window.
    virtual void Raise() = 0;
    virtual void Minimise(bool minimised) = 0;
    // A new backing of the content's size times ratio, filled with the colour; the window
    // shows it from then on. The surface stays valid until the next backing or the window's
    // end.
    virtual std::unique_ptr<Surface> NewBacking(int width, int height, int ratio, PixelColor fill) = 0;
    // Asks for the backing to be copied to the screen.
    virtual void ShowBacking() = 0;
};

// Screen facts: the primary screen's device pixel ratio (1 without a screen).
double ScreenPixelRatio();

}  // namespace Host
