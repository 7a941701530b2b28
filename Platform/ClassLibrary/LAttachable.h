// Attachments: behaviour added to an object (the host) that answers messages the host
// executes. The application executes its attachments with msg_Event on every pass of the
// event loop; its yield attachment answers by letting the cooperative threads run.
#pragma once

#include "MacTypes.h"

#include <vector>

enum : MessageT { msg_Event = 810 };  // once per pass of the event loop

class LAttachment;

class LAttachable {
public:
    LAttachable();
    // Deletes the attachments it owns and lets go of the others.
    virtual ~LAttachable();

    LAttachable(const LAttachable&) = delete;
    LAttachable& operator=(const LAttachable&) = delete;

    // Adds the attachment before inBefore (at the end when nil or not attached here); an
    // owned attachment is deleted with its host. An attachment held by another host moves.
    virtual void AddAttachment(LAttachment* inAttachment, LAttachment* inBefore = nil, Boolean inOwnsAttachment = true);
    // Takes the attachment off without deleting it.
    virtual void RemoveAttachment(LAttachment* inAttachment);
    // Offers the message to every attachment in order. Returns false when an attachment
    // that answered it tells the host to skip its own handling.
    virtual Boolean ExecuteAttachments(MessageT inMessage, void* ioParam);

    bool HasAttachment(const LAttachment* inAttachment) const;

private:
    struct Slot {
        LAttachment* attachment;
        bool owned;
    };
    std::vector<Slot> mAttachments;
};

class LAttachment {
public:
    explicit LAttachment(MessageT inMessage, Boolean inExecuteHost = true);
    // Leaves its host, if it has one.
    virtual ~LAttachment();

    LAttachment(const LAttachment&) = delete;
    LAttachment& operator=(const LAttachment&) = delete;

    // Runs ExecuteSelf when the message is the attachment's; returns whether the host should
    // go on with its own handling.
    virtual Boolean Execute(MessageT inMessage, void* ioParam);

    MessageT GetMessage() const { return mMessage; }
    Boolean GetExecuteHost() const { return mExecuteHost; }
    void SetExecuteHost(Boolean inExecuteHost) { mExecuteHost = inExecuteHost; }
    LAttachable* GetOwnerHost() const { return mOwnerHost; }

protected:
    virtual void ExecuteSelf(MessageT inMessage, void* ioParam);

    MessageT mMessage;
    Boolean mExecuteHost;

private:
    friend class LAttachable;
    LAttachable* mOwnerHost = nil;
};

// Answers msg_Event by yielding to the other cooperative threads: every time for a
// negative quantum, else when at least that many ticks have passed since its last yield.
class LYieldAttachment : public LAttachment {
public:
    explicit LYieldAttachment(SInt32 inQuantum = -1);

protected:
    void ExecuteSelf(MessageT inMessage, void* ioParam) override;

private:
    SInt32 mQuantum;
    UInt32 mLastYieldTicks = 0;
};
