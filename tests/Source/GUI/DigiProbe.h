// Reads a seven-segment glyph cell back from an image: which segments and dots show the
// lit colour, which the unlit one.
#pragma once

#include <functional>
#include <string>

#include "TestPort.h"

namespace DigiProbe {

// A pixel inside each segment (v, h from the cell's top-left point), then inside each dot.
inline const int kSegmentProbes[7][2] = {{2, 5}, {7, 1}, {7, 10}, {12, 5}, {18, 1}, {18, 10}, {22, 5}};
inline const int kDotProbes[3][2] = {{7, 1}, {16, 1}, {22, 1}};

// One letter a segment: 'L' lit, 'd' unlit, '.' neither (background).
using Pixels = std::function<QRgb(int h, int v)>;

inline std::string Segments(const Pixels& at, int top, int left, RGBColor lit, RGBColor dim)
{
    std::string out;
    for (const auto& p : kSegmentProbes) {
        const QRgb c = at(left + p[1], top + p[0]);
        out += c == Drawn(lit) ? 'L' : c == Drawn(dim) ? 'd' : '.';
    }
    return out;
}

inline std::string Dots(const Pixels& at, int top, int left, RGBColor lit, RGBColor dim)
{
    std::string out;
    for (const auto& p : kDotProbes) {
        const QRgb c = at(left + p[1], top + p[0]);
        out += c == Drawn(lit) ? 'L' : c == Drawn(dim) ? 'd' : '.';
    }
    return out;
}

// The segment pattern of a glyph: top, upper left, upper right, middle, lower left,
// lower right, bottom.
inline std::string Glyph(char c)
{
    switch (c) {
    case '0': case 'O': return "LLLdLLL";
    case '1': return "ddLddLd";
    case '2': return "LdLLLdL";
    case '3': return "LdLLdLL";
    case '4': return "dLLLdLd";
    case '5': return "LLdLdLL";
    case '6': return "LLdLLLL";
    case '7': return "LdLddLd";
    case '8': return "LLLLLLL";
    case '9': return "LLLLdLL";
    case '-': return "dddLddd";
    case 'F': return "LLdLLdd";
    case 'L': return "dLddLdL";
    case 'P': return "LLLLLdd";
    default: return "ddddddd";
    }
}

}  // namespace DigiProbe
