/*
 * Fills segments and dots as QuickDraw polygons. A segment or dot number picks a constant table of
 * vertices given for a full-width cell at the origin; the polygon routine shifts them to the
 * cell's point, narrows the horizontal offsets if asked, records the outline and paints it. Colour
 * and pen come from the current port, so the caller sets them first.
 */
#include "DigiSegment.h"

#include "QuickDraw.h"

namespace {

// Vertices (v, h) of the seven segments; the middle one is a six-sided bar.
const Point kTop[4] = {{1, 0}, {1, 11}, {4, 8}, {4, 3}};
const Point kUpperLeft[4] = {{2, 0}, {12, 0}, {9, 3}, {4, 3}};
const Point kUpperRight[4] = {{1, 12}, {12, 12}, {10, 9}, {4, 9}};
const Point kMiddle[6] = {{12, 0}, {14, 3}, {14, 8}, {12, 11}, {11, 8}, {11, 3}};
const Point kLowerLeft[4] = {{13, 0}, {23, 0}, {20, 3}, {15, 3}};
const Point kLowerRight[4] = {{12, 12}, {24, 12}, {21, 9}, {15, 9}};
const Point kBottom[4] = {{24, 0}, {24, 11}, {21, 8}, {21, 3}};

// The 3 by 3 dots.
const Point kUpperDot[4] = {{9, 0}, {9, 3}, {6, 3}, {6, 0}};
const Point kLowerDot[4] = {{18, 0}, {18, 3}, {15, 3}, {15, 0}};
const Point kPointDot[4] = {{24, 0}, {24, 3}, {21, 3}, {21, 0}};

}  // namespace

Point DigiSegment::createPoint(int h, int v)
{
    Point pt;
    pt.v = static_cast<SInt16>(v);
    pt.h = static_cast<SInt16>(h);
    return pt;
}

void DigiSegment::drawPolygon(const Point* vertices, int count)
{
    if (vertices == nullptr || count < 3) return;
    // While the polygon is open, the pen moves below are recorded and not drawn.
    PolyHandle poly = OpenPoly();
    // Only h is scaled: in a narrow cell an h of 12 becomes 9, while v keeps its full height.
    MoveTo(static_cast<SInt16>(ptInitial.h + Offset(vertices[0].h)), static_cast<SInt16>(ptInitial.v + vertices[0].v));
    for (int i = 1; i < count; ++i)
        LineTo(static_cast<SInt16>(ptInitial.h + Offset(vertices[i].h)),
               static_cast<SInt16>(ptInitial.v + vertices[i].v));
    LineTo(static_cast<SInt16>(ptInitial.h + Offset(vertices[0].h)), static_cast<SInt16>(ptInitial.v + vertices[0].v));
    ClosePoly();
    if (poly != nullptr) {
        PaintPoly(poly);
        // The polygon lives in its own heap handle, so each draw has to release it.
        KillPoly(poly);
    }
}

void DigiSegment::drawSegment(int index)
{
    switch (index) {
    case 0:
        drawPolygon(kTop);
        break;
    case 1:
        drawPolygon(kUpperLeft);
        break;
    case 2:
        drawPolygon(kUpperRight);
        break;
    case 3:
        // Six vertices, so the default count of four would cut the bar short.
        drawPolygon(kMiddle, 6);
        break;
    case 4:
        drawPolygon(kLowerLeft);
        break;
    case 5:
        drawPolygon(kLowerRight);
        break;
    case 6:
        drawPolygon(kBottom);
        break;
    default:
        break;
    }
}

void DigiSegment::drawSemiColombi(int index)
{
    switch (index) {
    case 0:
        drawPolygon(kUpperDot);
        break;
    case 1:
        drawPolygon(kLowerDot);
        break;
    case 2:
        drawPolygon(kPointDot);
        break;
    default:
        break;
    }
}
