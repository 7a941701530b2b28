// Multiprocessing critical regions as a lock that knows about cooperative threads: a
// thread that finds the region held by another waits in the region's queue (the other
// threads run meanwhile) until the region is handed to it, first come first served. The
// owner may enter again (the count is kept); each enter is matched by one exit. Timeouts
// are in milliseconds; kDurationImmediate fails at once when another thread holds it.
#pragma once

#include "MacTypes.h"

struct OpaqueMPCriticalRegionID;
typedef OpaqueMPCriticalRegionID* MPCriticalRegionID;
typedef SInt32 Duration;  // milliseconds; the constants below are special

enum : Duration { kDurationImmediate = 0, kDurationForever = 0x7FFFFFFF };
enum : OSStatus {
    kMPTimeoutErr = -29290,
    kMPDeletedErr = -29291,  // the region was deleted while the caller waited
    kMPInvalidIDErr = -29292,
    kMPNotOwnerErr = -29293  // exit by a thread that does not hold the region
};

OSStatus MPCreateCriticalRegion(MPCriticalRegionID* outRegion);
OSStatus MPDeleteCriticalRegion(MPCriticalRegionID region);
OSStatus MPEnterCriticalRegion(MPCriticalRegionID region, Duration timeout);
OSStatus MPExitCriticalRegion(MPCriticalRegionID region);
