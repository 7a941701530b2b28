/*
 * Runs the scan window and its two threads on a test clock and checks the picture steps, the
 * start, the end and the command status. The fixture builds the window from its layout; a test may
 * set a scanner before it resumes the window, and RunToTheEnd then records what happens until the
 * window has closed itself. The scanner and the window share the scanDone flag: one sets it, the
 * other polls it between sleeps. Times are in microseconds, while Sleep takes milliseconds.
 */
#include <gtest/gtest.h>

#include "CScanVolumesThread.h"
#include "Clocks.h"
#include "DialogTestSupport.h"
#include "HostTesting.h"
#include "IOTestParameters.h"
#include "ImagePort.h"
#include "LambdaThread.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <vector>

namespace {

// One change of the animation: the picture id that appeared and the microseconds since startedAt.
struct Step {
    ResIDT picture;
    UInt64 at;
};

class ScanWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDialogClasses();
        window = dynamic_cast<CScanVolumesDlg*>(
            LWindow::CreateWindowFromFile(IOT_TEST_LAYOUTS "/ScanVolumes.layout", nullptr));
        ASSERT_NE(window, nullptr);
        picture = dynamic_cast<LPicture*>(window->FindPaneByID(CScanVolumesDlg::pane_Animation));
        ASSERT_NE(picture, nullptr);
    }
    void TearDown() override
    {
        // A test that ran the threads to their end has already lost its window, so deleting
        // without asking would free it twice.
        if (IsOpen(window)) delete window;
    }

    // Runs the threads until none is left, noting every picture change and when the
    // scan's flag was first seen; the window is gone at the end.
    void RunToTheEnd()
    {
        startedAt = clock.Now();
        // The picture on show at the start is not a step; only a different id counts as one.
        ResIDT shown = picture->GetPictureID();
        ThreadScheduler::RunUntil([&] {
            // The window can vanish between two calls, so this test must come before any use of
            // window or picture.
            if (!IsOpen(window)) {
                if (endedAt == 0) endedAt = clock.Now();
                return false;
            }
            if (picture->GetPictureID() != shown) {
                shown = picture->GetPictureID();
                steps.push_back({shown, clock.Now() - startedAt});
            }
            // Zero stands for "not seen yet", so only the first sighting of the flag is kept.
            if (window->scanDone && doneAt == 0) doneAt = clock.Now() - startedAt;
            return false;
        });
        // The window may close after the last call of the condition, in which case the end is
        // noted here.
        if (endedAt == 0 && !IsOpen(window)) endedAt = clock.Now();
        EXPECT_FALSE(IsOpen(window)) << "the thread's end closes the window";
        EXPECT_EQ(ThreadScheduler::LiveThreadCount(), 0);
        // Until here endedAt was an absolute time, unlike doneAt and the steps, which are relative
        // already.
        endedAt -= startedAt;
    }

    Clocks::TestClock clock{1};
    // Declared after clock, so it is destroyed first and never refers to a dead clock.
    Clocks::ScopedClock installed{clock};
    CScanVolumesDlg* window = nullptr;
    LPicture* picture = nullptr;
    std::vector<Step> steps;
    UInt64 startedAt = 0, doneAt = 0, endedAt = 0;
};

// Allows each gap up to 1 ms over. With fewer than two steps nothing is compared, so the callers
// check the number of steps too.
void ExpectEvery200ms(const std::vector<Step>& steps)
{
    for (size_t i = 1; i < steps.size(); ++i) {
        const UInt64 gap = steps[i].at - steps[i - 1].at;
        EXPECT_GE(gap, 200000u) << i;
        EXPECT_LT(gap, 201000u) << i;
    }
}

TEST_F(ScanWindowTest, StartsOnTheFirstResumeOnlyAndAnimatesUntilTheScanIsDone)
{
    EXPECT_EQ(picture->GetPictureID(), 137);
    EXPECT_FALSE(window->scanDone);
    EXPECT_EQ(window->GetState(), LThread::threadState_Suspended);
    // The condition never holds, so the call returns because the only thread is suspended and
    // nothing can run.
    ThreadScheduler::RunUntil([] { return false; });
    EXPECT_EQ(picture->GetPictureID(), 137) << "nothing runs before the window is resumed";

    // This flag is static and may be left true by an earlier test; cleared here, it can only
    // become true through this search.
    IOTestParameters::sm_defaultPathInited = false;
    window->scanner = new CScanVolumesThread(&window->scanDone);
    window->Resume();
    EXPECT_EQ(window->GetState(), LThread::threadState_Ready);
    LThread::Yield();  // first step, then the window's thread sleeps
    ASSERT_EQ(window->GetState(), LThread::threadState_Sleeping);
    window->Resume();  // the application comes to the front again: no second start
    EXPECT_EQ(window->GetState(), LThread::threadState_Sleeping);
    // The first step happened during the Yield above, before RunToTheEnd starts recording, so it
    // is added by hand at time 0.
    steps.push_back({picture->GetPictureID(), 0});

    RunToTheEnd();
    EXPECT_TRUE(IOTestParameters::sm_defaultPathInited) << "the search ran on the scan thread";
    // The search ends at once; the scan thread's 800 ms keep the animation going.
    ASSERT_GE(steps.size(), 4u);
    // Pictures change at 0, 200, 400 and 600 ms. The wake at about 800 ms coincides with the end
    // of the scan, so a fifth change may or may not happen.
    ASSERT_LE(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].picture, 138 + ResIDT(i));
    ExpectEvery200ms(steps);
    EXPECT_GE(doneAt, 800000u);
    EXPECT_LT(doneAt, 801000u);
    // The flag is seen at the next wake, then one more sleep of 200 ms.
    EXPECT_GE(endedAt, 1000000u);
    // If the wake at 800 ms sees the flag, the window ends at about 1000 ms; if it just misses it,
    // the next wake at 1000 ms sees it and the end comes at about 1200 ms.
    EXPECT_LT(endedAt, 1202000u);
}

