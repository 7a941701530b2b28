// A receiver of broadcaster messages.
//
// Messages arrive synchronously and may nest (a listener may broadcast from inside its
// ListenToMessage). The links between broadcasters and listeners are dropped at both ends
// when either side is deleted, also while a broadcast is under way.
#pragma once

#include "MacTypes.h"

#include <vector>

class LBroadcaster;

class LListener {
public:
    LListener();
    LListener(const LListener& inOriginal);  // copies no links
    virtual ~LListener();
    LListener& operator=(const LListener&) { return *this; }

    virtual void ListenToMessage(MessageT inMessage, void* ioParam) = 0;

    Boolean IsListening() const { return mIsListening; }
    void StartListening() { mIsListening = true; }
    void StopListening() { mIsListening = false; }
    Boolean HasBroadcaster(const LBroadcaster* inBroadcaster) const;

private:
    friend class LBroadcaster;
    void AddBroadcaster(LBroadcaster* inBroadcaster);
    void RemoveBroadcaster(LBroadcaster* inBroadcaster);

    std::vector<LBroadcaster*> mBroadcasters;
    Boolean mIsListening = true;
};
