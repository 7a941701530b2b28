/*
 * Runs the settings window through its messages: a test opens it on a parameter record, edits
 * combo fields or check boxes, sends OK, Cancel or the layout toggle, and compares what reaches
 * the commander above it. The fixture copies the dialog's record when cmd_SettingsChanged climbs
 * to that commander, so a refused or cancelled save leaves no new copy. Alerts go to a recording
 * presenter instead of the screen. The record must be in the dialog before its controls are
 * filled. The last test checks class registration order and works without the fixture.
 */
#include "SettingsTestSupport.h"

#include "CIOTester.h"
#include "COutputMgr.h"
#include "Dialogs.h"
#include "FilePaths.h"
#include "HostTesting.h"
#include "IOTestParameters.h"
#include "LException.h"
#include "Menus.h"
#include "ScratchFolder.h"
#include "TextUtils.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// The settings window as the main window opens it, over a fixed volume table, with a
// recording super-commander, a recording alert presenter and a stand-in log-files window.
class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSettingsClasses();
        RegisterClass_(LEditField, 'edit');
        // The volume table is built with the fixture and already names Data;Old by its path; the
        // folder itself is made here.
        std::filesystem::create_directories(home.Posix("tests"));
        std::filesystem::create_directories(media.Posix("Data;Old"));
        // Layout 2134 belongs to the log-files window; this stand-in has its two fields.
        std::ofstream(layouts.Posix("2134.layout")) << "window 'wind' 2134\n"
                                                       "    pane 'edit' 8\n        frame 10 10 30 380\n    end\n"
                                                       "    pane 'edit' 9\n        frame 40 10 60 380\n    end\n"
                                                       "end\n";
        // The layout folder is set on the class, not on one window, so it outlasts this test
        // unless TearDown replaces it.
        LWindow::SetLayoutFolder(layouts.Posix());
        // The record is copied while the command is being handled, when the dialog surely still
        // exists; after OK it is closed and may be deleted.
        top.onCommand = [this](CommandT command) {
            if (command == cmd_SettingsChanged) {
                saved.push_back(dialog->testParams);
                savedRatePopupIndex = dialog->testParams.ratePopupIndex;  // assignment leaves it out
            }
        };
    }
    void TearDown() override
    {
        // Runs while top still exists, because the closed windows were created with top as their
        // super-commander.
        LWindow::DeleteClosedWindows();
        LWindow::SetLayoutFolder("");
    }

    // The opening sequence of the main window.
    CSettingsDlg& Open(const IOTestParameters& inParams, COutputMgr* inOutputMgr = nullptr)
    {
        dialog = dynamic_cast<CSettingsDlg*>(LWindow::CreateWindow(2129, &top));
        EXPECT_NE(dialog, nullptr);
        // The record goes in before ShowTestParametersInControls, which fills the controls from
        // it.
        dialog->testParams = inParams;
        dialog->outputMgr = inOutputMgr;
        dialog->ShowTestParametersInControls(true);
        // The window is marked custom in both cases. With a preset, AdjustSettingWindow then turns
        // it to the standard layout; a custom record stays custom, and only its preset combo is
        // set to "Custom" and switched off.
        dialog->vSetCustomWindow(true);
        if (inParams.presetID != -1) {
            dialog->AdjustSettingWindow();
        } else {
            SetFieldText(Combo(100), "Custom");
            PopupOf(Combo(100)).Disable();
        }
        dialog->Show();
        return *dialog;
    }
    // Needs an open dialog and the id of a combo in it, as the result of the cast is dereferenced
    // at once.
    LEditPopupView& Combo(PaneIDT id) { return *dynamic_cast<LEditPopupView*>(dialog->FindPaneByID(id)); }
    void Check(PaneIDT id, bool on) { dialog->SetValueForPaneID(id, on ? 1 : 0); }
    // Menu items count from 1 and the saved ids from 0: item 17 of combo 100 comes back as
    // presetID 16.
    void Choose(PaneIDT combo, SInt32 item) { Combo(combo).SetValueForPaneID(pane_EditPopupMenu, item); }
    // Calls the listener directly instead of clicking, so a message also arrives when its button
    // is disabled.
    void Send(MessageT message) { dialog->ListenToMessage(message, nullptr); }
    bool IsOpen() const
    {
        // The pointer is only compared until it is found among top's sub-commanders. The
        // visibility call has to come second, since a closed dialog may already be deleted.
        const auto& subs = top.GetSubCommanders();
        return std::find(subs.begin(), subs.end(), static_cast<LCommander*>(dialog)) != subs.end() &&
               dialog->IsVisibleOwn();
    }
    SInt16 Height()
    {
        Rect bounds;
        dialog->GetGlobalBounds(bounds);
        return SInt16(bounds.bottom - bounds.top);
    }
    // Shows and repaints the window before the grab, so the picture has the current layout. Only
    // the saving is checked, not the pixels.
    void Render(const char* name)
    {
        dialog->Show();
        dialog->UpdatePort();
        QDir().mkpath(IOT_TEST_OUTPUT);
        EXPECT_TRUE(Host::GetHostWidget(dialog)->grab().toImage().save(QString(IOT_TEST_OUTPUT "/") + name));
    }
    static IOTestParameters Custom()
    {
        // A record with no preset (-1) and no rate limit (also -1). Its accessAPI 3 and rwMethod 1
        // tick items 4 and 2 of their menus.
        IOTestParameters params;
        params.presetID = -1;
        params.accessAPI = 3;
        params.rwMethod = 1;
        params.transferSizeKB = 512;
        params.rateKBps = -1;
        params.maxFileSizeMB = 200;
        params.sharedFile = false;
        params.noCache = false;
        params.flagPane21 = true;
        params.flagPane3 = true;
        return params;
    }

    ScratchFolder home;
    ScratchFolder media;
    ScratchFolder layouts;
    // Built from the paths of home and media, so those two must be declared above it.
    FilePaths::ScopedVolumeTable volumes{home.Posix(""), {{"/", "ext4"}, {media.Posix("Data;Old"), "ext4"}}};
    RecordingPresenter presenter;
    RecordingCommander top;
    CSettingsDlg* dialog = nullptr;
    std::vector<IOTestParameters> saved;
    // Starts at a value that shows whether the callback has stored an index at all.
    SInt32 savedRatePopupIndex = -99;
};

