/*
 * Drives the log-files dialog without a user and checks what it shows, what it refuses and what it
 * sends. The fixture opens the window under a recording commander. Each test scripts the save
 * dialog or alert answers, changes the two path fields, then presses OK or Cancel by a click or by
 * sending the message directly. Paths typed or chosen stay in the fields until OK accepts them;
 * then the window stores them, sends one command and hides. A hidden window still exists until
 * DeleteClosedWindows, so tests may read it up to that call. One separate test checks the
 * full-path builder by itself.
 */
#include <gtest/gtest.h>

#include "COutputMgr.h"
#include "DialogTestSupport.h"
#include "FilePaths.h"
#include "Files.h"
#include "HostTesting.h"
#include "ImagePort.h"
#include "MemoryHandles.h"
#include "ScratchFolder.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <cstring>
#include <filesystem>

namespace {

// When the path has no colon form, this records a test failure and returns an empty text, so the
// test runs on instead of reading an empty optional.
std::string ColonOf(const std::string& posix)
{
    std::optional<std::string> colon = FilePaths::ToColon(posix);
    EXPECT_TRUE(colon.has_value()) << posix;
    return colon.value_or("");
}

// Builds a Pascal string in the caller's buffer: "old.log" becomes the byte 7 followed by its
// seven letters, with no terminator. The text must be at most 255 bytes, since the length is a
// single byte and the buffer has room for no more. The result points into store, so store must
// outlive its use.
ConstStringPtr P(const std::string& text, Str255 store)
{
    store[0] = UInt8(text.size());
    std::memcpy(store + 1, text.data(), text.size());
    return store;
}

// The log-files window as the settings window leaves it: built under a commander, with
// both fields showing the current paths.
class LogFilesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDialogClasses();
        window = dynamic_cast<CLogFilesDlg*>(LWindow::CreateWindow(CLogFilesDlg::layout_ID, &super));
        ASSERT_NE(window, nullptr);
        Str255 s;
        // The window's stored paths and the texts of its fields are set separately, because the
        // tests tell them apart: browsing changes a field, while the stored path must stay
        // "old.log" until OK.
        window->logFilePath = "old.log";
        window->errorFilePath = "old.err";
        window->SetDescriptorForPaneID(CLogFilesDlg::pane_LogFilePath, P("old.log", s));
        window->SetDescriptorForPaneID(CLogFilesDlg::pane_ErrorFilePath, P("old.err", s));
        // The paths are copied while the command is being delivered, so the tests see what a
        // commander would read at that moment. The handler goes through the window member, so it
        // also works for a window that a test creates later.
        super.onCommand = [this](CommandT, void*) {
            sentLog = window->logFilePath.GetChars();
            sentError = window->errorFilePath.GetChars();
        };
    }
    void TearDown() override
    {
        // Closed windows are deleted first; the IsOpen check then keeps a window that went that
        // way from being deleted a second time.
        LWindow::DeleteClosedWindows();
        if (IsOpen(window)) delete window;
    }
    // Goes through P, so neither text may exceed 255 bytes; a longer one has to be put into the
    // field directly.
    void SetFields(const std::string& log, const std::string& error)
    {
        Str255 s;
        window->SetDescriptorForPaneID(CLogFilesDlg::pane_LogFilePath, P(log, s));
        window->SetDescriptorForPaneID(CLogFilesDlg::pane_ErrorFilePath, P(error, s));
    }

    ScratchFolder folder;
    DialogAnswers answers;
    // The commander is a member of the fixture, so it outlives the window, which TearDown deletes
    // before the members are destroyed.
    RecordingCommander super;
    CLogFilesDlg* window = nullptr;
    std::string sentLog, sentError;
};

