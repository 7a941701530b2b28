#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Axis.h"
#include "CustomPanesFixture.h"
#include "GraphPoint.h"
#include "Legend.h"
#include "QDRecorder.h"
#include "Series.h"

namespace {

const RGBColor kDarkGray = {0x4500, 0x4500, 0x4500};
const RGBColor kLightGray = {0x5000, 0x5000, 0x5000};
const RGBColor kCream = {0xFFFF, 0xFFFF, 0x8000};
const RGBColor kYellow = {0xFFFF, 0xFFFF, 0x5500};
const RGBColor kLightGreen = {0, 0xFFFF, 0};
const QRgb kBlack = qRgb(0, 0, 0);

struct SeriesLook {
    const char* text;
    RGBColor color;
};
const SeriesLook kSeries[6] = {
    {"Avg Read MBPS", {0xFFFF, 0x7000, 0x1A00}},     {"Recent Read MBPS", {0, 0, 0xC800}},
    {"Peak Read MS/100", {0xC800, 0, 0xC800}},       {"Avg Write MBPS", {0, 0xC800, 0}},
    {"Recent Write MBPS", {0x2C00, 0xD300, 0xD300}}, {"Peak Write MS/100", {0xA300, 0x2500, 0xA300}},
};

// The chart in the test window's frame (120, 20) .. (370, 750): the plot area runs from
// h 100 to 600 and v 135 to 345 of the window.
const int kPlotLeft = 100, kPlotRight = 600, kPlotTop = 135, kPlotBottom = 345;

class GraphTest : public CustomPanesFixture {
protected:
    void SetUp() override
    {
        CustomPanesFixture::SetUp();
        chart = Find<Graph>(300);
        ASSERT_NE(chart, nullptr);
    }

    // Sets the chart up as the main window does, with the first count series.
    void SetUpAsMainWindow(int count)
    {
        chart->set_backColor(kDarkGray);
        chart->set_graphAreaBackColor(kLightGray);
        chart->set_ptRelativeTopLeft(Point{15, 80});
        chart->set_ptRelativeBottomRight(Point{225, 580});
        Legend* legend = chart->get_Legend();
        legend->set_ptRelativeTopLeft(Point{60, 600});
        legend->set_ptRelativeBottomRight(Point{static_cast<SInt16>(60 + 20 * count), 715});
        legend->set_backColor(kCream);
        legend->set_foreColor(RGBColor{0, 0, 0});
        chart->removeAllSeries();
        for (int i = 0; i < count; ++i) {
            Series* s = new Series;
            s->set_lineThickness(2);
            s->set_seriesText(kSeries[i].text);
            s->set_seriesColor(kSeries[i].color);
            chart->addSeries(s);
        }
        chart->set_endPoint(2147483647);
        chart->set_beginPoint(0);
        chart->set_flagInfiniteX(1);
    }
    void SetTargets(float line1, float line2)
    {
        chart->set_constLine1Value(line1);
        chart->set_constLine2Value(line2);
        chart->set_constLine1Thickness(2);
        chart->set_constLine2Thickness(2);
        chart->set_constLine1Color(kYellow);
        chart->set_constLine2Color(kLightGreen);
    }
    void AddSample(int series, float x, float y)
    {
        GraphPoint* p = new GraphPoint;
        p->set_xValue(x);
        p->set_yValue(y);
        p->set_ptRadius(2);
        chart->addSeriesPoints(p, series);
    }
    // Is the colour within two pixels above or below (h, v)?
    bool Near(int h, int v, RGBColor c)
    {
        for (int dv = -2; dv <= 2; ++dv)
            if (At(h, v + dv) == Drawn(c)) return true;
        return false;
    }
    std::vector<std::string> Texts(const QuickDraw::DrawLog& log, int from, int count)
    {
        std::vector<std::string> texts;
        for (int i = from; i < from + count && i < int(log.texts.size()); ++i) texts.push_back(log.texts[i].text);
        return texts;
    }

    Graph* chart = nullptr;
};

using Labels = std::vector<std::string>;

}  // namespace

