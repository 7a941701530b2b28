// Text traits: a named font, size, style, colour and justification, kept as resources
// (Resources/TextTraits/<id>.traits), one readable file each:
//
//     # the settings fields
//     font 1
//     size 12
//     style 1          (the QuickDraw style bits: 1 bold, 2 italic, 4 underline, ...)
//     color 0 0 0      (16-bit channels, decimal or 0x hexadecimal)
//     justification 0  (0 left, 1 centre, -1 right)
//
// A missing line keeps its default: application font, size 10, plain, black, left.
#pragma once

#include "MacTypes.h"
#include "QuickDraw.h"

#include <optional>
#include <string_view>

struct STextTraits {
    SInt16 font = applFont;
    SInt16 size = 10;
    Style style = normal;
    RGBColor color = {0, 0, 0};
    SInt16 justification = 0;
};

namespace UTextTraits {

// The traits of the resource; nothing when it is missing or malformed. ID 0 is the system
// default (application font, size 10).
std::optional<STextTraits> Load(ResIDT inTraitsID);
std::optional<STextTraits> Parse(std::string_view inText);
// Sets the current port's font, size, style and foreground colour.
void SetPortTextTraits(const STextTraits& inTraits);

}  // namespace UTextTraits
