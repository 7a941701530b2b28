// The clocks of the Toolbox, over one replaceable clock source.
//
// The microsecond clock and the tick count come from CLOCK_MONOTONIC. Date-time texts
// come from local wall time. The whole-second clock that times phases and durations
// (GetSteadyDateTime) is the wall reading taken at start-up plus monotonic seconds since
// then, so a DST change or a clock step never stretches or ends a running test.
#pragma once

#include "MacTypes.h"

#include <ctime>

struct DateTimeRec {
    SInt16 year;
    SInt16 month;  // 1 to 12
    SInt16 day;    // 1 to 31
    SInt16 hour;   // 0 to 23
    SInt16 minute;
    SInt16 second;
    SInt16 dayOfWeek;  // 1 Sunday to 7 Saturday
};

// 64-bit microseconds on the monotonic clock.
void Microseconds(UnsignedWide* outMicroTickCount);
// Ticks (1/60 s) on the monotonic clock.
UInt32 TickCount();
// Local wall time in seconds since midnight at the start of 1 January 1904.
void GetDateTime(UInt32* outSecs);
// The start-up wall reading plus whole monotonic seconds since start-up, in the same
// units as GetDateTime: the clock for phases, fragments and elapsed time.
void GetSteadyDateTime(UInt32* outSecs);
// The local wall date and time now.
void GetTime(DateTimeRec* outDate);
// Calendar split of a count of seconds since 1 January 1904 (no time zone applied).
void SecondsToDate(UInt32 secs, DateTimeRec* outDate);

namespace Clocks {

// Where every clock of the layer reads its time. Tests install a TestClock.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Monotonic microseconds since an arbitrary origin.
    virtual UInt64 MonotonicMicroseconds() = 0;
    // Local wall time in seconds since 1 January 1904.
    virtual UInt32 LocalWallSeconds1904() = 0;
    // Blocks the process until the monotonic clock reaches the deadline (a real clock
    // sleeps; a test clock jumps its time forward instead).
    virtual void WaitUntil(UInt64 deadlineMicroseconds) = 0;
    // True for a clock whose waits cost no real time.
    virtual bool IsSimulated() const { return false; }
    // Seconds that local time is ahead of UTC now.
    virtual SInt32 LocalUtcOffsetSeconds() { return 0; }
};

// The system's clocks (CLOCK_MONOTONIC and local time).
ClockSource& SystemClock();
// The clock in force; the system clock unless a test installed another.
ClockSource& Current();
// Installs a clock (nullptr restores the system clock). Also re-takes the start-up wall
// reading from the new clock, so GetSteadyDateTime starts from it.
void Install(ClockSource* clock);

// The C library's time() as the program's phase clock sees it: Unix seconds, read from the
// steady whole-second clock (start-up wall time plus monotonic seconds), so it follows the
// clock in force and never jumps with the wall clock.
std::time_t Time(std::time_t* outTime);

// A controllable clock for tests: every reading advances it by a set step, and a wait
// jumps straight to its deadline, so a phase of minutes runs in milliseconds.
class TestClock : public ClockSource {
public:
    explicit TestClock(UInt64 stepMicroseconds = 1, UInt32 wallStart1904 = 3'786'825'600u);
    UInt64 MonotonicMicroseconds() override;
    UInt32 LocalWallSeconds1904() override;
    void WaitUntil(UInt64 deadlineMicroseconds) override;
    bool IsSimulated() const override { return true; }

    void Advance(UInt64 microseconds);
    void SetStep(UInt64 microseconds) { step_ = microseconds; }
    UInt64 Now() const { return now_; }
    // Moves the wall clock alone (a DST change or a clock step): the steady clock keeps going.
    void StepWall(SInt64 seconds) { wallOffset_ += seconds; }

private:
    UInt64 now_ = 0;
    UInt64 step_;
    UInt32 wallStart_;
    SInt64 wallOffset_ = 0;
};

// Installs a clock for the lifetime of the object and restores the previous one after.
class ScopedClock {
public:
    explicit ScopedClock(ClockSource& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    ClockSource* previous_;
};

}  // namespace Clocks