TEST_F(SettingsWindow, ShowsBothLayoutsAndTheToggleChangesTheHeightBy220)
{
    Open(IOTestParameters());
    // The later heights are compared with this measured one, so the test depends on the step of
    // 220 and not on the layout's own height.
    const SInt16 standard = Height();
    Render("settings-standard.png");
    LStdButton* toggle = dynamic_cast<LStdButton*>(dialog->FindPaneByID(13));
    ASSERT_NE(toggle, nullptr);
    Str255 title;
    EXPECT_EQ(Text(toggle->GetDescriptor(title)), "Custom Test>>>");
    // Combo 600 belongs to the custom section, so its field is off in the standard layout.
    EXPECT_FALSE(FieldOf(Combo(600)).IsEnabled());

    Send(msg_SettingsToggleCustom);
    EXPECT_EQ(Height(), standard + 220);
    EXPECT_TRUE(dialog->bGetCustomWindow());
    EXPECT_EQ(Text(toggle->GetDescriptor(title)), "<<<Standard Test");
    EXPECT_EQ(FieldText(Combo(100)), "Custom");
    EXPECT_FALSE(PopupOf(Combo(100)).IsEnabled());
    for (PaneIDT id : {600, 700, 800}) EXPECT_TRUE(FieldOf(Combo(id)).IsEnabled()) << id;
    Render("settings-custom.png");

    // The second toggle must undo everything the first one did, including the text "Custom" that
    // it put in the preset field.
    Send(msg_SettingsToggleCustom);
    EXPECT_EQ(Height(), standard);
    EXPECT_EQ(Text(toggle->GetDescriptor(title)), "Custom Test>>>");
    EXPECT_TRUE(PopupOf(Combo(100)).IsEnabled());
    EXPECT_EQ(FieldText(Combo(100)), "Tier-A Reads (~ 4 MB/second)");  // the ticked item's text again
    for (PaneIDT id : {600, 700, 800}) EXPECT_FALSE(FieldOf(Combo(id)).IsEnabled()) << id;
}

// The toggle always names the layout it switches to, however the window was opened.
TEST_F(SettingsWindow, OpenedOnACustomRecordTheToggleOffersTheStandardLayout)
{
    Open(Custom());
    LStdButton* toggle = dynamic_cast<LStdButton*>(dialog->FindPaneByID(13));
    ASSERT_NE(toggle, nullptr);
    Str255 title;
    EXPECT_EQ(Text(toggle->GetDescriptor(title)), "<<<Standard Test");
    // This window opens in the taller layout, so here the first toggle takes 220 away instead of
    // adding it.
    const SInt16 custom = Height();
    Send(msg_SettingsToggleCustom);
    EXPECT_FALSE(dialog->bGetCustomWindow());
    EXPECT_EQ(Height(), custom - 220);
    EXPECT_EQ(Text(toggle->GetDescriptor(title)), "Custom Test>>>");
}

