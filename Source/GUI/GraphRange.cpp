/*
 * Chooses round axis limits and division counts from the points to be shown. Both range functions
 * find the largest y, take the X limits from a single series and end in setYRange. The count
 * stored on an axis is one more than the number of equal parts, because both ends are counted: ten
 * parts give 11.
 */
#include "GraphRange.h"

#include <cstdint>

#include "Axis.h"
#include "GraphPoint.h"
#include "Series.h"
#include "Truncation.h"

namespace {

GraphPoint* PointAt(Series* s, SInt32 index)
{
    // An empty series makes its last index -1, which is answered with null here like any other
    // index out of range.
    if (s == nullptr || s->getPtArray() == nullptr || index < 0 || index >= s->get_pointsCount()) return nullptr;
    return s->getPtArray()[index];
}

void TakeLarger(float& m, float y)
{
    if (y > m) m = y;
}

}  // namespace

long GraphRange::calcNearestYDivisor(long step, float value)
{
    long start = static_cast<long>(Truncation::ToInt64(value));
    // Rounding up first keeps the result from falling below the value: 37.3 starts at 38, and step
    // 5 then finds 40.
    if (static_cast<double>(value) > static_cast<double>(start) + 0.001) start += 1;
    for (long i = 0; i < step; ++i)
        if ((start + i) % step == 0) return start + i;
    return start;
}

long GraphRange::calcNearestDivisor(long step, long value)
{
    for (long i = 0; i < step; ++i)
        if ((value + i) % step == 0) return value + i;
    return value;
}

void GraphRange::setYRange(Axis& yaxis, float m)
{
    static const long kScales[] = {10,   20,    50,    100,   200,    500,    1000,   2000,
                                   5000, 10000, 20000, 50000, 100000, 200000, 500000, 1000000};
    long n = 0;
    long step = 0;
    if (static_cast<double>(m) <= 0.06) {
        yaxis.set_maxValue(0.06f);
        yaxis.set_noOfDivisions(7);
    } else if (static_cast<double>(m) <= 0.1) {
        yaxis.set_maxValue(0.1f);
        yaxis.set_noOfDivisions(11);
    } else if (m <= 0.5f) {
        yaxis.set_maxValue(0.5f);
        yaxis.set_noOfDivisions(11);
    } else if (m <= 1.0f) {
        yaxis.set_maxValue(1.0f);
        yaxis.set_noOfDivisions(11);
    } else if (m <= 2.5f) {
        yaxis.set_maxValue(2.5f);
        yaxis.set_noOfDivisions(11);
    } else if (m <= 5.0f) {
        yaxis.set_maxValue(5.0f);
        yaxis.set_noOfDivisions(11);
    } else {
        // The first scale that reaches m sets the step to a tenth of itself. For m = 37.3 the
        // scale is 50, the step 5, the maximum 40 and the count 40 / 5 + 1 = 9. Above 1000000 no
        // scale fits and step stays 0.
        for (long scale : kScales) {
            if (static_cast<float>(scale) >= m) {
                step = scale / 10;
                n = calcNearestYDivisor(step, m);
                yaxis.set_maxValue(static_cast<float>(n));
                yaxis.set_noOfDivisions(static_cast<SInt32>(n / step + 1));
                break;
            }
        }
    }
    // Five parts would make odd labels; one step more at the top gives six.
    if (yaxis.get_noOfDivisions() == 6 && step != 0) {
        // For m = 23 the step is 5 and n is 25, giving a count of 6; the axis then ends at 30 with
        // a count of 7. The test on step skips the fixed ranges and values beyond the table, where
        // n is still 0.
        yaxis.set_noOfDivisions(7);
        yaxis.set_maxValue(static_cast<float>(n + step));
    }
}

