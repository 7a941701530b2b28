#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Axis.h"
#include "GraphPoint.h"
#include "Legend.h"
#include "QDRecorder.h"
#include "Series.h"
#include "TestPort.h"

namespace {

// The main window's plot area inside a 730 x 250 frame at the origin.
const Rect kFrame = {0, 0, 250, 730};
const Point kTopLeft = {15, 80};  // (v, h)
const Point kBottomRight = {225, 580};
const QRgb kBlack = 0xFF000000u;
const QRgb kWhite = 0xFFFFFFFFu;

Axis MakeAxis(float min, float max, SInt32 divisions)
{
    Axis a;
    a.set_minValue(min);
    a.set_maxValue(max);
    a.set_noOfDivisions(divisions);
    return a;
}

std::vector<std::string> Texts(const QuickDraw::DrawLog& log)
{
    std::vector<std::string> texts;
    for (const auto& t : log.texts) texts.push_back(t.text);
    return texts;
}

using Labels = std::vector<std::string>;

}  // namespace

TEST(Axis, LabelsCarryTheErrorsOfTheirRunningSum)
{
    TestPort port(730, 250);
    const struct {
        float max;
        SInt32 divisions;
        Labels labels;
    } scales[] = {
        {0.5f, 11, {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25", "0.30", "0.35", "0.40", "0.45", "0.50"}},
        {2.5f, 11, {"0.00", "0.25", "0.50", "0.75", "1.00", "1.25", "1.50", "1.75", "2.00", "2.25", "2.50"}},
        {40, 9, {"0.00", "5.00", "10.00", "15.00", "20.00", "25.00", "30.00", "35.00", "40.00"}},
        {0.06f, 7, {"0.00", "0.01", "0.02", "0.03", "0.04", "0.04", "0.06"}},
    };
    for (const auto& s : scales) {
        QuickDraw::DrawLog log;
        QuickDraw::ScopedDrawRecorder scope(&log);
        Axis y = MakeAxis(0, s.max, s.divisions);
        y.writeYValues(Point{0, 0}, kTopLeft, kBottomRight, 210.0f / static_cast<float>(s.divisions - 1));
        EXPECT_EQ(Texts(log), s.labels) << s.max;
    }

    QuickDraw::DrawLog log;
    QuickDraw::ScopedDrawRecorder scope(&log);
    Axis x = MakeAxis(0, 1, 10);  // the placeholder's X axis: every label from the running sum
    x.writeXValues(Point{0, 0}, kTopLeft, kBottomRight);
    EXPECT_EQ(Texts(log), (Labels{"0.00", "0.11", "0.22", "0.33", "0.44", "0.55", "0.66", "0.77", "0.88", "1.00"}));
}

TEST(Axis, LabelPlaces)
{
    TestPort port(730, 250);
    QuickDraw::DrawLog log;
    QuickDraw::ScopedDrawRecorder scope(&log);
    Axis x = MakeAxis(0, 90, 10);
    x.writeXValues(Point{0, 0}, kTopLeft, kBottomRight);
    ASSERT_EQ(log.texts.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(log.texts[i].where.h, 80 - 12 + i * 55);  // 500 / 9 pixels apart
        EXPECT_EQ(log.texts[i].where.v, 225 + 14);
    }

    log.Clear();
    Axis y = MakeAxis(0, 300000, 7);  // 0, 50000, ... 300000: five and six integer digits
    y.writeYValues(Point{10, 20}, kTopLeft, kBottomRight, 35.0f);
    ASSERT_EQ(log.texts.size(), 7u);
    EXPECT_EQ(log.texts[0].where.h, 20 + 80 - 29);
    EXPECT_EQ(log.texts[1].where.h, 20 + 80 - 57);
    EXPECT_EQ(log.texts[2].text, "100000.00");
    EXPECT_EQ(log.texts[2].where.h, 20 + 80 - 63);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(log.texts[i].where.v, 10 + 225 - 35 * i + 5);

    const struct {
        float value;
        SInt16 indent;
    } indents[] = {
        {9.99f, 29}, {10, 36}, {999, 43}, {1000, 50}, {10000, 57}, {100000, 63}, {999999, 63},
    };
    for (const auto& c : indents) EXPECT_EQ(Axis::yLabelIndent(c.value), c.indent) << c.value;
}

TEST(Axis, LinesTicksAndGrid)
{
    TestPort port(730, 250);
    QuickDraw::DrawLog log;
    QuickDraw::ScopedDrawRecorder scope(&log);
    Axis x = MakeAxis(0, 1, 11);
    Axis y = MakeAxis(0, 1, 11);
    x.drawAxis(kFrame, kTopLeft, kBottomRight, 1);
    y.drawAxis(kFrame, kTopLeft, kBottomRight, 2);

    // X axis: two pixel rows from the left to the right edge of the plot area.
    for (int h : {82, 300, 579}) {
        EXPECT_EQ(port.At(h, 225), kBlack) << h;
        EXPECT_EQ(port.At(h, 226), kBlack) << h;
    }
    // Ticks every 50 pixels, 2 pixels above and below the axis; no grid column between.
    for (int i = 1; i < 10; ++i) {
        const int h = 80 + 50 * i;
        EXPECT_EQ(port.At(h, 223), kBlack) << h;
        EXPECT_EQ(port.At(h, 227), kBlack) << h;  // the tick's lower end, under the 2-pixel axis
        EXPECT_NE(port.At(h, 228), kBlack) << h;
        EXPECT_NE(port.At(h, 222), kBlack) << h;
        EXPECT_NE(port.At(h + 25, 223), kBlack) << h;
        EXPECT_NE(port.At(h, 200), kBlack) << h;
    }
    // Y axis two pixels wide, the right edge one; grid rows 21 pixels apart poking out 2 pixels.
    for (int v : {20, 120, 220}) {
        EXPECT_EQ(port.At(80, v), kBlack) << v;
        EXPECT_EQ(port.At(81, v), kBlack) << v;
        EXPECT_EQ(port.At(580, v), kBlack) << v;
        EXPECT_NE(port.At(581, v), kBlack) << v;
    }
    for (int i = 0; i <= 10; ++i) {
        const int v = 225 - 21 * i;
        EXPECT_EQ(port.At(78, v), kBlack) << v;
        EXPECT_EQ(port.At(400, v), kBlack) << v;
        EXPECT_NE(port.At(77, v), kBlack) << v;
        if (i < 10) {
            EXPECT_NE(port.At(400, v - 10), kBlack) << v;
        }
    }
    // Eleven labels an axis, in white, in the labels' font.
    ASSERT_EQ(log.texts.size(), 22u);
    for (const auto& t : log.texts) {
        EXPECT_EQ(Drawn(t.color), kWhite) << t.text;
        EXPECT_EQ(t.font, 2001);
        EXPECT_EQ(t.size, 10);
    }
}

TEST(Axis, TooFewDivisionsDrawWithoutDividing)
{
    TestPort port(730, 250);
    QuickDraw::DrawLog log;
    QuickDraw::ScopedDrawRecorder scope(&log);
    for (SInt32 n : {-3, 0, 1}) {
        Axis a = MakeAxis(0, 5, n);
        a.drawAxis(kFrame, kTopLeft, kBottomRight, 1);
        a.drawAxis(kFrame, kTopLeft, kBottomRight, 2);
    }
    // One Y label for every such axis (its top), one X label for the one-division axis.
    EXPECT_EQ(Texts(log), (Labels{"5.00", "5.00", "0.00", "5.00"}));
}

TEST(GraphPoint, MarkOffsetsOnThePlotArea)
{
    Axis x = MakeAxis(0, 10, 11), y = MakeAxis(0, 5, 11);
    GraphPoint p;
    p.set_xValue(2.5f);
    p.set_yValue(4.9999f);
    Point off = p.markOffset(500, 210, x, y);
    EXPECT_EQ(off.h, 125);
    EXPECT_EQ(off.v, 209);  // truncated

    // The first sample of a show-all chart: X range 0 .. 0 puts the dot on the Y axis.
    Axis empty = MakeAxis(0, 0, 8);
    p.set_xValue(0);
    EXPECT_EQ(p.markOffset(500, 210, empty, y).h, 0);
    EXPECT_EQ(p.markOffset(500, 210, x, empty).v, 0);

    // Far outside the range the offset saturates instead of wrapping round the port.
    p.set_yValue(1e30f);
    EXPECT_EQ(p.markOffset(500, 210, x, y).v, 32767);
    p.set_yValue(-1e30f);
    EXPECT_EQ(p.markOffset(500, 210, x, y).v, -32768);
}

TEST(Series, DrawsTheCurveBetweenVisibleSamples)
{
    TestPort port(730, 250);
    Axis x = MakeAxis(0, 10, 11), y = MakeAxis(0, 10, 11);
    Series s;
    const RGBColor blue = {0, 0, 0xC800};
    const float xs[] = {0, 10, 20}, ys[] = {0, 10, 0};
    for (int i = 0; i < 3; ++i) {
        GraphPoint* p = new GraphPoint;
        p->set_xValue(xs[i]);
        p->set_yValue(ys[i]);
        p->set_ptRadius(2);
        s.addPoints(p);
    }
    s.set_lineThickness(2);
    RGBForeColor(&blue);
    s.drawSeries(kFrame, kTopLeft, kBottomRight, &x, &y);

    // The segment from (80, 225) to (580, 15), two pixels thick.
    for (int h : {130, 330, 530}) {
        const int v = 225 - (h - 80) * 210 / 500;
        bool onLine = false;
        for (int dv = -2; dv <= 2; ++dv) onLine |= port.At(h, v + dv) == Drawn(blue);
        EXPECT_TRUE(onLine) << h;
        EXPECT_NE(port.At(h, v - 8), Drawn(blue)) << h;
        EXPECT_NE(port.At(h, v + 8), Drawn(blue)) << h;
    }
    // The dots at both visible samples; the sample at x 20 lies outside and draws nothing.
    EXPECT_EQ(port.At(80, 225), Drawn(blue));
    EXPECT_EQ(port.At(579, 16), Drawn(blue));
    for (int h = 590; h < 730; h += 10)
        for (int v = 0; v < 250; v += 5) ASSERT_NE(port.At(h, v), Drawn(blue)) << h << "," << v;
    s.clearSeries();
}

TEST(Legend, BoxShadowMarkersAndTexts)
{
    TestPort port(730, 250);
    const RGBColor cream = {0xFFFF, 0xFFFF, 0x8000}, darkGray = {0x4500, 0x4500, 0x4500};
    const RGBColor orange = {0xFFFF, 0x7000, 0x1A00}, green = {0, 0xC800, 0};
    Series a, b;
    a.set_seriesText("Avg Read MBPS");
    a.set_seriesColor(orange);
    b.set_seriesText("Avg Write MBPS");
    b.set_seriesColor(green);
    Series* attached[2] = {&a, &b};
    Legend legend;
    legend.set_ptRelativeTopLeft(Point{60, 600});
    legend.set_ptRelativeBottomRight(Point{100, 715});
    legend.set_backColor(cream);

    for (int mode : {1, 2}) {
        QuickDraw::DrawLog log;
        QuickDraw::ScopedDrawRecorder scope(&log);
        legend.drawLegend(kFrame, attached, 2, darkGray, mode);
        EXPECT_EQ(port.At(605, 20), Drawn(darkGray));  // the strip right of the plot
        EXPECT_EQ(port.At(729, 240), Drawn(darkGray));
        EXPECT_EQ(port.At(700, 95), Drawn(cream));  // the box
        EXPECT_EQ(port.At(716, 90), kBlack);        // its shadow, 3 pixels right and down
        EXPECT_EQ(port.At(650, 101), kBlack);
        EXPECT_EQ(port.At(601, 101), Drawn(darkGray));
        EXPECT_EQ(port.At(610, 70), mode == 1 ? kBlack : Drawn(orange));  // row 0's dot
        EXPECT_EQ(port.At(610, 90), mode == 1 ? kBlack : Drawn(green));   // row 1's dot
        EXPECT_EQ(port.At(604, 70), mode == 1 ? kBlack : Drawn(orange));  // its line
        ASSERT_EQ(log.texts.size(), 2u);
        EXPECT_EQ(log.texts[0].text, "Avg Read MBPS");
        EXPECT_EQ(log.texts[0].where.h, 620);
        EXPECT_EQ(log.texts[0].where.v, 74);
        EXPECT_EQ(log.texts[1].where.v, 94);
        EXPECT_EQ(log.texts[1].font, 2001);
        EXPECT_EQ(log.texts[1].size, 10);
        EXPECT_EQ(Drawn(log.texts[1].color), kBlack);
    }
}

TEST(Legend, TextsTooWideForTheBoxAreCondensed)
{
    TestPort port(730, 250);
    Series a, b;
    a.set_seriesText("Avg Write MBPS");
    b.set_seriesText("Recent Write MBPS");
    Series* attached[2] = {&a, &b};
    Legend legend;
    legend.set_ptRelativeTopLeft(Point{60, 600});
    legend.set_ptRelativeBottomRight(Point{100, 715});

    QuickDraw::DrawLog log;
    QuickDraw::ScopedDrawRecorder scope(&log);
    legend.drawLegend(kFrame, attached, 1, RGBColor{0, 0, 0}, 2);
    legend.drawLegend(kFrame, attached, 2, RGBColor{0, 0, 0}, 2);
    ASSERT_EQ(log.texts.size(), 3u);
    EXPECT_EQ(log.texts[0].face, normal);
    EXPECT_LE(620 + log.texts[0].width, 715);
    EXPECT_EQ(log.texts[1].face, condense);  // the whole legend, not only the long text
    EXPECT_EQ(log.texts[2].face, condense);
    EXPECT_LE(620 + log.texts[2].width, 715);
}
