/*
 * Paints one seven-segment cell by laying lit segments over a full set of dim ones. A character is
 * looked up as a decimal segment code, and each flag set in it sends one polygon to the segment
 * painter at the cell's starting point. The port's foreground colour is left changed afterwards.
 */
#include "DigiChar.h"

#include "DigiSegment.h"
#include "QuickDraw.h"

long DigiChar::DigitCode(int digit)
{
    // The entry for 1 ends in 0010010, so flags 2 and 5 light the two right-hand segments.
    static const long kDigits[10] = {911110111, 910010010, 91011101, 91011011, 90111010,
                                     91101011,  91101111,  91010010, 91111111, 91111011};
    return (digit >= 0 && digit <= 9) ? kDigits[digit] : 0;
}

long DigiChar::GlyphCode(char c)
{
    switch (c) {
    case '-':
        return 90001000;
    case 'F':
        return 91101100;
    case 'L':
        return 90100101;
    case 'O':
        return 91110111;
    case 'P':
        return 91111100;
    default:
        return 0;
    }
}

bool DigiChar::Lights(long code, int segment)
{
    if (segment < 0 || segment > 6) return false;
    // Segment 0 ends up with place 1000000 and segment 6 with 1, which moves the wanted flag to
    // the units.
    long place = 1;
    for (int i = segment; i < 6; ++i) place *= 10;
    return (code / place) % 10 == 1;
}

void DigiChar::drawDelegate(long code)
{
    DigiSegment segment;
    segment.setPtInitial(leftStartingPosition);
    segment.setNarrow(isNarrow);
    for (int i = 0; i < 7; ++i)
        if (Lights(code, i)) segment.drawSegment(i);
}

void DigiChar::drawDots(bool upper, bool lower, bool point)
{
    DigiSegment dot;
    dot.setPtInitial(leftStartingPosition);
    dot.setNarrow(isNarrow);
    if (upper) dot.drawSemiColombi(0);
    if (lower) dot.drawSemiColombi(1);
    if (point) dot.drawSemiColombi(2);
}

void DigiChar::setNumber(int digit, RGBColor lit, RGBColor dim)
{
    // Dim goes first, because the lit polygons cover the same pixels.
    RGBForeColor(&dim);
    drawDelegate(kAllSegments);
    const long code = DigitCode(digit);
    if (code != 0) {
        RGBForeColor(&lit);
        drawDelegate(code);
    }
}

void DigiChar::setChar(char c, RGBColor lit, RGBColor dim)
{
    if (c == ':' || c == '.') {
        RGBForeColor(&dim);
        drawDots(true, true, true);
        RGBForeColor(&lit);
        drawDots(c == ':', c == ':', c == '.');
        return;
    }
    const long code = GlyphCode(c);
    // Leaves before any painting, so an unknown character does not even get the dim cell that an
    // unknown digit gets.
    if (code == 0) return;
    RGBForeColor(&dim);
    drawDelegate(kAllSegments);
    RGBForeColor(&lit);
    drawDelegate(code);
}
