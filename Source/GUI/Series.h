// One curve of the chart: its colour, pen, legend text and its points, which it owns.
#pragma once

#include "MacTypes.h"

class Axis;
class GraphPoint;

class Series {
public:
    enum : SInt32 { kInitialCapacity = 100000 };

    Series();
    // Frees the slot array; the points go with clearSeries.
    ~Series();
    Series(const Series&) = delete;
    Series& operator=(const Series&) = delete;

    RGBColor get_seriesColor() { return seriesColor; }
    void set_seriesColor(RGBColor c) { seriesColor = c; }
    SInt32 get_lineThickness() { return lineThickness; }
    void set_lineThickness(SInt32 t) { lineThickness = t; }
    const char* get_seriesText() { return seriesText; }
    void set_seriesText(const char* text) { seriesText = text; }
    SInt32 get_pointsCount() { return pointsCount; }
    // Kept within the allocated slots.
    void set_pointsCount(SInt32 count);
    SInt32 get_capacity() { return capacity; }
    GraphPoint** getPtArray() { return ptArray; }

    // Takes ownership of p; past the reserved slots the array grows by one slot a point.
    void addPoints(GraphPoint* p);
    // Frees every point and the slot array. A cleared series takes no more points.
    void clearSeries();

    // Dots and line of the points inside the X range, in the current foreground colour.
    void drawSeries(Rect frame, Point topLeft, Point bottomRight, Axis* xaxis, Axis* yaxis);

private:
    RGBColor seriesColor = {0, 0, 0};
    SInt32 lineThickness = 1;
    const char* seriesText = nullptr;
    SInt32 pointsCount = 0;
    SInt32 capacity = 0;
    GraphPoint** ptArray = nullptr;
};
