#include "DigiLayout.h"

#include <cstdint>
#include <cstring>

#include "Truncation.h"

void DigiLayout::addDigit(SInt32 digit, SInt16 h)
{
    if (cellCount < kMaxCells)
        cells[cellCount++] = Cell{true, digit, 0, h};
}

void DigiLayout::addGlyph(char glyph, SInt16 h)
{
    if (cellCount < kMaxCells)
        cells[cellCount++] = Cell{false, 0, glyph, h};
}

SInt32 DigiLayout::calcNoOfDigits(SInt32 value)
{
    SInt32 digits = 1;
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
    for (int i = 0; i < exp; ++i)
        result *= static_cast<std::uint32_t>(base);
    return static_cast<SInt32>(result);
}

SInt32 DigiLayout::strToLong(const char* text)
{
    if (text == nullptr)
        return 0;
    const int length = static_cast<int>(std::strlen(text));
    std::uint32_t sum = 0;
    for (int i = 0; i < length; ++i)
        sum += static_cast<std::uint32_t>(charToInt(text[i])) *
               static_cast<std::uint32_t>(pow(10, length - 1 - i));
    return static_cast<SInt32>(sum);
}

DigiLayout DigiLayout::ForNumber(SInt32 value, int& zeroFlag)
{
    DigiLayout row;
    const SInt32 n = calcNoOfDigits(value);
    SInt16 h = static_cast<SInt16>(kCentre - 7 * n);
    if (zeroFlag == 1) {
        h = static_cast<SInt16>(h - 7);
        row.addDigit(0, h);
        h = static_cast<SInt16>(h + kDigitAdvance);
        zeroFlag = 0;
    }
    std::int64_t place = 1;
    for (SInt32 i = 1; i < n; ++i)
        place *= 10;
    for (SInt32 i = 0; i < n; ++i) {
        row.addDigit(static_cast<SInt32>((value / place) % 10), h);
        h = static_cast<SInt16>(h + kDigitAdvance);
        place /= 10;
    }
    return row;
}

DigiLayout DigiLayout::ForFloat(float value)
{
    DigiLayout row;
    if (value != value)  // NaN shows nothing
        return row;
    const SInt32 whole = Truncation::ToInt32(value);
    if (whole == 0) {
        const SInt32 tenths = Truncation::ToInt32(10.0f * value);
        const SInt32 hundredths = Truncation::ToInt32(100.0f * value) - 10 * tenths;
        row.addDigit(0, 39);
        row.addGlyph('.', 53);
        row.addDigit(tenths, 58);
        row.addDigit(hundredths, 72);
        return row;
    }
    // The hundredths in double precision and cut, not rounded: 1.05 (just below it in
    // single precision) shows 1.04.
    SInt32 v = Truncation::ToInt32(static_cast<double>(value) * 100.0);
    const SInt32 n = calcNoOfDigits(v);
    const int total = n + 1;  // n - 2 integer digits, the point, two decimals
    bool isDigit[kMaxCells];
    SInt32 digit[kMaxCells];
    for (int p = 0; p < total && p < kMaxCells; ++p) {
        isDigit[p] = (p != 2);
        digit[p] = 0;
        if (isDigit[p]) {
            digit[p] = v % 10;
            v /= 10;
        }
    }
    SInt16 h = static_cast<SInt16>((121 - 14 * n) / 2);
    for (int p = (total < kMaxCells ? total : kMaxCells) - 1; p >= 0; --p) {
        if (isDigit[p]) {
            row.addDigit(digit[p], h);
            h = static_cast<SInt16>(h + kDigitAdvance);
        } else {
            row.addGlyph('.', h);
            h = static_cast<SInt16>(h + kDotAdvance);
        }
    }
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
    static const int kPositions[6] = {0, 1, 3, 4, 6, 7};
    const int fieldChars = colons == 2 ? 6 : 4;
    const std::size_t length = std::strlen(text);
    char fields[7] = {};
    for (int i = 0; i < fieldChars; ++i)
        fields[i] = static_cast<std::size_t>(kPositions[i]) < length ? text[kPositions[i]] : '0';
    SInt32 v = strToLong(fields);
    const SInt32 n = calcNoOfDigits(v);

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

    const int total = n + colons;
    bool isDigit[kMaxCells];
    SInt32 digit[kMaxCells];
    for (int p = 0; p < total && p < kMaxCells; ++p) {
        isDigit[p] = (p != 2 && p != 5);
        digit[p] = 0;
        if (isDigit[p]) {
            digit[p] = v % 10;
            v /= 10;
        }
    }
    for (int p = (total < kMaxCells ? total : kMaxCells) - 1; p >= 0; --p) {
        if (isDigit[p]) {
            row.addDigit(digit[p], h);
            h = static_cast<SInt16>(h + kDigitAdvance);
        } else {
            row.addGlyph(':', h);
            h = static_cast<SInt16>(h + kDotAdvance);
        }
    }
    return row;
}

DigiLayout DigiLayout::ForString(const char* text, int& zeroFlag)
{
    DigiLayout row;
    if (text == nullptr || text[0] == '\0') {
        zeroFlag = 0;
        return row;
    }
    if (text[0] == '0')
        zeroFlag = 1;

    int colons = 0;
    for (const char* c = text; *c != '\0'; ++c)
        if (*c == ':')
            ++colons;

    if (colons == 1 || colons == 2) {
        row = ForTime(text, colons, zeroFlag);
    } else if (colons >= 3) {
        // not a clock text: nothing more
    } else if (text[1] == '\0') {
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
    zeroFlag = 0;
    return row;
}
