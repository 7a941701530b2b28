/*
 * Maps thread-ID calls onto ThreadCore; an ID that Find does not know gives null, which Yield
 * takes as a plain yield.
 */
#include "Threads.h"

#include "ThreadCore.h"

OSErr YieldToThread(ThreadID suggestedThread)
{
    ThreadCore::Yield(ThreadCore::Find(suggestedThread));
    return noErr;
}

OSErr YieldToAnyThread()
{
    ThreadCore::Yield(nullptr);
    return noErr;
}

OSErr GetCurrentThread(ThreadID* outThread)
{
    if (outThread == nullptr) {
        return paramErr;
    }
    *outThread = ThreadCore::IdOf(ThreadCore::Current());
    return noErr;
}
