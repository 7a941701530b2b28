// Scroll bars and sliders, drawn by the layer in the window's port.
//
// Their geometry is that of UControlGeometry: a scroll bar's arrows are 12 pixels long,
// placed by the theme's arrow style (GetThemeScrollBarArrowStyle: 0 one at each end,
// otherwise both together at the right end); the thumb moves over the track between them.
// A click on an arrow steps the value by 1 and repeats while the mouse stays down on it; a
// click on the track pages towards the mouse (the page step, by default a tenth of the
// range) until the thumb reaches it; the thumb follows a drag, setting the value as it
// moves. A slider is all track with a thumb; its track clicks page the same way.
#pragma once

#include "LControl.h"
#include "UControlGeometry.h"

class LScrollBar : public LControlPane {
public:
    enum { class_ID = 'sbar' };
    // Layout attributes: message, value, min, max, page (the page step).
    explicit LScrollBar(LStream* inStream);
    LScrollBar(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMinValue,
               SInt32 inMaxValue);
    ~LScrollBar() override;

    void SetPageStep(SInt32 inStep) { mPageStep = inStep; }
    SInt32 GetPageStep() const;

    // The bar's layout in port coordinates, as drawing and clicks use it.
    virtual UControlGeometry::SBarLayout CalcLayout() const;

    void DrawSelf() override;
    SInt16 FindHotSpot(Point inPoint) const override;
    Boolean PointInHotSpot(Point inPoint, SInt16 inHotSpot) const override;
    Boolean TrackHotSpot(SInt16 inHotSpot, Point inPoint, SInt16 inModifiers) override;

protected:
    void ValueChanged() override;
    SInt32 mPageStep = 0;  // 0: a tenth of the range
};

class LSlider : public LScrollBar {
public:
    enum { class_ID = 'sldr' };
    explicit LSlider(LStream* inStream);
    LSlider(const SPaneInfo& inPaneInfo, MessageT inValueMessage, SInt32 inValue, SInt32 inMinValue, SInt32 inMaxValue);
    ~LSlider() override;

    UControlGeometry::SBarLayout CalcLayout() const override;
    void DrawSelf() override;
};
