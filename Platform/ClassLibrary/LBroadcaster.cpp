/*
 * Sends messages to listeners over links recorded at both ends. Adding and removing change the
 * broadcaster's own list first and then tell the listener, so a call coming back finds the work
 * done and stops.
 */
#include "LBroadcaster.h"

#include "LListener.h"

#include <algorithm>

LBroadcaster::LBroadcaster() : mAlive(std::make_shared<bool>(true)) {}

// The copy gets its own token and an empty list; only the on or off state is taken over.
LBroadcaster::LBroadcaster(const LBroadcaster& inOriginal)
    : mAlive(std::make_shared<bool>(true)), mIsBroadcasting(inOriginal.mIsBroadcasting)
{
}

LBroadcaster::~LBroadcaster()
{
    *mAlive = false;
    // Tell the listeners while the links still stand, then drop them at the listeners' end.
    std::vector<LListener*> listeners;
    listeners.swap(mListeners);
    for (LListener* listener : listeners) {
        listener->RemoveBroadcaster(this);
    }
}

void LBroadcaster::AddListener(LListener* inListener)
{
    if (inListener == nullptr || HasListener(inListener)) {
        return;
    }
    mListeners.push_back(inListener);
    inListener->AddBroadcaster(this);
}

void LBroadcaster::RemoveListener(LListener* inListener)
{
    auto it = std::find(mListeners.begin(), mListeners.end(), inListener);
    if (it != mListeners.end()) {
        mListeners.erase(it);
        inListener->RemoveBroadcaster(this);
    }
}

// One-sided removal: the listener is not called back, unlike in RemoveListener.
void LBroadcaster::DetachListener(LListener* inListener)
{
    auto it = std::find(mListeners.begin(), mListeners.end(), inListener);
    if (it != mListeners.end()) {
        mListeners.erase(it);
    }
}

Boolean LBroadcaster::HasListener(const LListener* inListener) const
{
    return std::find(mListeners.begin(), mListeners.end(), inListener) != mListeners.end();
}

void LBroadcaster::BroadcastMessage(MessageT inMessage, void* ioParam)
{
    if (!mIsBroadcasting) {
        return;
    }
    // Work on a copy of the list: listeners may add or remove links, or delete this object.
    const std::shared_ptr<bool> alive = mAlive;
    const std::vector<LListener*> snapshot = mListeners;
    for (LListener* listener : snapshot) {
        // The token is a local copy, so it can be read even after this object is deleted; it must
        // be tested before HasListener touches a member.
        if (!*alive) {
            return;
        }
        if (!HasListener(listener) || !listener->IsListening()) {
            continue;
        }
        listener->ListenToMessage(inMessage, ioParam);
    }
}
