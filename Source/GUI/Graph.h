// The line chart of the main window: up to ten series over an X axis of elapsed seconds and
// a Y axis from 0, two dashed target lines and a legend. The chart owns its axes, legend
// and series. Every draw recomputes the ranges, composes the whole picture off screen and
// copies it to the window in one transfer.
#pragma once

#include "LView.h"
#include "MacTypes.h"

class Axis;
class GraphPoint;
class Legend;
class Series;
class LStream;

class Graph : public LView {
public:
    enum : ClassIDT { class_ID = FOUR_CHAR_CODE("Grph") };
    enum { kMaxSeries = 10 };

    Graph();
    Graph(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    explicit Graph(LStream* inStream);
    // Frees the axes, the legend and every series still attached.
    ~Graph() override;

    void DrawSelf() override;
    // Draws the whole chart into the current port.
    void drawGraph();
    // The two dashed target lines; frameTopLeft is (top, left) of the local frame.
    void drawDottedLines(Point frameTopLeft);

    Axis* get_xaxis() { return xaxis; }
    Axis* get_yaxis() { return yaxis; }
    Legend* get_Legend() { return legend; }
    // The series in a slot; nil for a slot out of range or not in use.
    Series* get_Series(int index);

    // The chart takes ownership; a series beyond the ten slots is freed at once.
    void addSeries(Series* s);
    // Hands the point to the series in the slot; with no series there the point is freed.
    void addSeriesPoints(GraphPoint* p, int index);
    void removeAllSeries();

    long calcNearestYDivisor(long step, float value);
    long calcNearestDivisor(long step, long value);
    void setYRange(float maxY);
    void calcXYRange();
    void calcXYRangeInfiniteX();

    SInt32 get_beginPoint() { return beginPoint; }
    void set_beginPoint(SInt32 v) { beginPoint = v; }
    SInt32 get_endPoint() { return endPoint; }
    void set_endPoint(SInt32 v) { endPoint = v; }
    Point get_ptRelativeTopLeft() { return ptRelativeTopLeft; }
    void set_ptRelativeTopLeft(Point pt) { ptRelativeTopLeft = pt; }
    Point get_ptRelativeBottomRight() { return ptRelativeBottomRight; }
    void set_ptRelativeBottomRight(Point pt) { ptRelativeBottomRight = pt; }
    SInt32 get_flagInfiniteX() { return flagInfiniteX; }
    void set_flagInfiniteX(SInt32 v) { flagInfiniteX = v; }
    RGBColor get_backColor() { return backColor; }
    void set_backColor(RGBColor c) { backColor = c; }
    RGBColor get_graphAreaBackColor() { return graphAreaBackColor; }
    void set_graphAreaBackColor(RGBColor c) { graphAreaBackColor = c; }
    SInt32 get_seriesCount() { return seriesCount; }
    // Kept within the ten slots.
    void set_seriesCount(SInt32 count);
    RGBColor get_constLine1Color() { return constLine1Color; }
    void set_constLine1Color(RGBColor c) { constLine1Color = c; }
    RGBColor get_constLine2Color() { return constLine2Color; }
    void set_constLine2Color(RGBColor c) { constLine2Color = c; }
    SInt32 get_constLine1Thickness() { return constLine1Thickness; }
    void set_constLine1Thickness(SInt32 t) { constLine1Thickness = t; }
    SInt32 get_constLine2Thickness() { return constLine2Thickness; }
    void set_constLine2Thickness(SInt32 t) { constLine2Thickness = t; }
    float get_constLine1Value() { return constLine1Value; }
    void set_constLine1Value(float v) { constLine1Value = v; }
    float get_constLine2Value() { return constLine2Value; }
    void set_constLine2Value(float v) { constLine2Value = v; }

private:
    void createParts();
    void drawTargetLine(float value, SInt32 thickness, RGBColor color, int period, Point origin);

    Series* seriesArray[kMaxSeries] = {};
    Axis* xaxis = nullptr;
    Axis* yaxis = nullptr;
    Legend* legend = nullptr;
    Point ptRelativeTopLeft = {0, 0};
    Point ptRelativeBottomRight = {0, 0};
    SInt32 flagInfiniteX = 0;
    RGBColor backColor = {0, 0, 0};
    RGBColor graphAreaBackColor = {0, 0, 0};
    SInt32 endPoint = 0;
    SInt32 beginPoint = 0;
    SInt32 seriesCount = 0;
    RGBColor constLine1Color = {0, 0, 0};
    RGBColor constLine2Color = {0, 0, 0};
    SInt32 constLine1Thickness = 0;
    SInt32 constLine2Thickness = 0;
    float constLine1Value = 0;
    float constLine2Value = 0;
};
