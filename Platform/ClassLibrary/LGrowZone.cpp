#include "LGrowZone.h"

#include "MemoryHandles.h"

#include <cstring>

LGrowZone* LGrowZone::sGrowZone = nullptr;

LGrowZone::LGrowZone(Size reserveBytes) : mReserve(NewHandle(reserveBytes > 0 ? reserveBytes : 0))
{
    // Touch the reserve so that its pages are really held, not only promised.
    if (mReserve != nullptr && reserveBytes > 0) std::memset(*mReserve, 0, size_t(reserveBytes));
    sGrowZone = this;
}

LGrowZone::~LGrowZone()
{
    if (mReserve != nullptr) DisposeHandle(mReserve);
    if (sGrowZone == this) sGrowZone = nullptr;
}

Size LGrowZone::GetReserveSize() const
{
    return mReserve != nullptr ? GetHandleSize(mReserve) : 0;
}
