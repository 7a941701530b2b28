#include "ModalDialog.h"

#include "ThreadCore.h"

#include <algorithm>

namespace {

ThreadCore::Record* gOwner = nullptr;  // the thread whose dialog is up
ThreadCore::WaitList gWaiting;         // threads waiting to show theirs

constexpr SInt64 kTickMicroseconds = 1'000'000 / 60;

// One turn of the dialog's loop: every other ready thread runs once; the next turn comes
// at once while threads are ready, else when the first sleeper is due (at most a tick on).
SInt64 DialogTurn()
{
    ThreadCore::Yield(nullptr);
    const SInt64 wake = ThreadCore::MicrosecondsUntilNextWake();
    return wake < 0 ? kTickMicroseconds : std::min(wake, kTickMicroseconds);
}

}  // namespace

StModalDialog::StModalDialog()
{
    ThreadCore::Record* self = ThreadCore::Current();
    while (gOwner != nullptr && gOwner != self) {
        ThreadCore::Wait(gWaiting, ThreadCore::kForever, noErr);
    }
    if (Host::ModalActive()) {
        return;  // inside this thread's own dialog, a tracking or a pop-up menu
    }
    gOwner = self;
    ThreadCore::Record* main = ThreadCore::Main();
    if (self != main) {
        ThreadCore::Hold(main, true);
        mHeldMain = true;
    }
    mScope.emplace(&DialogTurn);
}

StModalDialog::~StModalDialog()
{
    if (!mScope) {
        return;
    }
    mScope.reset();
    if (mHeldMain) {
        ThreadCore::Hold(ThreadCore::Main(), false);
    }
    gOwner = nullptr;
    ThreadCore::WakeFirst(gWaiting, noErr);
}
