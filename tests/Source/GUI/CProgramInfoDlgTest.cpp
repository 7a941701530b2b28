/*
 * Builds two kinds of dialog window and checks their texts, their button links and how they close.
 * The first test goes through the application's About command; the other two write small layouts
 * to a scratch folder and build the windows straight from them, which needs the dialog classes
 * registered first. Expected texts are loaded through Item from the string resources, so a change
 * of wording there does not break the tests.
 */
#include <gtest/gtest.h>

#include "CAboutDlg.h"
#include "CIOTester.h"
#include "CString.h"
#include "DialogTestSupport.h"
#include "HostTesting.h"
#include "LBroadcaster.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <fstream>
#include <type_traits>

namespace {

std::string Item(int index)
{
    CString text;
    text.LoadString(index);
    // The returned std::string holds its own copy of the characters, so it outlives the local
    // CString.
    return text.GetChars();
}

// The About command builds layout 2132: the program-information window, whose four
// texts come from string list 200 and whose button 5 (linked to the application too)
// closes it; other messages leave it open.
TEST(ProgramInfoWindow, AboutCommandShowsTheFourTextsAndItsButtonClosesIt)
{
    CIOTester app;
    // The new window is taken from the end of the list below, so this count is needed to prove
    // that the command added exactly one.
    const size_t before = LWindow::GetWindowList().size();
    ASSERT_TRUE(app.ObeyCommand(cmd_About, nil));
    ASSERT_EQ(LWindow::GetWindowList().size(), before + 1);
    auto* info = dynamic_cast<CProgramInfoDlg*>(LWindow::GetWindowList().back());
    ASSERT_NE(info, nullptr);

    const struct {
        PaneIDT pane;
        int item;
    } texts[] = {{3, 3}, {4, 2}, {6, 26}, {7, 27}};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.pane);
        // An empty item would match an empty pane, so the item itself must hold text for the next
        // comparison to mean anything.
        EXPECT_FALSE(Item(t.item).empty());
        EXPECT_EQ(PaneText(info, t.pane), Item(t.item));
    }
    auto* button = dynamic_cast<LBroadcaster*>(info->FindPaneByID(5));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->HasListener(&app));
    EXPECT_TRUE(button->HasListener(info));

    info->UpdatePort();
    QDir().mkpath(IOT_TEST_OUTPUT);
    EXPECT_TRUE(Host::GetHostWidget(info)->grab().toImage().save(IOT_TEST_OUTPUT "/program-info-window.png"));

    for (MessageT other : {MessageT(136), MessageT(137), MessageT(msg_OK), MessageT(msg_Cancel)}) {
        info->ListenToMessage(other, nullptr);
    }
    EXPECT_TRUE(info->IsVisible());
    Click(info, 5);
    EXPECT_FALSE(info->IsVisible());
    // The click has only hidden the window, so info could still be asked whether it is visible.
    // From here on the object is gone and the pointer serves only as a key for IsOpen.
    LWindow::DeleteClosedWindows();
    EXPECT_FALSE(IsOpen(info));
}

TEST(ProgramInfoWindow, ALayoutWithoutATextPaneLeavesThatTextUnset)
{
    RegisterDialogClasses();
    ScratchFolder folder;
    const std::string layout = folder.Posix("info.layout");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the window is built from it.
    std::ofstream(layout) << "window 'InfD' 0\n"
                             "    pane 'edit' 3\n        frame 10 10 30 200\n    end\n"
                             "    pane 'edit' 6\n        frame 40 10 60 200\n        text \"mine\"\n    end\n"
                             "end\n";
    // Without listener list 134 the window could not link its button: the resources have it.
    LWindow* window = LWindow::CreateWindowFromFile(layout, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(PaneText(window, 3), Item(3));
    // The layout gives this pane the text "mine", and item 26 must replace it.
    EXPECT_EQ(PaneText(window, 6), Item(26));
    EXPECT_EQ(window->FindPaneByID(4), nullptr);
    EXPECT_EQ(window->FindPaneByID(7), nullptr);
    delete window;
}

// The about window needs a subclass that answers its listener part.
class AnsweringAbout : public CAboutDlg {
public:
    explicit AnsweringAbout(LStream* inStream) : CAboutDlg(inStream) {}
    void ListenToMessage(MessageT inMessage, void*) override { heard.push_back(inMessage); }
    std::vector<MessageT> heard;
};

TEST(AboutWindow, IsAListeningWindowThatOnlyASubclassCanBuild)
{
    static_assert(std::is_abstract_v<CAboutDlg>);
    static_assert(std::is_base_of_v<LWindow, CAboutDlg> && std::is_base_of_v<LListener, CAboutDlg>);
    RegisterDialogClasses();
    // The layout below names its window class 'TAbt', so the class must be registered under that
    // code before the file is read.
    RegisterClass_(AnsweringAbout, FOUR_CHAR_CODE("TAbt"));
    ScratchFolder folder;
    std::ofstream(folder.Posix("about.layout"))
        << "window 'TAbt' 0\n    title \"About\"\n    pane 'pbut' 5\n        frame 60 100 80 180\n"
           "        message 140\n    end\nend\n";
    auto* about = dynamic_cast<AnsweringAbout*>(LWindow::CreateWindowFromFile(folder.Posix("about.layout"), nullptr));
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->IsVisible());
    auto* button = dynamic_cast<LBroadcaster*>(about->FindPaneByID(5));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->HasListener(about)) << "it links nothing by itself";
    delete about;
}

}  // namespace
