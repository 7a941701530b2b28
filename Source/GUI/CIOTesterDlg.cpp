/*
 * Runs the tester's main window and carries a test from start to end on timer ticks. OnStart
 * creates a selector; OnTimer polls it through MaintainTestStatus, and once it is done
 * HandleCompletedTestSelector replaces it with the worker for the chosen access method, which is
 * polled in turn until it finishes. The selector and worker pointers are themselves the running
 * state: a test runs while either is set. Stopping is a request that takes effect at a later poll,
 * and settings confirmed during a test wait in nextParams until it is over.
 */
#include "CIOTesterDlg.h"

#include "PlainAlert.h"

#include "CIOTester.h"
#include "CIOTesterColors.h"
#include "CPicture.h"
#include "CScroll.h"
#include "CSettingsDlg.h"
#include "CShutDownDlg.h"
#include "CShutdownThread.h"
#include "CSlider.h"
#include "CTime.h"
#include "CTimerThread.h"
#include "DigiString.h"
#include "Graph.h"
#include "IOTestSelector.h"
#include "IOTestWorker.h"
#include "Legend.h"
#include "MACWorker.h"
#include "PosixFileWorker.h"
#include "SelfTestFileWorker.h"
#include "Stage.h"
#include "ZORLANLoader.h"

#include "Appearance.h"
#include "Dialogs.h"
#include "LException.h"
#include "LPicture.h"
#include "LStdControl.h"
#include "QuickDraw.h"
#include "UReanimator.h"
#include "Windows.h"

#include <cstdio>
#include <cstring>

// The timer thread of the window created last. Each window also keeps its own in ownTimer, so that
// it can tell whether this one is still its own.
CTimerThread* cTimer = nil;

namespace {
const ResIDT listener_MainWindow = 128;
const ResIDT layout_Settings = 2129;
const ResIDT layout_ShutDown = 131;

const PaneIDT pane_ElapsedLed = 210;
const PaneIDT pane_RemainingLed = 220;
const PaneIDT pane_CountLed = 230;
const PaneIDT pane_CurrentRateLed = 240;
const PaneIDT pane_AverageRateLed = 250;
const PaneIDT pane_AlarmLed = 260;
const PaneIDT pane_Chart = 300;
const PaneIDT pane_ZoomSlider = 1;
const PaneIDT pane_PositionScroll = 2;
const PaneIDT pane_StepLeftSeparate = 860;
const PaneIDT pane_StepLeftTogether = 760;
const PaneIDT pane_StepRight = 770;
const PaneIDT pane_Start = 15;
const PaneIDT pane_Stop = 16;
const PaneIDT pane_Settings = 11;
const PaneIDT pane_ActivityLight = 26;
const PaneIDT pane_WindowPicture = 27;
const PaneIDT pane_FollowPicture = 40;
const PaneIDT pane_ErrorLine = 38;

const UInt32 kSelectionSettleMS = 500;
const int kTextBufferSize = CTime::kDurationTextSize;  // a time of many hours fits
const int kDateTimeBufferSize = 256;

// The window's frame colour.
const RGBColor frameColor = {0x9000, 0x3A00, 0xAC00};

// Throws when the pane is absent and also when it has another class, since the cast gives nil in
// both cases.
template <class T> T* FindRequired(LView& inView, PaneIDT inPaneID)
{
    T* pane = dynamic_cast<T*>(inView.FindPaneByID(inPaneID));
    ThrowIfNil_(pane);
    return pane;
}

// Gives nil for a missing pane or one of another class; the caller has to test for it.
template <class T> T* FindOptional(LView& inView, PaneIDT inPaneID)
{
    return dynamic_cast<T*>(inView.FindPaneByID(inPaneID));
}

// The current date-time text, copied out of the shared conversion buffer.
void CopyDateTime(char* outText)
{
    CString now = CTime::GetCurrentDateTime();
    std::snprintf(outText, kDateTimeBufferSize, "%s", now.GetChars());
}
}  // namespace

