/*
 * Turns a value into a row of cells with pixel offsets, without drawing anything. A text is
 * classified first: clock texts are read by field position, a few fixed words get fixed cells, and
 * other texts become an integer whose digits are then placed left to right. The leading-zero flag
 * belongs to the caller and passes by reference to the step that uses it up. Fitting the finished
 * row to a pane is a separate last step that returns a new row.
 */
#include "DigiLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "DigiSegment.h"
#include "Truncation.h"

void DigiLayout::addDigit(SInt32 digit, SInt16 h)
{
    if (cellCount < kMaxCells)
        cells[cellCount++] = Cell{true, digit, 0, h};
    else
        overfull = true;
}

void DigiLayout::addGlyph(char glyph, SInt16 h)
{
    if (cellCount < kMaxCells)
        cells[cellCount++] = Cell{false, 0, glyph, h};
    else
        overfull = true;
}

SInt32 DigiLayout::calcNoOfDigits(SInt32 value)
{
    SInt32 digits = 1;
    // 64 bits, because the tenth digit takes the limit to 9999999999, beyond a 32-bit integer.
    std::int64_t limit = 9;
    while (digits < 10 && value > limit) {
        ++digits;
        limit = limit * 10 + 9;
    }
    return digits;
}

SInt32 DigiLayout::charToInt(char c)
{
    return (c >= '1' && c <= '9') ? c - '0' : 0;
}

SInt32 DigiLayout::pow(int base, int exp)
{
    std::uint32_t result = 1;
    for (int i = 0; i < exp; ++i) result *= static_cast<std::uint32_t>(base);
    return static_cast<SInt32>(result);
}

SInt32 DigiLayout::strToLong(const char* text)
{
    if (text == nullptr) return 0;
    const int length = static_cast<int>(std::strlen(text));
    std::uint32_t sum = 0;
    // A character that counts 0 still holds its place, so 1a2 converts to 102.
    for (int i = 0; i < length; ++i)
        sum += static_cast<std::uint32_t>(charToInt(text[i])) * static_cast<std::uint32_t>(pow(10, length - 1 - i));
    return static_cast<SInt32>(sum);
}

DigiLayout DigiLayout::ForNumber(SInt32 value, int& zeroFlag)
{
    DigiLayout row;
    const SInt32 n = calcNoOfDigits(value);
    // The n cells of 14 pixels are centred on 63: three digits start at 42 and end at 84.
    SInt16 h = static_cast<SInt16>(kCentre - 7 * n);
    if (zeroFlag == 1) {
        // Half an advance to the left keeps the row centred with the extra cell: 07 puts its 0 at
        // 49 and its 7 at 63.
        h = static_cast<SInt16>(h - 7);
        row.addDigit(0, h);
        h = static_cast<SInt16>(h + kDigitAdvance);
        zeroFlag = 0;
    }
    std::int64_t place = 1;
    for (SInt32 i = 1; i < n; ++i) place *= 10;
    for (SInt32 i = 0; i < n; ++i) {
        row.addDigit(static_cast<SInt32>((value / place) % 10), h);
        h = static_cast<SInt16>(h + kDigitAdvance);
        place /= 10;
    }
    return row;
}

namespace {

int DigitCount(std::int64_t v)
{
    int digits = 1;
    for (; v > 9; v /= 10) ++digits;
    return digits;
}

}  // namespace

void DigiLayout::addDigits(std::int64_t v, int n, SInt16 h, const int* colonPlaces, int colonCount, char separator)
{
    // Cells from the right: a separator at each of its places, digits everywhere else.
    const int total = n + colonCount;
    bool isDigit[32];
    SInt32 digit[32];
    for (int p = 0; p < total && p < 32; ++p) {
        isDigit[p] = true;
        for (int c = 0; c < colonCount; ++c) isDigit[p] = isDigit[p] && colonPlaces[c] != p;
        digit[p] = 0;
        // A separator takes no digit from v: 1234 with a separator at place 2 gives 4, 3, the
        // separator, 2, 1 from the right.
        if (isDigit[p]) {
            digit[p] = static_cast<SInt32>(v % 10);
            v /= 10;
        }
    }
    for (int p = (total < 32 ? total : 32) - 1; p >= 0; --p) {
        if (isDigit[p]) {
            addDigit(digit[p], h);
            h = static_cast<SInt16>(h + kDigitAdvance);
        } else {
            addGlyph(separator, h);
            h = static_cast<SInt16>(h + kDotAdvance);
        }
    }
}

DigiLayout DigiLayout::ForFloat(float value)
{
    DigiLayout row;
    if (value != value)  // NaN shows nothing
        return row;
    // Every value the window hands over carries two decimals, which a float holds only
    // nearly (3.79 lies just below it): the nearest hundredth is the value meant.
    SInt32 v = Truncation::ClampToSInt32(std::llround(std::clamp(static_cast<double>(value) * 100.0, -3e18, 3e18)));
    // Below 1.00 the digit count would drop the leading zeros, so three digits are placed
    // outright: 0.05 gives v 5, tenths 0 and hundredths 5.
    if (v > -100 && v < 100) {
        const SInt32 tenths = v / 10;
        const SInt32 hundredths = v - 10 * tenths;
        row.addDigit(0, 39);
        row.addGlyph('.', 53);
        row.addDigit(tenths, 58);
        row.addDigit(hundredths, 72);
        return row;
    }
    const SInt32 n = calcNoOfDigits(v);  // n - 2 integer digits, the point, two decimals
    static const int kPoint[1] = {2};
    // The 121 is twice the centre less the 5 pixels of the point: 12.34 has n 4 and starts at 32.
    row.addDigits(v, n, static_cast<SInt16>((121 - 14 * n) / 2), kPoint, 1, '.');
    return row;
}

