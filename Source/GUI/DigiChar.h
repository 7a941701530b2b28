// One glyph cell of a seven-segment display: all its segments unlit, then its character's lit.
#pragma once

#include "MacTypes.h"

class DigiChar {
public:
    DigiChar() {}
    ~DigiChar() {}

    void setLeftStartingPosition(Point pt) { leftStartingPosition = pt; }
    Point getLeftStartingPosition() { return leftStartingPosition; }
    // Narrow cells draw the same glyphs three quarters as wide (DigiSegment).
    void setNarrow(bool narrow) { isNarrow = narrow; }

    // A digit 0 to 9; any other value draws the unlit cell only.
    void setNumber(int digit, RGBColor lit, RGBColor dim);
    // '-', '.', ':', 'F', 'L', 'O' or 'P'; any other character draws nothing at all.
    void setChar(char c, RGBColor lit, RGBColor dim);
    // Fills the segments a segment code lights, in the current foreground colour.
    void drawDelegate(long code);

    // A segment code: its last seven decimal digits are the flags of segments 0 (millions)
    // to 6 (units); a flag digit 1 lights the segment.
    enum : long { kAllSegments = 91111111 };
    static long DigitCode(int digit);  // 0 outside 0..9
    static long GlyphCode(char c);     // 0 for ':', '.' and characters without a glyph
    static bool Lights(long code, int segment);

private:
    void drawDots(bool upper, bool lower, bool point);

    Point leftStartingPosition = {0, 0};
    bool isNarrow = false;
};
