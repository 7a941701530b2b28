// The main window's chart: its series for the test's read-write method, the target lines,
// one sample per status snapshot, and the two views (show-all and a window of samples
// moved by the scroll bar and the step buttons, sized by the zoom slider).
#include "CIOTesterDlg.h"

#include "CIOTesterColors.h"
#include "CScroll.h"
#include "CSlider.h"
#include "Graph.h"
#include "GraphPoint.h"
#include "Legend.h"
#include "Series.h"

#include "LPicture.h"

#include <algorithm>

namespace {
struct SeriesLook {
    const char* text;
    RGBColor color;
};

// The place in this table is the series' number in the chart: average 0, recent 1, peak 2.
// Chart_AddMeasurementToChart adds its points by these numbers, so a new order here must be
// matched there.
const SeriesLook readSeries[3] = {{"Avg Read MBPS", {0xFFFF, 0x7000, 0x1A00}},
                                  {"Recent Read MBPS", {0x0000, 0x0000, 0xC800}},
                                  {"Peak Read MS/100", {0xC800, 0x0000, 0xC800}}};
const SeriesLook writeSeries[3] = {{"Avg Write MBPS", {0x0000, 0xC800, 0x0000}},
                                   {"Recent Write MBPS", {0x2C00, 0xD300, 0xD300}},
                                   {"Peak Write MS/100", {0xA300, 0x2500, 0xA300}}};

const SInt32 kMinimumWindow = 5;
const SInt32 kFollowFromSample = 60;
const SInt16 kLegendRight = 715;
const SInt32 kLineThickness = 2;
const SInt32 kPointRadius = 2;
}  // namespace

void CIOTesterDlg::Chart_SetupSeries()
{
    chart->removeAllSeries();
    auto add = [this](const SeriesLook* looks) {
        for (int i = 0; i < 3; ++i) {
            Series* series = new Series;
            series->set_lineThickness(kLineThickness);
            series->set_seriesText(looks[i].text);
            series->set_seriesColor(looks[i].color);
            chart->addSeries(series);
        }
    };
    // Reads go in before writes, so with both shown the write series are numbers 3 to 5; alone
    // they are 0 to 2.
    if (chartMode == kChartReads || chartMode == kChartBoth) {
        add(readSeries);
    }
    if (chartMode == kChartWrites || chartMode == kChartBoth) {
        add(writeSeries);
    }
    Legend* legend = chart->get_Legend();
    const Point topLeft = legend->get_ptRelativeTopLeft();
    legend->set_ptRelativeBottomRight(Point{SInt16(topLeft.v + (chartMode == kChartBoth ? 120 : 60)), kLegendRight});
    chart->Draw(nil);
}

void CIOTesterDlg::Chart_SetTargetBandwidth(int rate, int divisor)
{
    if (divisor == 0) {
        return;
    }
    // The lines stand at 85 % and 95 % of the target. The double factor comes first, so nothing is
    // lost to integer division: 10240 KB/s with divisor 1024 gives 8.5 and 9.5.
    chart->set_constLine1Value(float(0.85 * rate / divisor));
    chart->set_constLine2Value(float(rate * 0.95 / divisor));
    chart->set_constLine1Thickness(kLineThickness);
    chart->set_constLine2Thickness(kLineThickness);
    chart->set_constLine1Color(yellow);
    chart->set_constLine2Color(lightGreen);
}

void CIOTesterDlg::Chart_ClearTargetBandwidth()
{
    chart->set_constLine1Value(0);
    chart->set_constLine2Value(0);
}

// Leaves the chart without series, so Chart_SetupSeries has to run before the next sample is
// added; Chart_ClearData does both in that order.
void CIOTesterDlg::Chart_ClearChartContents()
{
    chart->removeAllSeries();
    visibleWindow = kMinimumWindow;
    sampleCount = 0;
    zoomSlider->Enable();
    zoomSlider->SetValue(kMinimumWindow);
    zoomSlider->SetMaxValue(kMinimumWindow);
    zoomSlider->SetMinValue(kMinimumWindow);
    Chart_ShowStepButtons(false);
    Chart_ClearScrollRange();
    showAll = 1;
    Chart_SetInfiniteChartX();
}

