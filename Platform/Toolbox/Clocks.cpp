/*
 * Serves every time reading through Clocks::Current(), which yields the installed source or, when
 * there is none, the system one. The steady clock adds elapsed monotonic seconds to a base kept in
 * gSteady; the first steady reading or an Install fills that base. Clocks::Time turns the steady
 * value back into Unix seconds with the UTC offset held in the same base. gInstalled and gSteady
 * are plain globals without a lock. The calendar split is pure arithmetic and reads no clock.
 */
#include "Clocks.h"

#include <cerrno>
#include <ctime>

namespace {

// 1 January 1904 to 1 January 1970: 66 years with 17 leap days.
constexpr SInt64 kSeconds1904To1970 = 2'082'844'800;
constexpr UInt32 kSecondsPerDay = 86'400;
constexpr UInt64 kMicrosecondsPerSecond = 1'000'000;

class SystemClockSource final : public Clocks::ClockSource {
public:
    UInt64 MonotonicMicroseconds() override
    {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return UInt64(ts.tv_sec) * kMicrosecondsPerSecond + UInt64(ts.tv_nsec) / 1000;
    }

    UInt32 LocalWallSeconds1904() override
    {
        const std::time_t now = std::time(nullptr);
        // The sum is made in 64 bits and then cut to 32, so the result wraps to 0 in February
        // 2040.
        return UInt32(SInt64(now) + OffsetAt(now) + kSeconds1904To1970);
    }

    void WaitUntil(UInt64 deadlineMicroseconds) override
    {
        timespec ts;
        ts.tv_sec = std::time_t(deadlineMicroseconds / kMicrosecondsPerSecond);
        ts.tv_nsec = long(deadlineMicroseconds % kMicrosecondsPerSecond) * 1000;
        // The deadline is absolute, so sleeping again after a signal does not lengthen the wait.
        // clock_nanosleep returns its error code instead of setting errno; any result other than
        // EINTR ends the loop.
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }

    SInt32 LocalUtcOffsetSeconds() override { return OffsetAt(std::time(nullptr)); }

private:
    static SInt32 OffsetAt(std::time_t t)
    {
        std::tm local{};
        localtime_r(&t, &local);
        return SInt32(local.tm_gmtoff);
    }
};

SystemClockSource gSystemClock;
// Not owned: an installed clock must outlive its installation. Null selects gSystemClock.
Clocks::ClockSource* gInstalled = nullptr;

// The start-up reading behind the steady clock.
struct SteadyBase {
    bool taken = false;
    UInt32 wall1904 = 0;
    UInt64 monotonic = 0;
    SInt32 utcOffset = 0;
} gSteady;

void TakeSteadyBase(Clocks::ClockSource& clock)
{
    gSteady.wall1904 = clock.LocalWallSeconds1904();
    gSteady.monotonic = clock.MonotonicMicroseconds();
    gSteady.utcOffset = clock.LocalUtcOffsetSeconds();
    gSteady.taken = true;
}

}  // namespace

void Microseconds(UnsignedWide* outMicroTickCount)
{
    const UInt64 now = Clocks::Current().MonotonicMicroseconds();
    outMicroTickCount->hi = UInt32(now >> 32);
    outMicroTickCount->lo = UInt32(now);
}

UInt32 TickCount()
{
    const UInt64 now = Clocks::Current().MonotonicMicroseconds();
    // Whole seconds and the remainder are scaled apart, so now * 60 cannot overflow. For 2,500,000
    // microseconds: 2 * 60 + 500,000 * 60 / 1,000,000 = 150 ticks. The 32-bit count wraps after
    // about 828 days.
    return UInt32(now / kMicrosecondsPerSecond * 60 + now % kMicrosecondsPerSecond * 60 / kMicrosecondsPerSecond);
}

void GetDateTime(UInt32* outSecs)
{
    *outSecs = Clocks::Current().LocalWallSeconds1904();
}