// Every preset bypasses the file cache: a user who switches to the custom section and
// confirms keeps that unless they untick it.
TEST_F(SettingsWindow, TheCustomSectionStartsWithTheFileCacheBypassed)
{
    Open(IOTestParameters());
    Send(msg_SettingsToggleCustom);
    // Pane 22 is saved as noCache. It is ticked here without being touched, and OK from the custom
    // layout saves presetID -1 along with it.
    EXPECT_EQ(dialog->GetValueForPaneID(22), 1);
    Send(msg_SettingsOK);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].presetID, -1);
    EXPECT_TRUE(saved[0].noCache);
}

TEST_F(SettingsWindow, AChosenPresetComesBackWithTheUsersDurationPathAndFlags)
{
    IOTestParameters params;
    params.presetID = 4;
    params.durationMinutes = 7;
    params.loop = true;
    params.drivePath = "Home:tests:";
    Open(params);
    EXPECT_EQ(FieldText(Combo(100)), "Tier-C Reads (~ 18 MB/second)");
    // presetID 4 is item 5, as the menu counts from 1.
    EXPECT_EQ(Tick(Combo(100)), 5);
    EXPECT_EQ(FieldText(Combo(300)), "7");
    EXPECT_EQ(FieldText(Combo(200)), "Home:tests:");
    EXPECT_EQ(dialog->GetValueForPaneID(4), 1);

    // The preset supplies the name, rate, method, transfer size and file limit checked below.
    // Duration, path and check boxes still come from their own controls.
    Choose(100, 17);  // "Unlimited Writes (8192KB)"
    EXPECT_EQ(FieldText(Combo(100)), "Unlimited Writes (8192KB)");
    // Only the number at the front counts, so this saves as 15.
    SetFieldText(Combo(300), "15 minutes");
    // Blanks around the path are dropped, while the one inside "run 1" must stay.
    SetFieldText(Combo(200), "  Home:tests:run 1:  ");
    // Pane 1 comes back as pathIsVarnex and pane 4 as loop, which was ticked when the window
    // opened.
    Check(1, true);
    Check(4, false);
    SetFieldText(Combo(600), "junk");  // the standard layout reads no custom field
    Send(msg_SettingsOK);

    ASSERT_EQ(saved.size(), 1u);
    const IOTestParameters& out = saved[0];
    EXPECT_EQ(out.presetID, 16);
    EXPECT_EQ(std::string(out.testName.TextPtr(), out.testName.Length()), "Unlimited Writes (8192KB)");
    EXPECT_EQ(out.rateKBps, -1);
    EXPECT_EQ(out.rwMethod, 1);
    EXPECT_EQ(out.transferSizeKB, 8192);
    EXPECT_EQ(out.maxFileSizeMB, 800);
    EXPECT_EQ(out.durationMinutes, 15);
    EXPECT_EQ(std::string(out.drivePath.TextPtr(), out.drivePath.Length()), "Home:tests:run 1:");
    EXPECT_TRUE(out.pathIsVarnex);
    EXPECT_FALSE(out.loop);
    EXPECT_TRUE(presenter.alerts.empty());
    EXPECT_FALSE(IsOpen());
}

