/*
 * Keeps one curve's points in a slot array and draws them as marks joined by a line. Points enter
 * through addPoints, pointsCount says how many slots are in use, and drawSeries walks those slots
 * in order. Once clearSeries has run there is no array, and addPoints, set_pointsCount and
 * drawSeries each test for that.
 */
#include "Series.h"

#include "Axis.h"
#include "GraphPoint.h"
#include "QuickDraw.h"
#include "Truncation.h"

Series::Series() : capacity(kInitialCapacity), ptArray(new GraphPoint*[kInitialCapacity]()) {}

Series::~Series()
{
    delete[] ptArray;
    ptArray = nullptr;
}

void Series::set_pointsCount(SInt32 count)
{
    if (count < 0 || ptArray == nullptr) count = 0;
    if (count > capacity) count = capacity;
    pointsCount = count;
}

void Series::addPoints(GraphPoint* p)
{
    if (ptArray == nullptr) {
        delete p;
        return;
    }
    if (pointsCount == capacity) {
        GraphPoint** grown = new GraphPoint*[pointsCount + 1]();
        for (SInt32 i = 0; i < pointsCount; ++i) grown[i] = ptArray[i];
        delete[] ptArray;
        ptArray = grown;
        capacity += 1;
    }
    ptArray[pointsCount] = p;
    pointsCount += 1;
}

void Series::clearSeries()
{
    if (ptArray != nullptr)
        for (SInt32 i = 0; i < pointsCount; ++i) delete ptArray[i];
    delete[] ptArray;
    ptArray = nullptr;
    pointsCount = 0;
}

void Series::drawSeries(Rect frame, Point topLeft, Point bottomRight, Axis* xaxis, Axis* yaxis)
{
    if (xaxis == nullptr || yaxis == nullptr || ptArray == nullptr) return;
    const SInt16 pen = Truncation::ClampToSInt16(lineThickness);
    PenSize(pen, pen);
    const float low = xaxis->get_minValue();
    const float high = xaxis->get_maxValue();
    bool first = true;
    for (SInt32 i = 0; i < pointsCount; ++i) {
        GraphPoint* p = ptArray[i];
        // A raised pointsCount can cover empty slots, hence the null test. The negated range check
        // also drops a NaN x, for which both comparisons are false.
        if (p == nullptr || !(p->get_xValue() >= low && p->get_xValue() <= high)) continue;
        const Point offset = p->drawPointMark(frame, topLeft, bottomRight, xaxis, yaxis);
        const SInt16 h = Truncation::ClampToSInt16(std::int64_t(frame.left) + topLeft.h + offset.h);
        // The offset counts upward from the bottom edge: frame.top 20, bottomRight.v 200 and
        // offset.v 50 give 170.
        const SInt16 v = Truncation::ClampToSInt16(std::int64_t(frame.top) + bottomRight.v - offset.v);
        if (first)
            MoveTo(h, v);
        else
            LineTo(h, v);
        first = false;
    }
    PenSize(1, 1);
}
