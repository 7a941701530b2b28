// The main window's displays: the settings captions, the six digit displays, the status,
// method and error lines, the buttons' states and the measurement line of the log file.
#include "CIOTesterDlg.h"

#include "CIOTesterColors.h"
#include "CTime.h"
#include "DigiString.h"
#include "Graph.h"
#include "IOTestParameterCollectionMgr.h"
#include "Stage.h"

#include "LStdControl.h"

#include <cstdio>

namespace {
const PaneIDT pane_TestName = 5;
const PaneIDT pane_Duration = 7;
const PaneIDT pane_SharedStorage = 9;
const PaneIDT pane_Path = 10;
const PaneIDT pane_StatusLine = 18;
const PaneIDT pane_MethodName = 36;
const PaneIDT pane_Direction = 37;
const PaneIDT pane_ErrorLine = 38;

const UInt32 kSampleSpacingSecs = 6;
const int kDateTimeBufferSize = 256;

// A rate in KB/s as MB/s, cut to two decimals.
float MegabytesPerSecond(UInt32 kilobytesPerSecond)
{
    // Both parts are cut, not rounded: 1535 KB/s is 1.499 MB/s, so h is 149, w is 1 and the result
    // is 1.49. Under 0.01 MB/s the result is 0.
    const double v = double(kilobytesPerSecond) * (1.0 / 1024.0);
    const SInt64 h = SInt64(100.0 * v);
    const SInt64 w = SInt64(v);
    if (h == 0) {
        return 0.0f;
    }
    return float(double(w) + double(h - 100 * w) * 0.01);
}

void DrawLed(DigiString* led)
{
    led->Draw(nil);
}

void Blank(DigiString* led)
{
    led->setStringValue("");
    led->Draw(nil);
}
}  // namespace

void CIOTesterDlg::SetPaneText(PaneIDT inPaneID, const char* inText)
{
    CString text(inText);
    SetDescriptorForPaneID(inPaneID, text.GetUChars());
}

// Shows params as a fresh start: the chart loses its samples and gets the series and target lines
// of these settings, so a call during a test would wipe that test's chart.
void CIOTesterDlg::DisplayTestParameters()
{
    // Works on params itself, so it comes before the captions and the chart mode are taken from
    // it.
    IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(params);

    SetDescriptorForPaneID(pane_TestName, params.testName.GetUChars());
    if (params.loop) {
        SetPaneText(pane_Duration, "Loop");
    } else {
        char minutes[16];
        std::snprintf(minutes, sizeof minutes, "%d", int(params.durationMinutes));
        SetPaneText(pane_Duration, minutes);
    }
    if (params.drivePath.IsEmpty()) {
        SetPaneText(pane_Path, "");
    } else {
        SetDescriptorForPaneID(pane_Path, params.drivePath.GetUChars());
    }
    SetPaneText(pane_SharedStorage, params.pathIsVarnex ? "(VARNEX)" : "");

    switch (params.rwMethod) {
    case IOTestParameters::kWritesOnly:
        chartMode = kChartWrites;
        break;
    case IOTestParameters::kReadsOnly:
        chartMode = kChartReads;
        break;
    default:
        chartMode = kChartBoth;
        break;
    }

    Stage::iStage = 1;
    // Clearing removes the series, so it comes before the set-up, which in turn needs the
    // chartMode chosen above.
    Chart_ClearChartContents();
    Chart_SetupSeries();

    // A rate of -1 means no target. Otherwise KB/s over 1024 puts the lines on the MB/s scale of
    // the points.
    if (params.rateKBps == -1) {
        chart->set_constLine1Value(0);
        chart->set_constLine2Value(0);
    } else {
        Chart_SetTargetBandwidth(params.rateKBps, 1024);
    }
}