TEST_F(SettingsWindow, CustomSettingsShowInTheCustomFieldsAndTheEditsComeBack)
{
    Open(Custom());
    EXPECT_TRUE(dialog->bGetCustomWindow());
    // The rate -1 is shown as a word, item 9 of the menu, and has to be turned back into -1 on
    // saving.
    EXPECT_EQ(FieldText(Combo(700)), "unlimited");
    EXPECT_EQ(Tick(Combo(700)), 9);
    EXPECT_EQ(FieldText(Combo(400)), "Posix-Test");
    EXPECT_EQ(Tick(Combo(400)), 4);
    EXPECT_EQ(FieldText(Combo(500)), "Writes Only");
    EXPECT_EQ(Tick(Combo(500)), 2);
    EXPECT_EQ(FieldText(Combo(600)), "512");
    EXPECT_EQ(FieldText(Combo(800)), "200");
    EXPECT_EQ(dialog->GetValueForPaneID(22), 0);
    EXPECT_EQ(dialog->GetValueForPaneID(3), 1);

    // "unlimited" saves as -1.
    Send(msg_SettingsOK);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].presetID, -1);
    EXPECT_EQ(std::string(saved[0].testName.TextPtr(), saved[0].testName.Length()), "Custom Test");
    EXPECT_EQ(saved[0].rateKBps, -1);
    EXPECT_EQ(saved[0].accessAPI, 3);
    EXPECT_EQ(saved[0].rwMethod, 1);

    // A second window on the same record; the first save stays in the list, so the edited record
    // is saved[1].
    Open(Custom());
    // Item 3 here saves as accessAPI 2, and item 1 of combo 500 as rwMethod 0.
    Choose(400, 3);
    EXPECT_EQ(FieldText(Combo(400)), "Self-Test");
    Choose(500, 1);
    // The number at the front of the item's text gives the rate 8192, and the item's place counted
    // from 0 gives ratePopupIndex 5.
    Choose(700, 6);
    EXPECT_EQ(FieldText(Combo(700)), "8192 (8 MB / s)");
    SetFieldText(Combo(600), "2048");
    SetFieldText(Combo(800), "50");
    // Panes 5, 21, 22 and 3 come back as sharedFile, flagPane21, noCache and flagPane3. Each is
    // set to the opposite of its value in Custom(), so a box that was not read would show.
    Check(5, true);
    Check(21, false);
    Check(22, true);
    Check(3, false);
    Send(msg_SettingsOK);
    ASSERT_EQ(saved.size(), 2u);
    const IOTestParameters& out = saved[1];
    EXPECT_EQ(out.accessAPI, 2);
    EXPECT_EQ(out.rwMethod, 0);
    EXPECT_EQ(out.rateKBps, 8192);
    EXPECT_EQ(savedRatePopupIndex, 5);
    EXPECT_EQ(out.transferSizeKB, 2048);
    EXPECT_EQ(out.maxFileSizeMB, 50);
    EXPECT_TRUE(out.sharedFile);
    EXPECT_FALSE(out.flagPane21);
    EXPECT_TRUE(out.noCache);
    EXPECT_FALSE(out.flagPane3);
}

TEST_F(SettingsWindow, TheRateFieldShowsEveryRateOfARecord)
{
    const struct {
        SInt32 rate;
        const char* text;
        SInt32 tick;
    } cases[] = {
        {128, "128 (128 KB / s)", 1},
        {384, "384 (384 KB / s)", 2},
        {1024, "1024 (1 MB / s)", 3},
        {3072, "3072 (3 MB / s)", 4},
        {4096, "4096 (4 MB / s)", 5},
        {8192, "8192 (8 MB / s)", 6},
        {16384, "16384 (16 MB / s)", 7},
        {32768, "32768 (32 MB / s)", 8},
        {-1, "unlimited", 9},
        {777, "777", 5},  // another rate is shown as its number; the tick stays
    };
    for (const auto& c : cases) {
        IOTestParameters params = Custom();
        params.rateKBps = c.rate;
        Open(params);
        EXPECT_EQ(FieldText(Combo(700)), c.text) << c.rate;
        EXPECT_EQ(Tick(Combo(700)), c.tick) << c.rate;
        // Saving untouched must give back the same rate. For 777 this shows that the text decides
        // and not the tick, which stands at item 5, the item for 4096.
        Send(msg_SettingsOK);
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(saved.back().rateKBps, c.rate);
    }
}