TEST_F(ScanWindowTest, PicturesCycleThroughTheNineFramesAndAnyIdFrom145GoesBackTo137)
{
    // A scan that takes 2.1 seconds: eleven steps.
    window->scanner = new LambdaThread([this] {
        LThread::sThread->Sleep(2100);
        // The window stays open until it has seen this flag, so it still exists when the thread
        // writes here.
        window->scanDone = true;
    });
    // 150 lies beyond the last frame, so the first step must go to 137. Steps at 0, 200, ... 2000
    // ms then make eleven, and the wake at 2200 ms finds the flag set.
    picture->SetPictureID(150);
    window->Resume();
    RunToTheEnd();
    std::vector<ResIDT> shown;
    for (const Step& s : steps) shown.push_back(s.picture);
    EXPECT_EQ(shown, (std::vector<ResIDT>{137, 138, 139, 140, 141, 142, 143, 144, 145, 137, 138}));
    ExpectEvery200ms(steps);
}

// Nobody connected a scan thread: the window runs one of its own, so that it still ends.
TEST_F(ScanWindowTest, WithoutAScanThreadTheWindowRunsItsOwnSearch)
{
    IOTestParameters::sm_defaultPathInited = false;
    window->Resume();
    RunToTheEnd();
    EXPECT_TRUE(IOTestParameters::sm_defaultPathInited);
    EXPECT_GE(steps.size(), 4u);
}

TEST_F(ScanWindowTest, EnablesOnlyTheAboutCommand)
{
    const struct {
        CommandT command;
        Boolean enabled;
    } cases[] = {{cmd_About, true}, {cmd_Close, false}, {2, false}, {1000, false}, {3000, false}};
    for (const auto& c : cases) {
        // Each output starts with a value that would fail or be noticed: enabled with the opposite
        // of what is expected, the others with marks that must come back untouched.
        Boolean enabled = !c.enabled, usesMark = true;
        UInt16 mark = 7;
        Str255 name = {1, 'x'};
        window->FindCommandStatus(c.command, enabled, usesMark, mark, name);
        EXPECT_EQ(enabled, c.enabled) << c.command;
        EXPECT_TRUE(usesMark);
        EXPECT_EQ(mark, 7);
        EXPECT_EQ(name[1], 'x');
    }
}

TEST(ScanVolumesThread, ClearsItsFlagAndSetsItAfterTheSearchAnd800ms)
{
    Clocks::TestClock clock{1};
    Clocks::ScopedClock installed{clock};
    // Starts as true so that the clearing in the constructor can be seen.
    bool done = true;
    auto* thread = new CScanVolumesThread(&done);
    EXPECT_FALSE(done);
    EXPECT_EQ(thread->GetState(), LThread::threadState_Suspended);
    const UInt64 start = clock.Now();
    thread->Resume();
    ThreadScheduler::RunUntil([] { return false; });
    EXPECT_TRUE(done);
    EXPECT_GE(clock.Now() - start, 800000u);
}

// The window with each of its nine frames, side by side, for a person to look at.
TEST_F(ScanWindowTest, DrawsEachFrameOfTheAnimation)
{
    window->UpdatePort();
    const int r = window->GetPixelRatio();
    QImage strip(9 * 48 * r, 48 * r, QImage::Format_RGB32);
    QImage first;
    for (int i = 0; i < 9; ++i) {
        picture->SetPictureID(ResIDT(137 + i));
        window->UpdatePort();
        // The copy owns its pixels, so the first frame survives the redrawing of the port. Offsets
        // and sizes are multiplied by the pixel ratio because the image is in device pixels.
        const QImage frame = PortImage(window->GetWindowPort())->copy(20 * r, 21 * r, 48 * r, 48 * r);
        if (i == 0)
            first = frame;
        else
            EXPECT_NE(frame, first) << "frame " << 137 + i << " differs from the first";
        // Frame i fills 48 * r columns from i * 48 * r: at ratio 1, frame 2 takes columns 96 to
        // 143.
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) strip.setPixel(i * 48 * r + x, y, frame.pixel(x, y));
    }
    QDir().mkpath(IOT_TEST_OUTPUT);
    EXPECT_TRUE(strip.save(IOT_TEST_OUTPUT "/scan-animation.png"));
    EXPECT_TRUE(Host::GetHostWidget(window)->grab().toImage().save(IOT_TEST_OUTPUT "/scan-window.png"));
}

}  // namespace
