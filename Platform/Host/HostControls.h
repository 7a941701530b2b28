// The host's standard controls, in plain C++: push buttons, check boxes, pop-up fields,
// captions, group boxes, list boxes, and a mirror that shows part of a window's backing
// above the other controls. Each is made by a factory below and shown by a PaneWidget;
// a call that does not apply to a kind of control does nothing.
#pragma once

#include "HostSurface.h"
#include "HostWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

enum class TextAlign { Left, Centre, Right };

class Control {
public:
    virtual ~Control() = default;
    // A button's or check box's title, a caption's text, a group box's title.
    virtual void SetText(std::string_view) {}
    virtual void SetFont(const FontRequest&) {}
    virtual void SetAlignment(TextAlign) {}
    // A push button drawn as the default button.
    virtual void SetDefault(bool) {}
    // A button or check box drawn pressed while the mouse tracks inside it.
    virtual void SetDown(bool) {}
    virtual void SetChecked(bool) {}
    // A pop-up field's items or a list box's rows (filled anew only when they changed), and
    // the current one (-1 for none).
    virtual void SetItems(const std::vector<std::string>&) {}
    virtual void SetCurrent(int) {}
    // The list box's row at (h, v) of the control's own coordinates; -1 for none.
    virtual int RowAt(int, int) const { return -1; }
    // Shows the menu at the control's top left corner with the current item ticked (a
    // modal pass); the index chosen, or -1 when nothing was chosen.
    virtual int PopUpMenu(const std::vector<MenuItemView>&, int) { return -1; }
    // Asks for the control to be drawn again.
    virtual void Repaint() {}
    // Calls tick every interval until StopTicker or the control's end.
    virtual void StartTicker(int, std::function<void()>) {}
    virtual void StopTicker() {}
};

std::unique_ptr<Control> NewPushButton(std::string_view title);
std::unique_ptr<Control> NewCheckBox(std::string_view title, bool checked);
std::unique_ptr<Control> NewPopupField();
std::unique_ptr<Control> NewCaption(std::string_view text);
std::unique_ptr<Control> NewGroupBox(std::string_view title);
std::unique_ptr<Control> NewListBox();

// What a mirror shows: the rectangle of a surface (in its image pixels); a null surface
// shows nothing.
struct MirrorSource {
    Surface* surface = nullptr;
    PixelRect from;
};
// Mouse events pass through a mirror to the controls below it.
std::unique_ptr<Control> NewMirror(std::function<MirrorSource()> source);

}  // namespace Host
