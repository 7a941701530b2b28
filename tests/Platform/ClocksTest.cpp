/*
 * Checks the time functions against a test clock that moves only when told to, and finally against
 * the system clock. A ScopedClock puts the test clock in force, and the functions then read from
 * it. Covered are the split of seconds into a date, microseconds and ticks, and the difference
 * between wall and steady time.
 */
#include <gtest/gtest.h>

#include "Clocks.h"

#include <ctime>

namespace {

struct CalendarCase {
    UInt32 secs;
    DateTimeRec date;  // year, month, day, hour, minute, second, dayOfWeek (1 = Sunday)
};

class Calendar : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(Calendar, SecondsSince1904SplitIntoTheDate)
{
    const CalendarCase& c = GetParam();
    // Starts at zero, so a field that is not filled in shows up as a mismatch.
    DateTimeRec d{};
    SecondsToDate(c.secs, &d);
    EXPECT_EQ(d.year, c.date.year);
    EXPECT_EQ(d.month, c.date.month);
    EXPECT_EQ(d.day, c.date.day);
    EXPECT_EQ(d.hour, c.date.hour);
    EXPECT_EQ(d.minute, c.date.minute);
    EXPECT_EQ(d.second, c.date.second);
    EXPECT_EQ(d.dayOfWeek, c.date.dayOfWeek);

    // GetTime reads the same calendar off the wall clock in force.
    Clocks::TestClock clock(0, c.secs);
    Clocks::ScopedClock scoped(clock);
    DateTimeRec now{};
    GetTime(&now);
    EXPECT_EQ(now.year, c.date.year);
    EXPECT_EQ(now.day, c.date.day);
    EXPECT_EQ(now.second, c.date.second);
    EXPECT_EQ(now.dayOfWeek, c.date.dayOfWeek);
}

// The rows sit on calendar edges. 5'184'000 is exactly 60 days, the 31 of January and 29 of
// February, so it starts March 1. The last row is the largest 32-bit count.
INSTANTIATE_TEST_SUITE_P(
    Clocks, Calendar,
    ::testing::Values(CalendarCase{0, {1904, 1, 1, 0, 0, 0, 6}},            // a Friday
                      CalendarCase{5'140'801, {1904, 2, 29, 12, 0, 1, 2}},  // leap day
                      CalendarCase{5'184'000, {1904, 3, 1, 0, 0, 0, 3}},
                      CalendarCase{3'029'529'599, {1999, 12, 31, 23, 59, 59, 6}},
                      CalendarCase{3'034'713'599, {2000, 2, 29, 23, 59, 59, 3}},   // leap day of a century
                      CalendarCase{3'318'933'909, {2009, 3, 3, 14, 5, 9, 3}},      // a Tuesday
                      CalendarCase{3'339'903'780, {2009, 11, 1, 7, 3, 0, 1}},      // a Sunday
                      CalendarCase{4'294'967'295u, {2040, 2, 6, 6, 28, 15, 2}}));  // the last second

TEST(Clocks, TheTestClockStepsOnEveryReadingAndJumpsToDeadlines)
{
    Clocks::TestClock clock(0);
    Clocks::ScopedClock scoped(clock);
    // Sets a count beyond 32 bits, so that both halves of the result are checked.
    clock.Advance((UInt64(3) << 32) + 5);
    UnsignedWide now;
    Microseconds(&now);
    EXPECT_EQ(now.hi, 3u);
    EXPECT_EQ(now.lo, 5u);

    clock.Advance(1'000'000 - clock.Now() % 1'000'000 + 500'000);  // half a second past
    // There are 60 ticks to a second, so half a second adds 30. The clock stands at 12885.5
    // seconds, which gives 773130 ticks.
    EXPECT_EQ(TickCount(), UInt32(clock.Now() / 1'000'000 * 60 + 30));

    const UInt64 at = clock.Now();
    clock.WaitUntil(at + 2'000'000);
    EXPECT_EQ(clock.Now(), at + 2'000'000);
    clock.WaitUntil(at);  // a deadline passed already costs nothing
    EXPECT_EQ(clock.Now(), at + 2'000'000);

    // From here on each reading moves the clock by 7 microseconds. The checks above need it to
    // stand still between readings.
    clock.SetStep(7);
    UnsignedWide a, b;
    Microseconds(&a);
    Microseconds(&b);
    EXPECT_EQ(b.lo - a.lo, 7u);
}

TEST(Clocks, TheSteadyClockIgnoresWallClockSteps)
{
    Clocks::TestClock clock(0, 3'318'933'909u);
    Clocks::ScopedClock scoped(clock);
    UInt32 wall0 = 0, steady0 = 0, wall1 = 0, steady1 = 0;
    GetDateTime(&wall0);
    GetSteadyDateTime(&steady0);
    EXPECT_EQ(steady0, wall0);
    const std::time_t unix0 = Clocks::Time(nullptr);

    clock.StepWall(-3600);  // clocks go back an hour
    // Two and a half seconds count as two whole ones. The wall clock ends 3598 seconds lower, the
    // steady clock 2 higher.
    clock.Advance(2'500'000);
    GetDateTime(&wall1);
    GetSteadyDateTime(&steady1);
    EXPECT_EQ(wall1, wall0 - 3600 + 2);
    EXPECT_EQ(steady1, steady0 + 2);
    std::time_t unix1 = 0;
    // Clocks::Time follows the steady clock, and stores the same value through its pointer as it
    // returns.
    EXPECT_EQ(Clocks::Time(&unix1), unix0 + 2);
    EXPECT_EQ(unix1, unix0 + 2);
    EXPECT_EQ(unix0, std::time_t(3'318'933'909 - 2'082'844'800));  // the test clock's zone is UTC
}

TEST(Clocks, TheSystemClockGivesLocalSecondsSince1904)
{
    const std::time_t before = std::time(nullptr);
    UInt32 secs = 0;
    GetDateTime(&secs);
    const std::time_t after = std::time(nullptr);
    std::tm local{};
    localtime_r(&after, &local);
    const SInt64 expectedAfter = SInt64(after) + local.tm_gmtoff + 2'082'844'800;
    // The reading falls somewhere between the two std::time calls, so the lower bound allows for
    // the time between them plus one second.
    EXPECT_GE(SInt64(secs), expectedAfter - (after - before) - 1);
    EXPECT_LE(SInt64(secs), expectedAfter);

    UnsignedWide a, b;
    Microseconds(&a);
    Microseconds(&b);
    // The halves are joined because the low one wraps after about 71 minutes.
    const UInt64 first = (UInt64(a.hi) << 32) | a.lo;
    const UInt64 second = (UInt64(b.hi) << 32) | b.lo;
    EXPECT_LE(first, second);
}

}  // namespace