TEST_F(LogFilesWindow, ChosenPathsGoToTheFieldsAndOkSendsThemByCommand3000)
{
    // The file has contents so that the later read can show that choosing an existing file does
    // not empty it.
    ScratchFolder::Write(folder.Posix("existing.err"), "kept");
    answers.saveAnswer = folder.Posix("new run.log");  // not there yet
    Click(window, 10);
    // The colon form of the folder already ends in a colon, so the file name is appended with no
    // separator.
    EXPECT_EQ(PaneText(window, 8), ColonOf(folder.Posix()) + "new run.log");
    EXPECT_EQ(PaneText(window, 9), "old.err");

    answers.saveAnswer = std::nullopt;  // cancelled: the field keeps its text
    Click(window, 11);
    EXPECT_EQ(PaneText(window, 9), "old.err");

    answers.saveAnswer = folder.Posix("existing.err");
    Click(window, 11);
    const std::string errorPath = ColonOf(folder.Posix()) + "existing.err";
    EXPECT_EQ(PaneText(window, 9), errorPath);
    EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("existing.err")), "kept") << "choosing opens nothing";

    // The cancelled dialog counts too: one request for the log file and two for the error file.
    ASSERT_EQ(answers.saves.size(), 3u);
    EXPECT_EQ(answers.saves[0].windowTitle, "Select Log File Name and Location");
    EXPECT_EQ(answers.saves[1].windowTitle, "Select Error File Name and Location");
    for (const Host::SaveRequest& save : answers.saves) {
        EXPECT_EQ(save.fileType, FOUR_CHAR_CODE("TEXT"));
        EXPECT_EQ(save.optionFlags, 1u);
        EXPECT_EQ(save.defaultName, "");
    }
    EXPECT_TRUE(super.commands.empty()) << "choosing sends nothing";
    EXPECT_EQ(window->logFilePath.GetChars(), std::string("old.log"));

    Click(window, 1);
    ASSERT_EQ(super.commands, std::vector<CommandT>{cmd_LogFilesChanged});
    // The command carries no data; the receiver reads the two paths from the window itself.
    EXPECT_EQ(super.params[0], nullptr);
    EXPECT_EQ(sentLog, ColonOf(folder.Posix()) + "new run.log");
    EXPECT_EQ(sentError, errorPath);
    // OK only hides the window, so it can still be asked here; the next call deletes it.
    EXPECT_FALSE(window->IsVisible());
    LWindow::DeleteClosedWindows();
    EXPECT_FALSE(IsOpen(window));
    EXPECT_TRUE(answers.alerts.empty());
}

TEST_F(LogFilesWindow, CancelAfterBrowsingSendsNothing)
{
    answers.saveAnswer = folder.Posix("a.log");
    Click(window, 10);
    Click(window, 2);
    EXPECT_TRUE(super.commands.empty());
    // Browsing changed the field, but Cancel leaves the stored path as it was.
    EXPECT_EQ(window->logFilePath.GetChars(), std::string("old.log"));
    LWindow::DeleteClosedWindows();
    EXPECT_FALSE(IsOpen(window));
}

// Two empty fields hold the same text, yet they must not count as one file used twice: empty paths
// are a valid choice and are sent.
TEST_F(LogFilesWindow, OkWithBothFieldsEmptySendsEmptyPaths)
{
    SetFields("", "");
    Click(window, 1);
    ASSERT_EQ(super.commands, std::vector<CommandT>{cmd_LogFilesChanged});
    EXPECT_EQ(sentLog, "");
    EXPECT_EQ(sentError, "");
}

