// The mouse while a control follows a click: where it is and whether the button is still
// down. While a control tracks, a nested host event loop runs with the cooperative
// scheduler paused (as the platform's tracking loops held the other threads). The tracking
// looks at the mouse alone: keys, shortcuts and close requests do not reach the program
// meanwhile, and windows closed meanwhile are deleted only after the tracking (the outer
// event pass). The tracker holds its widget by a guarded pointer; each tracking loop checks
// that its control still lives after every StillDown.
//
// Tests replace the mouse with a script of positions: each StillDown first delivers what
// the host has pending (through the same filter), then takes the next position; after the
// last, the button counts as released there (an empty script: released where the mouse
// was pressed). StillDown leaves outWhere alone until it has a position.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace Host {

class Window;

// A mouse position in a window's content: vertical, then horizontal.
struct MousePoint {
    std::int16_t v = 0;
    std::int16_t h = 0;
};

class MouseTracker {
public:
    // Positions are in the coordinates of the window's content (port coordinates); no
    // window: the button counts as released.
    explicit MouseTracker(const Window* inWindow);
    ~MouseTracker();
    MouseTracker(const MouseTracker&) = delete;
    MouseTracker& operator=(const MouseTracker&) = delete;

    // Waits until the mouse moves, the button is released or the auto-repeat interval has
    // passed; outWhere is the mouse's position then. False once the button is up.
    bool StillDown(MousePoint& outWhere);
    // The same for any point type with v and h.
    template <class P> bool StillDown(P& outWhere)
    {
        MousePoint where{outWhere.v, outWhere.h};
        const bool down = StillDown(where);
        outWhere.v = where.v;
        outWhere.h = where.h;
        return down;
    }

    // Auto-repeat interval of arrows and track clicks, in milliseconds.
    static constexpr int kRepeatMs = 50;

private:
    struct Guarded;  // the widget by a guarded pointer
    std::unique_ptr<Guarded> mContent;
    bool mTookScripted = false;
};

void SetMouseScript(const std::vector<MousePoint>& inPositions);
template <class P> void SetMouseScript(const std::vector<P>& inPositions)
{
    std::vector<MousePoint> positions;
    for (const P& p : inPositions) positions.push_back(MousePoint{p.v, p.h});
    SetMouseScript(positions);
}
void ClearMouseScript();
bool MouseScriptActive();

}  // namespace Host
