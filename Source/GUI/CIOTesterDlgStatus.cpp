// The main window's displays: the settings captions, the six digit displays, the status,
// method and error lines, the buttons' states and the measurement line of the log file.
#include "CIOTesterDlg.h"

#include "CIOTesterColors.h"
#include "CTime.h"
#include "DigiString.h"
#include "Graph.h"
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

void CIOTesterDlg::DisplayTestParameters()
{
    params.NormalizeStandardParameters();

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
    case 1:
        chartMode = 1;
        break;
    case 2:
        chartMode = 0;
        break;
    default:
        chartMode = 2;
        break;
    }

    Stage::iStage = 1;
    Chart_ClearChartContents();
    Chart_SetupSeries();

    if (params.rateKBps == -1) {
        chart->set_constLine1Value(0);
        chart->set_constLine2Value(0);
    } else {
        Chart_SetTargetBandwidth(params.rateKBps, 1024);
    }
}

void CIOTesterDlg::UpdateUIWithStatus()
{
    if (results.newData) {
        results.newData = false;
        switch (results.kind) {
        case 1:
            lastDirection = 1;
            LEDS_DisplayReadResults();
            break;
        case 2:
            lastDirection = 2;
            LEDS_DisplayWriteResults();
            break;
        default:
            if (lastDirection == 2) {
                LEDS_DisplayWriteResults();
            } else if (lastDirection == 1) {
                LEDS_DisplayReadResults();
            } else {
                SetPaneText(pane_Direction, "");
                Blank(countLed);
                Blank(alarmLed);
                Blank(averageRateLed);
                Blank(currentRateLed);
            }
            break;
        }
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

    if (!IsATestRunning()) {
        remainingLed->setStringValue("-");
    } else if (stopRequested) {
        remainingLed->setStringValue("0");
    } else if (params.durationMinutes == -1 || params.loop) {
        remainingLed->setStringValue("LOOP");
    } else {
        // Wide enough that no duration can overflow.
        SInt64 remaining = SInt64(params.durationMinutes) * 60 - SInt64(results.elapsedSecs);
        if (remaining < 0) {
            remaining = 0;
        }
        remainingLed->setStringValue(CTime::FormatDuration((unsigned long long)remaining, remainingText));
    }
    DrawLed(remainingLed);

    SetDescriptorForPaneID(pane_MethodName, methodName.GetUChars());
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

void CIOTesterDlg::LEDS_DisplayWriteResults()
{
    SetPaneText(pane_Direction, "(Writing)");
    if (!results.hasWrite) {
        Blank(countLed);
        Blank(alarmLed);
        Blank(averageRateLed);
        Blank(currentRateLed);
        return;
    }
    countLed->setLongValue(long(results.WQy));
    DrawLed(countLed);
    currentRateLed->setFloatValue(MegabytesPerSecond(results.WCr));
    DrawLed(currentRateLed);
    averageRateLed->setFloatValue(MegabytesPerSecond(results.WAv));
    DrawLed(averageRateLed);

    alarmLed->setLongValue(long(results.writeErrors));
    if (alarmLedNormal && results.writeErrors != 0) {
        SetAlarmColors(false);
    } else if (!alarmLedNormal && results.writeErrors == 0) {
        SetAlarmColors(true);
    }
    DrawLed(alarmLed);
}

void CIOTesterDlg::LEDS_DisplayReadResults()
{
    SetPaneText(pane_Direction, "(Reading)");
    if (!results.hasRead) {
        Blank(countLed);
        Blank(alarmLed);
        Blank(averageRateLed);
        Blank(currentRateLed);
        return;
    }
    countLed->setLongValue(long(results.RQy));
    DrawLed(countLed);
    currentRateLed->setFloatValue(MegabytesPerSecond(results.RCr));
    DrawLed(currentRateLed);
    averageRateLed->setFloatValue(MegabytesPerSecond(results.RAv));
    DrawLed(averageRateLed);

    alarmLed->setLongValue(long(results.readErrors));
    if (results.readOverflow || results.writeOverflow) {
        alarmLed->setStringValue("OVERFLOW");
        SetAlarmColors(false);
    } else if (alarmLedNormal && results.readErrors != 0) {
        SetAlarmColors(false);
    } else if (!alarmLedNormal && results.readErrors == 0) {
        SetAlarmColors(true);
    }
    DrawLed(alarmLed);
}

void CIOTesterDlg::LogResults(IOTestResults& snapshot)
{
    char now[kDateTimeBufferSize];
    {
        CString text = CTime::GetCurrentDateTime();
        std::snprintf(now, sizeof now, "%s", text.GetChars());
    }
    char* line = outputMgr.BlockingGetGlobalOutputBuffer();
    const size_t size = size_t(outputMgr.GetGlobalOutputBufferSize());
    // The counts and rates are printed as the signed numbers the log has always shown.
    if (snapshot.hasWrite && snapshot.hasRead) {
        std::snprintf(line, size,
                      "%s - measurement RQy=%d RAv=%d RCr=%d RTm=%d WQy=%d WAv=%d WCr=%d WTm=%d Elapsed=%d\r", now,
                      int(snapshot.RQy), int(snapshot.RAv), int(snapshot.RCr), int(snapshot.RTm), int(snapshot.WQy),
                      int(snapshot.WAv), int(snapshot.WCr), int(snapshot.WTm), int(snapshot.elapsedSecs));
    } else if (snapshot.hasWrite) {
        std::snprintf(line, size,
                      "%s - measurement RQy=n/a RAv=n/a RCr=n/a RTm=n/a WQy=%d WAv=%d WCr=%d WTm=%d Elapsed=%d\r",
                      now, int(snapshot.WQy), int(snapshot.WAv), int(snapshot.WCr), int(snapshot.WTm),
                      int(snapshot.elapsedSecs));
    } else {
        std::snprintf(line, size,
                      "%s - measurement RQy=%d RAv=%d RCr=%d RTm=%d WQy=n/a WAv=n/a WCr=n/a WTm=n/a Elapsed=%d\r",
                      now, int(snapshot.RQy), int(snapshot.RAv), int(snapshot.RCr), int(snapshot.RTm),
                      int(snapshot.elapsedSecs));
    }
    outputMgr.UnBlockingWriteCurrentOutputBuffer(COutputMgr::outToLogFile, COutputMgr::outFileLevel2);
}