void CIOTesterDlg::Chart_SetInfiniteChartX()
{
    chart->set_endPoint(2147483647);
    chart->set_beginPoint(0);
    chart->set_flagInfiniteX(1);
    chart->Draw(nil);
    followPicture->Hide();
    // With this set, the next change to a window starts at the newest samples.
    followLatest = true;
    windowPicture->Hide();
}

void CIOTesterDlg::Chart_ClearData()
{
    Chart_ClearChartContents();
    Chart_SetupSeries();
}

void CIOTesterDlg::Chart_SaveAndShowResults(IOTestResults& snapshot)
{
    StoredIOResults sample;
    if (!snapshot.hasWrite || snapshot.hasRead) {
        sample.avgRead = SInt32(snapshot.RAv);
        sample.recentRead = SInt32(snapshot.RCr);
        sample.peakRead = SInt32(snapshot.RTm);
    }
    if (snapshot.hasWrite) {
        sample.avgWrite = SInt32(snapshot.WAv);
        sample.recentWrite = SInt32(snapshot.WCr);
        sample.peakWrite = SInt32(snapshot.WTm);
    }
    sample.kind = snapshot.kind;
    sample.elapsedSecs = SInt32(snapshot.elapsedSecs);
    Chart_AddMeasurementToChart(sample);
}

bool CIOTesterDlg::Chart_AddMeasurementToChart(StoredIOResults& sample)
{
    // A chart of one direction drops a snapshot of another kind, even one of no kind, before it is
    // counted. With both directions shown, each snapshot adds one point to all six series.
    if ((chartMode == kChartReads && sample.kind != IOTestResults::kRead) ||
        (chartMode == kChartWrites && sample.kind != IOTestResults::kWrite)) {
        return false;
    }
    auto addPoint = [this, &sample](int index, double value) {
        lastPoint = new GraphPoint;
        lastPoint->set_xValue(float(sample.elapsedSecs));
        lastPoint->set_ptRadius(kPointRadius);
        lastPoint->set_yValue(float(value));
        chart->addSeriesPoints(lastPoint, index);
    };
    if (chartMode == kChartReads || chartMode == kChartBoth) {
        // KB/s become MB/s, and peak milliseconds are divided by 100 to fit the same axis: 2048
        // KB/s is drawn at 2.0 and 250 ms at 2.5.
        addPoint(0, double(sample.avgRead) / 1024);
        addPoint(1, double(sample.recentRead) / 1024);
        addPoint(2, double(sample.peakRead) / 100);
    }
    if (chartMode == kChartWrites || chartMode == kChartBoth) {
        const int b = chartMode == kChartWrites ? 0 : 3;
        addPoint(b, double(sample.avgWrite) / 1024);
        addPoint(b + 1, double(sample.recentWrite) / 1024);
        addPoint(b + 2, double(sample.peakWrite) / 100);
    }
    sampleCount += 1;
    chart->Draw(nil);
    if (sampleCount <= kMinimumWindow) {
        return true;
    }

    zoomSlider->Enable();
    zoomSlider->SetMinValue(kMinimumWindow);
    // The slider's top value, one more than the samples, is the width that
    // Chart_AdjustVisibleTimeRange takes as show-all.
    zoomSlider->SetMaxValue(sampleCount + 1);

    if (showAll == 1) {
        // Equality makes this change happen once; if show-all is chosen again later, it stays. At
        // sample 60 the width 60 is below the limit of 61, so it gives a window, which at first
        // still holds all samples.
        if (sampleCount == kFollowFromSample) {
            zoomSlider->SetValue(6);
            Chart_AdjustVisibleTimeRange(kFollowFromSample);
        } else {
            Chart_ShowStepButtons(false);
            Chart_ClearScrollRange();
            zoomSlider->SetValue(kMinimumWindow);
        }
        return true;
    }

    Chart_ShowStepButtons(true);
    positionScroll->Enable();
    // The extra position at the end stands for following: 100 samples in a window of 60 leave 40
    // hidden, so the maximum is 41, and Chart_SetChartXRange turns it into samples 40 to 99.
    const SInt32 maximum = SamplesInExcessOfViewableSamples() + 1;
    positionScroll->SetMaxValue(maximum);
    positionScroll->SetMinValue(0);
    if (followLatest) {
        positionScroll->SetValue(maximum);
        Chart_SetChartXRange(maximum, visibleWindow);
    }
    return true;
}

