/*
 * Draws scroll bars and sliders straight into the port and follows the mouse on them. The virtual
 * CalcLayout is the one source of geometry: drawing, hit testing and tracking all start from it,
 * so what is seen and what is clicked agree. LSlider replaces the layout and the drawing and
 * inherits the tracking unchanged. While the mouse is down, TrackHotSpot changes the value itself
 * through SetValue, and ValueChanged redraws the bar. Listeners can delete the control during that
 * loop, so a token is checked before members are used again.
 */
#include "LScrollBar.h"

#include "Appearance.h"
#include "LStream.h"
#include "LWindow.h"
#include "MouseTracking.h"

#include <algorithm>

using namespace UControlGeometry;

namespace {

const RGBColor kTrack{0xDDDD, 0xDDDD, 0xDDDD};
const RGBColor kEdge{0x7777, 0x7777, 0x7777};
const RGBColor kArrowFace{0xEEEE, 0xEEEE, 0xEEEE};
const RGBColor kMark{0x3333, 0x3333, 0x3333};
const RGBColor kMarkDimmed{0xAAAA, 0xAAAA, 0xAAAA};
const RGBColor kThumb{0x5555, 0x7777, 0xAAAA};

void Fill(const Rect& r, const RGBColor& c)
{
    RGBForeColor(&c);
    PaintRect(&r);
}

// A triangle pointing along the bar: back (-1) or forward (+1).
void DrawArrow(const Rect& r, bool horizontal, int direction, bool enabled)
{
    // The fill comes first because it covers the whole box; frame and triangle go on top of it.
    Fill(r, kArrowFace);
    RGBForeColor(&kEdge);
    FrameRect(&r);
    const int ch = (r.left + r.right) / 2;
    const int cv = (r.top + r.bottom) / 2;
    // A quarter of the shorter side, but at least 2 so that a tiny box still shows a mark. A box
    // of 12 by 16 gives 12 / 4 = 3.
    const int size = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
    // Between OpenPoly and ClosePoly the lines are recorded rather than drawn. The tip lies at
    // direction * size from the centre and the base on the other side, so one path serves both
    // directions.
    PolyHandle poly = OpenPoly();
    if (horizontal) {
        MoveTo(SInt16(ch + direction * size), SInt16(cv));
        LineTo(SInt16(ch - direction * size), SInt16(cv - size));
        LineTo(SInt16(ch - direction * size), SInt16(cv + size));
        LineTo(SInt16(ch + direction * size), SInt16(cv));
    } else {
        MoveTo(SInt16(ch), SInt16(cv + direction * size));
        LineTo(SInt16(ch - size), SInt16(cv - direction * size));
        LineTo(SInt16(ch + size), SInt16(cv - direction * size));
        LineTo(SInt16(ch), SInt16(cv + direction * size));
    }
    ClosePoly();
    RGBForeColor(enabled ? &kMark : &kMarkDimmed);
    PaintPoly(poly);
    // The polygon is allocated for each call and must be released here, or every redraw would leak
    // one.
    KillPoly(poly);
}

// Picks the coordinate that runs along the bar, so the drag code needs no separate horizontal and
// vertical versions.
SInt32 Along(const SBarLayout& bar, Point pt)
{
    return bar.horizontal ? pt.h : pt.v;
}

}  // namespace

LScrollBar::LScrollBar(LStream* inStream) : LControlPane(inStream)
{
    // A missing, zero or negative page step makes GetPageStep derive one from the range.
    mPageStep = inStream->ReadLong("page", 0);
}

LScrollBar::LScrollBar(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMinValue,
                       SInt32 inMaxValue)
    : LControlPane(inPaneInfo, inValueMessage, inValue, inMinValue, inMaxValue)
{
}

LScrollBar::~LScrollBar() = default;

