// Where the glyph cells of one display value go.
//
// A display value (an integer, a float or a text) becomes a row of cells, each a digit or
// one of the characters '-', '.', ':', 'F', 'L', 'O', 'P', at a horizontal offset from the
// pane's left edge. Digit and letter cells are 14 pixels wide, colon and point cells 5;
// every form centres its row on 63 pixels. The row's top is the top of the pane. A row too
// wide for its pane is drawn with narrow cells instead (FittedTo), so that no digit is cut.
#pragma once

#include "MacTypes.h"

#include <cstdint>

class DigiLayout {
public:
    enum : SInt16 { kCentre = 63, kDigitAdvance = 14, kDotAdvance = 5, kDashPosition = 55 };
    enum { kMaxCells = 16 };
    // Pixel widths of a glyph and of a dot, and the advances of narrow cells.
    enum : SInt16 { kGlyphWidth = 12, kDotWidth = 3, kNarrowDigitAdvance = 11, kNarrowDotAdvance = 4 };

    struct Cell {
        bool isDigit;  // a digit cell (any value outside 0..9 shows the unlit cell only)
        SInt32 digit;  // the digit of a digit cell
        char glyph;    // the character of any other cell
        SInt16 h;      // offset of the cell's left edge from the pane's left edge
    };

    int count() const { return cellCount; }
    const Cell& operator[](int i) const { return cells[i]; }
    // Narrow cells draw their glyphs three quarters as wide (DigiSegment::NarrowOffset).
    bool narrow() const { return isNarrow; }

    // The row as a pane of the given width shows it: unchanged when every cell lies inside
    // the pane; otherwise the same cells narrow and centred in the pane; and a row that
    // does not fit even so (or had more cells than a row holds) becomes one dash, so a
    // display never shows part of a number.
    DigiLayout FittedTo(SInt16 width) const;

    // zeroFlag is the leading-zero memo: set by a text that begins with '0', it adds one
    // '0' cell in front of the number the text converts to, and is reset when used.
    static DigiLayout ForNumber(SInt32 value, int& zeroFlag);
    static DigiLayout ForFloat(float value);
    // A text: a clock text (one or two colons), "OVERFLOW", "LOOP", a dash for any
    // one-character text, otherwise the number the text converts to. The memo is always
    // 0 again afterwards.
    static DigiLayout ForString(const char* text, int& zeroFlag);
    // A clock text with two-digit fields, minutes:seconds or hours:minutes:seconds; the
    // hours may have more than two digits.
    static DigiLayout ForTime(const char* text, int colons, int& zeroFlag);

    // 1 for values up to 9 (negative ones too), 2 up to 99, ..., 10 above 999999999.
    static SInt32 calcNoOfDigits(SInt32 value);
    // Decimal value of a text, '1' to '9' counting 1 to 9 and every other character 0,
    // in wrapping 32-bit arithmetic.
    static SInt32 strToLong(const char* text);
    static SInt32 charToInt(char c);
    // 1 when exp is below 1, else base multiplied exp times (wrapping 32-bit arithmetic).
    static SInt32 pow(int base, int exp);

private:
    void addDigit(SInt32 digit, SInt16 h);
    void addGlyph(char glyph, SInt16 h);
    // Adds the cells of the decimal digits of v, most significant first, from h on, with a
    // colon before each cell whose place from the right is in colonPlaces.
    void addDigits(std::int64_t v, int n, SInt16 h, const int* colonPlaces, int colonCount, char separator);
    bool Fits(SInt16 width) const;

    Cell cells[kMaxCells] = {};
    int cellCount = 0;
    bool isNarrow = false;
    bool overfull = false;  // a cell did not find room
};
