// TextEdit: the text-edit record of a text field, reached through a handle.
//
// The record's public fields (selection, length, rectangles, font) mirror the state of its
// TextEditRecord after every call, so code that reads (**te).selStart or (**te).teLength
// sees the current values. TEGetText's handle points at the text's bytes until the next
// change of the text.
#pragma once

#include "MacTypes.h"
#include "QuickDraw.h"

class TextEditRecord;

typedef char** CharsHandle;
typedef SInt16 CharParameter;

struct TERec {
    Rect destRect;  // where the text is laid out (scrolled by moving it)
    Rect viewRect;  // the visible part
    SInt16 lineHeight;
    SInt16 fontAscent;
    SInt16 selStart;
    SInt16 selEnd;
    SInt16 active;
    SInt16 teLength;
    SInt16 nLines;
    SInt16 txFont;
    Style txFace;
    SInt16 txSize;
    RGBColor txColor;
    Boolean wordWrap;  // lines break at the destination rectangle's width
    Boolean caretOn;   // the blinking caret is showing
    UInt32 caretTick;  // tick of the caret's last change
    UInt32 clickTime;  // tick of the last click, for double clicks
    SInt16 clickLoc;   // offset of the last click (-1: none yet)
    char* textPtr;     // what TEGetText's handle points at
    TextEditRecord* record;
};
typedef TERec* TEPtr;
typedef TERec** TEHandle;

TEHandle TENew(const Rect* destRect, const Rect* viewRect);
TEHandle TEStyleNew(const Rect* destRect, const Rect* viewRect);
void TEDispose(TEHandle te);

void TESetText(const void* text, SInt32 length, TEHandle te);
CharsHandle TEGetText(TEHandle te);
void TESetSelect(SInt32 selStart, SInt32 selEnd, TEHandle te);
void TEKey(CharParameter key, TEHandle te);
void TEDelete(TEHandle te);
void TEInsert(const void* text, SInt32 length, TEHandle te);
void TESelectAll(TEHandle te);

// The text scrap shared by every record (cut, copy, paste).
void TECut(TEHandle te);
void TECopy(TEHandle te);
void TEPaste(TEHandle te);

void TEActivate(TEHandle te);
void TEDeactivate(TEHandle te);
// Blinks the caret of an active record with an empty selection; true when it changed.
Boolean TEIdle(TEHandle te);
// Caret blink interval, in ticks.
UInt32 GetCaretTime();
// The longest time between the clicks of a double click, in ticks.
UInt32 GetDblTime();

// Lays the text out again after the rectangles, font or wrap flag changed.
void TECalText(TEHandle te);
// The text offset nearest to a point in the port's local coordinates.
SInt16 TEGetOffset(Point pt, TEHandle te);
// The top-left of the character at an offset, in local coordinates.
Point TEGetPoint(SInt16 offset, TEHandle te);
// Mouse-down selection: extend from the anchor when extend is true. A second click at the
// same offset within GetDblTime of the first selects the word there.
void TEClick(Point pt, Boolean extend, TEHandle te);
// Height of lines [startLine, endLine] (1-based, inclusive).
SInt32 TEGetHeight(SInt32 endLine, SInt32 startLine, TEHandle te);
// Scrolls the destination rectangle by (dh, dv) pixels.
void TEScroll(SInt16 dh, SInt16 dv, TEHandle te);
// Scrolls so that the selection's end is inside the view rectangle.
void TESelView(TEHandle te);

// Draws the text, the selection and the caret into the current port, clipped to the
// intersection of the update rectangle and the view rectangle.
void TEUpdate(const Rect* updateRect, TEHandle te);