// The derived step follows later changes of the limits because it is worked out at each call. A
// range of 0 to 255 gives 25; 0 to 5 gives 0, raised to 1 so that paging still moves. The
// subtraction is done in 64 bits because the distance between two SInt32 limits may not fit in 32.
SInt32 LScrollBar::GetPageStep() const
{
    if (mPageStep > 0) {
        return mPageStep;
    }
    return SInt32(std::max<SInt64>(1, (SInt64(mMaxValue) - mMinValue) / 10));
}

SBarLayout LScrollBar::CalcLayout() const
{
    Rect frame{0, 0, 0, 0};
    CalcLocalFrameRect(frame);
    ThemeScrollBarArrowStyle style = kThemeScrollBarArrowsSingle;
    GetThemeScrollBarArrowStyle(&style);
    return ScrollBarLayout(
        frame, style == kThemeScrollBarArrowsSingle ? EArrowLayout::AtEachEnd : EArrowLayout::TogetherAtEnd);
}

// A control that is hidden or not yet in a window keeps the new value without drawing.
void LScrollBar::ValueChanged()
{
    // The thumb moves at once, as the program expects after SetValue.
    if (IsVisible() && GetContainerWindow() != nullptr) {
        Draw(nil);
    }
}

void LScrollBar::DrawSelf()
{
    const SBarLayout bar = CalcLayout();
    // With an empty range there is nothing to scroll: the arrows are dimmed and the thumb is left
    // out, even if the control itself is enabled.
    const bool enabled = IsEnabled() && mMaxValue > mMinValue;
    Fill(bar.track, kTrack);
    RGBForeColor(&kEdge);
    FrameRect(&bar.track);
    DrawArrow(bar.decrementArrow, bar.horizontal, -1, enabled);
    DrawArrow(bar.incrementArrow, bar.horizontal, +1, enabled);
    if (enabled) {
        const Rect thumb = ThumbRect(bar, mValue, mMinValue, mMaxValue);
        if (!IsEmptyRect(thumb)) {
            Fill(thumb, kThumb);
            RGBForeColor(&kEdge);
            FrameRect(&thumb);
        }
    }
}

// An empty range answers kPartNone before any geometry is worked out, so the arrows are dead as
// well as dimmed.
SInt16 LScrollBar::FindHotSpot(Point inPoint) const
{
    if (mMaxValue <= mMinValue) {
        return kPartNone;
    }
    return HitPart(CalcLayout(), inPoint, mValue, mMinValue, mMaxValue);
}

Boolean LScrollBar::PointInHotSpot(Point inPoint, SInt16 inHotSpot) const
{
    const SBarLayout bar = CalcLayout();
    switch (inHotSpot) {
    case kPartDecrementArrow:
        return PointInRect(inPoint, bar.decrementArrow);
    case kPartIncrementArrow:
        return PointInRect(inPoint, bar.incrementArrow);
    case kPartPageDecrement:
    case kPartPageIncrement:
        // The hit test uses the present value, so the answer changes as the thumb moves. Once
        // paging has brought the thumb under the mouse, the point is no longer in the page part
        // and TrackHotSpot stops stepping.
        return HitPart(bar, inPoint, mValue, mMinValue, mMaxValue) == inHotSpot;
    default:
        // The thumb arrives here: the whole frame counts as inside.
        return PointIsInFrame(inPoint.h, inPoint.v);
    }
}