TEST_F(GraphTest, PlaceholderGrid)
{
    SetUpAsMainWindow(6);
    SetTargets(5.0f, 3.0f);  // both above the placeholder's Y range [0, 1]
    AddSample(0, 30, 0.4f);
    Stage::iStage = 1;
    QuickDraw::DrawLog log;
    QuickDraw::ScopedDrawRecorder scope(&log);
    chart->Draw(nil);

    // Caption, six legend texts, ten X labels, eleven Y labels, in drawing order.
    ASSERT_EQ(log.texts.size(), 1u + 6 + 10 + 11);
    EXPECT_EQ(log.texts[0].text, "(Seconds)");
    EXPECT_EQ(log.texts[0].where.h, 20 + 3);
    EXPECT_EQ(log.texts[0].where.v, 370 - 5);
    EXPECT_EQ(Texts(log, 1, 6), (Labels{"Avg Read MBPS", "Recent Read MBPS", "Peak Read MS/100", "Avg Write MBPS",
                                        "Recent Write MBPS", "Peak Write MS/100"}));
    EXPECT_EQ(Texts(log, 7, 10),
              (Labels{"0.00", "0.11", "0.22", "0.33", "0.44", "0.55", "0.66", "0.77", "0.88", "1.00"}));
    EXPECT_EQ(Texts(log, 17, 11),
              (Labels{"0.00", "0.10", "0.20", "0.30", "0.40", "0.50", "0.60", "0.70", "0.80", "0.90", "1.00"}));

    // Black legend markers; no curve; the frame all chart background outside the plot.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(At(630, 190 + 20 * k), kBlack) << k;
    EXPECT_EQ(At(30, 200), Drawn(kDarkGray));
    EXPECT_EQ(At(610, 200), Drawn(kDarkGray));
    EXPECT_EQ(At(745, 300), Drawn(kDarkGray));
    EXPECT_EQ(At(350, 260), Drawn(kLightGray));
    for (int h = kPlotLeft + 3; h < kPlotRight; h += 3)
        for (int v = kPlotTop + 3; v < kPlotBottom - 2; v += 3)
            ASSERT_NE(At(h, v), Drawn(kSeries[0].color)) << h << "," << v;
    // Grid rows every 21 pixels, ten tick columns of the X axis 500 / 9 pixels apart.
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(At(300, kPlotBottom - 21 * i), i == 10 ? Drawn(kYellow) : kBlack) << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(At(kPlotLeft + i * 500 / 9, kPlotBottom - 2), kBlack) << i;
    // Target line 1 lies along the top edge (dashes over the grid's top row); line 2 is
    // above the range and not drawn.
    EXPECT_EQ(At(kPlotLeft + 9, kPlotTop + 1), Drawn(kYellow));
    EXPECT_EQ(At(kPlotLeft + 6, kPlotTop + 1), Drawn(kLightGray));
    for (int h = kPlotLeft; h < kPlotRight; ++h)
        for (int v = kPlotTop; v < kPlotBottom; ++v) ASSERT_NE(At(h, v), Drawn(kLightGreen)) << h << "," << v;
    // The chart draws inside its frame only.
    EXPECT_EQ(At(15, 200), qRgb(0xEE, 0xEE, 0xEE));
    EXPECT_EQ(At(755, 200), qRgb(0xEE, 0xEE, 0xEE));
}

// The 95 % line is drawn up to the Y maximum and not at all above it, however little above:
// drawn there it would land between the plot area and the frame's top.
TEST_F(GraphTest, TheSecondTargetLineAboveTheYMaximumIsNotDrawn)
{
    const struct {
        float line2;
        bool drawn;
    } cases[] = {{1.0f, true}, {1.02f, false}, {1.05f, false}, {0.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line2);
        SetUpAsMainWindow(1);
        SetTargets(0.2f, c.line2);
        Stage::iStage = 1;  // the Y range [0, 1]
        chart->Draw(nil);
        int greens = 0;
        for (int h = 20; h < 750; ++h)
            for (int v = 120; v < 370; ++v) greens += At(h, v) == Drawn(kLightGreen);
        EXPECT_EQ(greens > 0, c.drawn) << greens;
    }
}

