/*
 * Holds the process's QApplication and turns Qt and system events into calls on an
 * ApplicationClient. Quit requests arrive through an event filter, the session manager or a
 * signal, and each road ends in QuitRequested. A signal first travels through a pipe, so that the
 * client is called from the event loop and not from inside a signal handler. Nothing is delivered
 * unless the owner keeps calling Pump.
 */
#include "HostApp.h"

#include "QtApp.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

namespace Host {

QApplication& QtApplication()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *app;
    }
    // QApplication keeps references to argc and argv, so they must live as long as it does; hence
    // the statics.
    static int argc = 1;
    static char name[] = "IOVantrel";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: windows and ports may outlive any scope that asked.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void EnsureApplication()
{
    QtApplication();
}

namespace {

// Index 0 is the read end, 1 the write end, -1 means no pipe. The pipe is made once and reused by
// later pumps; the destructor leaves it open.
int sSignalPipe[2] = {-1, -1};

void OnQuitSignal(int)
{
    const char byte = 'q';
    if (sSignalPipe[1] >= 0) {
        // write may be called in a signal handler; Qt and the client may not. If the pipe is full
        // the byte is dropped, which loses nothing, as unread bytes already announce a quit.
        [[maybe_unused]] ssize_t n = write(sSignalPipe[1], &byte, 1);
    }
}

// Turns the platform's quit event (QEvent::Quit) into the client's quit request.
class QuitFilter : public QObject {
public:
    explicit QuitFilter(ApplicationClient& inClient) : mClient(inClient) {}
    bool eventFilter(QObject* inWatched, QEvent* inEvent) override
    {
        // A filter on the application object sees the events of other objects too, hence the first
        // test. Returning true stops the event, so Qt does not quit by itself and the client
        // decides.
        if (inWatched == QCoreApplication::instance() && inEvent->type() == QEvent::Quit) {
            mClient.QuitRequested();
            return true;
        }
        return false;
    }

private:
    ApplicationClient& mClient;
};

class QtEventPump final : public EventPump {
public:
    explicit QtEventPump(ApplicationClient& inClient) : mQuitFilter(inClient)
    {
        QApplication& app = QtApplication();
        // Without this Qt would quit by itself when the last window closes.
        app.setQuitOnLastWindowClosed(false);
        app.installEventFilter(&mQuitFilter);
        mWaitTimer.setSingleShot(true);
        mWaitTimer.setTimerType(Qt::PreciseTimer);
        // The slot has nothing to do: the timer's firing is itself the event that ends the wait in
        // Pump.
        QObject::connect(&mWaitTimer, &QTimer::timeout, [] {});

        ApplicationClient* client = &inClient;
        mStateConnection =
            QObject::connect(&app, &QGuiApplication::applicationStateChanged, [client](Qt::ApplicationState inState) {
                if (inState == Qt::ApplicationActive) {
                    client->ActiveChanged(true);
                } else if (inState == Qt::ApplicationInactive) {
                    client->ActiveChanged(false);
                }
            });
        // The session asks to quit (logout): the same road as every other quit request.
        mCommitConnection = QObject::connect(&app, &QGuiApplication::commitDataRequest,
                                             [client](QSessionManager&) { client->QuitRequested(); });

        // Non-blocking at both ends: the handler must never stall, and the draining loop below
        // ends when the pipe is empty.
        if (sSignalPipe[0] < 0 && pipe2(sSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            sSignalPipe[0] = sSignalPipe[1] = -1;
        }
        // The handlers are installed only with a working pipe; otherwise the signals keep their
        // previous action.
        if (sSignalPipe[0] >= 0) {
            mSignalNotifier = std::make_unique<QSocketNotifier>(sSignalPipe[0], QSocketNotifier::Read);
            QObject::connect(mSignalNotifier.get(), &QSocketNotifier::activated, [client] {
                // Emptying the pipe merges signals that came between two pumps: three waiting
                // bytes make one quit request.
                char buffer[16];
                bool any = false;
                while (read(sSignalPipe[0], buffer, sizeof buffer) > 0) any = true;
                if (any) client->QuitRequested();
            });
            struct sigaction action {};
            action.sa_handler = OnQuitSignal;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            sigaction(SIGTERM, &action, &mOldTerm);
            sigaction(SIGINT, &action, &mOldInt);
            sigaction(SIGHUP, &action, &mOldHup);
        }
    }

    ~QtEventPump() override
    {
        // The notifier exists exactly when the handlers were installed, so it also tells whether
        // the saved actions are valid. They are restored before the reader goes away.
        if (mSignalNotifier) {
            sigaction(SIGTERM, &mOldTerm, nullptr);
            sigaction(SIGINT, &mOldInt, nullptr);
            sigaction(SIGHUP, &mOldHup, nullptr);
            mSignalNotifier.reset();
        }
        QObject::disconnect(mStateConnection);
        QObject::disconnect(mCommitConnection);
        // The application may already have been destroyed.
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeEventFilter(&mQuitFilter);
        }
    }

    void Pump(int inWaitMs) override
    {
        if (inWaitMs > 0) {
            // WaitForMoreEvents alone could block without limit; the timer bounds it, so Pump(50)
            // wakes after about 50 ms if nothing else happens. Stopping it keeps a leftover
            // timeout from cutting short a later wait.
            mWaitTimer.start(inWaitMs);
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            mWaitTimer.stop();
        } else {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        // processEvents called outside a running exec loop does not handle deferred deletions, so
        // they are sent explicitly; otherwise widgets given to deleteLater would pile up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QuitFilter mQuitFilter;
    QTimer mWaitTimer;
    std::unique_ptr<QSocketNotifier> mSignalNotifier;
    QMetaObject::Connection mStateConnection;
    QMetaObject::Connection mCommitConnection;
    struct sigaction mOldTerm {};
    struct sigaction mOldInt {};
    struct sigaction mOldHup {};
};

}  // namespace

std::unique_ptr<EventPump> EventPump::Make(ApplicationClient& inClient)
{
    // The pump has a QTimer member, which is built before the constructor's body runs, so the
    // application must exist by now.
    QtApplication();
    return std::make_unique<QtEventPump>(inClient);
}

}  // namespace Host

#if defined(IOT_ASAN_FIBERS)
// Sanitizer builds: the system's font configuration library keeps a cache for the life of
// the process, and the D-Bus library a message buffer once a window is shown on a display
// server, that the leak checker reports at exit; they are not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    // Each line names a library; a leak whose allocation stack passes through it is not reported.
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
#endif