TEST_F(LogFilesWindow, TheSameFileForBothLogsIsRefusedWithAnAlert)
{
    // The file is left empty because a typed path of a file with other contents would bring up the
    // question about replacing it, a different alert from the one tested here.
    ScratchFolder::Write(folder.Posix("both.log"), "");
    const std::string colon = ColonOf(folder.Posix("both.log"));
    // With its ending the name has 104 bytes. Only the ".old" file is created, so the comparison
    // is tried both for a long name that exists and for one that does not.
    const std::string longName(100, 'L');
    ScratchFolder::Write(folder.Posix(longName + ".old"), "");
    // The links give one file two paths whose texts differ, so comparing the texts alone would
    // miss that they are the same.
    std::filesystem::create_symlink(folder.Posix("both.log"), folder.Posix("link.log"));
    std::filesystem::create_directory_symlink(folder.Posix(), folder.Posix("linked-folder"));
    const struct {
        const char* name;
        std::string log, error;
        bool refused;
    } cases[] = {
        {"the same text", colon, colon, true},
        {"a colon path and the POSIX path of one file", colon, folder.Posix("both.log"), true},
        {"one new file named twice", folder.Posix("new.log"), ColonOf(folder.Posix("new.log")), true},
        {"the same unmappable text", "nowhere", "nowhere", true},
        // Names longer than the 63 bytes an FSSpec record holds, spelled two ways.
        {"one new long name, colon and POSIX", ColonOf(folder.Posix(longName + ".log")),
         folder.Posix(longName + ".log"), true},
        {"one existing long name, colon and POSIX", ColonOf(folder.Posix(longName + ".old")),
         folder.Posix(longName + ".old"), true},
        {"a link to the other file", colon, folder.Posix("link.log"), true},
        {"a new name in a folder reached through a link", folder.Posix("new.log"),
         folder.Posix("linked-folder/new.log"), true},
        {"two files of one folder", colon, ColonOf(folder.Posix("both.err")), false},
        {"a log file only", colon, "", false},
        {"blanks for the error log", colon, "   ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refusal leaves the window open for the next row, so what was recorded must be cleared
        // for the counts below to belong to one row.
        super.commands.clear();
        answers.alerts.clear();
        SetFields(c.log, c.error);
        window->ListenToMessage(msg_LogFilesOK, nullptr);
        if (c.refused) {
            EXPECT_TRUE(super.commands.empty());
            ASSERT_EQ(answers.alerts.size(), 1u);
            EXPECT_EQ(answers.alerts[0].message, "The log file and the error log file must be different files.");
            EXPECT_EQ(answers.alerts[0].buttons, std::vector<std::string>{"OK"});
            EXPECT_EQ(answers.alerts[0].type, kAlertPlainAlert);
            EXPECT_TRUE(window->IsVisible()) << "the window stays open for a correction";
            EXPECT_EQ(window->logFilePath.GetChars(), std::string("old.log"));
        } else {
            EXPECT_EQ(super.commands, std::vector<CommandT>{cmd_LogFilesChanged});
            EXPECT_TRUE(answers.alerts.empty());
            EXPECT_EQ(sentLog, c.log);
            EXPECT_EQ(sentError, c.error);
            return;  // the window has closed
        }
    }
}

// Names that an FSSpec record would cut to one are still two files.
TEST_F(LogFilesWindow, LongNamesAlikeInTheirFirst63BytesAreTwoFiles)
{
    // The two names first differ at byte 72, after 70 letters and a hyphen, so a comparison of the
    // first 63 bytes would take them for one file and refuse them.
    const std::string stem(70, 's');
    ScratchFolder::Write(folder.Posix(stem + "-a.log"), "");
    SetFields(ColonOf(folder.Posix(stem + "-a.log")), folder.Posix(stem + "-b.log"));
    window->ListenToMessage(msg_LogFilesOK, nullptr);
    EXPECT_TRUE(answers.alerts.empty());
    EXPECT_EQ(super.commands, std::vector<CommandT>{cmd_LogFilesChanged});
}

// A typed path that names a file with other contents would be emptied when the log
// opens: the user is asked first, and Cancel keeps the file and the window.
TEST_F(LogFilesWindow, ATypedPathOfAFileWithOtherContentsAsksBeforeReplacingIt)
{
    // Each row below opens its own window, so the fixture's window is closed and deleted first.
    window->DoClose();
    LWindow::DeleteClosedWindows();
    {
        // Opening and closing a log through COutputMgr leaves a file that the window must accept
        // without a question, unlike the notes file.
        COutputMgr logs;
        ASSERT_TRUE(logs.SetOutputFile(folder.Posix("earlier.log").c_str()));
        logs.CloseFiles();
    }
    ScratchFolder::Write(folder.Posix("notes.txt"), "my notes");
    ScratchFolder::Write(folder.Posix("empty.txt"), "");
    const std::string notes = ColonOf(folder.Posix("notes.txt"));
    // Field 8 is the log path and field 9 the error path. An answer of 0 counts as no consent:
    // where a question was asked, nothing is sent. The notes file appears both typed and chosen,
    // and only the typed path brings the question.
    const struct {
        const char* name;
        PaneIDT field;
        std::string path;
        bool choose;  // through Choose…, whose save dialog asks itself
        SInt16 answer;
        const char* question;  // nothing: no question
        bool sent;
    } cases[] = {
        {"other contents, Cancel", 8, notes, false, kAlertStdAlertCancelButton,
         "The log file's path names an existing file that is not a log file.", false},
        {"other contents in the error field, Cancel", 9, folder.Posix("notes.txt"), false, kAlertStdAlertCancelButton,
         "The error log file's path names an existing file that is not a log file.", false},
        {"no answer (another dialog was up)", 8, notes, false, 0,
         "The log file's path names an existing file that is not a log file.", false},
        {"other contents, Replace", 8, notes, false, kAlertStdAlertOKButton,
         "The log file's path names an existing file that is not a log file.", true},
        {"a log of this program", 8, ColonOf(folder.Posix("earlier.log")), false, 0, nullptr, true},
        {"an empty file", 9, folder.Posix("empty.txt"), false, 0, nullptr, true},
        {"a new name", 8, folder.Posix("new.log"), false, 0, nullptr, true},
        {"chosen with Choose…", 8, folder.Posix("notes.txt"), true, 0, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = dynamic_cast<CLogFilesDlg*>(LWindow::CreateWindow(CLogFilesDlg::layout_ID, &super));
        ASSERT_NE(window, nullptr);
        super.commands.clear();
        answers.alerts.clear();
        answers.alertAnswer = c.answer;
        // Both fields are emptied so that the one path set below is the only possible cause of a
        // question.
        SetFields("", "");
        if (c.choose) {
            answers.saveAnswer = c.path;
            // Button 10 fills field 8 and button 11 fills field 9.
            Click(window, c.field == 8 ? 10 : 11);
        } else {
            Str255 s;
            window->SetDescriptorForPaneID(c.field, P(c.path, s));
        }
        window->ListenToMessage(msg_LogFilesOK, nullptr);
        if (c.question != nullptr) {
            ASSERT_EQ(answers.alerts.size(), 1u);
            const Host::AlertRequest& alert = answers.alerts[0];
            EXPECT_EQ(alert.message, c.question);
            EXPECT_EQ(alert.buttons, (std::vector<std::string>{"Replace", "Cancel"}));
            EXPECT_EQ(alert.defaultItem, kAlertStdAlertCancelButton) << "Return keeps the file";
            EXPECT_EQ(alert.cancelItem, kAlertStdAlertCancelButton);
        } else {
            EXPECT_TRUE(answers.alerts.empty());
        }
        EXPECT_EQ(super.commands.size(), c.sent ? 1u : 0u);
        EXPECT_EQ(window->IsVisible(), !c.sent);
        // This holds even after Replace: the answer only lets the command go out, and the file is
        // untouched by the window.
        EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("notes.txt")), "my notes") << "the window itself opens nothing";
        // A row that sent nothing leaves its window open; it must be closed here so that the next
        // call deletes it before the pointer is overwritten.
        if (!c.sent) window->DoClose();
        LWindow::DeleteClosedWindows();
    }
}

