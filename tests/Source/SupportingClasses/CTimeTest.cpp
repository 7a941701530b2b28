#include "CTime.h"

#include "Clocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

// Seconds since midnight at the start of 1 January 1904 of a local date and time.
UInt32 Seconds1904(std::chrono::year_month_day date, int h, int m, int s)
{
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    // The two epochs are 24107 days apart: 66 years of 365 days plus 17 leap days, times 86400
    // seconds.
    const long long kSeconds1904To1970 = 2082844800LL;
    return UInt32(kSeconds1904To1970 + days * 86400LL + h * 3600 + m * 60 + s);
}

std::string DateTimeAt(UInt32 seconds1904)
{
    Clocks::TestClock clock(1, seconds1904);
    // The installed clock has to stay in place while the text is made, so both clock objects live
    // to the end of the function.
    Clocks::ScopedClock installed(clock);
    CString text = CTime::GetCurrentDateTime();
    return text.GetChars();
}

}  // namespace

TEST(CTime, FormatTimeTable)
{
    struct Case {
        unsigned long seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00"},           {7, "07"},
        {59, "59"},          {60, "01:00"},
        {754, "12:34"},      {3599, "59:59"},
        {3600, "01:00:00"},  {3725, "01:02:05"},
        {86399, "23:59:59"}, {86400, "00"},
        {90061, "01:01:01"}, {86400UL * 100000 + 61, "01:01"},  // beyond 32 bits: whole days still dropped
    };
    for (const Case& c : cases) {
        char out[9] = "garbage";
        EXPECT_EQ(CTime::FormatTime(c.seconds, out), out);
        EXPECT_STREQ(out, c.text) << c.seconds;
    }
}

// The displays' times: the elapsed-time form below a day, whole hours past it.
TEST(CTime, FormatDurationKeepsWholeHours)
{
    const struct {
        unsigned long long seconds;
        const char* text;
    } cases[] = {
        {0, "00"},
        {754, "12:34"},
        {3725, "01:02:05"},
        {86399, "23:59:59"},
        {86400, "24:00:00"},
        {90000, "25:00:00"},
        {360000, "100:00:00"},
        {4294967295ULL, "1193046:28:15"},
        {~0ULL, "5124095576030431:00:15"},
    };
    for (const auto& c : cases) {
        char out[CTime::kDurationTextSize];
        EXPECT_EQ(CTime::FormatDuration(c.seconds, out), out);
        EXPECT_STREQ(out, c.text) << c.seconds;
    }
}

TEST(CTime, ConvertIntToChar)
{
    EXPECT_STREQ(CTime::convertIntToChar(0), "0");
    EXPECT_STREQ(CTime::convertIntToChar(9), "9");
    EXPECT_STREQ(CTime::convertIntToChar(10), "10");
    EXPECT_STREQ(CTime::convertIntToChar(59), "59");
    // Values outside 0 to 59, on either side, give "0".
    EXPECT_STREQ(CTime::convertIntToChar(60), "0");
    EXPECT_STREQ(CTime::convertIntToChar(-3), "0");
}

TEST(CTime, DateTimeText)
{
    using namespace std::chrono;
    struct Case {
        year_month_day date;
        int h, m, s;
        const char* text;
    };
    const Case cases[] = {
        {2009y / March / 3, 14, 5, 9, "Tue March 3, 2009 14:05:09"},
        {2009y / November / 1, 7, 3, 0, "Sun November 1, 2009 07:03:00"},
        {2010y / January / 30, 0, 0, 0, "Sat January 30, 2010 00:00:00"},
        {2031y / December / 31, 23, 59, 59, "Wed December 31, 2031 23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeAt(Seconds1904(c.date, c.h, c.m, c.s)), c.text);
    }
}

TEST(CTime, CurrentTimeKeepsCountingThroughAWallClockStep)
{
    Clocks::TestClock clock(1, Seconds1904(std::chrono::year{2009} / 10 / 25, 2, 59, 50));
    Clocks::ScopedClock installed(clock);
    const UInt32 start = CTime::GetCurrentTime();
    clock.StepWall(-3600);  // summer time ends
    clock.Advance(5'000'000);
    EXPECT_EQ(CTime::GetCurrentTime() - start, 5u);
    // The date-time text follows the wall clock.
    CString text = CTime::GetCurrentDateTime();
    EXPECT_STREQ(text.GetChars(), "Sun October 25, 2009 01:59:55");
}