void GraphRange::calcXYRange(Axis& xaxis, Axis& yaxis, Series* const* series, int count, SInt32 beginPoint,
                             SInt32 endPoint)
{
    float m = 0;
    for (int s = 0; s < count && series != nullptr; ++s) {
        Series* one = series[s];
        if (one == nullptr) continue;
        // The window is cut to each series' own length, so a shorter series adds the points it
        // has.
        SInt32 last = endPoint < one->get_pointsCount() - 1 ? endPoint : one->get_pointsCount() - 1;
        for (SInt32 i = beginPoint < 0 ? 0 : beginPoint; i <= last; ++i)
            if (GraphPoint* p = PointAt(one, i)) TakeLarger(m, p->get_yValue());
    }

    // These indices are not cut: when the last series lacks either end of the window, the X axis
    // keeps its limits.
    GraphPoint* first = count > 0 && series != nullptr ? PointAt(series[count - 1], beginPoint) : nullptr;
    GraphPoint* final = count > 0 && series != nullptr ? PointAt(series[count - 1], endPoint) : nullptr;
    if (first != nullptr && final != nullptr) {
        std::int64_t a = Truncation::ToInt32(first->get_xValue());
        std::int64_t b = Truncation::ToInt32(final->get_xValue());
        std::int64_t d = b - a;
        int k = 0;
        // Widens the window by one at each end until its length divides into 15 down to 7 parts,
        // the larger number preferred. From 100 to 117 the length 17 fails, then 19, and 21 gives
        // 7 parts from 98 to 119.
        for (;;) {
            for (int candidate = 15; candidate >= 7; --candidate) {
                if (d % candidate == 0) {
                    k = candidate;
                    break;
                }
            }
            if (k != 0) break;
            a -= 1;
            b += 1;
            d += 2;
            // The start cannot go below 0, so the search ends there with six parts: 0 to 17
            // becomes 0 to 18. This also bounds the loop.
            if (a < 0) {
                k = 6;
                break;
            }
        }
        xaxis.set_minValue(a < 0 ? 0.0f : static_cast<float>(a));
        xaxis.set_maxValue(static_cast<float>(b));
        xaxis.set_noOfDivisions(k + 1);
    }

    setYRange(yaxis, m > 0 ? m : 0);
    yaxis.set_minValue(0);
}

void GraphRange::calcXYRangeInfiniteX(Axis& xaxis, Axis& yaxis, Series* const* series, int count)
{
    static const long kScales[] = {75,    150,   300,    750,    1500,   3000,    7500,    15000,
                                   30000, 75000, 150000, 300000, 750000, 1500000, 3000000, 7500000};
    float m = 0;
    for (int s = 0; s < count && series != nullptr; ++s)
        for (SInt32 i = 0; series[s] != nullptr && i < series[s]->get_pointsCount(); ++i)
            if (GraphPoint* p = PointAt(series[s], i)) TakeLarger(m, p->get_yValue());

    GraphPoint* last = count > 0 && series != nullptr && series[0] != nullptr
                           ? PointAt(series[0], series[0]->get_pointsCount() - 1)
                           : nullptr;
    if (last != nullptr) {
        const long L = Truncation::ToInt32(last->get_xValue());
        if (L <= 34) {
            bool found = false;
            // The smallest extension wins, then the smallest number of parts: 17 becomes 18 in 9
            // parts. Trying 0 to 6 is enough, since one of seven consecutive numbers is a multiple
            // of 7.
            for (long s = 0; s <= 6 && !found; ++s) {
                for (long k = 7; k <= 15; ++k) {
                    if ((L + s) % k == 0) {
                        xaxis.set_maxValue(static_cast<float>(L + s));
                        xaxis.set_noOfDivisions(static_cast<SInt32>(k + 1));
                        found = true;
                        break;
                    }
                }
            }
        } else {
            for (long scale : kScales) {
                // For L = 310 the scale is 750, the step 50 and the maximum 350, in 7 parts. The
                // table takes over at 35 because that is the first length to give 7 parts of the
                // smallest step, 5.
                if (static_cast<float>(scale) >= static_cast<float>(L)) {
                    const long step = scale / 15;
                    const long n = calcNearestDivisor(step, L);
                    xaxis.set_maxValue(static_cast<float>(n));
                    xaxis.set_noOfDivisions(static_cast<SInt32>(n / step + 1));
                    break;
                }
            }
        }
    }

    xaxis.set_minValue(0);
    setYRange(yaxis, m > 0 ? m : 0);
    yaxis.set_minValue(0);
}