TEST_F(SettingsWindow, ThePopupsAreFilledFromTheStringListAndTheVolumes)
{
    Open(Custom());
    MenuHandle methods = PopupOf(Combo(400)).GetMacMenuH();
    // Indices into string list 200 in menu order: item 1 must read like string 12, item 2 like
    // string 5.
    const SInt16 methodTexts[] = {12, 5, 28, 29};
    for (SInt16 i = 0; i < 4; ++i) {
        EXPECT_EQ(ItemText(Combo(400), SInt16(i + 1)), Text(LStr255(200, methodTexts[i])));
    }
    EXPECT_EQ(CountMenuItems(methods), 4);
    const SInt16 rwTexts[] = {6, 11, 7};
    for (SInt16 i = 0; i < 3; ++i) {
        EXPECT_EQ(ItemText(Combo(500), SInt16(i + 1)), Text(LStr255(200, rwTexts[i])));
    }
    // Re-ticked by text: the default texts tick their items.
    SetFieldText(Combo(500), "Reads Only");
    // This message makes the combo look for an item with the field's text; "Reads Only" is item 3.
    FieldOf(Combo(500)).BroadcastMessage(msg_EditPopupSync);
    EXPECT_EQ(Tick(Combo(500)), 3);

    // One item per volume, a name with a ";" being one item; every volume can be chosen.
    LStdPopupMenu& drives = PopupOf(Combo(200));
    ASSERT_EQ(CountMenuItems(drives.GetMacMenuH()), 3);
    EXPECT_EQ(ItemText(Combo(200), 1), "Home:");
    EXPECT_EQ(ItemText(Combo(200), 2), "Root:");
    EXPECT_EQ(ItemText(Combo(200), 3), "Data;Old:");
    // The control keeps a maximum besides the menu's own item count, and the two must agree.
    EXPECT_EQ(drives.GetMaxValue(), 3);
    Choose(200, 3);
    EXPECT_EQ(FieldText(Combo(200)), "Data;Old:");
    // From the last item the down arrow goes round to the first.
    TypeKey(FieldOf(Combo(200)), char_DownArrow);
    EXPECT_EQ(FieldText(Combo(200)), "Home:");
}

TEST_F(SettingsWindow, BadEntriesGiveOneAlertAndChangeNothing)
{
    const std::string prefix = "Errors found in settings were as follows: ";
    // In the three custom columns, 1, 2 and 1 are the lowest values accepted, so a row raises only
    // the errors it is meant to. Errors are joined in the order duration, path, transfer size,
    // rate, file size. The upper limit of 2097151 KB is 2147482624 bytes; one KB more makes
    // 2147483648, just past the largest signed 32-bit value.
    const struct {
        bool custom;
        const char* duration;
        const char* path;
        const char* size;
        const char* rate;
        const char* fileSize;
        std::string errors;
    } cases[] = {
        {false, "0", "Home:", "1", "2", "1", "Duration must be at least 1 Minute.  "},
        {false, "", "Home:", "1", "2", "1", "Duration must be at least 1 Minute.  "},
        {false, "two", "Home:", "1", "2", "1", "Duration must be at least 1 Minute.  "},
        {false, "5", "   ", "1", "2", "1", "Path for testing must not be empty.  "},
        {true, "5", "Home:", "0", "2", "1", "Transfer size must be at least 1 KB.  "},
        // The largest transfer whose bytes fit a transfer's 32-bit length is 2097151 KB.
        {true, "5", "Home:", "2097152", "2", "1", "Transfer size must be at most 2097151 KB.  "},
        {true, "5", "Home:", "99999999999999", "2", "1", "Transfer size must be at most 2097151 KB.  "},
        {true, "5", "Home:", "1", "1", "1", "Transfer rate must be at least 2 KB/s.  "},
        {true, "5", "Home:", "1", "2", "-3", "File size limit must be at least 1 MB.  "},
        {true, " ", "", "", "x", " ",
         "Duration must be at least 1 Minute.  Path for testing must not be empty.  "
         "Transfer size must be at least 1 KB.  Transfer rate must be at least 2 KB/s.  "
         "File size limit must be at least 1 MB.  "},
    };
    for (const auto& c : cases) {
        IOTestParameters params = c.custom ? Custom() : IOTestParameters();
        Open(params);
        SetFieldText(Combo(300), c.duration);
        SetFieldText(Combo(200), c.path);
        SetFieldText(Combo(600), c.size);
        SetFieldText(Combo(700), c.rate);
        SetFieldText(Combo(800), c.fileSize);
        presenter.alerts.clear();
        // Called directly because its result is wanted here, which a message would not give back.
        EXPECT_FALSE(dialog->SaveSettings());
        // All errors of a row share one alert, even the five of the last row.
        ASSERT_EQ(presenter.alerts.size(), 1u) << c.errors;
        const Host::AlertRequest& alert = presenter.alerts[0];
        EXPECT_EQ(alert.explanation, prefix + c.errors);
        EXPECT_EQ(alert.message, Text(LStr255(200, 22)));
        EXPECT_EQ(alert.type, kAlertPlainAlert);
        EXPECT_EQ(alert.buttons, (std::vector<std::string>{"OK"}));
        EXPECT_EQ(alert.position, kWindowCenterOnParentWindow);
        EXPECT_TRUE(saved.empty());
        EXPECT_TRUE(IsOpen());
        EXPECT_EQ(FieldText(Combo(300)), c.duration);  // entries stay as typed
        // A refused save also leaves the duration in the dialog's record as it was at opening.
        EXPECT_EQ(dialog->testParams.durationMinutes, params.durationMinutes);
        // The refused window is still open, and the next row opens one of its own, so it has to be
        // closed by hand.
        dialog->DoClose();
    }
}

