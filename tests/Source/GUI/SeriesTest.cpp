/*
 * Drives a Series through its growth limit and its clearing, checking capacity, count and the
 * point pointers it holds after each step.
 */
#include <gtest/gtest.h>

#include "GraphPoint.h"
#include "Series.h"

TEST(Series, GrowsOneSlotAPointPastItsReserve)
{
    Series s;
    EXPECT_EQ(s.get_capacity(), 100000);
    for (int i = 0; i < 100000; ++i) s.addPoints(new GraphPoint);
    EXPECT_EQ(s.get_capacity(), 100000);
    // Kept to show that growing past the reserve carries the earlier pointers over in their
    // places.
    GraphPoint* first = s.getPtArray()[0];

    GraphPoint* extra = new GraphPoint;
    s.addPoints(extra);
    EXPECT_EQ(s.get_capacity(), 100001);
    EXPECT_EQ(s.get_pointsCount(), 100001);
    EXPECT_EQ(s.getPtArray()[0], first);
    EXPECT_EQ(s.getPtArray()[100000], extra);
    // Growth is by one slot each time, not by another block.
    s.addPoints(new GraphPoint);
    EXPECT_EQ(s.get_capacity(), 100002);
    s.clearSeries();
    EXPECT_EQ(s.get_pointsCount(), 0);
    EXPECT_EQ(s.getPtArray(), nullptr);
}

TEST(Series, ClearedSeriesTakesNoMorePoints)
{
    Series s;
    s.addPoints(new GraphPoint);
    s.clearSeries();
    s.addPoints(new GraphPoint);  // freed, not stored: nothing to store it in
    EXPECT_EQ(s.get_pointsCount(), 0);
    s.set_pointsCount(5);
    EXPECT_EQ(s.get_pointsCount(), 0);
}