// The library loaded here is unloaded in DoClose, when the window closes with no test running.
// Both text buffers start as empty strings so that they can be read before the first time is
// written.
CIOTesterDlg::CIOTesterDlg(LStream* inStream) : LDialogBox(inStream)
{
    elapsedText = new char[kTextBufferSize];
    remainingText = new char[kTextBufferSize];
    elapsedText[0] = 0;
    remainingText[0] = 0;
    ZORLANLoader::LoadZORLANLibrary();
}

CIOTesterDlg::~CIOTesterDlg()
{
    delete[] elapsedText;
    delete[] remainingText;
    elapsedText = nil;
    remainingText = nil;
    for (DigiString** led : {&remainingLed, &elapsedLed, &countLed, &currentRateLed, &averageRateLed, &alarmLed}) {
        delete *led;
        *led = nil;
    }
    outputMgr.CloseFiles();
    // The timer thread must never call a window that is gone: it ends at its next tick.
    if (ownTimer != nil) {
        ownTimer->target = nil;
        // Another window may have put its own thread in the global since; only this window's
        // thread is cleared from it.
        if (cTimer == ownTimer) {
            cTimer = nil;
        }
    }
}

void CIOTesterDlg::ClickSelf(const SMouseDownEvent&) {}

void CIOTesterDlg::EventMouseUp(const EventRecord&) {}

// The order matters: the panes are looked up first because the chart, display and status calls
// below use them, and the timer starts last so that its first tick finds a complete window.
void CIOTesterDlg::FinishCreateSelf()
{
    elapsedLed = FindRequired<DigiString>(*this, pane_ElapsedLed);
    remainingLed = FindRequired<DigiString>(*this, pane_RemainingLed);
    countLed = FindRequired<DigiString>(*this, pane_CountLed);
    currentRateLed = FindRequired<DigiString>(*this, pane_CurrentRateLed);
    averageRateLed = FindRequired<DigiString>(*this, pane_AverageRateLed);
    alarmLed = FindRequired<DigiString>(*this, pane_AlarmLed);
    chart = FindRequired<Graph>(*this, pane_Chart);
    zoomSlider = FindRequired<CSlider>(*this, pane_ZoomSlider);
    positionScroll = FindRequired<CScroll>(*this, pane_PositionScroll);

    ThemeScrollBarArrowStyle arrows = kThemeScrollBarArrowsSingle;
    GetThemeScrollBarArrowStyle(&arrows);
    // The layout holds two step-left buttons, one for each scroll bar arrow style of the system
    // theme. The one that does not match is disabled and hidden, and the scroll bar is told which
    // style is in use.
    if (arrows == kThemeScrollBarArrowsSingle) {
        if (LButton* unused = FindOptional<LButton>(*this, pane_StepLeftTogether)) {
            unused->Disable();
            unused->Hide();
        }
        stepLeftButton = FindOptional<LButton>(*this, pane_StepLeftSeparate);
        positionScroll->arrowStyle = 1;
    } else {
        if (LPane* unused = FindPaneByID(pane_StepLeftSeparate)) {
            unused->Disable();
            unused->Hide();
        }
        stepLeftButton = FindOptional<LButton>(*this, pane_StepLeftTogether);
        positionScroll->arrowStyle = 2;
    }
    stepRightButton = FindOptional<LButton>(*this, pane_StepRight);

    startButton = FindRequired<LStdButton>(*this, pane_Start);
    stopButton = FindRequired<LStdButton>(*this, pane_Stop);
    stopButton->Disable();
    settingsButton = FindRequired<LStdButton>(*this, pane_Settings);
    activityLight = FindRequired<CPicture>(*this, pane_ActivityLight);
    windowPicture = FindRequired<LPicture>(*this, pane_WindowPicture);
    followPicture = FindRequired<LPicture>(*this, pane_FollowPicture);

    chart->set_backColor(darkGray);
    chart->set_graphAreaBackColor(lightGray);
    // A Point is given as vertical, then horizontal: the plot area runs from 80 to 580 across and
    // from 15 to 225 down, so it is 500 pixels wide and 210 high.
    chart->set_ptRelativeTopLeft(Point{15, 80});
    chart->set_ptRelativeBottomRight(Point{225, 580});
    Legend* legend = chart->get_Legend();
    legend->set_ptRelativeTopLeft(Point{60, 600});
    legend->set_backColor(cream);
    legend->set_foreColor(black);

    Chart_ClearChartContents();
    Chart_SetupSeries();

    for (DigiString* led : {elapsedLed, remainingLed, countLed, currentRateLed, averageRateLed, alarmLed}) {
        led->setBackColor(lightGray);
        led->setTextColor(darkGreen, lightGreen);
    }

    LDialogBox::FinishCreateSelf();
    UReanimator::LinkListenerToControls(this, this, listener_MainWindow);

    DisplayTestParameters();
    UpdateUIWithStatus();

    outputMgr.SetOutputCStrPtr(&outputLine);
    outputMgr.SetErrCStrPtr(&errorLine);

    cTimer = new CTimerThread;
    // The target is set before Resume, so the thread has its window from the first tick.
    cTimer->target = this;
    ownTimer = cTimer;
    cTimer->Resume();
}

