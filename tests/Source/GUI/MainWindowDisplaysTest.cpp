#include "MainWindowFixture.h"

#include "CIOTesterColors.h"
#include "CTime.h"
#include "DigiProbe.h"
#include "DigiString.h"
#include "Graph.h"
#include "GraphPoint.h"
#include "IOTestSelector.h"
#include "ImagePort.h"
#include "LStdControl.h"
#include "Series.h"

#include <cmath>

namespace {

class MainWindowDisplays : public MainWindowFixture {
protected:
    void TearDown() override
    {
        delete window->selector;  // a state of "selecting" made by the test itself
        window->selector = nullptr;
        MainWindowFixture::TearDown();
    }
    void Update(const IOTestResults& snapshot)
    {
        window->results = snapshot;
        window->results.newData = true;
        window->UpdateUIWithStatus();
    }
    // What a display of the window shows, read from the window's pixels.
    std::string Shown(DigiString* led, RGBColor lit = lightGreen, RGBColor dim = darkGreen)
    {
        const QImage& image = *PortImage(window->GetWindowPort());
        const int r = window->GetPixelRatio();
        auto at = [&](int h, int v) { return image.pixel(h * r, v * r) | 0xFF000000u; };
        Rect frame;
        led->CalcLocalFrameRect(frame);
        return DigiProbe::Read(at, frame, lit, dim);
    }
    std::string LastLogLine()
    {
        const std::string log = Log();
        const size_t at = log.rfind(" - measurement ");
        if (at == std::string::npos) return "";
        return log.substr(at, log.find('\r', at) - at);
    }
};

// Rates are MB/s cut to two decimals; the alarm display turns red with errors, green again
// at 0, and shows OVERFLOW while reading once a count is full; writing shows its count.
TEST_F(MainWindowDisplays, FiguresOfEachDirection)
{
    struct Case {
        SInt32 kind;
        UInt32 current, average, errors;
        bool overflow, writeOverflow;
        float shownCurrent, shownAverage;
        const char* direction;
        bool normal;
        const char* alarmText;  // nullptr: the error count as a number
    };
    const Case cases[] = {
        {1, 1023, 10, 0, false, false, 0.99f, 0.0f, "(Reading)", true, nullptr},
        {1, 2560, 1536, 3, false, false, 2.5f, 1.5f, "(Reading)", false, nullptr},
        {1, 2560, 1536, 0, false, false, 2.5f, 1.5f, "(Reading)", true, nullptr},
        {1, 1024, 1024, 0, true, false, 1.0f, 1.0f, "(Reading)", false, "OVERFLOW"},
        {1, 2560, 1536, 0, false, false, 2.5f, 1.5f, "(Reading)", true, nullptr},
        {1, 1024, 1024, 0, false, true, 1.0f, 1.0f, "(Reading)", false, "OVERFLOW"},  // the write count's
        {2, 5120, 1100, 0, true, true, 5.0f, 1.07f, "(Writing)", true, nullptr},
        {2, 5120, 1100, 2, false, false, 5.0f, 1.07f, "(Writing)", false, nullptr},
        // A full write count shows while reading, never while writing.
        {2, 5120, 1100, 0, false, true, 5.0f, 1.07f, "(Writing)", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.current << " " << c.errors << " " << c.overflow
                                        << c.writeOverflow);
        IOTestResults snapshot;
        snapshot.kind = c.kind;
        snapshot.hasRead = snapshot.hasWrite = true;
        snapshot.RQy = 17;
        snapshot.WQy = 23;
        (c.kind == 1 ? snapshot.RCr : snapshot.WCr) = c.current;
        (c.kind == 1 ? snapshot.RAv : snapshot.WAv) = c.average;
        (c.kind == 1 ? snapshot.readErrors : snapshot.writeErrors) = c.errors;
        snapshot.readOverflow = c.overflow;
        snapshot.writeOverflow = c.writeOverflow;
        Update(snapshot);
        EXPECT_EQ(window->countLed->getLongValue(), c.kind == 1 ? 17 : 23);
        EXPECT_FLOAT_EQ(window->currentRateLed->getFloatValue(), c.shownCurrent);
        EXPECT_FLOAT_EQ(window->averageRateLed->getFloatValue(), c.shownAverage);
        EXPECT_EQ(PaneText(37), c.direction);
        EXPECT_EQ(window->alarmLedNormal, c.normal);
        EXPECT_EQ(window->alarmLed->getLongValue(), long(c.errors));
        if (c.alarmText != nullptr) {
            EXPECT_STREQ(window->alarmLed->getStringValue(), c.alarmText);
            EXPECT_EQ(Shown(window->alarmLed, lightRed, darkRed), "0FL");  // O and 0 share a glyph
        }
    }
}

// Each rate display shows whole hundredths of a megabyte per second, never one low: the
// window's two-decimal value goes through the display's digits.
TEST_F(MainWindowDisplays, RatesShowWholeHundredthsOfAMegabyte)
{
    for (UInt32 kilobytes : {0u, 10u, 543u, 1023u, 1024u, 3379u, 3891u, 10239u, 102400u, 1048575u, 2000000u}) {
        SCOPED_TRACE(kilobytes);
        const UInt32 hundredths = UInt32(UInt64(kilobytes) * 100 / 1024);
        char expected[32];
        std::snprintf(expected, sizeof expected, "%u.%02u", hundredths / 100, hundredths % 100);
        for (SInt32 kind : {1, 2}) {
            IOTestResults snapshot;
            snapshot.kind = kind;
            snapshot.hasRead = snapshot.hasWrite = true;
            (kind == 1 ? snapshot.RCr : snapshot.WCr) = kilobytes;
            (kind == 1 ? snapshot.RAv : snapshot.WAv) = kilobytes;
            Update(snapshot);
            EXPECT_EQ(Shown(window->currentRateLed), expected) << kind;
            EXPECT_EQ(Shown(window->averageRateLed), expected) << kind;
        }
    }
}

// Long figures show every digit in the window's own displays: counts of nine and ten
// digits, and times of a day or more in whole hours.
TEST_F(MainWindowDisplays, LongFiguresShowEveryDigitInTheWindowsOwnLayout)
{
    struct Case {
        UInt32 count, errors, elapsed;
        SInt32 minutes;
        const char *shownCount, *shownErrors, *shownElapsed, *shownRemaining;
    };
    const Case cases[] = {
        {987654321, 123456789, 90000, 6000, "987654321", "123456789", "25:00:00", "75:00:00"},
        {2147483647, 0, 360000, 1500, "2147483647", "0", "100:00:00", "00"},
        {12345678, 7, 3600, 2880, "12345678", "7", "01:00:00", "47:00:00"},
        {5, 0, 86399, 1441, "5", "0", "23:59:59", "01:01"},
    };
    window->selector = new IOTestSelector;  // a test exists, so the remaining time shows
    window->params.loop = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownCount);
        window->params.durationMinutes = c.minutes;
        IOTestResults snapshot;
        snapshot.kind = 2;
        snapshot.hasWrite = true;
        snapshot.WQy = c.count;
        snapshot.writeErrors = c.errors;
        snapshot.elapsedSecs = c.elapsed;
        Update(snapshot);
        EXPECT_EQ(Shown(window->countLed), c.shownCount);
        if (c.errors != 0) {
            EXPECT_EQ(Shown(window->alarmLed, lightRed, darkRed), c.shownErrors);
        } else {
            EXPECT_EQ(Shown(window->alarmLed), c.shownErrors);
        }
        EXPECT_EQ(Shown(window->elapsedLed), c.shownElapsed);
        EXPECT_EQ(Shown(window->remainingLed), c.shownRemaining);
    }
}

