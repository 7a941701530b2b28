/*
 * Holds the listener's end of the broadcaster links, at most one per broadcaster, and drops them
 * when the listener is destroyed.
 */
#include "LListener.h"

#include "LBroadcaster.h"

#include <algorithm>

LListener::LListener() = default;

LListener::LListener(const LListener& inOriginal) : mIsListening(inOriginal.mIsListening) {}

LListener::~LListener()
{
    // The list is emptied before the loop, so a RemoveBroadcaster call made during detaching finds
    // nothing to erase and cannot disturb the iteration.
    std::vector<LBroadcaster*> broadcasters;
    broadcasters.swap(mBroadcasters);
    for (LBroadcaster* broadcaster : broadcasters) {
        broadcaster->DetachListener(this);
    }
}

Boolean LListener::HasBroadcaster(const LBroadcaster* inBroadcaster) const
{
    return std::find(mBroadcasters.begin(), mBroadcasters.end(), inBroadcaster) != mBroadcasters.end();
}

void LListener::AddBroadcaster(LBroadcaster* inBroadcaster)
{
    if (!HasBroadcaster(inBroadcaster)) {
        mBroadcasters.push_back(inBroadcaster);
    }
}

void LListener::RemoveBroadcaster(LBroadcaster* inBroadcaster)
{
    auto it = std::find(mBroadcasters.begin(), mBroadcasters.end(), inBroadcaster);
    if (it != mBroadcasters.end()) {
        mBroadcasters.erase(it);
    }
}