void CIOTesterDlg::OnTimer()
{
    // Only the first tick finds a count of 0; it puts the default parameters in place and shows
    // them.
    if (tickCount == 0) {
        tickCount = 1;
        params = IOTestParameters();
        DisplayTestParameters();
    }
    tickCount += 1;
    // Ticks come more often than the test needs polling: the status is taken at counts 3, 6, 9 and
    // so on, while the activity light below is drawn at every tick of a running test.
    if (IsATestRunning() && tickCount % 3 == 0) {
        MaintainTestStatus();
        UpdateUIWithStatus();
    }
    // Asked again because the poll above may just have ended the test; waiting settings are then
    // applied within the same tick.
    if (IsATestRunning()) {
        activityLight->Draw(nil);
    } else if (nextParamsWaiting) {  // settings confirmed during the test that has ended
        nextParamsWaiting = false;
        params = nextParams;
        ShowNewSettings();
    }
}

// The message reaches errorLine through the string pointer given to outputMgr in FinishCreateSelf,
// so Write has to come before the pane is set.
void CIOTesterDlg::ReportTickFailure(long inError)
{
    char now[kDateTimeBufferSize];
    CopyDateTime(now);
    outputMgr.Write(COutputMgr::outToErrorText, COutputMgr::outFileLevel2,
                    "Could not update the window (error %ld).  %s\r", inError, now);
    // The pane directly: the update that shows the error line may be what failed.
    SetDescriptorForPaneID(pane_ErrorLine, errorLine.GetUChars());
}

void CIOTesterDlg::OnStart()
{
    if (IsATestRunning()) {
        ShowAlert(19, 20);
        return;
    }
    Stage::iStage = 1;
    Chart_ClearChartContents();
    Chart_SetupSeries();
    // From here on IsATestRunning is true, so a second Start is refused even before the selection
    // itself begins on the last line.
    selector = new IOTestSelector;
    methodName.Empty();
    errorLine.Empty();
    SetDescriptorForPaneID(pane_ErrorLine, errorLine.GetUChars());
    Stage::iStage = 2;
    UpdateUIWithStatus();
    params.LogToStdOut(outputMgr);
    WriteLine("Selecting file access protocol and generating test object... %s\r",
              COutputMgr::outToLogFile | COutputMgr::outToStatusText, COutputMgr::outFileLevel2);
    selector->BeginTestSelection(params);
}

// Only asks for the end: the buttons change at once, but the selector or worker lives on until a
// later poll finds it done. During selection there is no worker to tell, so stopRequested alone
// carries the request to HandleCompletedTestSelector.
void CIOTesterDlg::OnStop()
{
    stopButton->Disable();
    startButton->Enable();
    if (IsATestRunning()) {
        stopRequested = true;
        if (worker != nil) {
            worker->SetStop();
        }
    }
}