// Between phases the displays keep the last direction; with none yet they are blank.
TEST_F(MainWindowDisplays, BetweenPhasesTheLastDirectionStays)
{
    IOTestResults snapshot;
    Update(snapshot);
    EXPECT_EQ(PaneText(37), "");
    for (DigiString* led : {window->countLed, window->alarmLed, window->averageRateLed, window->currentRateLed}) {
        EXPECT_STREQ(led->getStringValue(), "");
    }
    EXPECT_STREQ(window->elapsedLed->getStringValue(), "-");

    snapshot.kind = 2;
    snapshot.hasWrite = true;
    snapshot.WQy = 9;
    snapshot.elapsedSecs = 75;
    Update(snapshot);
    // The kind is gone but the write count still rises to 10: the caption stays while the figures
    // are still refreshed from the write side.
    snapshot.kind = 0;
    snapshot.WQy = 10;
    Update(snapshot);
    EXPECT_EQ(PaneText(37), "(Writing)");
    EXPECT_EQ(window->countLed->getLongValue(), 10);
    EXPECT_STREQ(window->elapsedLed->getStringValue(), "01:15");
}

// Remaining time: "-" idle, "0" after a stop, "LOOP" for looping tests, never negative.
TEST_F(MainWindowDisplays, RemainingTime)
{
    IOTestResults snapshot;
    snapshot.hasWrite = true;
    snapshot.elapsedSecs = 70;
    window->params.durationMinutes = 2;
    window->params.loop = false;
    Update(snapshot);
    EXPECT_STREQ(window->remainingLed->getStringValue(), "-");

    // A selector alone makes the window count as busy; the same snapshot now shows 2 * 60 - 70 =
    // 50 seconds left.
    window->selector = new IOTestSelector;
    Update(snapshot);
    EXPECT_STREQ(window->remainingLed->getStringValue(), "50");
    EXPECT_FALSE(window->startButton->IsEnabled());
    EXPECT_TRUE(window->stopButton->IsEnabled());
    EXPECT_FALSE(window->settingsButton->IsEnabled());
    // 120 - 500 would be negative, so the display stops at 00.
    snapshot.elapsedSecs = 500;
    Update(snapshot);
    EXPECT_STREQ(window->remainingLed->getStringValue(), "00");
    // Either a duration of -1 or the loop flag gives LOOP; a requested stop goes before the loop
    // flag.
    window->params.durationMinutes = -1;
    Update(snapshot);
    EXPECT_STREQ(window->remainingLed->getStringValue(), "LOOP");
    window->params.durationMinutes = 2;
    window->params.loop = true;
    Update(snapshot);
    EXPECT_STREQ(window->remainingLed->getStringValue(), "LOOP");
    window->stopRequested = true;
    Update(snapshot);
    EXPECT_STREQ(window->remainingLed->getStringValue(), "0");
    EXPECT_FALSE(window->stopButton->IsEnabled());
    window->stopRequested = false;

    // The settings captions: the loop flag, the shared-storage mark.
    window->params.pathIsVarnex = true;
    window->DisplayTestParameters();
    // The loop flag is still set from above, so the caption is not the 2 minutes.
    EXPECT_EQ(PaneText(7), "Loop");
    EXPECT_EQ(PaneText(9), "(VARNEX)");
}

