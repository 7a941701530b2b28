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

    // A narrow cell: every horizontal offset scaled to three quarters (rounded), so a
    // glyph 12 pixels wide becomes 9 and a dot 3 becomes 2.
    void setNarrow(bool narrow) { isNarrow = narrow; }
    static SInt16 NarrowOffset(SInt16 h) { return static_cast<SInt16>((3 * h + 2) / 4); }

private:
    SInt16 Offset(SInt16 h) const { return isNarrow ? NarrowOffset(h) : h; }

    Point ptInitial = {0, 0};
    bool isNarrow = false;
};
