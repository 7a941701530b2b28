// The chart's axis ranges and division counts, chosen from the points it shows.
//
// The Y axis always starts at 0 and ends on a round value above the largest point; the X
// axis covers either every point from 0 (show-all) or a window of points, split into 7 to
// 15 equal parts. Where a range cannot be computed (no point to read, a value beyond the
// tables) the axis keeps the values of its last computation.
#pragma once

#include "MacTypes.h"

class Axis;
class Series;

class GraphRange {
public:
    // The smallest multiple of step not below value, with 0.001 of tolerance in favour of
    // the value's integer part: (5, 37.3) gives 40, (5, 20.0005) gives 20.
    static long calcNearestYDivisor(long step, float value);
    // The first of value .. value + step - 1 that step divides, else value.
    static long calcNearestDivisor(long step, long value);
    // Y maximum and divisions for a largest value maxY (never negative); the minimum is
    // left to the caller.
    static void setYRange(Axis& yaxis, float maxY);
    // X from the window beginPoint .. endPoint of the last series, Y over that window of
    // every series.
    static void calcXYRange(Axis& xaxis, Axis& yaxis, Series* const* series, int count, SInt32 beginPoint,
                            SInt32 endPoint);
    // X from 0 to the last point of series 0, Y over every point.
    static void calcXYRangeInfiniteX(Axis& xaxis, Axis& yaxis, Series* const* series, int count);
};