void CIOTesterDlg::MaintainTestStatus()
{
    if (selector != nil) {
        if (selector->IsDone()) {
            HandleCompletedTestSelector();
        }
        return;
    }
    if (worker != nil) {
        // The results are fetched before IsDone is asked, so the figures of the final poll are
        // kept when the worker is deleted.
        worker->GetTestResults(results);
        if (worker->IsDone()) {
            DeleteWorker();
            stopRequested = false;
            WriteLine("Test stopped %s\r",
                      COutputMgr::outToLogFile | COutputMgr::outToErrorFile | COutputMgr::outToStatusText,
                      COutputMgr::outFileLevel2);
        }
    }
}

// Turns a finished selection into a running worker. A stop requested during selection ends the
// test here, before any worker is built.
void CIOTesterDlg::HandleCompletedTestSelector()
{
    if (stopRequested) {
        DeleteSelector();
        stopRequested = false;
        return;
    }
    Chart_ClearChartContents();
    Chart_SetupSeries();
    methodName.Empty();

    // Stays nil for a method without a case below, which leads to the alert at the end.
    IOTestWorker* built = nil;
    switch (selector->GetSelectedFileAccessMethod()) {
    case IOTestParameters::kMacFileAPI:
        built = new MACWorker;
        methodName = "MAC File API";
        break;
    case IOTestParameters::kSelfTest:
        built = new SelfTestFileWorker;
        methodName = "Self Test";
        break;
    case IOTestParameters::kPosixAPI:
        built = new PosixFileWorker;
        methodName = "Posix API Test";
        break;
    default:
        break;
    }

    char now[kDateTimeBufferSize];
    CopyDateTime(now);
    outputMgr.Write(COutputMgr::outToLogFile | COutputMgr::outToStatusText, COutputMgr::outFileLevel1,
                    "Selected Test Method: '%s' - %s\r", methodName.GetChars(), now);

    // The worker is stored before the selector goes, so with a worker built IsATestRunning does
    // not turn false in between.
    worker = built;
    DeleteSelector();

    if (worker != nil) {
        if (stopRequested) {  // Stop arrived while the line above yielded: the worker must hear it
            worker->SetStop();
        }
        // Parameters and output manager are handed over before StartWorker, so the worker has both
        // when it starts.
        worker->SetTestParameters(params);
        worker->SetOutputMgr(&outputMgr);
        UpdateUIWithStatus();
        // Paints the window now instead of waiting for an update event, so the selected method is
        // on show during the pause. The sleep lets other threads run, and a Stop in that time
        // reaches the worker through OnStop.
        Draw(nil);
        LThread::sThread->Sleep(kSelectionSettleMS);
        if (!worker->StartWorker()) {
            stopRequested = false;
            ShowAlert(15, 21);
            WriteLine(
                "Could not start test.  The path may be invalid or the file access method may be "
                "incorrectly set.  %s\r",
                COutputMgr::outToErrorFile | COutputMgr::outToErrorText, COutputMgr::outFileLevel2);
            // A worker that did not start is removed here; left in place, it would keep
            // IsATestRunning true and block the next Start.
            DeleteWorker();
        }
        UpdateUIWithStatus();
    } else {
        ShowAlert(15, 23);
        WriteLine("Could not select an appropriate test object and access method... %s\r",
                  COutputMgr::outToErrorFile | COutputMgr::outToErrorText, COutputMgr::outFileLevel2);
        stopRequested = false;
    }
}

// The settings window opened last, while it still exists (a closed one is deleted later
// by the class library, so the pointer alone may name a window that is gone).
CSettingsDlg* CIOTesterDlg::LiveSettingsWindow()
{
    // Compares settingsDlg only by address with the sub-commanders that still exist and never
    // reads through it, as it may point to a deleted window. Without a match the pointer is
    // cleared.
    for (LCommander* sub : GetSubCommanders()) {
        CSettingsDlg* dialog = dynamic_cast<CSettingsDlg*>(sub);
        if (dialog != nil && dialog == settingsDlg) {
            return dialog;
        }
    }
    settingsDlg = nil;
    return nil;
}

