/*
 * Decides whether a click on a horizontal track moves the control's value at once, and to which
 * value. Two front ends turn a slider's or a scroll bar's frame into a track origin and length;
 * the shared routine then compares the click with the thumb's place. No state is kept, and the
 * caller's target is written only when the answer is true.
 */
#include "CTrackClick.h"

#include <cstdint>

#include "Truncation.h"

bool CTrackClick::Jump(SInt32 value, SInt32 minimum, SInt32 maximum, SInt16 width, SInt32 left, SInt32 x, SInt32 origin,
                       SInt32 length, SInt32 tolerance, SInt32& target)
{
    // Guards the two divisions below; a scroll bar narrower than its arrows can get here with a
    // length of 0 or less.
    if (maximum == minimum || length <= 0) return false;

    // The thumb's nominal place, over the whole frame width.
    const std::int64_t range = std::int64_t(maximum) - minimum;
    const float f1 = static_cast<float>(std::int64_t(value) - minimum);
    const float f2 = static_cast<float>(static_cast<double>(f1) / static_cast<double>(range));
    const float f3 = static_cast<float>(static_cast<double>(width) * static_cast<double>(f2));
    const std::int64_t thumb = std::int64_t(left) + Truncation::ToInt64(f3);

    // The clicked value; the range as the control's 32-bit difference.
    const SInt32 range32 =
        static_cast<SInt32>(static_cast<std::uint32_t>(maximum) - static_cast<std::uint32_t>(minimum));
    const float g1 = static_cast<float>(std::int64_t(x) - origin);
    const float g2 = static_cast<float>(static_cast<double>(g1) / static_cast<double>(length));
    const float g3 = static_cast<float>(static_cast<double>(range32) * static_cast<double>(g2));
    std::int64_t n = Truncation::ToInt64(g3);
    // Only a fraction above one half rounds up: on 0 to 25 over 100 pixels, a click at 50 gives
    // exactly 12.5 and stays 12.
    if (static_cast<double>(g3) > static_cast<double>(n) + 0.5) n += 1;

    std::int64_t jumped = n + minimum;
    if (jumped < minimum) jumped = minimum;
    if (jumped > maximum) jumped = maximum;

    // The borders count as near: with the thumb at 0 and tolerance 15, a click at 15 is left alone
    // and one at 16 jumps.
    if (x < thumb - tolerance || x > thumb + tolerance) {
        target = static_cast<SInt32>(jumped);
        return true;
    }
    return false;
}

bool CTrackClick::SliderJump(SInt32 value, SInt32 minimum, SInt32 maximum, SInt16 width, SInt32 left, SInt32 x,
                             SInt32& target)
{
    return Jump(value, minimum, maximum, width, left, x, left, width, kSliderTolerance, target);
}

bool CTrackClick::ScrollJump(SInt32 arrowStyle, SInt32 value, SInt32 minimum, SInt32 maximum, SInt16 width, SInt32 left,
                             SInt32 x, SInt32& target)
{
    SInt32 origin;
    SInt32 length;
    if (arrowStyle == 1) {
        origin = left + kArrowLength;
        length = x > left + kArrowLength ? width - kArrowLength : width;
    } else {
        length = width - 2 * kArrowLength;
        origin = x >= left + width - 2 * kArrowLength ? left + width - 2 * kArrowLength : left;
    }
    return Jump(value, minimum, maximum, width, left, x, origin, length, kScrollTolerance, target);
}
