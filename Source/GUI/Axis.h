// One axis of the chart: its value range and the number of grid positions, both ends
// included. Labels are (maxValue - minValue) / (noOfDivisions - 1) apart.
#pragma once

#include "MacTypes.h"

class Axis {
public:
    Axis() {}
    ~Axis() {}

    float get_minValue() { return minValue; }
    void set_minValue(float v) { minValue = v; }
    float get_maxValue() { return maxValue; }
    void set_maxValue(float v) { maxValue = v; }
    SInt32 get_noOfDivisions() { return noOfDivisions; }
    void set_noOfDivisions(SInt32 n) { noOfDivisions = n; }

    // which 1 draws the X axis, 2 the Y axis, any other value nothing.
    void drawAxis(Rect frame, Point topLeft, Point bottomRight, int which);
    void writeXValues(Point frameTopLeft, Point topLeft, Point bottomRight);
    void writeYValues(Point frameTopLeft, Point topLeft, Point bottomRight, float pixelStep);

    // A label: the integer part, then the hundredths cut off (not rounded), always two
    // decimals: 2.5 reads "2.50", 0.0499999 reads "0.04". out holds at least 32 bytes.
    static void labelText(float value, char* out);
    // How far left of the Y axis a label with this value starts (right-aligned digits).
    static SInt16 yLabelIndent(float value);

private:
    float minValue = 0;
    float maxValue = 0;
    SInt32 noOfDivisions = 0;
};