// Shows the current results. The direction's digits, the chart and the log line wait for newData;
// the times, text lines and buttons are brought up to date on each call.
void CIOTesterDlg::UpdateUIWithStatus()
{
    if (results.newData) {
        results.newData = false;
        switch (results.kind) {
        case IOTestResults::kRead:
            lastDirection = IOTestResults::kRead;
            LEDS_DisplayReadResults();
            break;
        case IOTestResults::kWrite:
            lastDirection = IOTestResults::kWrite;
            LEDS_DisplayWriteResults();
            break;
        default:
            // A snapshot of neither kind keeps the direction shown last, so the displays go blank
            // only if there has been none.
            if (lastDirection == IOTestResults::kWrite) {
                LEDS_DisplayWriteResults();
            } else if (lastDirection == IOTestResults::kRead) {
                LEDS_DisplayReadResults();
            } else {
                SetPaneText(pane_Direction, "");
                BlankDirectionDisplays();
            }
            break;
        }
        // One chart point and one log line at most every 6 seconds: after a sample at 100, a
        // snapshot at 103 is passed over and the first from 106 on is taken. The unsigned
        // difference gets very large if the clock is set back, so sampling goes on at once.
        if (UInt32(CTime::GetCurrentTime() - lastSampleSecs) >= kSampleSpacingSecs) {
            Chart_SaveAndShowResults(results);
            LogResults(results);
            lastSampleSecs = CTime::GetCurrentTime();
        }
    }

    if (results.hasRead || results.hasWrite) {
        elapsedLed->setStringValue(CTime::FormatDuration(results.elapsedSecs, elapsedText));
    } else {
        elapsedLed->setStringValue("-");
    }
    DrawLed(elapsedLed);

    // The order decides: a test asked to stop shows 0 even when it loops, and a test without an
    // end shows LOOP.
    if (!IsATestRunning()) {
        remainingLed->setStringValue("-");
    } else if (stopRequested) {
        remainingLed->setStringValue("0");
    } else if (params.durationMinutes == -1 || params.loop) {
        remainingLed->setStringValue("LOOP");
    } else {
        // Wide enough that no duration can overflow.
        SInt64 remaining = SInt64(params.durationMinutes) * 60 - SInt64(results.elapsedSecs);
        // 2 minutes with 45 seconds gone leave 75. A test that outlasts its duration gives a
        // negative number, which the unsigned cast below would turn into a huge one.
        if (remaining < 0) {
            remaining = 0;
        }
        remainingLed->setStringValue(CTime::FormatDuration(static_cast<unsigned long long>(remaining), remainingText));
    }
    DrawLed(remainingLed);

    SetDescriptorForPaneID(pane_MethodName, methodName.GetUChars());
    // An empty status or error text leaves its line as it was, while the method name above is
    // written even when empty.
    if (!outputLine.IsEmpty()) {
        SetDescriptorForPaneID(pane_StatusLine, outputLine.GetUChars());
    }
    if (!errorLine.IsEmpty()) {
        SetDescriptorForPaneID(pane_ErrorLine, errorLine.GetUChars());
    }

    if (!IsATestRunning()) {
        startButton->Enable();
        stopButton->Disable();
        settingsButton->Enable();
    } else {
        startButton->Disable();
        if (stopRequested) {
            stopButton->Disable();
        } else {
            stopButton->Enable();
        }
        settingsButton->Disable();
    }
}

void CIOTesterDlg::SetAlarmColors(bool normal)
{
    alarmLed->setBackColor(lightGray);
    if (normal) {
        alarmLed->setTextColor(darkGreen, lightGreen);
    } else {
        alarmLed->setTextColor(darkRed, lightRed);
    }
    alarmLedNormal = normal;
}

CIOTesterDlg::DirectionFigures CIOTesterDlg::ReadFigures(const IOTestResults& snapshot)
{
    // Filled by position: the current rate comes before the average. The five figures after "has"
    // share one type, so a swapped pair would compile and show under the wrong name.
    return {"(Reading)",  'R',          snapshot.hasRead, snapshot.RQy,
            snapshot.RCr, snapshot.RAv, snapshot.RTm,     snapshot.readErrors};
}

