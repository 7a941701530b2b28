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
    case '0':
    case 'O':
        return "LLLdLLL";
    case '1':
        return "ddLddLd";
    case '2':
        return "LdLLLdL";
    case '3':
        return "LdLLdLL";
    case '4':
        return "dLLLdLd";
    case '5':
        return "LLdLdLL";
    case '6':
        return "LLdLLLL";
    case '7':
        return "LdLddLd";
    case '8':
        return "LLLLLLL";
    case '9':
        return "LLLLdLL";
    case '-':
        return "dddLddd";
    case 'F':
        return "LLdLLdd";
    case 'L':
        return "dLddLdL";
    case 'P':
        return "LLLLLdd";
    default:
        return "ddddddd";
    }
}

// What a display shows, read from its pixels alone: the columns of the pane's frame that
// hold segment colours (lit or unlit, between the bevel's top and bottom rows) form one run
// per cell. A run 12 pixels wide is a glyph, 9 a narrow glyph, 3 or 2 a colon or point;
// each is decoded from its segments. A run of any other width (a cell cut by the frame, or
// cells run together) reads '?'.
inline std::string Read(const Pixels& at, Rect frame, RGBColor lit, RGBColor dim)
{
    auto inCell = [&](int h) {
        for (int v = frame.top + 1; v < frame.top + 25 && v < frame.bottom - 1; ++v) {
            const QRgb c = at(h, v);
            if (c == Drawn(lit) || c == Drawn(dim)) return true;
        }
        return false;
    };
    auto narrowed = [](int h) { return (3 * h + 2) / 4; };
    std::string out;
    for (int h = frame.left; h < frame.right;) {
        if (!inCell(h)) {
            ++h;
            continue;
        }
        const int begin = h;
        while (h < frame.right && inCell(h)) ++h;
        const int width = h - begin;
        if (width == 12 || width == 9) {
            std::string segments;
            for (const auto& p : kSegmentProbes) {
                const QRgb c = at(begin + (width == 9 ? narrowed(p[1]) : p[1]), frame.top + p[0]);
                segments += c == Drawn(lit) ? 'L' : c == Drawn(dim) ? 'd' : '.';
            }
            char glyph = '?';
            for (char c : std::string("0123456789-FLP"))
                if (Glyph(c) == segments) glyph = c;
            out += glyph;
        } else if (width == 3 || width == 2) {
            auto lit_ = [&](int v) { return at(begin + 1, frame.top + v) == Drawn(lit); };
            out += lit_(kDotProbes[0][0]) && lit_(kDotProbes[1][0]) ? ':' : lit_(kDotProbes[2][0]) ? '.' : '?';
        } else {
            out += '?';
        }
    }
    return out;
}

}  // namespace DigiProbe
