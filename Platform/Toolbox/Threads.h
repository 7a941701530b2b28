// The Thread Manager: cooperative threads by ID.
//
// Every thread is a fiber on the process's one GUI thread; control passes only where a
// thread yields, sleeps, blocks on a lock or ends. The class library's LThread is the
// program's way in; this header offers the ID-based calls.
#pragma once

#include "MacTypes.h"

typedef UInt32 ThreadID;
enum : ThreadID { kNoThreadID = 0, kCurrentThreadID = 1, kApplicationThreadID = 2 };

// Lets the given thread run next when it is ready; otherwise a plain yield to any ready
// thread. Returns noErr.
OSErr YieldToThread(ThreadID suggestedThread);
// Lets every other ready thread run once, round robin, then returns.
OSErr YieldToAnyThread();
OSErr GetCurrentThread(ThreadID* outThread);