TEST_F(GraphTest, DataChartAxesCurveTargetsAndLegend)
{
    SetUpAsMainWindow(1);
    SetTargets(0.31875f, 0.35625f);  // 85 % and 95 % of 384 KB/s in MB/s
    AddSample(0, 0, 0.075f);
    AddSample(0, 15, 0.4f);
    AddSample(0, 30, 0.4f);
    Stage::iStage = 2;
    QuickDraw::DrawLog log;
    QuickDraw::ScopedDrawRecorder scope(&log);
    chart->Draw(nil);

    // X 0 .. 30 in 10 parts, Y 0 .. 0.5 in 10 parts.
    ASSERT_EQ(log.texts.size(), 1u + 1 + 11 + 11);
    EXPECT_EQ(Texts(log, 2, 11),
              (Labels{"0.00", "3.00", "6.00", "9.00", "12.00", "15.00", "18.00", "21.00", "24.00", "27.00", "30.00"}));
    EXPECT_EQ(log.texts[13].text, "0.00");
    EXPECT_EQ(log.texts[23].text, "0.50");

    // Axis rows and columns, the right edge, the grid.
    EXPECT_EQ(At(300, kPlotBottom), kBlack);
    EXPECT_EQ(At(300, kPlotBottom + 1), kBlack);
    EXPECT_EQ(At(kPlotLeft + 1, 250), kBlack);
    EXPECT_EQ(At(kPlotRight, 250), kBlack);
    EXPECT_EQ(At(kPlotRight + 1, 250), Drawn(kDarkGray));
    EXPECT_EQ(At(kPlotLeft - 2, kPlotBottom - 21 * 3), kBlack);
    EXPECT_EQ(At(450, kPlotBottom - 21 * 3), kBlack);

    // The curve from (100, 314) to (350, 177), its dots, and on along v 177.
    const RGBColor c = kSeries[0].color;
    for (int h : {150, 225, 300}) EXPECT_TRUE(Near(h, 314 - (h - 100) * 137 / 250, c)) << h;
    EXPECT_FALSE(Near(225, 230, c));
    EXPECT_FALSE(Near(225, 260, c));
    EXPECT_EQ(At(350, 177), Drawn(c));
    EXPECT_EQ(At(475, 178), Drawn(c));

    // Target line 1 at v 211 with period 9, line 2 at v 195 with period 7: 3-pixel dashes
    // drawn with a 2-pixel pen, so 5 pixels on, then off.
    // (The curve crosses those rows near h 286 and 315.)
    for (int h = kPlotLeft; h < kPlotRight; ++h) {
        if (std::abs(h - 286) > 4) {
            EXPECT_EQ(At(h, 212), (h - kPlotLeft) % 9 < 5 ? Drawn(kYellow) : Drawn(kLightGray)) << h;
        }
        if (h < 597 && std::abs(h - 315) > 4) {
            EXPECT_EQ(At(h, 196), (h - kPlotLeft) % 7 < 5 ? Drawn(kLightGreen) : Drawn(kLightGray)) << h;
        }
    }

    // Legend box with its shadow, the series' marker in its colour, black text.
    EXPECT_EQ(At(730, 185), Drawn(kCream));
    EXPECT_EQ(At(736, 195), kBlack);
    EXPECT_EQ(At(630, 190), Drawn(c));
    EXPECT_EQ(At(745, 300), Drawn(kDarkGray));
    EXPECT_EQ(At(610, 200), Drawn(kDarkGray));  // the left fill meets the legend strip
    EXPECT_EQ(Drawn(log.texts[1].color), kBlack);
}

TEST_F(GraphTest, FirstSampleAtZeroSitsOnTheYAxis)
{
    SetUpAsMainWindow(1);
    AddSample(0, 0, 0.03f);
    Stage::iStage = 2;
    QuickDraw::DrawLog log;
    QuickDraw::ScopedDrawRecorder scope(&log);
    chart->Draw(nil);
    // X 0 .. 0 in 7 parts: every X label reads 0.00; the dot is centred on the Y axis.
    EXPECT_EQ(Texts(log, 2, 8), Labels(8, "0.00"));
    EXPECT_EQ(At(kPlotLeft - 2, kPlotBottom - 105), Drawn(kSeries[0].color));
    EXPECT_EQ(At(kPlotLeft + 1, kPlotBottom - 105), Drawn(kSeries[0].color));
}