TEST_F(SettingsWindow, NumbersAreReadFromTheStartOfTheTextAndHeldToTheirRange)
{
    Open(Custom());
    // Leading blanks and a plus sign are accepted, and reading stops at the first character that
    // is no digit: "  2 hours" gives 2 and "+12abc" gives 12.
    SetFieldText(Combo(300), "  2 hours");
    SetFieldText(Combo(600), "2097151 KB");
    // A rate too large for 32 bits is held to 2147483647. The same digits as a transfer size are
    // refused, because that field has a lower limit of its own.
    SetFieldText(Combo(700), "99999999999999");
    SetFieldText(Combo(800), "+12abc");
    Send(msg_SettingsOK);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].durationMinutes, 2);
    EXPECT_EQ(saved[0].transferSizeKB, 2097151);
    EXPECT_EQ(saved[0].rateKBps, 2147483647);
    EXPECT_EQ(saved[0].maxFileSizeMB, 12);
}

// The field takes far more than a path can hold; what is typed is used whole or refused,
// never cut to a path that names another folder.
TEST_F(SettingsWindow, APathToTestIsTakenWholeOrRefused)
{
    // 5 + 249 + 1 bytes make 255, the most that the one-byte length of a Str255 can count.
    const std::string longest = "Home:" + std::string(249, 'p') + ":";
    ASSERT_EQ(longest.size(), 255u);
    // The second row types 264 bytes and is still accepted, so the length that counts is the one
    // left after the blanks are dropped.
    const struct {
        const char* name;
        std::string typed;
        bool refused;
    } cases[] = {
        {"255 bytes", longest, false},
        {"255 bytes between blanks", "      " + longest + "   ", false},
        {"256 bytes", "Home:" + std::string(250, 'p') + ":", true},
        {"a 300-byte name", "Home:" + std::string(300, 'p'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saved.clear();
        presenter.alerts.clear();
        Open(IOTestParameters());
        // The text goes straight to the edit view, because SetFieldText passes it through a Str255
        // and could not carry more than 255 bytes.
        FieldOf(Combo(200)).SetTextPtr(c.typed.data(), SInt32(c.typed.size()));
        Send(msg_SettingsOK);
        if (c.refused) {
            EXPECT_TRUE(saved.empty());
            ASSERT_EQ(presenter.alerts.size(), 1u);
            EXPECT_EQ(presenter.alerts[0].message, Text(LStr255(200, 22)));
            EXPECT_EQ(presenter.alerts[0].explanation, Text(LStr255(200, 41)));
            EXPECT_TRUE(IsOpen());
            // OK did not close the refused window, so the test does it before the next case.
            dialog->DoClose();
        } else {
            EXPECT_TRUE(presenter.alerts.empty());
            ASSERT_EQ(saved.size(), 1u);
            EXPECT_EQ(std::string(saved[0].drivePath.TextPtr(), saved[0].drivePath.Length()), longest);
        }
    }
}

TEST_F(SettingsWindow, StandardLayoutWithNoPresetTickedSavesACustomRecordAndCustomSwitchesBackToPresetOne)
{
    IOTestParameters params;
    // Put in to be replaced: the record still has a preset, and the custom fields are filled from
    // that preset, not from this 64.
    params.transferSizeKB = 64;
    Open(params);
    // A text that matches no item, once synced, leaves nothing ticked. With no preset to save, OK
    // falls back to a custom record.
    SetFieldText(Combo(100), "no such preset");
    FieldOf(Combo(100)).BroadcastMessage(msg_EditPopupSync);
    ASSERT_EQ(Tick(Combo(100)), 0);
    Send(msg_SettingsOK);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].presetID, -1);
    EXPECT_EQ(std::string(saved[0].testName.TextPtr(), saved[0].testName.Length()), "Custom Test");
    EXPECT_EQ(saved[0].transferSizeKB, 1024);  // the first preset's part, shown at opening

    Open(Custom());
    // A custom record names no preset to return to, so leaving the custom layout ticks item 1,
    // which saves as presetID 0 with its rate of 4096.
    Send(msg_SettingsToggleCustom);
    EXPECT_FALSE(dialog->bGetCustomWindow());
    EXPECT_EQ(Tick(Combo(100)), 1);
    EXPECT_EQ(FieldText(Combo(100)), "Tier-A Reads (~ 4 MB/second)");
    Send(msg_SettingsOK);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].presetID, 0);
    EXPECT_EQ(saved[1].rateKBps, 4096);
}

