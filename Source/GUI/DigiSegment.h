// One segment or dot of a seven-segment glyph cell, filled in the current foreground colour.
#pragma once

#include "MacTypes.h"

class DigiSegment {
public:
    DigiSegment() {}
    ~DigiSegment() {}

    // The cell's top-left point; every vertex below is relative to it.
    void setPtInitial(Point pt) { ptInitial = pt; }
    Point getPtInitial() { return ptInitial; }

    // Segments 0 to 6: top, upper left, upper right, middle, lower left, lower right, bottom.
    void drawSegment(int index);
    // Dots 0 to 2: upper and lower dot of a colon, decimal point.
    void drawSemiColombi(int index);
    // Fills the closed polygon of the given vertices (four unless told), relative to the point.
    void drawPolygon(const Point* vertices, int count = 4);

    static Point createPoint(int h, int v);

private:
    Point ptInitial = {0, 0};
};