void GetSteadyDateTime(UInt32* outSecs)
{
    Clocks::ClockSource& clock = Clocks::Current();
    if (!gSteady.taken) {
        TakeSteadyBase(clock);
    }
    const UInt64 now = clock.MonotonicMicroseconds();
    // A reading at or behind the base counts as zero elapsed time, since the unsigned difference
    // would otherwise wrap to a huge value.
    const UInt64 elapsed = now > gSteady.monotonic ? now - gSteady.monotonic : 0;
    *outSecs = gSteady.wall1904 + UInt32(elapsed / kMicrosecondsPerSecond);
}

void GetTime(DateTimeRec* outDate)
{
    UInt32 secs = 0;
    GetDateTime(&secs);
    SecondsToDate(secs, outDate);
}

void SecondsToDate(UInt32 secs, DateTimeRec* outDate)
{
    const UInt32 days = secs / kSecondsPerDay;
    const UInt32 rest = secs % kSecondsPerDay;
    outDate->hour = SInt16(rest / 3600);
    outDate->minute = SInt16(rest / 60 % 60);
    outDate->second = SInt16(rest % 60);
    outDate->dayOfWeek = SInt16((days + 5) % 7 + 1);  // 1 January 1904 was a Friday

    // Proleptic Gregorian calendar, counted in 400-year eras from 1 March of year 0.
    const SInt64 z = SInt64(days) + 695'361;  // days from 0000-03-01 to 1904-01-01
    // 400 years hold 146,097 days. For days = 0, z is 695,361, which gives era 4 and dayOfEra
    // 110,973.
    const SInt64 era = z / 146'097;
    const SInt64 dayOfEra = z - era * 146'097;
    // The correction terms take out the leap days so that dividing by 365 gives the year: (110,973
    // - 76 + 3 - 0) / 365 = 303, and dayOfYear becomes 306.
    const SInt64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const SInt64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Years start in March here, so a leap day falls at the end and month lengths follow one
    // formula. Day 306 gives month 10 from March, which is January, day 306 - 306 + 1 = 1.
    const SInt64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    const SInt64 month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    outDate->day = SInt16(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    outDate->month = SInt16(month);
    // January and February belong to the year that began the March before, hence the added 1: 303
    // + 1600 + 1 = 1904.
    outDate->year = SInt16(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

namespace Clocks {

ClockSource& SystemClock()
{
    return gSystemClock;
}

ClockSource& Current()
{
    return gInstalled != nullptr ? *gInstalled : gSystemClock;
}

void Install(ClockSource* clock)
{
    gInstalled = clock;
    // Must follow the assignment, because Current() has to return the new clock. On a TestClock,
    // taking the base itself advances time by two steps.
    TakeSteadyBase(Current());
}

std::time_t Time(std::time_t* outTime)
{
    UInt32 steady = 0;
    GetSteadyDateTime(&steady);
    // gSteady.utcOffset is read only after GetSteadyDateTime has made sure that the base exists.
    // Using the stored offset keeps a later DST change out of the result.
    const std::time_t t = std::time_t(SInt64(steady) - kSeconds1904To1970 - gSteady.utcOffset);
    if (outTime != nullptr) {
        *outTime = t;
    }
    return t;
}

TestClock::TestClock(UInt64 stepMicroseconds, UInt32 wallStart1904) : step_(stepMicroseconds), wallStart_(wallStart1904)
{
}

UInt64 TestClock::MonotonicMicroseconds()
{
    // Advancing on each reading lets a loop that polls for a deadline finish, provided the step is
    // not zero.
    now_ += step_;
    return now_;
}

UInt32 TestClock::LocalWallSeconds1904()
{
    now_ += step_;
    return UInt32(SInt64(wallStart_) + wallOffset_ + SInt64(now_ / kMicrosecondsPerSecond));
}

void TestClock::WaitUntil(UInt64 deadlineMicroseconds)
{
    if (deadlineMicroseconds > now_) {
        now_ = deadlineMicroseconds;
    }
}

void TestClock::Advance(UInt64 microseconds)
{
    now_ += microseconds;
}

ScopedClock::ScopedClock(ClockSource& clock) : previous_(gInstalled)
{
    // previous_ was saved in the initialiser, before this replaces gInstalled. Scopes must end in
    // reverse order of creation, and the steady base is taken anew at both ends.
    Install(&clock);
}

ScopedClock::~ScopedClock()
{
    Install(previous_);
}

}  // namespace Clocks
