/*
 * Fills the displays, the light and the chart with made-up values of a test in progress, draws
 * them and saves the window's image, whole and enlarged. Apart from finding the panes and saving
 * the files it checks nothing; the pictures are for the eye. Values, colours and series must be
 * set before Draw is called, because the saved image holds what was drawn last.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QImage>

#include "CustomPanesFixture.h"
#include "GraphPoint.h"
#include "Legend.h"
#include "Series.h"

// Writes one frame of the running test's panes to test-output/custom-panes.png, for a
// person to look at: the six displays, the light and a chart of six series.
TEST_F(CustomPanesFixture, WritesAFrameOfTheRunningTest)
{
    const RGBColor lightGray = {0x5000, 0x5000, 0x5000}, darkGray = {0x4500, 0x4500, 0x4500};
    const RGBColor darkGreen = {0, 0x4000, 0}, lightGreen = {0, 0xFFFF, 0};
    const RGBColor darkRed = {0x5500, 0x4200, 0x4200}, lightRed = {0xFFFF, 0, 0};
    const RGBColor cream = {0xFFFF, 0xFFFF, 0x8000}, yellow = {0xFFFF, 0xFFFF, 0x5500};

    // The kind selects the setter and with it the column that counts: 0 takes number, 1 takes
    // rate, 2 takes text. The other columns are fillers.
    const struct {
        PaneIDT id;
        int kind;
        long number;
        float rate;
        const char* text;
    } displays[] = {
        {230, 0, 1234, 0, nullptr}, {240, 1, 0, 0.36f, nullptr}, {250, 1, 0, 0.37f, nullptr},
        {260, 2, 0, 0, "OVERFLOW"}, {210, 2, 0, 0, "04:00"},     {220, 2, 0, 0, "LOOP"},
    };
    for (const auto& d : displays) {
        DigiString* display = Find<DigiString>(d.id);
        ASSERT_NE(display, nullptr);
        display->setBackColor(lightGray);
        // Display 260 shows the word OVERFLOW and is the one display in red.
        if (d.id == 260)
            display->setTextColor(darkRed, lightRed);
        else
            display->setTextColor(darkGreen, lightGreen);
        if (d.kind == 0)
            display->setLongValue(d.number);
        else if (d.kind == 1)
            display->setFloatValue(d.rate);
        else
            display->setStringValue(d.text);
        display->Draw(nil);
    }
    Find<CPicture>(26)->Draw(nil);

    Graph* chart = Find<Graph>(300);
    ASSERT_NE(chart, nullptr);
    chart->set_backColor(darkGray);
    chart->set_graphAreaBackColor(lightGray);
    // Point is (v, h), so the plot area runs from 80 to 580 across and from 15 to 225 down: 500 by
    // 210 pixels.
    chart->set_ptRelativeTopLeft(Point{15, 80});
    chart->set_ptRelativeBottomRight(Point{225, 580});
    chart->get_Legend()->set_ptRelativeTopLeft(Point{60, 600});
    chart->get_Legend()->set_ptRelativeBottomRight(Point{180, 715});
    chart->get_Legend()->set_backColor(cream);
    const struct {
        const char* text;
        RGBColor color;
    } looks[6] = {
        {"Avg Read MBPS", {0xFFFF, 0x7000, 0x1A00}},     {"Recent Read MBPS", {0, 0, 0xC800}},
        {"Peak Read MS/100", {0xC800, 0, 0xC800}},       {"Avg Write MBPS", {0, 0xC800, 0}},
        {"Recent Write MBPS", {0x2C00, 0xD300, 0xD300}}, {"Peak Write MS/100", {0xA300, 0x2500, 0xA300}},
    };
    // The order of the table fixes the series numbers 0 to 5 that addSeriesPoints uses below.
    for (const auto& look : looks) {
        Series* s = new Series;
        s->set_lineThickness(2);
        s->set_seriesText(look.text);
        s->set_seriesColor(look.color);
        chart->addSeries(s);
    }
    // The two lines lie at 0.31875 and 0.35625, just under the curves, which settle near 0.37.
    chart->set_constLine1Value(0.85f * 384 / 1024);
    chart->set_constLine2Value(0.95f * 384 / 1024);
    chart->set_constLine1Thickness(2);
    chart->set_constLine2Thickness(2);
    chart->set_constLine1Color(yellow);
    chart->set_constLine2Color(lightGreen);
    chart->set_flagInfiniteX(1);
    chart->set_beginPoint(0);
    chart->set_endPoint(2147483647);
    // Forty samples, 6 apart, cover x from 0 to 234. The first twenty belong to writing and the
    // rest to reading.
    for (int i = 0; i < 40; ++i) {
        const float t = static_cast<float>(i);
        const float x = 6.0f * t;
        const bool writing = i < 20;
        // The entries follow the order of looks: three for reading, then three for writing.
        // Average read starts at 0.352 for sample 20 and climbs towards 0.372; average write
        // climbs from 0.341 and then stays at 0.37, while the other series of the idle direction
        // are 0.
        const float values[6] = {
            writing ? 0 : 0.372f - 0.02f * std::exp(-0.3f * (t - 20)),
            writing ? 0 : 0.36f + 0.025f * std::sin(0.9f * t),
            writing ? 0 : 0.08f + 0.04f * std::fabs(std::sin(1.7f * t)),
            writing ? 0.371f - 0.03f * std::exp(-0.3f * t) : 0.37f,
            writing ? 0.355f + 0.03f * std::sin(1.3f * t) : 0,
            writing ? 0.12f + 0.05f * std::fabs(std::cos(1.1f * t)) : 0,
        };
        for (int s = 0; s < 6; ++s) {
            // Every series gets a point object of its own, since the six share x but differ in y.
            GraphPoint* p = new GraphPoint;
            p->set_xValue(x);
            p->set_yValue(values[s]);
            p->set_ptRadius(2);
            chart->addSeriesPoints(p, s);
        }
    }
    // The fixture sets the stage to 1 before and after each test, so this change does not reach
    // the next one.
    Stage::iStage = 2;
    chart->Draw(nil);

    const QString path = QStringLiteral(IOT_TEST_OUTPUT "/custom-panes.png");
    ASSERT_TRUE(Image().save(path)) << path.toStdString();
    // The displays four times enlarged, pixel for pixel, to judge the segments.
    const int r = window->GetPixelRatio();
    // The cut-out is 400 by 80 QuickDraw pixels, taken in device pixels. Dividing by the ratio
    // when enlarging gives 1600 by 320 on any screen: at ratio 2, 800 by 160 times 4 / 2. QImage
    // scales without smoothing by default, which keeps the pixel edges sharp.
    const QImage enlarged = Image().copy(15 * r, 15 * r, 400 * r, 80 * r);
    ASSERT_TRUE(
        enlarged.scaled(enlarged.size() * 4 / r).save(QStringLiteral(IOT_TEST_OUTPUT "/custom-panes-displays-x4.png")));
}