TEST_F(LogFilesWindow, OtherMessagesAreIgnored)
{
    window->ListenToMessage(140, nullptr);
    // The window's OK button has its own message, msg_LogFilesOK; the general msg_OK must neither
    // close the window nor send the paths.
    window->ListenToMessage(msg_OK, nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(super.commands.empty());
    EXPECT_TRUE(answers.saves.empty());
}

// A chosen path that no field can hold: the field is emptied rather than holding the
// path cut short (another file), and the user is told.
TEST_F(LogFilesWindow, APathLongerThan255CharactersLeavesTheFieldEmptyWithAnAlert)
{
    std::string deep = folder.Posix();
    // Five folder names of 60 letters, each with a slash, add 305 bytes, so the path exceeds 255
    // whatever the scratch folder is called. Each name is short by itself and the folders are
    // created, so only the total length can be the reason for the refusal.
    for (int i = 0; i < 5; ++i) deep += std::string(60, char('a' + i)) + "/";
    std::filesystem::create_directories(deep);
    answers.saveAnswer = deep + "x.log";
    Click(window, 10);
    EXPECT_EQ(PaneText(window, 8), "");
    ASSERT_EQ(answers.alerts.size(), 1u);
    EXPECT_EQ(answers.alerts[0].message, "The chosen file cannot be used as a log file.");
}

// A field can hold a pasted path longer than any path; it is refused, never cut to a
// shorter path that would name, and empty, another file.
TEST_F(LogFilesWindow, ATypedPathLongerThan255BytesIsRefusedNotCut)
{
    // The name fills up whatever the folder's path leaves: a folder path of 40 bytes, slash
    // included, gets 215 letters, for 255 in all.
    const std::string longest = folder.Posix(std::string(255 - folder.Posix().size(), 'n'));
    ASSERT_EQ(longest.size(), 255u);
    const std::string tooLong = longest + "x";
    const struct {
        const char* name;
        PaneIDT field;
        std::string typed;
        bool refused;
    } cases[] = {
        {"log file, 256 bytes", CLogFilesDlg::pane_LogFilePath, tooLong, true},
        {"error log file, 256 bytes", CLogFilesDlg::pane_ErrorFilePath, tooLong, true},
        {"error log file, 255 bytes", CLogFilesDlg::pane_ErrorFilePath, longest, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are reset for each row; otherwise the overlong log path of the first row
        // would still be there and cause the refusal in the second.
        SetFields("old.log", "old.err");
        answers.alerts.clear();
        auto* field = dynamic_cast<LTextEditView*>(window->FindPaneByID(c.field));
        ASSERT_NE(field, nullptr);
        // The text is set with a 32-bit length because a Pascal string cannot carry it: 256 would
        // become 0 in the length byte.
        field->SetTextPtr(c.typed.data(), SInt32(c.typed.size()));
        window->ListenToMessage(msg_LogFilesOK, nullptr);
        if (c.refused) {
            EXPECT_TRUE(super.commands.empty());
            ASSERT_EQ(answers.alerts.size(), 1u);
            EXPECT_EQ(answers.alerts[0].message, "The chosen file cannot be used as a log file.");
            EXPECT_NE(answers.alerts[0].explanation.find("longer than 255 characters"), std::string::npos);
            EXPECT_TRUE(window->IsVisible());
            EXPECT_EQ(window->logFilePath.GetChars(), std::string("old.log"));
            EXPECT_EQ(window->errorFilePath.GetChars(), std::string("old.err"));
        } else {
            EXPECT_TRUE(answers.alerts.empty());
            // The commands are not cleared between rows, so exactly one here also shows that the
            // refused rows sent none.
            ASSERT_EQ(super.commands, std::vector<CommandT>{cmd_LogFilesChanged});
            EXPECT_EQ(sentError, longest);
        }
    }
}

TEST(LogFilesFullPath, BuiltFromTheCatalogForFilesFoldersAndVolumes)
{
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Posix("sub/inner"));
    ScratchFolder::Write(folder.Posix("sub/file.txt"), "x");
    const std::string base = ColonOf(folder.Posix());
    // fnfErr is not a failure to build the path: for a missing file in an existing folder the
    // handle and the full path are still returned along with that code.
    const struct {
        const char* name;
        std::string posix;
        OSErr result;
        std::string path;  // empty: none built
    } cases[] = {
        {"an existing file", folder.Posix("sub/file.txt"), noErr, base + "sub:file.txt"},
        {"a file not there yet", folder.Posix("sub/later.log"), fnfErr, base + "sub:later.log"},
        {"a folder ends in a colon", folder.Posix("sub/inner"), noErr, base + "sub:inner:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FSSpec spec;
        ASSERT_EQ(Files::MakeSpecForPOSIXPath(c.posix, &spec), c.result);
        // The length starts at an impossible value and the handle at null, so the checks pass only
        // if the call sets both.
        SInt16 length = -1;
        Handle h = nullptr;
        EXPECT_EQ(CLogFilesDlg::FSpGetFullPath(&spec, &length, &h), c.result);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(std::string(*h, length), c.path);
        // The handle holds exactly the path's bytes with no terminator, so the text must be read
        // by its length.
        EXPECT_EQ(length, GetHandleSize(h));
        // The caller owns the returned handle and has to dispose of it.
        DisposeHandle(h);
        LStr255 viaGet = CLogFilesDlg::GetFullPath(spec);
        EXPECT_EQ(std::string(viaGet.TextPtr(), viaGet.Length()), c.path);
    }

    // A volume's FSSpec (parent 1) is its name and a colon; the root folder's
    // lookup gives the same name, so every path above starts with it.
    FSSpec volume;
    std::memset(&volume, 0, sizeof volume);
    volume.parID = 1;
    // The name is a Pascal string: the length byte 4, then the four letters.
    volume.name[0] = 4;
    std::memcpy(volume.name + 1, "Disk", 4);
    LStr255 volumePath = CLogFilesDlg::GetFullPath(volume);
    EXPECT_EQ(std::string(volumePath.TextPtr(), volumePath.Length()), "Disk:");

    // A folder that is gone: no handle, length 0, the failing result; an empty text.
    FSSpec gone;
    // The record must be made while the folder still exists. The file x.log is never created, so
    // the folder is empty and the plain remove below can delete it.
    ASSERT_EQ(Files::MakeSpecForPOSIXPath(folder.Posix("sub/inner/x.log"), &gone), fnfErr);
    std::filesystem::remove(folder.Posix("sub/inner"));
    SInt16 length = -1;
    // A value other than null shows that the failing call itself clears the handle; it is no real
    // handle and must not be used.
    Handle h = reinterpret_cast<Handle>(1);
    EXPECT_NE(CLogFilesDlg::FSpGetFullPath(&gone, &length, &h), noErr);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(CLogFilesDlg::GetFullPath(gone).Length(), 0);
}

TEST_F(LogFilesWindow, DrawsTwoGreyFramesWithWhiteLowerAndRightEdges)
{
    // The window must be drawn before its pixels are read.
    window->UpdatePort();
    GrafPtr port = window->GetWindowPort();
    const int r = PortPixelRatio(port);
    // Takes window coordinates and scales them to image pixels: at a ratio of 2, the point (200,
    // 72) is read at (400, 144). The mask drops the alpha byte so that only the colour is
    // compared.
    auto at = [&](int h, int v) { return PortImage(port)->pixel(h * r, v * r) & 0xFFFFFF; };
    // Both frames have the same shape, so each point is given relative to the top edge: the bottom
    // edges lie at 91 and 141.
    for (int top : {72, 122}) {
        SCOPED_TRACE(top);
        EXPECT_EQ(at(200, top), 0x777777u) << "grey top edge";
        EXPECT_EQ(at(35, top + 10), 0x777777u) << "grey left edge";
        EXPECT_EQ(at(200, top + 19), 0xFFFFFFu) << "white bottom edge";
        EXPECT_EQ(at(380, top + 10), 0xFFFFFFu) << "white right edge";
    }

    QDir().mkpath(IOT_TEST_OUTPUT);
    answers.saveAnswer = folder.Posix("run.log");
    Click(window, 10);
    // Drawn again after the choice so that the saved picture shows the new path in the field.
    window->UpdatePort();
    EXPECT_TRUE(Host::GetHostWidget(window)->grab().toImage().save(IOT_TEST_OUTPUT "/log-files-window.png"));
}

}  // namespace