DigiLayout DigiLayout::ForTime(const char* text, int colons, int& zeroFlag)
{
    DigiLayout row;
    if (text == nullptr || (colons != 1 && colons != 2)) {
        zeroFlag = 0;
        return row;
    }
    // The field characters; a text too short for its fields reads as 0 where it ends.
    // Hours of more than two digits stand before the first colon, the fields after it.
    const std::size_t length = std::strlen(text);
    const char* firstColon = std::strchr(text, ':');
    // With colons 2 the text must hold a colon, because its position is the number of hour digits.
    const std::size_t hourDigits = colons == 2 ? static_cast<std::size_t>(firstColon - text) : 2;
    const std::size_t shift = hourDigits > 2 ? hourDigits - 2 : 0;
    std::int64_t v = 0;
    auto take = [&](std::size_t at) {
        const char c = at < length ? text[at] : '0';
        v = v * 10 + charToInt(c);
    };
    // Takes the surplus hour digits first, and the fixed positions then move right by as many:
    // 123:45:06 has shift 1 and gives 1234506.
    for (std::size_t i = 0; i < shift; ++i) take(i);
    static const std::size_t kPositions[6] = {0, 1, 3, 4, 6, 7};
    const int fieldChars = colons == 2 ? 6 : 4;
    for (int i = 0; i < fieldChars; ++i) take(kPositions[i] + shift);
    const int n = DigitCount(v);

    // One colon takes 5 pixels, two take 10 and a leading zero 14 more, each moving the start left
    // by half: 01:23 gives n 3 and starts at 32.
    SInt16 h;
    if (colons == 1)
        h = static_cast<SInt16>(zeroFlag == 1 ? (107 - 14 * n) / 2 : (121 - 14 * n) / 2);
    else
        h = static_cast<SInt16>(zeroFlag == 1 ? 51 - 7 * n : 58 - 7 * n);
    if (zeroFlag == 1) {
        row.addDigit(0, h);
        h = static_cast<SInt16>(h + kDigitAdvance);
        zeroFlag = 0;
    }
    static const int kColons[2] = {2, 5};
    row.addDigits(v, n, h, kColons, colons, ':');
    return row;
}

bool DigiLayout::Fits(SInt16 width) const
{
    for (int i = 0; i < cellCount; ++i) {
        const Cell& c = cells[i];
        // Tests the drawn width, not the advance, so the gap after the last cell may hang over the
        // edge.
        SInt16 w = (c.isDigit || (c.glyph != ':' && c.glyph != '.')) ? kGlyphWidth : kDotWidth;
        if (isNarrow) w = DigiSegment::NarrowOffset(w);
        if (c.h < 0 || c.h + w > width) return false;
    }
    return true;
}

DigiLayout DigiLayout::FittedTo(SInt16 width) const
{
    if (!overfull && Fits(width)) return *this;
    DigiLayout narrowRow;
    narrowRow.isNarrow = true;
    if (!overfull && cellCount > 0) {
        // The last cell counts its drawn width only: six digits and two colons take 5 * 11 + 2 * 4
        // + 9 = 72 pixels, and start at 14 in a pane of 100.
        int extent = 0;
        for (int i = 0; i < cellCount; ++i) {
            const bool dot = !cells[i].isDigit && (cells[i].glyph == ':' || cells[i].glyph == '.');
            if (i + 1 < cellCount)
                extent += dot ? kNarrowDotAdvance : kNarrowDigitAdvance;
            else
                extent += DigiSegment::NarrowOffset(dot ? kDotWidth : kGlyphWidth);
        }
        SInt16 h = static_cast<SInt16>((width - extent) / 2);
        for (int i = 0; i < cellCount; ++i) {
            Cell c = cells[i];
            c.h = h;
            narrowRow.cells[narrowRow.cellCount++] = c;
            const bool dot = !c.isDigit && (c.glyph == ':' || c.glyph == '.');
            h = static_cast<SInt16>(h + (dot ? kNarrowDotAdvance : kNarrowDigitAdvance));
        }
        if (narrowRow.Fits(width)) return narrowRow;
    }
    DigiLayout dash;
    dash.addGlyph('-', static_cast<SInt16>((width - kGlyphWidth) / 2));
    return dash;
}

DigiLayout DigiLayout::ForString(const char* text, int& zeroFlag)
{
    DigiLayout row;
    if (text == nullptr || text[0] == '\0') {
        zeroFlag = 0;
        return row;
    }
    if (text[0] == '0') zeroFlag = 1;

    int colons = 0;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c == ':') ++colons;

    if (colons == 1 || colons == 2) {
        row = ForTime(text, colons, zeroFlag);
    } else if (colons >= 3) {
        // not a clock text: nothing more
    } else if (text[1] == '\0') {
        // Tested before the number conversion, so even the text 0 shows a dash.
        row.addGlyph('-', kDashPosition);
    } else if (std::strcmp(text, "OVERFLOW") == 0) {
        row.addGlyph('O', 45);
        row.addGlyph('F', 59);
        row.addGlyph('L', 73);
    } else if (std::strcmp(text, "LOOP") == 0) {
        row.addGlyph('L', 35);
        row.addGlyph('O', 49);
        row.addGlyph('O', 63);
        row.addGlyph('P', 77);
    } else {
        row = ForNumber(strToLong(text), zeroFlag);
    }
    // Covers the branches that do not use the flag up, so it cannot reach the next value drawn.
    zeroFlag = 0;
    return row;
}
