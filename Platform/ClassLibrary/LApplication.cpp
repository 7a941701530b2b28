/*
 * Starts the program, turns the event loop and takes everything down again. Run drives
 * ProcessNextEvent, which leaves the work of a pass to EventPass unless a modal dialog is up. Quit
 * commands and host quit requests meet in DoQuit, and the loop ends once mState says quitting.
 * Calls from the host into windows or DoQuit go through HostCallback, so an exception does not
 * travel back into the host.
 */
#include "LApplication.h"

#include "Clocks.h"
#include "HostApp.h"
#include "HostModal.h"
#include "LMenuBar.h"
#include "LThread.h"
#include "LWindow.h"

#include <algorithm>

LApplication* LApplication::sApplication = nullptr;

LApplication::LApplication()
{
    sApplication = this;
    SetTopCommander(this);
    mPump = Host::EventPump::Make(*this);
    mMenuBar = std::make_unique<LMenuBar>(128);
}

void LApplication::ActiveChanged(bool inActive)
{
    if (inActive) {
        HostResume();
    } else {
        HostSuspend();
    }
}

// Windows are deleted here, before the LCommander destructor would do it, so that the pump and the
// menu bar still exist while they go. The first loop ends because each sub-commander unlinks
// itself as it is destroyed.
LApplication::~LApplication()
{
    LWindow::DeleteClosedWindows();
    // The windows go with the application (its sub-commanders); windows without a
    // super-commander too.
    while (!GetSubCommanders().empty()) {
        delete GetSubCommanders().back();
    }
    while (!LWindow::GetWindowList().empty()) {
        delete LWindow::GetWindowList().back();
    }
    mPump.reset();
    mMenuBar.reset();
    if (sApplication == this) sApplication = nullptr;
}

void LApplication::Run()
{
    try {
        Initialize();
    } catch (...) {
    }
    // A quit accepted during Initialize has already set the quitting state, and this test keeps
    // it: StartUp still runs, but the loop makes no pass.
    if (mState == programState_StartingUp) {
        mState = programState_ProcessingEvents;
    }
    // The open-application event.
    try {
        StartUp();
    } catch (...) {
    }
    while (mState != programState_Quitting) {
        try {
            ProcessNextEvent();
        } catch (...) {
            // Dropped without a message, as the event loop drops every failed event.
        }
    }
    LWindow::DeleteClosedWindows();
    ThreadScheduler::Shutdown();
}

void LApplication::Initialize() {}

void LApplication::StartUp() {}

void LApplication::DoQuit(SInt32 inSaveOption)
{
    if (AttemptQuit(inSaveOption)) {
        mState = programState_Quitting;
    }
}

SInt64 LApplication::CalcEventWait() const
{
    if (ThreadScheduler::AnyThreadReady()) {
        return 0;
    }
    // Ticks become microseconds: the default of 6 gives 6 * 1,000,000 / 60 = 100,000. The cast
    // comes first so that the product is formed in 64 bits.
    SInt64 wait = SInt64(mSleepTime) * 1'000'000 / 60;
    const SInt64 untilWake = ThreadScheduler::MicrosecondsUntilNextWake();
    // A negative answer sets no limit; a thread due in 20,000 cuts a wait of 100,000 to 20,000.
    if (untilWake >= 0) {
        wait = std::min(wait, untilWake);
    }
    return wait;
}

void LApplication::ProcessNextEvent()
{
    if (Host::ModalActive()) {
        return;  // a dialog's own loop runs; the scheduler is paused meanwhile
    }
    EventPass();
}

void LApplication::EventPass()
{
    // One turn for the other cooperative threads (the yield attachment answers this).
    EventRecord event;
    event.when = TickCount();
    ExecuteAttachments(msg_Event, &event);

    // Worked out after the attachments have run, since a yield there can change which threads are
    // ready.
    const SInt64 wait = CalcEventWait();
    Clocks::ClockSource& clock = Clocks::Current();
    if (clock.IsSimulated()) {
        if (wait > 0) {
            clock.WaitUntil(clock.MonotonicMicroseconds() + UInt64(wait));
        }
        mPump->Pump(0);
    } else {
        // Rounded up to whole milliseconds: 1,500 gives 2 and 1 gives 1, where plain division
        // would give 0 and the loop would spin until the time is reached.
        mPump->Pump(wait > 0 ? int((wait + 999) / 1000) : 0);
    }

    LWindow::UpdateAllWindows();
    LWindow::DeleteClosedWindows();
}

Boolean LApplication::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case cmd_Quit:
        DoQuit(kAEAsk);
        return true;
    case cmd_About:
        ShowAboutBox();
        return true;
    default:
        return LCommander::ObeyCommand(inCommand, ioParam);
    }
}

void LApplication::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                     Str255 outName)
{
    switch (inCommand) {
    case cmd_Quit:
    case cmd_About:
        outEnabled = true;
        break;
    default:
        LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
        break;
    }
}

void LApplication::HostQuitRequest()
{
    HostCallback([this] { DoQuit(kAEAsk); });
    // Stands outside the wrapper, so closed windows are deleted even when DoQuit threw.
    LWindow::DeleteClosedWindows();
}

void LApplication::HostResume()
{
    HostCallback([] {
        // Walks a copy because Resume may change the window list; the lookup skips windows that
        // have left it. One wrapper encloses the whole loop, so an exception from one window ends
        // the round for those after it.
        const std::vector<LWindow*> windows = LWindow::GetWindowList();
        for (LWindow* window : windows) {
            const auto& list = LWindow::GetWindowList();
            if (std::find(list.begin(), list.end(), window) != list.end()) window->Resume();
        }
    });
}

void LApplication::HostSuspend()
{
    HostCallback([] {
        const std::vector<LWindow*> windows = LWindow::GetWindowList();
        for (LWindow* window : windows) {
            const auto& list = LWindow::GetWindowList();
            if (std::find(list.begin(), list.end(), window) != list.end()) window->Suspend();
        }
    });
}