// One chart sample and one measurement line at most every six clock seconds, in the form
// that the snapshot's phases choose; the line goes to the log file only.
TEST_F(MainWindowDisplays, MeasurementLinesAtLeastSixSecondsApart)
{
    struct Case {
        bool hasRead, hasWrite;
        const char* line;
    };
    const Case cases[] = {
        {true, true, " - measurement RQy=1 RAv=2 RCr=3 RTm=4 WQy=5 WAv=6 WCr=7 WTm=8 Elapsed=9"},
        {false, true, " - measurement RQy=n/a RAv=n/a RCr=n/a RTm=n/a WQy=5 WAv=6 WCr=7 WTm=8 Elapsed=9"},
        {true, false, " - measurement RQy=1 RAv=2 RCr=3 RTm=4 WQy=n/a WAv=n/a WCr=n/a WTm=n/a Elapsed=9"},
        {false, false, " - measurement RQy=1 RAv=2 RCr=3 RTm=4 WQy=n/a WAv=n/a WCr=n/a WTm=n/a Elapsed=9"},
    };
    // Mode 2 takes samples of both directions, so no row is refused.
    window->chartMode = 2;
    window->Chart_ClearData();
    window->lastSampleSecs = CTime::GetCurrentTime();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        IOTestResults snapshot;
        snapshot.hasRead = c.hasRead;
        snapshot.hasWrite = c.hasWrite;
        // Eight different values make swapped fields visible in the line.
        snapshot.RQy = 1, snapshot.RAv = 2, snapshot.RCr = 3, snapshot.RTm = 4;
        snapshot.WQy = 5, snapshot.WAv = 6, snapshot.WCr = 7, snapshot.WTm = 8;
        snapshot.elapsedSecs = 9;
        const int samples = window->sampleCount;
        const int lines = Count(Log(), " - measurement ");
        // Advance takes microseconds: five seconds are too few, one more makes six. elapsedSecs
        // stays 9 throughout, so the spacing comes from the clock and not from the snapshot.
        clock.Advance(5'000'000);
        Update(snapshot);
        EXPECT_EQ(window->sampleCount, samples);
        EXPECT_EQ(Count(Log(), " - measurement "), lines);
        clock.Advance(1'000'000);
        Update(snapshot);
        EXPECT_EQ(window->sampleCount, samples + 1);
        EXPECT_EQ(LastLogLine(), c.line);
        Update(snapshot);  // at once again: nothing
        EXPECT_EQ(Count(Log(), " - measurement "), lines + 1);
    }
    EXPECT_EQ(Count(Errors(), " - measurement "), 0);
    EXPECT_EQ(std::string(window->outputLine.GetChars()).find("measurement"), std::string::npos);
    // The line begins with the date-time text.
    const std::string log = Log();
    const size_t at = log.rfind(" - measurement ");
    // If no line came before, rfind gives npos, and npos + 1 wraps to 0, the start of the log.
    const size_t begin = log.rfind('\r', at) + 1;
    EXPECT_EQ(log.substr(begin, at - begin), std::string(CTime::GetCurrentDateTime().GetChars()));
}

