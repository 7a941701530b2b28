#include "HostModal.h"

#include "HostApp.h"

#include <QTimer>

#include <algorithm>

namespace Host {
namespace {
int gModalDepth = 0;
}

// Calls the turn from whatever event loop runs (the dialog's own, or a test presenter's).
struct ModalScope::Timer {
    explicit Timer(Turn inTurn) : turn(std::move(inTurn))
    {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            std::int64_t wait = 0;
            try {
                wait = turn();
            } catch (...) {
                // A failed turn is dropped, as the event loop drops a failed event.
            }
            const std::int64_t ms = (std::max<std::int64_t>(wait, 0) + 999) / 1000;
            timer.start(int(std::min<std::int64_t>(ms, 1000)));
        });
        timer.start(0);
    }
    Turn turn;
    QTimer timer;
};

bool ModalActive()
{
    return gModalDepth > 0;
}

ModalScope::ModalScope(Turn inTurn)
{
    ++gModalDepth;
    if (inTurn) {
        EnsureApplication();
        mTimer = std::make_unique<Timer>(std::move(inTurn));
    }
}

ModalScope::~ModalScope()
{
    mTimer.reset();
    --gModalDepth;
}

}  // namespace Host