void CIOTesterDlg::Chart_AdjustVisibleTimeRange(int requested)
{
    // The upper limit is applied last and wins: with 3 samples the width is 4, not 5, which the
    // next test takes as show-all.
    SInt32 w = std::min(std::max(SInt32(requested), kMinimumWindow), sampleCount + 1);

    if (sampleCount < 6 || w == sampleCount + 1) {
        showAll = 1;
        Chart_ShowStepButtons(false);
        Chart_ClearScrollRange();
        Chart_SetInfiniteChartX();
        return;
    }

    SInt32 start;
    if (showAll == 1 || followLatest) {
        start = std::max(sampleCount - w, SInt32(0)) + 1;
    } else {
        // Zooming keeps the middle of the view: position 10 with 20 samples shown becomes position
        // 15 when 10 are asked for. The old visibleWindow is needed here, so it is replaced only
        // below.
        start = positionScroll->GetValue() + visibleWindow / 2 - w / 2;
        if (start < 0) {
            start = 0;
        }
    }
    showAll = 0;
    visibleWindow = w;

    Chart_ShowStepButtons(true);
    positionScroll->Enable();
    positionScroll->SetMaxValue(std::max(sampleCount - w, SInt32(0)) + 1);
    positionScroll->SetMinValue(0);
    positionScroll->SetValue(start);
    Chart_SetChartXRange(start, w);
}

void CIOTesterDlg::Chart_SetChartXRange(int position, int width)
{
    // The range 0..0 left by Chart_ClearScrollRange does not count as the end, though position and
    // maximum are equal.
    const bool atEnd =
        positionScroll->GetMaxValue() > positionScroll->GetMinValue() && position == positionScroll->GetMaxValue();
    SInt32 begin = atEnd ? position - 1 : position;
    if (begin < 0) {
        begin = 0;
    }
    SInt32 end = begin + width - 1;
    Series* first = chart->get_Series(0);
    // Sample numbers start at 0 and the end is inclusive. Series 0 is there in each chart mode and
    // gets one point per counted sample; without any series the last number is -1.
    const SInt32 last = (first != nil ? first->get_pointsCount() : 0) - 1;
    if (end > last) {
        end = last;
    }
    chart->set_endPoint(end);
    chart->set_beginPoint(begin);
    chart->set_flagInfiniteX(0);
    chart->Draw(nil);
    windowPicture->Show();
    if (atEnd) {
        followPicture->Show();
    } else {
        followPicture->Hide();
    }
    // Drawing at the end of the bar turns following on, and drawing anywhere else turns it off, so
    // new samples do not pull the view away.
    followLatest = atEnd;
}

SInt32 CIOTesterDlg::SamplesInExcessOfViewableSamples()
{
    return std::max(sampleCount - visibleWindow, SInt32(0));
}

void CIOTesterDlg::Chart_ShowStepButtons(bool inShown)
{
    for (LButton* button : {stepLeftButton, stepRightButton}) {
        if (button == nil) {
            continue;
        }
        if (inShown) {
            button->Enable();
            button->Show();
        } else {
            button->Disable();
            button->Hide();
        }
    }
}

void CIOTesterDlg::Chart_ClearScrollRange()
{
    positionScroll->SetValue(0);
    positionScroll->SetMaxValue(0);
    positionScroll->SetMinValue(0);
}