TEST_F(SettingsWindow, CancelSendsNothing)
{
    Open(IOTestParameters());
    Send(msg_SettingsCancel);
    EXPECT_FALSE(IsOpen());
    // Checks the full list of commands and not only saved, so a command other than
    // cmd_SettingsChanged would be noticed too.
    EXPECT_TRUE(top.commands.empty());
}

TEST_F(SettingsWindow, LogFilesButtonNeedsTheOutputManager)
{
    // No output manager is passed, so the dialog's outputMgr is null.
    Open(IOTestParameters());
    EXPECT_FALSE(dialog->FindPaneByID(12)->IsEnabled());
    // Sent although the button is disabled, so the handler itself has to refuse.
    Send(msg_SettingsLogFiles);
    // The dialog may have sub-commanders that are not windows. When their number equals the total,
    // no log-files window was opened.
    EXPECT_EQ(dialog->GetSubCommanders().size(),
              std::size_t(std::count_if(dialog->GetSubCommanders().begin(), dialog->GetSubCommanders().end(),
                                        [](LCommander* c) { return dynamic_cast<LWindow*>(c) == nullptr; })));
}

TEST_F(SettingsWindow, NewLogFilePathsReopenTheFilesAtOnceAndSurviveCancel)
{
    ScratchFolder logs;
    COutputMgr outputs;
    // Opens a log beforehand so that pane 8 has a path to show and there is a file to be closed
    // later. No error file is set, so pane 9 starts empty.
    ASSERT_TRUE(outputs.SetOutputFile(logs.Posix("old.log").c_str()));
    Open(IOTestParameters(), &outputs);
    EXPECT_TRUE(dialog->FindPaneByID(12)->IsEnabled());

    Send(msg_SettingsLogFiles);
    LWindow* logFiles = nullptr;
    // The log-files window is created under the dialog, so it is the sub-commander that is an
    // LWindow.
    for (LCommander* sub : dialog->GetSubCommanders()) {
        if (auto* window = dynamic_cast<LWindow*>(sub)) logFiles = window;
    }
    ASSERT_NE(logFiles, nullptr);
    Str255 text;
    EXPECT_EQ(Text(logFiles->GetDescriptorForPaneID(8, text)), logs.Posix("old.log"));
    EXPECT_EQ(Text(logFiles->GetDescriptorForPaneID(9, text)), "");
    Send(msg_SettingsLogFiles);  // one log-files window at a time
    EXPECT_EQ(std::count_if(dialog->GetSubCommanders().begin(), dialog->GetSubCommanders().end(),
                            [](LCommander* c) { return dynamic_cast<LWindow*>(c) != nullptr; }),
              1);

    logFiles->SetDescriptorForPaneID(8, LStr255(logs.Posix("new.log").c_str()));
    logFiles->SetDescriptorForPaneID(9, LStr255(logs.Posix("new.err").c_str()));
    // The command climbs from the log-files window to the dialog, which reads both fields and
    // reopens the files without waiting for OK.
    EXPECT_TRUE(logFiles->ProcessCommand(cmd_LogFilesChanged));
    EXPECT_EQ(std::string(outputs.GetOutFilePath()), logs.Posix("new.log"));
    EXPECT_EQ(std::string(outputs.GetErrFilePath()), logs.Posix("new.err"));
    EXPECT_TRUE(std::filesystem::exists(logs.Posix("new.log")));
    EXPECT_TRUE(std::filesystem::exists(logs.Posix("new.err")));
    // The old log is read back from disk: its closing line shows that the manager ended it before
    // opening the new one.
    std::ifstream old(logs.Posix("old.log"));
    const std::string oldText((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    EXPECT_NE(oldText.find("Closing Output File:"), std::string::npos);

    // Blank paths leave both files closed.
    logFiles->SetDescriptorForPaneID(8, LStr255("   "));
    logFiles->SetDescriptorForPaneID(9, LStr255(""));
    logFiles->ProcessCommand(cmd_LogFilesChanged);
    EXPECT_EQ(std::string(outputs.GetOutFilePath()), "");

    // Once the log-files window is gone, a stray command 3000 changes nothing.
    logFiles->SetDescriptorForPaneID(8, LStr255(logs.Posix("again.log").c_str()));
    // Opens a log again, so the stray command below has a state it could disturb.
    logFiles->ProcessCommand(cmd_LogFilesChanged);
    logFiles->DoClose();
    // Deletes the window for good, so the dialog has no fields left to read. The command then goes
    // to the dialog directly and still counts as handled.
    LWindow::DeleteClosedWindows();
    EXPECT_TRUE(dialog->ObeyCommand(cmd_LogFilesChanged, nullptr));
    EXPECT_EQ(std::string(outputs.GetOutFilePath()), logs.Posix("again.log"));

    // The paths were applied when the log-files command arrived, so Cancel has nothing to take
    // back. The empty command list shows that the dialog kept that command to itself.
    Send(msg_SettingsCancel);
    LWindow::DeleteClosedWindows();
    EXPECT_EQ(std::string(outputs.GetOutFilePath()), logs.Posix("again.log"));
    EXPECT_TRUE(top.commands.empty());
}

// A log that cannot be opened would lose every line in silence: the window names it.
TEST_F(SettingsWindow, ALogFileThatCannotBeOpenedIsNamedInAnAlert)
{
    ScratchFolder logs;
    const std::string good = logs.Posix("run.log");
    const std::string goodErrors = logs.Posix("run.err");
    const std::string missing = logs.Posix("no such folder/run.log");
    const std::string missingErrors = logs.Posix("no such folder/run.err");
    const std::string logAlert = "The log file could not be opened.";
    const std::string errorAlert = "The error log file could not be opened.";
    // Blank paths raise no alert. When both files fail, the alert for the error log comes before
    // the one for the log.
    const struct {
        std::string log, error;
        std::vector<std::pair<std::string, std::string>> alerts;  // message, explanation
    } cases[] = {
        {good, goodErrors, {}},
        {"", "  ", {}},
        {missing, goodErrors, {{logAlert, missing}}},
        {good, missingErrors, {{errorAlert, missingErrors}}},
        {missing, missingErrors, {{errorAlert, missingErrors}, {logAlert, missing}}},
    };
    COutputMgr outputs;
    Open(IOTestParameters(), &outputs);
    Send(msg_SettingsLogFiles);
    LWindow* logFiles = nullptr;
    for (LCommander* sub : dialog->GetSubCommanders()) {
        if (auto* window = dynamic_cast<LWindow*>(sub)) logFiles = window;
    }
    ASSERT_NE(logFiles, nullptr);
    // One log-files window serves all rows, so each row starts from the files the row before it
    // left open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log + " | " + c.error);
        presenter.alerts.clear();
        logFiles->SetDescriptorForPaneID(8, LStr255(c.log.c_str()));
        logFiles->SetDescriptorForPaneID(9, LStr255(c.error.c_str()));
        logFiles->ProcessCommand(cmd_LogFilesChanged);
        ASSERT_EQ(presenter.alerts.size(), c.alerts.size());
        for (std::size_t i = 0; i < c.alerts.size(); ++i) {
            EXPECT_EQ(presenter.alerts[i].message, c.alerts[i].first);
            EXPECT_EQ(presenter.alerts[i].explanation, c.alerts[i].second);
        }
        EXPECT_TRUE(IsOpen());
        EXPECT_EQ(std::string(outputs.GetOutFilePath()), c.log) << "the path is kept";
    }
    outputs.CloseFiles();
    EXPECT_TRUE(top.commands.empty());
}

TEST(SettingsRegistration, TheSettingsClassesJoinTheRegistryInTheirPlaces)
{
    // The registry is shared by the whole program and other tests fill it, so it is emptied before
    // CIOTester registers its classes.
    URegistrar::UnregisterAll();
    CIOTester app;
    const std::vector<ClassIDT>& order = URegistrar::GetRegistrationOrder();
    // An id that is not registered gives order.size(), the highest position there is. The last
    // check puts 'brda' below that, and the strict chain before it then proves that the other ids
    // are registered too.
    auto at = [&](ClassIDT id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    EXPECT_LT(at('lbox'), at('SetD'));
    EXPECT_LT(at('SetD'), at('Digi'));
    EXPECT_LT(at('Digi'), at('EPop'));
    EXPECT_LT(at('EPop'), at('PopV'));
    EXPECT_LT(at('PopV'), at('EdtV'));
    EXPECT_LT(at('EdtV'), at('brda'));
    EXPECT_LT(at('brda'), ptrdiff_t(order.size()));
}

}  // namespace
