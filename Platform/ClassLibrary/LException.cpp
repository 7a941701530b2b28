/*
 * Builds the text that what() returns: four printable bytes, high byte first, appear as
 * characters; other codes appear in decimal, so -43 (0xFFFFFFD5) gives "LException -43".
 */
#include "LException.h"

#include <cstdio>

void LException::FormatWhat()
{
    const UInt32 code = UInt32(mCode);
    char c[4];
    bool printable = true;
    for (int i = 0; i < 4; ++i) {
        c[i] = char((code >> (24 - 8 * i)) & 0xFF);
        printable = printable && c[i] >= 0x20 && c[i] < 0x7F;
    }
    if (printable) {
        std::snprintf(mWhat, sizeof mWhat, "LException '%c%c%c%c'", c[0], c[1], c[2], c[3]);
    } else {
        std::snprintf(mWhat, sizeof mWhat, "LException %d", int(mCode));
    }
}