void CIOTesterDlg::OnClickSettings()
{
    // One settings window at a time: its record is the one that comes back.
    if (CSettingsDlg* open = LiveSettingsWindow(); open != nil && open->IsVisibleOwn()) {
        open->Select();
        return;
    }
    // A settings window that is hidden does not count as open, so a new one replaces it in
    // settingsDlg. It edits its own testParams, and params stays unchanged until OnChangeSettings.
    // All the set-up comes before Show, so the window appears complete.
    settingsDlg = dynamic_cast<CSettingsDlg*>(LWindow::CreateWindow(layout_Settings, this));
    ThrowIfNil_(settingsDlg);
    settingsDlg->testParams = params;
    settingsDlg->outputMgr = &outputMgr;
    settingsDlg->ShowTestParametersInControls(true);
    settingsDlg->vSetCustomWindow(true);
    // Any preset other than -1 gets the adjusted window, moved down by 110 pixels: a top of 100
    // becomes 210. The bounds are read after AdjustSettingWindow, so they are those of the
    // adjusted window. A presetID of -1 is labelled "Custom" and has pane 1000 disabled.
    if (params.presetID != -1) {
        settingsDlg->AdjustSettingWindow();
        Rect bounds;
        settingsDlg->GetGlobalBounds(bounds);
        settingsDlg->MoveWindowTo(bounds.left, SInt16(bounds.top + 110));
    } else {
        LView* view = FindRequired<LView>(*settingsDlg, 100);
        CString custom("Custom");
        view->SetDescriptorForPaneID(2000, custom.GetUChars());
        FindRequired<LPane>(*view, 1000)->Disable();
    }
    settingsDlg->Show();
}

// Takes the record from the settings window if it still exists, otherwise the current settings
// again. During a test a second confirmation overwrites the first, so only the last one is applied
// by OnTimer.
void CIOTesterDlg::OnChangeSettings()
{
    IOTestParameters confirmed = params;
    if (CSettingsDlg* sender = LiveSettingsWindow()) {  // the settings window holds the record
        confirmed = sender->testParams;
    }
    if (IsATestRunning()) {
        // The running test keeps its own settings on show; these wait for its end.
        nextParams = confirmed;
        nextParamsWaiting = true;
        return;
    }
    params = confirmed;
    ShowNewSettings();
}

// Clears the method name, results and chart of the former settings, so that old figures do not
// stand beside the new parameters. Callers assign params first.
void CIOTesterDlg::ShowNewSettings()
{
    methodName.Empty();
    results.ClearResults();
    lastSampleSecs = CTime::GetCurrentTime();
    Chart_ClearChartContents();
    Chart_SetupSeries();
    DisplayTestParameters();
    lastDirection = IOTestResults::kNone;
}

// A stop request does not change the answer; it turns false only when DeleteSelector or
// DeleteWorker has cleared the last pointer.
bool CIOTesterDlg::IsATestRunning()
{
    return selector != nil || worker != nil;
}

bool CIOTesterDlg::TestIsStarted()
{
    return IsATestRunning();
}

// Returning true marks the command as handled; anything else goes on to LWindow.
Boolean CIOTesterDlg::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case cmd_Close:
        DoClose();
        return true;
    case cmd_SettingsChanged:
        OnChangeSettings();
        return true;
    default:
        return LWindow::ObeyCommand(inCommand, ioParam);
    }
}

void CIOTesterDlg::ListenToMessage(MessageT inMessage, void*)
{
    switch (inMessage) {
    case msg_OpenSettings:
        OnClickSettings();
        break;
    case msg_CollapseWindows:
        CollapseAllWindows(true);
        break;
    case msg_CloseWindow:
        DoClose();
        break;
    case msg_StartTest:
        OnStart();
        break;
    case msg_StopTest:
        OnStop();
        break;
    case msg_ChartScroll:
        // With showAll at 1 the scroll position is ignored and the chart keeps its range.
        if (showAll != 1) {
            Chart_SetChartXRange(positionScroll->GetValue(), visibleWindow);
        }
        break;
    case msg_ChartStepLeft:
        // At the end of the scroll range a step does nothing, so neither the value nor the chart
        // range is set again.
        if (positionScroll->GetValue() != positionScroll->GetMinValue()) {
            positionScroll->SetValue(positionScroll->GetValue() - 1);
            Chart_SetChartXRange(positionScroll->GetValue(), visibleWindow);
        }
        break;
    case msg_ChartStepRight:
        if (positionScroll->GetValue() != positionScroll->GetMaxValue()) {
            positionScroll->SetValue(positionScroll->GetValue() + 1);
            Chart_SetChartXRange(positionScroll->GetValue(), visibleWindow);
        }
        break;
    case msg_ChartZoom:
        // A higher slider value gives a smaller number: with 100 samples, slider 1 passes 105 and
        // slider 6 passes 100.
        Chart_AdjustVisibleTimeRange(6 - zoomSlider->GetValue() + sampleCount);
        break;
    default:
        break;
    }
}

