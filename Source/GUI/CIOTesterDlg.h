// The main test window: the program's test console.
//
// It owns the settings of the next test, the output manager with the log and error files,
// the results snapshot and, while a test exists, the access-method selector and then the
// worker. Start makes a selector; a later status poll turns the finished selector into a
// worker and starts it; further polls copy the worker's results into the displays until
// the worker is done. A cooperative timer thread calls OnTimer every 333 ms; every third
// call polls the test.
#pragma once

#include "LDialogBox.h"

#include "COutputMgr.h"
#include "CSettingsDlg.h"
#include "CString.h"
#include "IOTestParameters.h"
#include "IOTestResults.h"
#include "StoredIOResults.h"

class CPicture;
class CScroll;
class CSlider;
class CTimerThread;
class DigiString;
class Graph;
class GraphPoint;
class IOTestSelector;
class IOTestWorker;
class LButton;
class LPicture;
class LStdButton;
class LStream;

// Messages of the window's controls.
enum : MessageT {
    msg_OpenSettings = 128,
    msg_CollapseWindows = 130,
    msg_CloseWindow = 131,
    msg_StartTest = 250,
    msg_StopTest = 350,
    msg_ChartScroll = 550,
    msg_ChartStepLeft = 560,
    msg_ChartStepRight = 570,
    msg_ChartZoom = 650
};

// The window's timer thread.
extern CTimerThread* cTimer;

class CIOTesterDlg : public LDialogBox {
public:
    enum : ClassIDT { class_ID = FOUR_CHAR_CODE("IOTD") };

    explicit CIOTesterDlg(LStream* inStream);
    virtual ~CIOTesterDlg();

    void ClickSelf(const SMouseDownEvent& inMouseDown) override;
    void EventMouseUp(const EventRecord& inMacEvent) override;
    void Refresh() override;
    void DrawSelf() override;
    void FinishCreateSelf() override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void DoClose() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    // The test's life.
    void OnTimer();
    void OnStart();
    void OnStop();
    void MaintainTestStatus();
    void HandleCompletedTestSelector();
    void OnClickSettings();
    // New settings from the settings window. While a test runs they are kept for the next
    // Start and shown once the test has ended; the running test's displays keep its own.
    void OnChangeSettings();
    // A tick of the timer that failed (a draw that threw): one line on the error line.
    void ReportTickFailure(long inError);
    bool IsATestRunning();
    bool TestIsStarted();

    // The displays and the measurement line.
    void DisplayTestParameters();
    void UpdateUIWithStatus();
    void LEDS_DisplayWriteResults();
    void LEDS_DisplayReadResults();
    void LogResults(IOTestResults& results);

    // One direction's figures of a results snapshot, as the displays and the measurement
    // line show them.
    struct DirectionFigures {
        const char* label;  // the direction line: "(Reading)" or "(Writing)"
        char letter;        // the measurement line's prefix: 'R' or 'W'
        bool has;           // the direction has begun
        UInt32 count;
        UInt32 currentKBps;
        UInt32 averageKBps;
        UInt32 peakMS;
        UInt32 errors;
    };
    static DirectionFigures ReadFigures(const IOTestResults& snapshot);
    static DirectionFigures WriteFigures(const IOTestResults& snapshot);

    // The chart's feeding and navigation.
    void Chart_SetupSeries();
    void Chart_SetTargetBandwidth(int rate, int divisor);
    void Chart_ClearTargetBandwidth();
    void Chart_ClearChartContents();
    void Chart_SetInfiniteChartX();
    void Chart_ClearData();
    void Chart_SaveAndShowResults(IOTestResults& results);
    bool Chart_AddMeasurementToChart(StoredIOResults& sample);
    void Chart_AdjustVisibleTimeRange(int requested);
    void Chart_SetChartXRange(int position, int width);
    SInt32 SamplesInExcessOfViewableSamples();

    DigiString* remainingLed = nil;
    DigiString* elapsedLed = nil;
    DigiString* countLed = nil;
    DigiString* currentRateLed = nil;
    DigiString* averageRateLed = nil;
    DigiString* alarmLed = nil;
    Graph* chart = nil;
    GraphPoint* lastPoint = nil;
    char* elapsedText = nil;
    char* remainingText = nil;
    CSlider* zoomSlider = nil;
    CScroll* positionScroll = nil;
    LStdButton* startButton = nil;
    LStdButton* stopButton = nil;
    LStdButton* settingsButton = nil;
    LButton* stepLeftButton = nil;
    LButton* stepRightButton = nil;
    LPicture* followPicture = nil;
    LPicture* windowPicture = nil;
    CPicture* activityLight = nil;
    SInt32 sampleCount = 0;
    SInt32 showAll = 1;
    SInt32 visibleWindow = 5;
    // Which series the chart shows; chosen from the read-write method.
    enum ChartMode : SInt32 { kChartReads = 0, kChartWrites = 1, kChartBoth = 2 };
    SInt32 chartMode = kChartBoth;  // a ChartMode
    SInt32 tickCount = 0;
    bool alarmLedNormal = true;
    bool followLatest = true;
    SInt32 lastDirection = IOTestResults::kNone;  // the results kind shown last
    IOTestSelector* selector = nil;
    CSettingsDlg* settingsDlg = nil;
    CString outputLine;
    CString methodName;
    CString errorLine;
    COutputMgr outputMgr;
    UInt32 lastSampleSecs = 0;
    IOTestWorker* worker = nil;
    bool stopRequested = false;
    IOTestParameters params;
    IOTestResults results;

private:
    // The chart navigation steps that several chart operations share: the step buttons
    // enabled and shown, or disabled and hidden; the scroll bar reset to the range 0..0.
    void Chart_ShowStepButtons(bool inShown);
    void Chart_ClearScrollRange();
    // Shows params as new settings: clears the results and the chart, shows the captions.
    void ShowNewSettings();
    // Settings confirmed while a test runs, waiting for its end.
    IOTestParameters nextParams;
    bool nextParamsWaiting = false;
    // The timer thread this window started (cTimer names the newest window's).
    CTimerThread* ownTimer = nil;

    void FrameWindow(SInt16 inOffsetH, SInt16 inOffsetV);
    void ShowAlert(int errorItem, int explanationItem);
    void WriteLine(const char* format, int mask, COutputMgr::outFileLevels level);
    CSettingsDlg* LiveSettingsWindow();
    void DeleteSelector();
    void DeleteWorker();
    void SetPaneText(PaneIDT inPaneID, const char* inText);
    void SetAlarmColors(bool normal);
    // The count, the two rates and the errors of one direction; overflowShown puts
    // "OVERFLOW" on the errors display instead.
    void LEDS_DisplayResults(const DirectionFigures& figures, bool overflowShown);
    void BlankDirectionDisplays();
};