TEST_F(GraphTest, WindowedChartSkipsPointsOutsideItsXRange)
{
    SetUpAsMainWindow(1);
    AddSample(0, 0, 0.4f);
    AddSample(0, 6, 0.1f);
    AddSample(0, 12, 0.1f);
    chart->set_flagInfiniteX(0);
    chart->set_beginPoint(1);
    chart->set_endPoint(2);
    Stage::iStage = 2;
    QuickDraw::DrawLog log;
    QuickDraw::ScopedDrawRecorder scope(&log);
    chart->Draw(nil);
    // 6 .. 12 widens to 5 .. 13 in 8 parts; the sample at 0 draws no dot and no line.
    EXPECT_EQ(Texts(log, 2, 9), (Labels{"5.00", "6.00", "7.00", "8.00", "9.00", "10.00", "11.00", "12.00", "13.00"}));
    const RGBColor c = kSeries[0].color;
    EXPECT_EQ(At(kPlotLeft + 62, kPlotBottom - 42), Drawn(c));  // x 6: 500 / 8 x 1
    EXPECT_EQ(At(400, kPlotBottom - 42), Drawn(c));
    for (int h = kPlotLeft - 3; h < kPlotLeft + 60; ++h)
        for (int v = kPlotTop; v < kPlotBottom - 45; ++v) ASSERT_NE(At(h, v), Drawn(c)) << h << "," << v;
}

TEST_F(GraphTest, DrawsBeforeTheOwnerHasSetItUp)
{
    for (int stage : {1, 2, 3}) {
        Stage::iStage = stage;
        chart->Draw(nil);
    }
    Graph fresh;
    EXPECT_EQ(fresh.get_seriesCount(), 0);
    EXPECT_NE(fresh.get_xaxis(), nullptr);
    EXPECT_NE(fresh.get_yaxis(), nullptr);
    EXPECT_NE(fresh.get_Legend(), nullptr);
}

TEST_F(GraphTest, OwnsItsSeries)
{
    chart->removeAllSeries();
    EXPECT_EQ(chart->get_seriesCount(), 0);
    for (int i = 0; i < 12; ++i) {
        Series* s = new Series;
        s->addPoints(new GraphPoint);
        chart->addSeries(s);  // the eleventh and twelfth are freed, not stored
    }
    EXPECT_EQ(chart->get_seriesCount(), 10);
    EXPECT_EQ(chart->get_Series(-1), nullptr);
    EXPECT_EQ(chart->get_Series(10), nullptr);
    EXPECT_NE(chart->get_Series(9), nullptr);
    AddSample(9, 1, 1);
    EXPECT_EQ(chart->get_Series(9)->get_pointsCount(), 2);
    AddSample(10, 1, 1);  // no such slot: the point is freed
    AddSample(-4, 1, 1);
    chart->set_seriesCount(3);
    chart->removeAllSeries();  // also the slots the smaller count left out
    EXPECT_EQ(chart->get_Series(5), nullptr);

    // Series still attached when the chart goes are freed with it (checked by the
    // leak checker of the sanitizer build).
    SetUpAsMainWindow(6);
    AddSample(0, 1, 1);
}

TEST_F(GraphTest, ExtremeSamplesDrawWithoutWrapping)
{
    SetUpAsMainWindow(2);
    SetTargets(3e38f, -3e38f);
    // Beyond every table the ranges stay as they were; the dots then lie far outside the
    // plot area and must stay there instead of wrapping round into it.
    AddSample(0, 1e9f, 3e38f);
    AddSample(1, 0, -3e38f);
    AddSample(1, 3e38f, 1e30f);
    Stage::iStage = 2;
    chart->Draw(nil);
    chart->set_flagInfiniteX(0);
    chart->set_endPoint(1);
    chart->Draw(nil);
    for (int s = 0; s < 2; ++s)
        for (int h = kPlotLeft + 3; h < kPlotRight; h += 2)
            for (int v = kPlotTop + 3; v < kPlotBottom - 3; v += 2)
                ASSERT_NE(At(h, v), Drawn(kSeries[s].color)) << s << ": " << h << "," << v;
}
