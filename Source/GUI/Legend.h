// The chart's legend box: one 20-pixel row per series, a marker and the series' text.
#pragma once

#include "MacTypes.h"

class Series;

class Legend {
public:
    Legend() {}
    ~Legend() {}

    Point get_ptRelativeTopLeft() { return ptRelativeTopLeft; }
    void set_ptRelativeTopLeft(Point pt) { ptRelativeTopLeft = pt; }
    Point get_ptRelativeBottomRight() { return ptRelativeBottomRight; }
    void set_ptRelativeBottomRight(Point pt) { ptRelativeBottomRight = pt; }
    RGBColor get_backColor() { return backColor; }
    void set_backColor(RGBColor c) { backColor = c; }
    RGBColor get_foreColor() { return foreColor; }
    void set_foreColor(RGBColor c) { foreColor = c; }

    // mode 1: black markers (placeholder chart); mode 2: markers in the series' colours.
    void drawLegend(Rect frame, Series** series, int count, RGBColor graphBack, int mode);

private:
    Point ptRelativeTopLeft = {0, 0};
    Point ptRelativeBottomRight = {0, 0};
    RGBColor backColor = {0, 0, 0};
    RGBColor foreColor = {0, 0, 0};
};
