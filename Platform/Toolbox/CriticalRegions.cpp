/*
 * Provides locks that the owning thread may enter repeatedly, with blocking and waking left to
 * ThreadCore. On the final exit, ownership goes straight to a waiting thread, so the region is
 * never free in between and a newcomer cannot take it first. A set of live regions lets each call
 * check an ID before dereferencing it.
 */
#include "CriticalRegions.h"

#include "ThreadCore.h"

#include <unordered_set>

struct OpaqueMPCriticalRegionID {
    ThreadID owner = kNoThreadID;
    UInt32 depth = 0;
    ThreadCore::WaitList waiting;
};

namespace {

// The regions that exist, so a stale or foreign ID is answered with an error.
std::unordered_set<MPCriticalRegionID>& Regions()
{
    // Allocated once and never freed, so the set stays usable while static objects are being
    // destroyed.
    static auto* regions = new std::unordered_set<MPCriticalRegionID>;
    return *regions;
}

bool Exists(MPCriticalRegionID region)
{
    return region != nullptr && Regions().count(region) != 0;
}

ThreadID Self()
{
    return ThreadCore::IdOf(ThreadCore::Current());
}

}  // namespace

OSStatus MPCreateCriticalRegion(MPCriticalRegionID* outRegion)
{
    if (outRegion == nullptr) {
        return paramErr;
    }
    auto* region = new OpaqueMPCriticalRegionID;
    Regions().insert(region);
    *outRegion = region;
    return noErr;
}

OSStatus MPDeleteCriticalRegion(MPCriticalRegionID region)
{
    if (!Exists(region)) {
        return kMPInvalidIDErr;
    }
    // Waiters are woken with an error before the delete, because their wait list is part of the
    // region.
    ThreadCore::WakeAll(region->waiting, kMPDeletedErr);
    Regions().erase(region);
    delete region;
    return noErr;
}

OSStatus MPEnterCriticalRegion(MPCriticalRegionID region, Duration timeout)
{
    if (!Exists(region)) {
        return kMPInvalidIDErr;
    }
    const ThreadID self = Self();
    if (region->owner == kNoThreadID) {
        region->owner = self;
        region->depth = 1;
        return noErr;
    }
    if (region->owner == self) {
        // Each nested entry needs its own exit.
        ++region->depth;
        return noErr;
    }
    if (timeout <= kDurationImmediate) {
        return kMPTimeoutErr;
    }
    // Milliseconds become microseconds, so 5 gives 5000; the forever value is mapped separately
    // and never multiplied.
    const UInt64 micros = timeout == kDurationForever ? ThreadCore::kForever : UInt64(timeout) * 1000;
    // On success the releasing thread has already made this one the owner.
    return ThreadCore::Wait(region->waiting, micros, kMPTimeoutErr);
}

OSStatus MPExitCriticalRegion(MPCriticalRegionID region)
{
    if (!Exists(region)) {
        return kMPInvalidIDErr;
    }
    if (region->owner != Self() || region->depth == 0) {
        return kMPNotOwnerErr;
    }
    if (--region->depth == 0) {
        // With no waiter the owner becomes kNoThreadID and the depth 0; otherwise the woken thread
        // starts at depth 1.
        region->owner = ThreadCore::WakeFirst(region->waiting, noErr);
        region->depth = region->owner != kNoThreadID ? 1 : 0;
    }
    return noErr;
}
