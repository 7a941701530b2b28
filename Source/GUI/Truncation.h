// Conversions from floating point to the integer and pixel types the panes draw with.
//
// A plain cast of a float that does not fit the integer type is undefined, and a pixel
// coordinate that leaves the 16-bit range wraps to the other side of the port. These
// truncate toward zero like the cast does for every value in range, and saturate outside
// it; NaN gives 0.
#pragma once

#include "MacTypes.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Truncation {

inline std::int64_t ToInt64(double x)
{
    if (std::isnan(x)) return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (x >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (x <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

inline SInt32 ClampToSInt32(std::int64_t x)
{
    if (x > std::numeric_limits<SInt32>::max()) return std::numeric_limits<SInt32>::max();
    if (x < std::numeric_limits<SInt32>::min()) return std::numeric_limits<SInt32>::min();
    return static_cast<SInt32>(x);
}

inline SInt32 ToInt32(double x)
{
    return ClampToSInt32(ToInt64(x));
}

inline SInt16 ClampToSInt16(std::int64_t x)
{
    if (x > std::numeric_limits<SInt16>::max()) return std::numeric_limits<SInt16>::max();
    if (x < std::numeric_limits<SInt16>::min()) return std::numeric_limits<SInt16>::min();
    return static_cast<SInt16>(x);
}

// A pixel position: truncated toward zero, kept inside the 16-bit coordinate range.
inline SInt16 ToCoord(double x)
{
    return ClampToSInt16(ToInt64(x));
}

}  // namespace Truncation
