// The low-memory reserve: a block held from start-up so that memory is left over when an
// allocation fails. Linux overcommits memory, so the reserve is only held, never released
// to a failing allocation.
#pragma once

#include "MacTypes.h"

class LGrowZone {
public:
    explicit LGrowZone(Size reserveBytes);
    ~LGrowZone();
    LGrowZone(const LGrowZone&) = delete;
    LGrowZone& operator=(const LGrowZone&) = delete;

    // The reserve's size; 0 when it could not be had.
    Size GetReserveSize() const;

    // The zone created last, or null.
    static LGrowZone* GetGrowZone() { return sGrowZone; }

private:
    Handle mReserve;
    static LGrowZone* sGrowZone;
};