Boolean LScrollBar::TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16)
{
    LWindow* window = GetContainerWindow();
    Host::MouseTracker tracker(window ? &window->GetHostWindow() : nullptr);
    // The token must be taken before the first SetValue or StillDown, while the object certainly
    // exists.
    const auto alive = GetAliveToken();  // a listener may delete the control
    Point where = inPoint;

    if (inHotSpot == kPartThumb) {
        const SBarLayout bar = CalcLayout();
        const Rect thumb = ThumbRect(bar, mValue, mMinValue, mMaxValue);
        // Distance from the start of the thumb to the mouse, kept for the whole drag so the thumb
        // does not jump to the pointer. With the thumb at 40 and a click at 46 the grab is 6;
        // moving to 60 asks for a thumb start of 54.
        const SInt32 grab = Along(bar, inPoint) - (bar.horizontal ? thumb.left : thumb.top);
        bool down = true;
        while (down) {
            down = tracker.StillDown(where);
            if (!IsAlive(alive)) {
                return false;
            }
            // This runs even in the pass where StillDown answers false, so the last position
            // reported is applied too.
            SetValue(ValueForThumbStart(bar, Along(bar, where) - grab, mMinValue, mMaxValue));
            if (!IsAlive(alive)) {
                return false;
            }
        }
        return false;
    }

    // Arrows and track: act at once, then again at every repeat while the mouse stays on
    // the part (for the track: until the thumb has reached the mouse).
    bool down = true;
    while (down) {
        // When the mouse leaves the part the loop goes on without stepping, and stepping resumes
        // if the mouse comes back before release.
        if (PointInHotSpot(where, inHotSpot)) {
            switch (inHotSpot) {
            case kPartDecrementArrow:
                SetValue(mValue > mMinValue ? mValue - 1 : mValue);
                break;
            case kPartIncrementArrow:
                SetValue(mValue < mMaxValue ? mValue + 1 : mValue);
                break;
            case kPartPageDecrement:
                // Computed in 64 bits and then limited, so a step near the end of the SInt32 range
                // cannot overflow. With minimum 0, value 3 and step 10, the result -7 becomes 0.
                SetValue(SInt32(std::max<SInt64>(mMinValue, SInt64(mValue) - GetPageStep())));
                break;
            case kPartPageIncrement:
                SetValue(SInt32(std::min<SInt64>(mMaxValue, SInt64(mValue) + GetPageStep())));
                break;
            default:
                break;
            }
            if (!IsAlive(alive)) {
                return false;
            }
        }
        down = tracker.StillDown(where);
        if (!IsAlive(alive)) {
            return false;
        }
    }
    // The value has already been set step by step, so no result is left over for HotSpotResult to
    // apply.
    return false;
}

// ---------------------------------------------------------------------------------------

LSlider::LSlider(LStream* inStream) : LScrollBar(inStream) {}

LSlider::LSlider(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMinValue,
                 SInt32 inMaxValue)
    : LScrollBar(inPaneInfo, inValueMessage, inValue, inMinValue, inMaxValue)
{
}

LSlider::~LSlider() = default;

// Supplies the slider's geometry to the inherited FindHotSpot, PointInHotSpot and TrackHotSpot as
// well as to DrawSelf.
SBarLayout LSlider::CalcLayout() const
{
    Rect frame{0, 0, 0, 0};
    CalcLocalFrameRect(frame);
    return SliderLayout(frame);
}

void LSlider::DrawSelf()
{
    const SBarLayout bar = CalcLayout();
    const bool enabled = IsEnabled() && mMaxValue > mMinValue;
    Rect frame = bar.track;
    const RGBColor back = [this] {
        RGBColor fore, backColor;
        GetForeAndBackColors(&fore, &backColor);
        return backColor;
    }();
    // Clears the whole frame first, which also wipes the thumb from its former place.
    Fill(frame, back);
    // The groove along the middle, then the thumb over it.
    Rect groove = frame;
    if (bar.horizontal) {
        // Centres a groove 4 pixels thick: a frame from 0 to 16 has its middle at 8, so the groove
        // runs from 6 to 10.
        groove.top = SInt16((frame.top + frame.bottom) / 2 - 2);
        groove.bottom = SInt16(groove.top + 4);
    } else {
        groove.left = SInt16((frame.left + frame.right) / 2 - 2);
        groove.right = SInt16(groove.left + 4);
    }
    Fill(groove, kTrack);
    RGBForeColor(&kEdge);
    FrameRect(&groove);
    const Rect thumb = ThumbRect(bar, mValue, mMinValue, mMaxValue);
    if (!IsEmptyRect(thumb)) {
        // Unlike the scroll bar, a slider that is disabled or has an empty range still shows its
        // thumb, in the dimmed colour.
        Fill(thumb, enabled ? kThumb : kMarkDimmed);
        RGBForeColor(&kEdge);
        FrameRect(&thumb);
    }
}
