/*
 * Checks how the chart's axes get their scales: first the rounding helpers, then the Y scale
 * alone, then X and Y together for a window of point indexes and for show-all. GraphRange writes
 * its result into the Axis objects it is given, so each scale test makes its own axes, calls it
 * and reads minimum, maximum and number of divisions back. Input that yields no new scale leaves
 * axis values standing, so some tests preset them to tell a kept value from a written one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Axis.h"
#include "GraphPoint.h"
#include "GraphRange.h"
#include "Series.h"

namespace {

// Series owned for the length of one test.
class SeriesSet {
public:
    // Frees the series at the end of the scope; pointers got from add() or data() must not be used
    // after that.
    ~SeriesSet()
    {
        for (Series* s : series) {
            s->clearSeries();
            delete s;
        }
    }
    // The returned pointer stays owned by the set. An empty list gives a series without points.
    Series* add(std::vector<std::pair<float, float>> points)
    {
        Series* s = new Series;
        for (auto [x, y] : points) {
            GraphPoint* p = new GraphPoint;
            p->set_xValue(x);
            p->set_yValue(y);
            s->addPoints(p);
        }
        series.push_back(s);
        return s;
    }
    // Points into the vector's own storage, which a later add() may move, so fetch it again after
    // adding.
    Series* const* data() { return series.data(); }
    int count() { return int(series.size()); }

private:
    std::vector<Series*> series;
};

}  // namespace

TEST(GraphRange, NearestDivisors)
{
    // The start is first rounded up to a whole number, then up to a multiple of the step: 37.3 to
    // 38 to 40. An excess as small as 0.0005 is dropped, so 20.0005 counts as 20.
    EXPECT_EQ(GraphRange::calcNearestYDivisor(5, 37.3f), 40);
    EXPECT_EQ(GraphRange::calcNearestYDivisor(5, 20.0005f), 20);
    EXPECT_EQ(GraphRange::calcNearestYDivisor(2, 10.0005f), 10);
    EXPECT_EQ(GraphRange::calcNearestYDivisor(1, 7.3f), 8);
    EXPECT_EQ(GraphRange::calcNearestYDivisor(0, 7.3f), 8);  // no step: the rounded start
    EXPECT_EQ(GraphRange::calcNearestDivisor(5, 35), 35);
    EXPECT_EQ(GraphRange::calcNearestDivisor(50, 301), 350);
    EXPECT_EQ(GraphRange::calcNearestDivisor(0, 301), 301);
}

TEST(GraphRange, YScales)
{
    // Divisions count the grid lines with both ends, one more than the steps: 37.3 gives 0 .. 40
    // with 9 lines, 8 steps of 5.
    const struct {
        float m;
        float max;
        SInt32 divisions;
    } cases[] = {
        {0.0f, 0.06f, 7},       {0.04f, 0.06f, 7}, {0.06f, 0.06f, 7}, {0.08f, 0.1f, 11},
        {0.1f, 0.5f, 11},  // the float nearest 0.1 lies above it
        {0.3f, 0.5f, 11},       {0.7f, 1, 11},     {2.0f, 2.5f, 11},  {5.0f, 5, 11},
        {5.0005f, 6, 7},        {5.2f, 6, 7},      {7.3f, 8, 9},      {10, 10, 11},
        {10.0005f, 12, 7},      {11, 12, 7},       {12, 12, 7},       {20, 20, 11},
        {20.0005f, 20, 5},      {21, 30, 7},       {25, 30, 7},       {30, 30, 7},
        {37.3f, 40, 9},         {101, 120, 7},     {250, 300, 7},     {1001, 1200, 7},
        {1000000, 1000000, 11},
    };
    // A fresh axis for each case, so that a call that writes nothing cannot pass on the values of
    // the case before.
    for (const auto& c : cases) {
        Axis y;
        GraphRange::setYRange(y, c.m);
        EXPECT_EQ(y.get_maxValue(), c.max) << c.m;
        EXPECT_EQ(y.get_noOfDivisions(), c.divisions) << c.m;
    }
}

TEST(GraphRange, YScaleBeyondTheTableKeepsTheAxis)
{
    Axis y;
    // A valid scale of 8 steps of 5, set beforehand so that a write by the call would show.
    y.set_minValue(0);
    y.set_maxValue(40);
    y.set_noOfDivisions(9);
    GraphRange::setYRange(y, 2000000);
    EXPECT_EQ(y.get_maxValue(), 40);
    EXPECT_EQ(y.get_noOfDivisions(), 9);
}

TEST(GraphRange, WindowedXRange)
{
    // The span is widened to fit equal steps: 90 .. 151 becomes 89 .. 152, 9 steps of 7. Fractions
    // are cut first, so 96.9 .. 150.7 ends as 96 .. 150.
    const struct {
        float from, to;
        float min, max;
        SInt32 divisions;
    } cases[] = {
        {96, 150, 96, 150, 10}, {100, 130, 100, 130, 16}, {90, 151, 89, 152, 10}, {600, 954, 597, 957, 16},
        {12, 16, 10, 18, 9},    {0, 4, 0, 5, 7},          {50, 50, 50, 50, 16},   {96.9f, 150.7f, 96, 150, 10},
    };
    for (const auto& c : cases) {
        SeriesSet set;
        set.add({{c.from, 1}, {c.to, 2}});
        Axis x, y;
        GraphRange::calcXYRange(x, y, set.data(), set.count(), 0, 1);
        EXPECT_EQ(x.get_minValue(), c.min) << c.from << ".." << c.to;
        EXPECT_EQ(x.get_maxValue(), c.max) << c.from << ".." << c.to;
        EXPECT_EQ(x.get_noOfDivisions(), c.divisions) << c.from << ".." << c.to;
        EXPECT_EQ(y.get_minValue(), 0);
        EXPECT_EQ(y.get_maxValue(), 2.5f);
    }
}

TEST(GraphRange, WindowedYCoversOnlyTheWindowOfEverySeries)
{
    SeriesSet set;
    set.add({{0, 900}, {6, 3}, {12, 4}, {18, 800}});
    set.add({{0, 1}, {6, 7.3f}, {12, 1}, {18, 1}});
    Axis x, y;
    // Both window ends are inclusive indexes. Points 1 and 2 hold 3, 4, 7.3 and 1, so 7.3 from the
    // second series sets the maximum; 900 and 800 lie just outside.
    GraphRange::calcXYRange(x, y, set.data(), set.count(), 1, 2);
    EXPECT_EQ(y.get_maxValue(), 8);
    EXPECT_EQ(y.get_noOfDivisions(), 9);

    GraphRange::calcXYRangeInfiniteX(x, y, set.data(), set.count());
    EXPECT_EQ(y.get_maxValue(), 900);  // every point: T 1000, step 100
    EXPECT_EQ(y.get_noOfDivisions(), 10);
}

TEST(GraphRange, WindowOutsideThePointsKeepsTheXAxis)
{
    SeriesSet set;
    set.add({{0, 1}, {6, 2}});
    Axis x, y;
    x.set_minValue(3);
    x.set_maxValue(33);
    x.set_noOfDivisions(11);
    // The series has indexes 0 and 1 only. The last window ends at the largest SInt32, where
    // adding one to the end would overflow.
    const SInt32 windows[][2] = {{0, 2}, {-1, 1}, {5, 9}, {0, 2147483647}};
    for (const auto& w : windows) {
        GraphRange::calcXYRange(x, y, set.data(), set.count(), w[0], w[1]);
        EXPECT_EQ(x.get_minValue(), 3);
        EXPECT_EQ(x.get_maxValue(), 33);
        EXPECT_EQ(x.get_noOfDivisions(), 11);
    }
    GraphRange::calcXYRange(x, y, nullptr, 0, 0, 1);
    EXPECT_EQ(x.get_maxValue(), 33);
    // With no values at all, Y gets the scale of a largest value of 0, while X stays.
    EXPECT_EQ(y.get_maxValue(), 0.06f);
    EXPECT_EQ(y.get_noOfDivisions(), 7);
}

TEST(GraphRange, ShowAllXRange)
{
    // The maximum is the last x raised to a multiple of the step: 34 gives 35 in 7 steps of 5, 301
    // gives 350 in 7 steps of 50.
    const struct {
        float last;
        float max;
        SInt32 divisions;
    } cases[] = {
        {0, 0, 8},   {1, 7, 8},     {7, 7, 8},        {12, 12, 13},    {13, 13, 14},   {20, 20, 11},
        {31, 32, 9}, {33, 33, 12},  {34, 35, 8},      {35, 35, 8},     {74, 75, 16},   {75, 75, 16},
        {76, 80, 9}, {301, 350, 8}, {1000, 1000, 11}, {3601, 4000, 9}, {34.9f, 35, 8},
    };
    for (const auto& c : cases) {
        SeriesSet set;
        set.add({{0, 0}, {c.last, 0.5f}});
        Axis x, y;
        GraphRange::calcXYRangeInfiniteX(x, y, set.data(), set.count());
        EXPECT_EQ(x.get_minValue(), 0) << c.last;
        EXPECT_EQ(x.get_maxValue(), c.max) << c.last;
        EXPECT_EQ(x.get_noOfDivisions(), c.divisions) << c.last;
    }
}

TEST(GraphRange, ShowAllWithoutPointsKeepsTheXAxis)
{
    SeriesSet set;
    Axis x, y;
    x.set_minValue(5);
    x.set_maxValue(75);
    x.set_noOfDivisions(16);
    GraphRange::calcXYRangeInfiniteX(x, y, set.data(), set.count());
    set.add({});
    GraphRange::calcXYRangeInfiniteX(x, y, set.data(), set.count());
    // The minimum goes from 5 to 0 even without points; only the maximum and the divisions are
    // kept.
    EXPECT_EQ(x.get_minValue(), 0);
    EXPECT_EQ(x.get_maxValue(), 75);
    EXPECT_EQ(x.get_noOfDivisions(), 16);
    EXPECT_EQ(y.get_minValue(), 0);
    EXPECT_EQ(y.get_maxValue(), 0.06f);
    EXPECT_EQ(y.get_noOfDivisions(), 7);

    // Beyond the table the X axis stays too.
    set.add({{8000000, 1}});
    Series* const* last = set.data() + 1;
    GraphRange::calcXYRangeInfiniteX(x, y, last, 1);
    EXPECT_EQ(x.get_maxValue(), 75);
}

TEST(GraphRange, ExtremeValuesStayDefined)
{
    SeriesSet set;
    // The X span of 6e38 exceeds the float range, and converting such values or a NaN to an
    // integer is undefined in C++. The test is mainly that both calls get through; only the
    // minimums are compared.
    set.add({{-3e38f, std::nanf("")}, {3e38f, 1e30f}});
    Axis x, y;
    GraphRange::calcXYRange(x, y, set.data(), set.count(), 0, 1);
    GraphRange::calcXYRangeInfiniteX(x, y, set.data(), set.count());
    EXPECT_EQ(x.get_minValue(), 0);
    EXPECT_EQ(y.get_minValue(), 0);
}
