// One (x, y) point of a chart series, drawn as a filled dot of ptRadius pixels.
#pragma once

#include "MacTypes.h"

class Axis;

class GraphPoint {
public:
    GraphPoint() {}
    ~GraphPoint() {}

    float get_xValue() { return xValue; }
    void set_xValue(float v) { xValue = v; }
    float get_yValue() { return yValue; }
    void set_yValue(float v) { yValue = v; }
    SInt32 get_ptRadius() { return ptRadius; }
    void set_ptRadius(SInt32 r) { ptRadius = r; }

    // Draws the dot; returns its offset inside the plot area (h from the left edge, v
    // above the bottom line).
    Point drawPointMark(Rect frame, Point topLeft, Point bottomRight, Axis* xaxis, Axis* yaxis);

    // The offset drawPointMark uses, for a plot area of width by height pixels. An empty
    // range gives offset 0 on that axis.
    Point markOffset(SInt32 width, SInt32 height, Axis& xaxis, Axis& yaxis);

private:
    float xValue = 0;
    float yValue = 0;
    SInt32 ptRadius = 0;
};
