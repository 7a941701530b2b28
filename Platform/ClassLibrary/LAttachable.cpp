/*
 * Keeps an ordered list of attachments on a host and offers messages to them. The host's slot and
 * the attachment's mOwnerHost describe the same link from both ends, so adding, removing and
 * either destructor must keep the two in step. LYieldAttachment uses this path to give other
 * threads a turn when msg_Event arrives.
 */
#include "LAttachable.h"

#include "Clocks.h"
#include "LThread.h"

#include <algorithm>

LAttachable::LAttachable() = default;

LAttachable::~LAttachable()
{
    std::vector<Slot> attachments;
    // The list is emptied and each back link cleared before any delete, so the attachment's
    // destructor does not call back into a host that is going away.
    attachments.swap(mAttachments);
    for (const Slot& slot : attachments) {
        slot.attachment->mOwnerHost = nil;
        if (slot.owned) {
            delete slot.attachment;
        }
    }
}

void LAttachable::AddAttachment(LAttachment* inAttachment, LAttachment* inBefore, Boolean inOwnsAttachment)
{
    if (inAttachment == nil) {
        return;
    }
    // Must come before the search below: when the attachment already sits on this host, the
    // removal changes the vector and would invalidate a position found earlier. The old ownership
    // flag goes with the old slot; the new one comes from the argument.
    if (inAttachment->mOwnerHost != nil) {
        inAttachment->mOwnerHost->RemoveAttachment(inAttachment);
    }
    auto at = std::find_if(mAttachments.begin(), mAttachments.end(),
                           [&](const Slot& s) { return inBefore != nil && s.attachment == inBefore; });
    mAttachments.insert(at, Slot{inAttachment, inOwnsAttachment != 0});
    inAttachment->mOwnerHost = this;
}

void LAttachable::RemoveAttachment(LAttachment* inAttachment)
{
    auto it = std::find_if(mAttachments.begin(), mAttachments.end(),
                           [&](const Slot& s) { return s.attachment == inAttachment; });
    if (it != mAttachments.end()) {
        mAttachments.erase(it);
        inAttachment->mOwnerHost = nil;
    }
}

bool LAttachable::HasAttachment(const LAttachment* inAttachment) const
{
    return std::any_of(mAttachments.begin(), mAttachments.end(),
                       [&](const Slot& s) { return s.attachment == inAttachment; });
}

Boolean LAttachable::ExecuteAttachments(MessageT inMessage, void* ioParam)
{
    // An attachment may yield, and the threads that run meanwhile may add or remove
    // attachments: walk a copy and skip those that have left.
    std::vector<LAttachment*> snapshot;
    snapshot.reserve(mAttachments.size());
    for (const Slot& slot : mAttachments) {
        snapshot.push_back(slot.attachment);
    }
    Boolean executeHost = true;
    for (LAttachment* attachment : snapshot) {
        // A refusal does not end the walk; later attachments still get the message, and one false
        // is enough for the result.
        if (HasAttachment(attachment) && !attachment->Execute(inMessage, ioParam)) {
            executeHost = false;
        }
    }
    return executeHost;
}

LAttachment::LAttachment(MessageT inMessage, Boolean inExecuteHost) : mMessage(inMessage), mExecuteHost(inExecuteHost)
{
}

LAttachment::~LAttachment()
{
    if (mOwnerHost != nil) {
        mOwnerHost->RemoveAttachment(this);
    }
}

Boolean LAttachment::Execute(MessageT inMessage, void* ioParam)
{
    if (inMessage != mMessage) {
        return true;
    }
    ExecuteSelf(inMessage, ioParam);
    return mExecuteHost;
}

void LAttachment::ExecuteSelf(MessageT, void*) {}

LYieldAttachment::LYieldAttachment(SInt32 inQuantum) : LAttachment(msg_Event, true), mQuantum(inQuantum) {}

void LYieldAttachment::ExecuteSelf(MessageT, void*)
{
    if (mQuantum >= 0) {
        const UInt32 now = TickCount();
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFFB to 5 it
        // gives 10. The time is noted before yielding, so ticks spent in other threads count
        // towards the quantum.
        if (now - mLastYieldTicks < UInt32(mQuantum)) {
            return;
        }
        mLastYieldTicks = now;
    }
    LThread::Yield();
}