CIOTesterDlg::DirectionFigures CIOTesterDlg::WriteFigures(const IOTestResults& snapshot)
{
    return {"(Writing)",  'W',          snapshot.hasWrite, snapshot.WQy,
            snapshot.WCr, snapshot.WAv, snapshot.WTm,      snapshot.writeErrors};
}

void CIOTesterDlg::BlankDirectionDisplays()
{
    Blank(countLed);
    Blank(alarmLed);
    Blank(averageRateLed);
    Blank(currentRateLed);
}

void CIOTesterDlg::LEDS_DisplayResults(const DirectionFigures& figures, bool overflowShown)
{
    SetPaneText(pane_Direction, figures.label);
    // A direction that has not begun is blank rather than 0; the alarm colours stay as they are.
    if (!figures.has) {
        BlankDirectionDisplays();
        return;
    }
    countLed->setLongValue(long(figures.count));
    DrawLed(countLed);
    currentRateLed->setFloatValue(MegabytesPerSecond(figures.currentKBps));
    DrawLed(currentRateLed);
    averageRateLed->setFloatValue(MegabytesPerSecond(figures.averageKBps));
    DrawLed(averageRateLed);

    alarmLed->setLongValue(long(figures.errors));
    if (overflowShown) {
        // Replaces the number set just before. Once the overflow is gone, the last branch restores
        // the normal colours if there are no errors.
        alarmLed->setStringValue("OVERFLOW");
        SetAlarmColors(false);
    } else if (alarmLedNormal && figures.errors != 0) {
        SetAlarmColors(false);
    } else if (!alarmLedNormal && figures.errors == 0) {
        SetAlarmColors(true);
    }
    DrawLed(alarmLed);
}

// Writes never show OVERFLOW; reads show it once either count has stopped at its limit.
void CIOTesterDlg::LEDS_DisplayWriteResults()
{
    LEDS_DisplayResults(WriteFigures(results), false);
}

void CIOTesterDlg::LEDS_DisplayReadResults()
{
    LEDS_DisplayResults(ReadFigures(results), results.readOverflow || results.writeOverflow);
}

namespace {
// One direction's part of the measurement line, as signed decimal numbers, or n/a for
// each figure.
void MeasurementPart(char* part, size_t size, const CIOTesterDlg::DirectionFigures& figures, bool shown)
{
    const char c = figures.letter;
    if (shown) {
        // Reads come out as RQy=4 RAv=2048 RCr=1024 RTm=30, the average before the current rate.
        // Four numbers of at most 11 characters make 63 in all, well inside the buffers of 256.
        std::snprintf(part, size, "%cQy=%d %cAv=%d %cCr=%d %cTm=%d", c, int(figures.count), c, int(figures.averageKBps),
                      c, int(figures.currentKBps), c, int(figures.peakMS));
    } else {
        std::snprintf(part, size, "%cQy=n/a %cAv=n/a %cCr=n/a %cTm=n/a", c, c, c, c);
    }
}
}  // namespace

void CIOTesterDlg::LogResults(IOTestResults& snapshot)
{
    char now[kDateTimeBufferSize];
    {
        CString text = CTime::GetCurrentDateTime();
        // The text is copied because the CString ends with this block; a longer one would be cut
        // at 255 bytes.
        std::snprintf(now, sizeof now, "%s", text.GetChars());
    }
    // The read figures are printed unless only writes have begun (a snapshot before any
    // transfer prints its zero read figures); the write figures once writes have begun.
    char readPart[kDateTimeBufferSize];
    char writePart[kDateTimeBufferSize];
    MeasurementPart(readPart, sizeof readPart, ReadFigures(snapshot), snapshot.hasRead || !snapshot.hasWrite);
    MeasurementPart(writePart, sizeof writePart, WriteFigures(snapshot), snapshot.hasWrite);
    outputMgr.Write(COutputMgr::outToLogFile, COutputMgr::outFileLevel2, "%s - measurement %s %s Elapsed=%d\r", now,
                    readPart, writePart, int(snapshot.elapsedSecs));
}
