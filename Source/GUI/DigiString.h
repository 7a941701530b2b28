// A seven-segment display pane: one value (an integer, a float or a text) drawn as glyph
// cells over a sunken background, unlit segments faintly visible. Setting a value draws
// nothing; the owner draws the pane when it wants the value shown.
#pragma once

#include "LView.h"
#include "MacTypes.h"

class DigiLayout;
class LStream;

class DigiString : public LView {
public:
    enum : ClassIDT { class_ID = FOUR_CHAR_CODE("Digi") };

    DigiString();
    DigiString(const SPaneInfo& inPaneInfo, const SViewInfo& inViewInfo);
    explicit DigiString(LStream* inStream);
    ~DigiString() override;

    void DrawSelf() override;

    void setLongValue(long v);
    void setFloatValue(float v);
    // Keeps the pointer: the text must stay alive and unchanged while the pane may redraw.
    void setStringValue(const char* s);
    void setBackColor(RGBColor c);
    void setTextColor(RGBColor dim, RGBColor lit);

    long getLongValue() { return longValue; }
    float getFloatValue() { return floatValue; }
    const char* getStringValue() { return stringValue; }
    RGBColor getBackColor() { return backColor; }

    void drawNumber(long value);
    void drawFloat(float value);
    void drawString(const char* s);
    void drawTime(const char* s, int colons);

    SInt32 calcNoOfDigits(long value);
    SInt32 strToLong(const char* s);
    SInt32 charToInt(char c);
    SInt32 pow(int base, int exp);

private:
    void clear();
    // Draws a row of cells, narrow ones where the row is too wide for the pane.
    void drawCells(const DigiLayout& row);

    SInt32 longValue = 0;
    float floatValue = 0;
    const char* stringValue = nullptr;
    // Blank until a value is set: the text form with no text.
    SInt32 valueType = 2;
    RGBColor backColor = {0, 0, 0};
    RGBColor litColor = {0, 0, 0};
    RGBColor dimColor = {0, 0, 0};
};
