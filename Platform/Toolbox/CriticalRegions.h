// Multiprocessing critical regions as a lock that knows about cooperative threads: a
// thread that finds the region held by another yields until it is free. The owner may
// enter again (the count is kept); each enter is matched by one exit.
#pragma once

#include "MacTypes.h"

struct OpaqueMPCriticalRegionID;
typedef OpaqueMPCriticalRegionID* MPCriticalRegionID;
typedef SInt32 Duration;   // milliseconds; the constants below are special

enum : Duration { kDurationImmediate = 0, kDurationForever = 0x7FFFFFFF };
enum : OSStatus { kMPTimeoutErr = -29290, kMPInvalidIDErr = -29292 };

OSStatus MPCreateCriticalRegion(MPCriticalRegionID* outRegion);
OSStatus MPDeleteCriticalRegion(MPCriticalRegionID region);
OSStatus MPEnterCriticalRegion(MPCriticalRegionID region, Duration timeout);
OSStatus MPExitCriticalRegion(MPCriticalRegionID region);
