#include "LApplication.h"

#include "Clocks.h"
#include "HostApp.h"
#include "HostModal.h"
#include "LMenuBar.h"
#include "LThread.h"
#include "LWindow.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

LApplication* LApplication::sApplication = nullptr;

namespace {

int sSignalPipe[2] = {-1, -1};

void OnQuitSignal(int)
{
    const char byte = 'q';
    if (sSignalPipe[1] >= 0) {
        [[maybe_unused]] ssize_t n = write(sSignalPipe[1], &byte, 1);
    }
}

// Turns the platform's quit event (QEvent::Quit) into the application's quit request.
class QuitFilter : public QObject {
public:
    explicit QuitFilter(LApplication* inApp) : mApp(inApp) {}
    bool eventFilter(QObject* inWatched, QEvent* inEvent) override
    {
        if (inWatched == QCoreApplication::instance() && inEvent->type() == QEvent::Quit) {
            mApp->HostQuitRequest();
            return true;
        }
        return false;
    }

private:
    LApplication* mApp;
};

}  // namespace

struct LApplication::HostGlue {
    std::unique_ptr<QSocketNotifier> signalNotifier;
    std::unique_ptr<QuitFilter> quitFilter;
    std::unique_ptr<QTimer> waitTimer;
    QMetaObject::Connection stateConnection;
    QMetaObject::Connection commitConnection;
    struct sigaction oldTerm{};
    struct sigaction oldInt{};
    struct sigaction oldHup{};
};

LApplication::LApplication() : mGlue(std::make_unique<HostGlue>())
{
    sApplication = this;
    SetTopCommander(this);
    QApplication& app = Host::EnsureApplication();
    app.setQuitOnLastWindowClosed(false);
    mMenuBar = std::make_unique<LMenuBar>(128);

    mGlue->quitFilter = std::make_unique<QuitFilter>(this);
    app.installEventFilter(mGlue->quitFilter.get());
    mGlue->waitTimer = std::make_unique<QTimer>();
    mGlue->waitTimer->setSingleShot(true);
    mGlue->waitTimer->setTimerType(Qt::PreciseTimer);
    QObject::connect(mGlue->waitTimer.get(), &QTimer::timeout, [] {});

    mGlue->stateConnection = QObject::connect(&app, &QGuiApplication::applicationStateChanged,
                                              [this](Qt::ApplicationState inState) {
                                                  if (inState == Qt::ApplicationActive) {
                                                      HostResume();
                                                  } else if (inState == Qt::ApplicationInactive) {
                                                      HostSuspend();
                                                  }
                                              });
    // The session asks to quit (logout): the same road as every other quit request.
    mGlue->commitConnection = QObject::connect(&app, &QGuiApplication::commitDataRequest,
                                               [this](QSessionManager&) { HostQuitRequest(); });

    if (sSignalPipe[0] < 0 && pipe2(sSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        sSignalPipe[0] = sSignalPipe[1] = -1;
    }
    if (sSignalPipe[0] >= 0) {
        mGlue->signalNotifier = std::make_unique<QSocketNotifier>(sSignalPipe[0], QSocketNotifier::Read);
        QObject::connect(mGlue->signalNotifier.get(), &QSocketNotifier::activated, [this] {
            char buffer[16];
            bool any = false;
            while (read(sSignalPipe[0], buffer, sizeof buffer) > 0) any = true;
            if (any) HostQuitRequest();
        });
        struct sigaction action{};
        action.sa_handler = OnQuitSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, &mGlue->oldTerm);
        sigaction(SIGINT, &action, &mGlue->oldInt);
        sigaction(SIGHUP, &action, &mGlue->oldHup);
    }
}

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
    if (mGlue->signalNotifier) {
        sigaction(SIGTERM, &mGlue->oldTerm, nullptr);
        sigaction(SIGINT, &mGlue->oldInt, nullptr);
        sigaction(SIGHUP, &mGlue->oldHup, nullptr);
        mGlue->signalNotifier.reset();
    }
    QObject::disconnect(mGlue->stateConnection);
    QObject::disconnect(mGlue->commitConnection);
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(mGlue->quitFilter.get());
    }
    mMenuBar.reset();
    if (sApplication == this) sApplication = nullptr;
}

void LApplication::Run()
{
    try {
        Initialize();
    } catch (...) {
    }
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
    SInt64 wait = SInt64(mSleepTime) * 1'000'000 / 60;
    const SInt64 untilWake = ThreadScheduler::MicrosecondsUntilNextWake();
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

    const SInt64 wait = CalcEventWait();
    Clocks::ClockSource& clock = Clocks::Current();
    if (clock.IsSimulated()) {
        if (wait > 0) {
            clock.WaitUntil(clock.MonotonicMicroseconds() + UInt64(wait));
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    } else if (wait > 0) {
        mGlue->waitTimer->start(int((wait + 999) / 1000));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        mGlue->waitTimer->stop();
    } else {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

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

void LApplication::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark,
                                     UInt16& outMark, Str255 outName)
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
    LWindow::DeleteClosedWindows();
}

void LApplication::HostResume()
{
    HostCallback([] {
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