// Without a test the library is unloaded and the application told to quit. During one, the test is
// asked to stop and a shutdown window opens, with a thread of its own, while the timer ticks go on
// to bring the test to its end.
void CIOTesterDlg::DoClose()
{
    if (!IsATestRunning()) {
        ZORLANLoader::UnLoadZORLANLibrary();
        char quitAtOnce = 0;
        ProcessCommand(cmd_QuitApp, &quitAtOnce);
        return;
    }
    stopRequested = true;
    if (worker != nil) {
        worker->SetStop();
    }
    CShutDownDlg* shutDown = dynamic_cast<CShutDownDlg*>(LWindow::CreateWindow(layout_ShutDown, this));
    ThrowIfNil_(shutDown);
    // The question reads the state anew at each call. It holds a pointer to this window, which
    // therefore has to exist for as long as the question can be asked.
    shutDown->SetTestRunningQuestion([this] { return IsATestRunning(); });
    CShutdownThread* thread = new CShutdownThread;
    thread->target = shutDown;
    thread->Resume();
}

void CIOTesterDlg::DrawSelf()
{
    LWindow::DrawSelf();
    FrameWindow(0, 0);
}

// LView::Refresh only marks the area for a later update, so the frame and image are also drawn at
// once, provided the window can be focused for drawing.
void CIOTesterDlg::Refresh()
{
    LView::Refresh();
    if (FocusDraw()) {
        Rect local;
        CalcLocalFrameRect(local);
        FrameWindow(local.left, local.top);
        ShowImage();
    }
}

void CIOTesterDlg::FrameWindow(SInt16 inOffsetH, SInt16 inOffsetV)
{
    Rect local;
    CalcLocalFrameRect(local);
    const SInt16 width = SInt16(local.right - local.left);
    const SInt16 height = SInt16(local.bottom - local.top);
    // The order is top, left, bottom, right. A 640 by 480 window with no offset gives 22, 8, 476,
    // 632; the offsets shift the frame without changing its size.
    Rect frame = {SInt16(22 + inOffsetV), SInt16(8 + inOffsetH), SInt16(height - 4 + inOffsetV),
                  SInt16(width - 8 + inOffsetH)};
    PenSize(4, 4);
    RGBForeColor(&frameColor);
    FrameRoundRect(&frame, 30, 30);
    PenNormal();
}

void CIOTesterDlg::ShowAlert(int errorItem, int explanationItem)
{
    ShowPlainAlert(errorItem, explanationItem);
}

// The format needs exactly one %s, which receives the current date and time; a line with other
// values calls outputMgr.Write directly.
void CIOTesterDlg::WriteLine(const char* format, int mask, COutputMgr::outFileLevels level)
{
    char now[kDateTimeBufferSize];
    CopyDateTime(now);
    outputMgr.Write(mask, level, format, now);
}

// An exception caught here is dropped so that the pointer is cleared in any case; otherwise
// IsATestRunning would stay true. A nil selector is harmless to delete.
void CIOTesterDlg::DeleteSelector()
{
    try {
        delete selector;
    } catch (...) {
    }
    selector = nil;
}

// Works like DeleteSelector. Once the worker is cleared, Start is accepted again and OnTimer can
// apply waiting settings.
void CIOTesterDlg::DeleteWorker()
{
    try {
        delete worker;
    } catch (...) {
    }
    worker = nil;
}
