/*
 * Feeds made-up samples and snapshots to the main window's chart and checks what the window then
 * shows. Reset picks the chart's mode and empties it, Add and AddUpTo append samples, and the
 * Expect helpers compare the chart's range, the follow state, the scroll bar and the slider with
 * the expected view. The long first test is one sequence in which each step starts from the state
 * the last one left, so its steps cannot be reordered. The others cover refused samples, snapshots
 * and the target lines.
 */
#include "MainWindowFixture.h"

#include "CScroll.h"
#include "CSlider.h"
#include "Graph.h"
#include "GraphPoint.h"
#include "LPicture.h"
#include "Legend.h"
#include "Series.h"

namespace {

class MainWindowChart : public MainWindowFixture {
protected:
    // The mode goes in before the clearing, as the tests expect the series to match it right
    // afterwards: 0 for reads, 1 for writes, 2 for both.
    void Reset(SInt32 mode)
    {
        window->chartMode = mode;
        window->Chart_ClearData();
    }
    // Returns whether the chart took the sample. The time follows from the count, so the first
    // sample lies at 6 seconds and the fifth at 30; a refused sample does not advance it.
    bool Add(SInt32 kind = 1)
    {
        StoredIOResults sample;
        sample.avgRead = 2048;
        sample.recentRead = 1024;
        sample.peakRead = 250;
        sample.avgWrite = 512;
        sample.recentWrite = 3072;
        sample.peakWrite = 100;
        sample.kind = kind;
        sample.elapsedSecs = 6 * (window->sampleCount + 1);
        return window->Chart_AddMeasurementToChart(sample);
    }
    // Does nothing if the chart already has that many samples. A refused sample ends the helper
    // through the assertion, which also keeps the loop from running forever, but the calling test
    // goes on.
    void AddUpTo(SInt32 count)
    {
        while (window->sampleCount < count) ASSERT_TRUE(Add());
    }
    // What the chart shows: its X range and whether it follows the latest sample.
    struct View {
        // Begin and end are inclusive sample indexes, so 60 samples are 0 .. 59.
        SInt32 begin, end, infinite;
        bool following, followShown, windowShown;
    };
    View Seen()
    {
        // The values fill View by position, so their order must match its fields.
        return {window->chart->get_beginPoint(),
                window->chart->get_endPoint(),
                window->chart->get_flagInfiniteX(),
                window->followLatest,
                window->followPicture->IsVisibleOwn() != 0,
                window->windowPicture->IsVisibleOwn() != 0};
    }
    // The follow picture must agree with the window's follow flag, whichever way that is set.
    void ExpectWindow(SInt32 begin, SInt32 end, bool following)
    {
        const View v = Seen();
        EXPECT_EQ(v.infinite, 0);
        EXPECT_EQ(v.begin, begin);
        EXPECT_EQ(v.end, end);
        EXPECT_EQ(v.following, following);
        EXPECT_EQ(v.followShown, following);
        EXPECT_TRUE(v.windowShown);
        EXPECT_EQ(window->showAll, 0);
    }
    void ExpectShowAll()
    {
        const View v = Seen();
        EXPECT_EQ(v.infinite, 1);
        EXPECT_EQ(v.begin, 0);
        // The largest SInt32 stands for an open end, so new samples need no change of range. The
        // follow flag itself is not compared here, only its picture.
        EXPECT_EQ(v.end, 2147483647);
        EXPECT_FALSE(v.followShown);
        EXPECT_FALSE(v.windowShown);
        EXPECT_EQ(window->showAll, 1);
        EXPECT_FALSE(window->stepLeftButton->IsVisibleOwn());
        EXPECT_FALSE(window->stepRightButton->IsVisibleOwn());
    }
    // The maximum is samples - window + 1, one above the last possible begin; that top position
    // means following. With 80 samples and a window of 66 it is 15, and the window begins at 14.
    void ExpectScroll(SInt32 value, SInt32 min, SInt32 max)
    {
        EXPECT_EQ(window->positionScroll->GetValue(), value);
        EXPECT_EQ(window->positionScroll->GetMinValue(), min);
        EXPECT_EQ(window->positionScroll->GetMaxValue(), max);
    }
    // A position s asks for 6 - s + samples. The minimum 5 means show-all, and from six samples on
    // the maximum is samples + 1, which gives the smallest window, 5.
    void ExpectSlider(SInt32 value, SInt32 min, SInt32 max)
    {
        EXPECT_EQ(window->zoomSlider->GetValue(), value);
        EXPECT_EQ(window->zoomSlider->GetMinValue(), min);
        EXPECT_EQ(window->zoomSlider->GetMaxValue(), max);
    }
};

// Both directions, one sample every six seconds, through the views as the user moves the
// controls.
TEST_F(MainWindowChart, TheWorkedExampleThroughShowAllFollowingAndParkedWindows)
{
    Reset(2);
    ASSERT_EQ(window->chart->get_seriesCount(), 6);
    EXPECT_STREQ(window->chart->get_Series(3)->get_seriesText(), "Avg Write MBPS");
    // The box starts at 60 and has 20 for each series: 60 + 20 x 6 = 180.
    EXPECT_EQ(window->chart->get_Legend()->get_ptRelativeBottomRight().v, 180);

    AddUpTo(5);
    ExpectSlider(5, 5, 5);
    ExpectShowAll();
    // Each sample is six points: rates in MB/s, peak times in hundreds of milliseconds.
    GraphPoint* p = window->chart->get_Series(0)->getPtArray()[4];
    // Index 4 is the fifth sample. Its average read rate of 2048 becomes 2048 / 1024 = 2, its peak
    // read time 250 / 100 = 2.5.
    EXPECT_FLOAT_EQ(p->get_xValue(), 30);
    EXPECT_FLOAT_EQ(p->get_yValue(), 2.0f);
    EXPECT_EQ(p->get_ptRadius(), 2);
    EXPECT_FLOAT_EQ(window->chart->get_Series(2)->getPtArray()[4]->get_yValue(), 2.5f);
    EXPECT_FLOAT_EQ(window->chart->get_Series(4)->getPtArray()[4]->get_yValue(), 3.0f);

    AddUpTo(6);
    ExpectSlider(5, 5, 7);
    ExpectShowAll();

    AddUpTo(59);
    ExpectShowAll();
    // The sixtieth sample switches from show-all to following by itself, with the slider at 6: 6 -
    // 6 + 60 = 60 samples.
    AddUpTo(60);
    EXPECT_EQ(window->zoomSlider->GetValue(), 6);
    EXPECT_EQ(window->visibleWindow, 60);
    ExpectWindow(0, 59, true);
    EXPECT_TRUE(window->stepLeftButton->IsVisibleOwn());
    EXPECT_TRUE(window->stepLeftButton->IsEnabled());

    AddUpTo(61);
    ExpectScroll(2, 0, 2);
    ExpectWindow(1, 60, true);

    AddUpTo(80);
    window->zoomSlider->SetValue(20);  // broadcasts 650: asks for 6 - 20 + 80 = 66 samples
    EXPECT_EQ(window->visibleWindow, 66);
    ExpectScroll(15, 0, 15);
    ExpectWindow(14, 79, true);

    window->ListenToMessage(msg_ChartStepLeft, nil);
    // The top position and the one below it both begin at 14, so this first step only ends the
    // following and the range stays.
    ExpectScroll(14, 0, 15);
    ExpectWindow(14, 79, false);
    AddUpTo(81);
    // A new sample raises the maximum, but a parked window keeps its place.
    ExpectScroll(14, 0, 16);
    ExpectWindow(14, 79, false);

    // Stepping right to the maximum follows again; one more step changes nothing.
    window->ListenToMessage(msg_ChartStepRight, nil);
    window->ListenToMessage(msg_ChartStepRight, nil);
    ExpectScroll(16, 0, 16);
    ExpectWindow(15, 80, true);
    window->ListenToMessage(msg_ChartStepRight, nil);
    ExpectScroll(16, 0, 16);
    ExpectWindow(15, 80, true);

    // The scroll bar itself (550) moves the window; at its minimum a step left does nothing.
    window->positionScroll->SetValue(0);
    ExpectWindow(0, 65, false);
    window->ListenToMessage(msg_ChartStepLeft, nil);
    ExpectScroll(0, 0, 16);
    ExpectWindow(0, 65, false);

    // A parked window keeps its centre when zoomed: 0 + 66/2 - 10/2 = 28.
    window->zoomSlider->SetValue(6 - 10 + 81);
    // The slider stands at 77, and 6 - 77 + 81 = 10 samples.
    EXPECT_EQ(window->visibleWindow, 10);
    ExpectWindow(28, 37, false);

    // The slider's maximum gives a five-sample window, its minimum show-all.
    window->zoomSlider->SetValue(window->zoomSlider->GetMaxValue());
    // With 81 samples the maximum is 82, and 6 - 82 + 81 = 5.
    EXPECT_EQ(window->visibleWindow, 5);
    window->zoomSlider->SetValue(5);
    ExpectShowAll();
    ExpectScroll(0, 0, 0);
    window->ListenToMessage(msg_ChartScroll, nil);  // ignored in show-all
    ExpectShowAll();

    // Show-all reached again stays show-all as samples come.
    AddUpTo(90);
    ExpectShowAll();

    // A chart reset returns to show-all with no samples.
    window->Chart_ClearData();
    EXPECT_EQ(window->sampleCount, 0);
    EXPECT_EQ(window->visibleWindow, 5);
    ExpectSlider(5, 5, 5);
    ExpectShowAll();
}

// A reads-only chart takes only samples taken while reading; writes-only only writing.
TEST_F(MainWindowChart, ADirectionsChartRefusesSamplesOfTheOtherPhases)
{
    struct Case {
        SInt32 mode, accepted;
        const char* firstSeries;
    };
    // Kind 1 suits the reads chart and kind 2 the writes chart; kind 0 suits neither.
    for (const Case& c : {Case{0, 1, "Avg Read MBPS"}, Case{1, 2, "Avg Write MBPS"}}) {
        SCOPED_TRACE(c.mode);
        Reset(c.mode);
        EXPECT_EQ(window->chart->get_seriesCount(), 3);
        EXPECT_STREQ(window->chart->get_Series(0)->get_seriesText(), c.firstSeries);
        EXPECT_EQ(window->chart->get_Legend()->get_ptRelativeBottomRight().v, 120);
        for (SInt32 kind : {0, 1, 2}) {
            EXPECT_EQ(Add(kind), kind == c.accepted) << kind;
        }
        // Of the three samples offered only the accepted one may count, otherwise the times of
        // later samples would shift.
        EXPECT_EQ(window->sampleCount, 1);
        EXPECT_EQ(window->chart->get_Series(0)->get_pointsCount(), 1);
        EXPECT_EQ(window->chart->get_Series(3), nullptr);
    }
}

// A snapshot becomes a sample: reads only, both, or writes only (read points then 0).
TEST_F(MainWindowChart, SnapshotsBecomeSamplesByTheirPhases)
{
    struct Case {
        bool hasRead, hasWrite;
        float read, write;
    };
    // With neither flag set, the snapshot is treated as reads only.
    for (const Case& c : {Case{true, false, 1.0f, 0.0f}, Case{true, true, 1.0f, 2.0f}, Case{false, true, 0.0f, 2.0f},
                          Case{false, false, 1.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.hasRead << c.hasWrite);
        Reset(2);
        IOTestResults snapshot;
        snapshot.hasRead = c.hasRead;
        snapshot.hasWrite = c.hasWrite;
        // Both rates are filled in whatever the flags say, so a rate taken over despite its flag
        // would show up as 1 or 2 instead of 0.
        snapshot.RAv = 1024;
        snapshot.WAv = 2048;
        snapshot.kind = 2;
        snapshot.elapsedSecs = 42;
        window->Chart_SaveAndShowResults(snapshot);
        ASSERT_EQ(window->sampleCount, 1);
        EXPECT_FLOAT_EQ(window->chart->get_Series(0)->getPtArray()[0]->get_yValue(), c.read);
        EXPECT_FLOAT_EQ(window->chart->get_Series(3)->getPtArray()[0]->get_yValue(), c.write);
        // The time comes from the snapshot, not from the sample count, which would give 6.
        EXPECT_FLOAT_EQ(window->chart->get_Series(3)->getPtArray()[0]->get_xValue(), 42);
    }
}

TEST_F(MainWindowChart, TargetLinesSitAt85And95PercentOfTheRate)
{
    window->Chart_SetTargetBandwidth(384, 1024);
    // 384 / 1024 = 0.375, of which 85 % is 0.31875 and 95 % is 0.35625.
    EXPECT_FLOAT_EQ(window->chart->get_constLine1Value(), 0.31875f);
    EXPECT_FLOAT_EQ(window->chart->get_constLine2Value(), 0.35625f);
    EXPECT_EQ(window->chart->get_constLine1Thickness(), 2);
    EXPECT_EQ(window->chart->get_constLine1Color().blue, 0x5500);
    EXPECT_EQ(window->chart->get_constLine2Color().green, 0xFFFF);
    window->Chart_SetTargetBandwidth(999, 0);  // no divisor: nothing changes
    EXPECT_FLOAT_EQ(window->chart->get_constLine1Value(), 0.31875f);
    // A rate of 0 does move both lines to 0, unlike the zero divisor above, which keeps them.
    window->Chart_SetTargetBandwidth(0, 1024);
    EXPECT_FLOAT_EQ(window->chart->get_constLine1Value(), 0);
    EXPECT_FLOAT_EQ(window->chart->get_constLine2Value(), 0);

    // Shown settings with an unlimited rate draw no target lines.
    window->Chart_SetTargetBandwidth(384, 1024);
    window->params.presetID = -1;
    // This -1 is a marker and is not scaled like a rate, which would put the lines just below 0.
    window->params.rateKBps = -1;
    window->DisplayTestParameters();
    EXPECT_FLOAT_EQ(window->chart->get_constLine1Value(), 0);
    EXPECT_FLOAT_EQ(window->chart->get_constLine2Value(), 0);
}

}  // namespace
