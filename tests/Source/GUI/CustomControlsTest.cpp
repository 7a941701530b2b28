#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Appearance.h"
#include "CScroll.h"
#include "CSlider.h"
#include "HostApp.h"
#include "LListener.h"
#include "LWindow.h"
#include "MouseTracking.h"
#include "URegistrar.h"

namespace {

// Records the value messages the controls send.
class Recorder : public LListener {
public:
    void ListenToMessage(MessageT inMessage, void* ioParam) override
    {
        messages.push_back({inMessage, *static_cast<SInt32*>(ioParam)});
    }
    std::vector<std::pair<MessageT, SInt32>> messages;
};

class CustomControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host::EnsureApplication();
        SetThemeScrollBarArrowStyle(kThemeScrollBarArrowsSingle);
        RegisterClass_(LWindow, FOUR_CHAR_CODE("wind"));
        RegisterClass_(CSlider, CSlider::class_ID);
        RegisterClass_(CScroll, CScroll::class_ID);
        window = LWindow::CreateWindowFromFile(IOT_TEST_LAYOUTS "/CustomControls.layout", nullptr);
        ASSERT_NE(window, nullptr);
        slider = dynamic_cast<CSlider*>(window->FindPaneByID(1));
        scroll = dynamic_cast<CScroll*>(window->FindPaneByID(2));
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(scroll, nullptr);
        slider->AddListener(&recorder);
        scroll->AddListener(&recorder);
    }
    void TearDown() override
    {
        Host::ClearMouseScript();
        delete window;
        SetThemeScrollBarArrowStyle(kThemeScrollBarArrowsSingle);
    }
    // A press at window point (h, v), released where the script ends.
    static void Press(LPane* pane, SInt16 h, SInt16 v, std::vector<Point> script = {})
    {
        Host::SetMouseScript(script);
        SMouseDownEvent event{};
        event.wherePort = Point{v, h};
        event.whereLocal = Point{v, h};
        event.macEvent.what = mouseDown;
        pane->ClickSelf(event);
    }

    LWindow* window = nullptr;
    CSlider* slider = nullptr;
    CScroll* scroll = nullptr;
    Recorder recorder;
};

}  // namespace

TEST_F(CustomControlsTest, ScrollBarArrowStyleStartsAsOneArrowAtEachEnd)
{
    EXPECT_EQ(scroll->arrowStyle, 1);
}

TEST_F(CustomControlsTest, SliderJumpsToTheClickBeforeTracking)
{
    // 0 .. 25 at 0, 100 pixels wide at window h 40: a click 30 pixels in goes to 8 at once.
    Press(slider, 70, 28);
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.front(), std::make_pair(MessageT(650), SInt32(8)));
}

TEST_F(CustomControlsTest, SliderWithNoRangeIsTheBaseControl)
{
    slider->SetMaxValue(0);
    recorder.messages.clear();
    Press(slider, 120, 28);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(slider->GetValue(), 0);
}

TEST_F(CustomControlsTest, ScrollBarArrowsTogetherJumpBeforeTheArrowActs)
{
    SetThemeScrollBarArrowStyle(kThemeScrollBarArrowsLowerRight);
    scroll->arrowStyle = 2;
    // 0 .. 100 at 50 (nominal thumb at h 140): a press 190 pixels in, on the arrows, is
    // measured from the start of their 24-pixel zone: 100 x 14 / 176 gives 8 first.
    Press(scroll, 230, 68);
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.front(), std::make_pair(MessageT(550), SInt32(8)));
}

TEST_F(CustomControlsTest, ScrollBarOneArrowAtEachEnd)
{
    // A press on the left arrow, far from the thumb, sends the value to the minimum first.
    Press(scroll, 45, 68);
    ASSERT_FALSE(recorder.messages.empty());
    EXPECT_EQ(recorder.messages.front(), std::make_pair(MessageT(550), SInt32(0)));
}
