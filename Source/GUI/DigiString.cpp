/*
 * Draws the pane's current value by handing it to the row layout and painting the resulting cells.
 * Setters store a value and its kind; a redraw picks the matching drawing method, which first
 * repaints the background, then fits the row to the pane and paints it cell by cell. The
 * leading-zero memo is one global shared by all panes, so the layout resets it within the same
 * draw.
 */
#include "DigiString.h"

#include "DigiChar.h"
#include "DigiLayout.h"
#include "QuickDraw.h"
#include "Truncation.h"

// The leading-zero memo: set by a text that begins with '0' for the one draw of that text.
int iZeroFlag = 0;

namespace {

const RGBColor kBevelGrey = {0x6000, 0x6000, 0x6000};
const RGBColor kBevelWhite = {0xFFFF, 0xFFFF, 0xFFFF};

}  // namespace

DigiString::DigiString() {}

DigiString::DigiString(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo) : LView(inPaneInfo, inViewInfo) {}

DigiString::DigiString(LStream* inStream) : LView(inStream) {}

DigiString::~DigiString() {}

void DigiString::setLongValue(long v)
{
    longValue = static_cast<SInt32>(v);
    valueType = 0;
}

void DigiString::setFloatValue(float v)
{
    floatValue = v;
    valueType = 1;
}

void DigiString::setStringValue(const char* s)
{
    stringValue = s;
    valueType = 2;
}

void DigiString::setBackColor(RGBColor c)
{
    backColor = c;
}

void DigiString::setTextColor(RGBColor dim, RGBColor lit)
{
    dimColor = dim;
    litColor = lit;
}

SInt32 DigiString::calcNoOfDigits(long value)
{
    return DigiLayout::calcNoOfDigits(static_cast<SInt32>(value));
}

SInt32 DigiString::strToLong(const char* s)
{
    return DigiLayout::strToLong(s);
}

SInt32 DigiString::charToInt(char c)
{
    return DigiLayout::charToInt(c);
}

SInt32 DigiString::pow(int base, int exp)
{
    return DigiLayout::pow(base, exp);
}

void DigiString::DrawSelf()
{
    switch (valueType) {
    case 0:
        drawNumber(longValue);
        break;
    case 1:
        drawFloat(floatValue);
        break;
    case 2:
        drawString(stringValue);
        break;
    default:
        break;
    }
}

void DigiString::clear()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    // The bevel needs a one-pixel pen in copy mode, whatever was drawn in the port before.
    PenNormal();
    RGBForeColor(&backColor);
    PaintRect(&frame);
    // A one-pixel sunken bevel: grey left and top, white bottom and right.
    const SInt16 right = static_cast<SInt16>(frame.right - 1);
    // A rectangle's right and bottom lie just outside it, and the pen hangs below and right of its
    // point, hence one less.
    const SInt16 bottom = static_cast<SInt16>(frame.bottom - 1);
    RGBForeColor(&kBevelGrey);
    // One unbroken pen path runs down, right, up and back left, so reordering the sides would move
    // the lines.
    MoveTo(frame.left, frame.top);
    LineTo(frame.left, bottom);
    RGBForeColor(&kBevelWhite);
    LineTo(right, bottom);
    LineTo(right, frame.top);
    RGBForeColor(&kBevelGrey);
    LineTo(frame.left, frame.top);
}

void DigiString::drawCells(const DigiLayout& row)
{
    Rect frame;
    CalcLocalFrameRect(frame);
    const DigiLayout cells = row.FittedTo(Truncation::ClampToSInt16(frame.right - frame.left));
    DigiChar cell;
    cell.setNarrow(cells.narrow());
    for (int i = 0; i < cells.count(); ++i) {
        const DigiLayout::Cell& c = cells[i];
        // A Point lists v first; cell offsets count from the frame's left edge, so that edge is
        // added.
        cell.setLeftStartingPosition(Point{frame.top, Truncation::ClampToSInt16(frame.left + c.h)});
        if (c.isDigit)
            cell.setNumber(c.digit, litColor, dimColor);
        else
            cell.setChar(c.glyph, litColor, dimColor);
    }
}

void DigiString::drawNumber(long value)
{
    // Clears first, as cells paint only their own segments and an earlier, longer number would
    // stay visible around them.
    clear();
    drawCells(DigiLayout::ForNumber(static_cast<SInt32>(value), iZeroFlag));
}

void DigiString::drawFloat(float value)
{
    clear();
    drawCells(DigiLayout::ForFloat(value));
}

void DigiString::drawTime(const char* s, int colons)
{
    clear();
    drawCells(DigiLayout::ForTime(s, colons, iZeroFlag));
}

void DigiString::drawString(const char* s)
{
    clear();
    drawCells(DigiLayout::ForString(s, iZeroFlag));
}
