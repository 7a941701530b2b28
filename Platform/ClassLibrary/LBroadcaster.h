// A sender of messages to its listeners.
//
// BroadcastMessage calls each listener's ListenToMessage in the order they were added,
// synchronously. A listener added during a broadcast hears the next one; a listener removed
// or deleted during a broadcast is not called any more. When the broadcaster itself is
// deleted by a listener (a window closing itself from ListenToMessage deletes its
// controls), the broadcast stops at once and touches nothing of the broadcaster after
// that listener returns; IsAlive tells a caller whether it may go on.
#pragma once

#include "MacTypes.h"

#include <memory>
#include <vector>

class LListener;

// Messages of the class library.
enum : MessageT { msg_Nothing = 0, msg_BroadcasterDied = -1, msg_ControlClicked = -2, msg_OK = 900, msg_Cancel = 901 };

class LBroadcaster {
public:
    LBroadcaster();
    LBroadcaster(const LBroadcaster& inOriginal);  // copies no links
    virtual ~LBroadcaster();
    LBroadcaster& operator=(const LBroadcaster&) { return *this; }

    void AddListener(LListener* inListener);
    void RemoveListener(LListener* inListener);
    Boolean HasListener(const LListener* inListener) const;

    virtual void BroadcastMessage(MessageT inMessage, void* ioParam = nil);

    void StartBroadcasting() { mIsBroadcasting = true; }
    void StopBroadcasting() { mIsBroadcasting = false; }
    Boolean IsBroadcasting() const { return mIsBroadcasting; }

    // A token that turns false when this broadcaster is deleted: code that broadcasts and
    // then goes on using the object keeps a copy and checks it after the broadcast.
    std::shared_ptr<const bool> GetAliveToken() const { return mAlive; }

private:
    friend class LListener;
    void DetachListener(LListener* inListener);  // the listener is going away

    std::vector<LListener*> mListeners;
    std::shared_ptr<bool> mAlive;
    Boolean mIsBroadcasting = true;
};

// True while the broadcaster behind the token exists.
inline bool IsAlive(const std::shared_ptr<const bool>& inToken)
{
    return inToken && *inToken;
}