// New settings clear the results: the next update blanks the displays and, six seconds
// on, logs a line of zeros in the reads-only form and charts a zero sample.
TEST_F(MainWindowDisplays, TheFirstUpdateAfterNewSettings)
{
    IOTestResults snapshot;
    snapshot.kind = 1;
    snapshot.hasRead = true;
    snapshot.RQy = 40;
    Update(snapshot);
    EXPECT_EQ(window->countLed->getLongValue(), 40);

    window->params.presetID = -1;
    window->params.rwMethod = 0;
    // With no settings window open, the command keeps the params set here.
    window->ObeyCommand(cmd_SettingsChanged, nil);
    EXPECT_EQ(window->lastDirection, 0);
    EXPECT_EQ(window->sampleCount, 0);
    clock.Advance(6'000'000);
    // Update is not used, because its assignment would replace the cleared results that are under
    // test.
    window->results.newData = true;
    window->UpdateUIWithStatus();
    EXPECT_STREQ(window->countLed->getStringValue(), "");
    EXPECT_STREQ(window->alarmLed->getStringValue(), "");
    // Neither phase flag is set after the clearing, which selects the reads-only form.
    EXPECT_EQ(LastLogLine(), " - measurement RQy=0 RAv=0 RCr=0 RTm=0 WQy=n/a WAv=n/a WCr=n/a WTm=n/a Elapsed=0");
    EXPECT_EQ(window->sampleCount, 1);
    EXPECT_FLOAT_EQ(window->chart->get_Series(0)->getPtArray()[0]->get_yValue(), 0);
}

}  // namespace
