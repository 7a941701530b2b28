/*
 * Checks what COutputMgr writes to its log file and error log file and what it puts into the two
 * on-screen strings registered with it. A message is sent with a mask of destinations and a level,
 * and the tests compare the files byte for byte with texts built by Header and Closing. That works
 * because the fixture installs a clock with a fixed wall time, so the dates in those texts are
 * known. Opening a file writes its header and closing it writes the closing lines, also when a
 * second file takes the place of the first. Two tests mount a small tmpfs and fill it to make
 * writes fail.
 */
#include "COutputMgr.h"

#include "Clocks.h"
#include "ProgramVersion.h"
#include "ScratchFolder.h"
#include "TextUtils.h"
#include "WorkerRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Tue March 3, 2009 14:05:09 local.
const UInt32 kWallStart =
    UInt32(2082844800LL + std::chrono::sys_days(std::chrono::year{2009} / 3 / 3).time_since_epoch().count() * 86400LL +
           14 * 3600 + 5 * 60 + 9);
// The text form of kWallStart, which adds 14 * 3600 + 5 * 60 + 9 = 50709 seconds to midnight of
// that date. The two have to be changed together.
const char kDate[] = "Tue March 3, 2009 14:05:09";

// The text expected at the start of a file. The path is shown in the form in which it was given to
// the manager, so a colon path appears as a colon path. Lines end with a carriage return, and two
// empty lines follow the second rule.
std::string Header(const std::string& title, const std::string& path)
{
    return std::string(64, '=') + "\r" + "Quelora IO Vantrel Version 2.2\r" +
           "Dedicated to the storage engineers of Quelora, 2009\r" + title + " " + path + " Created at: " + kDate +
           "\r" + std::string(64, '=') + "\r\r\r";
}

// The text expected when a file is closed. Its rule is 32 dashes, where the header has 64 equals
// signs.
std::string Closing(const std::string& title, const std::string& path)
{
    return std::string(32, '-') + "\r" + title + " " + path + " at: " + kDate + "\r";
}

// Hands the text over as an argument of "%s", so a percent sign in it is not taken for a format
// directive.
void Send(COutputMgr& mgr, const std::string& text, int mask, COutputMgr::outFileLevels level)
{
    mgr.Write(mask, level, "%s", text.c_str());
}

// Gives each test a fixed clock and a scratch folder of its own. Members are built in the order of
// declaration, so the clock exists before it is installed and the folder before the two paths are
// formed from it.
class OutputMgrTest : public ::testing::Test {
protected:
    Clocks::TestClock clock{1, kWallStart};
    Clocks::ScopedClock installed{clock};
    ScratchFolder folder;
    std::string logPath = folder.Posix("log.txt");
    std::string errPath = folder.Posix("err.txt");
    // Cuts the header off by its expected length. substr throws if the file is shorter than that,
    // so a missing header makes the test fail instead of passing as an empty body.
    std::string LogBody() { return ScratchFolder::ReadAll(logPath).substr(Header("Output File:", logPath).size()); }
    std::string ErrBody() { return ScratchFolder::ReadAll(errPath).substr(Header("Error Log File:", errPath).size()); }
};

// Fills a file system until a write fails: what is left is no free block at all.
void FillUp(const std::string& filler)
{
    std::FILE* f = std::fopen(filler.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string block(4096, 'f');
    // A short count from fwrite ends the loop. The limit of 100000 blocks, about 410 MB, stops it
    // should the path lie on a large disk by mistake. A 64 KB mount takes 16 such blocks at most.
    for (int i = 0; i < 100000 && std::fwrite(block.data(), 1, block.size(), f) == block.size(); ++i) {
    }
    std::fclose(f);
}

}  // namespace

TEST_F(OutputMgrTest, HeaderLinesAndClosingLinesByteForByte)
{
    COutputMgr mgr;
    ASSERT_TRUE(mgr.SetErrorFile(errPath.c_str()));
    ASSERT_TRUE(mgr.SetOutputFile(logPath.c_str()));
    // This message brings its own carriage return and the manager adds one more, so the file shows
    // two. The next message has none and ends with just the added one.
    Send(mgr, "Ending reader #: 0 x\r", COutputMgr::outToLogFile, COutputMgr::outFileLevel2);
    Send(mgr, "no carriage return", COutputMgr::outToErrorFile, COutputMgr::outFileLevel2);
    mgr.CloseFiles();

    EXPECT_EQ(ScratchFolder::ReadAll(logPath),
              Header("Output File:", logPath) + "Ending reader #: 0 x\r\r" + Closing("Closing Output File:", logPath));
    EXPECT_EQ(ScratchFolder::ReadAll(errPath), Header("Error Log File:", errPath) + "no carriage return\r" +
                                                   Closing("Closing Error Log File:", errPath));
    EXPECT_EQ(ScratchFolder::ReadAll(logPath).find('\n'), std::string::npos);
}

TEST_F(OutputMgrTest, EachLineReachesTheDiskAtOnce)
{
    COutputMgr mgr;
    ASSERT_TRUE(mgr.SetOutputFile(logPath.c_str()));
    Send(mgr, "line one\r", COutputMgr::outToLogFile, COutputMgr::outFileLevel1);
    EXPECT_EQ(LogBody(), "line one\r\r");  // read while the file is still open
    mgr.CloseFiles();
}

TEST_F(OutputMgrTest, MasksAndLevels)
{
    // The mask is a sum of destinations: 1 is the log file, 2 the error log file, 4 the status
    // string and 8 the error string. Mask 10 therefore means the error log file and the error
    // string.
    struct Case {
        int mask;
        COutputMgr::outFileLevels lineLevel;
        COutputMgr::outFileLevels mgrLevel;
        bool log, err, status, errorLine;
    };
    const auto L1 = COutputMgr::outFileLevel1;
    const auto L2 = COutputMgr::outFileLevel2;
    const Case cases[] = {
        {1, L2, L2, true, false, false, false},
        {4, L2, L2, false, false, true, false},
        {5, L2, L2, true, false, true, false},
        {7, L1, L2, true, true, true, false},
        {10, L2, L2, false, true, false, true},
        {7, L2, L1, false, false, true, false},  // files drop lines above the manager's level
        {10, L1, L1, false, true, false, true},
        {15, L2, L1, false, false, true, true},  // on-screen lines take every level
    };
    for (const Case& c : cases) {
        // A new manager for each case reopens the same two paths. Opening discards the old
        // contents, so the bodies read below hold this case's message alone.
        COutputMgr mgr;
        CString status("old status");
        // Both strings start with known text, so an untouched string can be told from one that was
        // emptied.
        CString errorLine("old error");
        mgr.SetOutputCStrPtr(&status);
        mgr.SetErrCStrPtr(&errorLine);
        mgr.SetOutLevel(c.mgrLevel);
        ASSERT_TRUE(mgr.SetOutputFile(logPath.c_str()));
        ASSERT_TRUE(mgr.SetErrorFile(errPath.c_str()));
        Send(mgr, "message\r", c.mask, c.lineLevel);
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " line level " << c.lineLevel << " manager level "
                                        << c.mgrLevel);
        EXPECT_EQ(LogBody(), c.log ? "message\r\r" : "");
        EXPECT_EQ(ErrBody(), c.err ? "message\r\r" : "");
        // The on-screen strings take the message as it was sent, with one carriage return, while
        // the files show a second one.
        EXPECT_STREQ(status.GetChars(), c.status ? "message\r" : "old status");
        EXPECT_STREQ(errorLine.GetChars(), c.errorLine ? "message\r" : "old error");
        mgr.CloseFiles();
    }
}

TEST_F(OutputMgrTest, WithoutFilesOnlyTheOnScreenLinesChange)
{
    COutputMgr mgr;
    CString status;
    mgr.SetOutputCStrPtr(&status);
    // Mask 5 names the log file as well as the status string. With no file open that half is
    // dropped and the other half still arrives.
    Send(mgr, "status only\r", 5, COutputMgr::outFileLevel2);
    EXPECT_STREQ(status.GetChars(), "status only\r");
    Send(mgr, "to nobody\r", 10, COutputMgr::outFileLevel2);  // no error line registered
    EXPECT_STREQ(status.GetChars(), "status only\r");
}

TEST_F(OutputMgrTest, LongMessagesAreCutPerDestination)
{
    COutputMgr mgr;
    CString status;
    CString errorLine;
    mgr.SetOutputCStrPtr(&status);
    mgr.SetErrCStrPtr(&errorLine);
    ASSERT_TRUE(mgr.SetOutputFile(logPath.c_str()));
    ASSERT_TRUE(mgr.SetErrorFile(errPath.c_str()));
    // 300 characters fit the manager's buffer of 1024 but not an on-screen string, which keeps the
    // first 255. The files receive the whole text.
    const std::string text300(300, 'm');
    Send(mgr, text300, 15, COutputMgr::outFileLevel2);
    EXPECT_EQ(LogBody(), text300 + "\r");
    EXPECT_EQ(ErrBody(), text300 + "\r");
    EXPECT_EQ(std::string(status.GetChars()), std::string(255, 'm'));
    EXPECT_EQ(std::string(errorLine.GetChars()), std::string(255, 'm'));

    mgr.CloseErrFile();
    // Opening the same path again closes the log and starts it anew, so the body read below no
    // longer holds the 300 characters.
    ASSERT_TRUE(mgr.SetOutputFile(logPath.c_str()));
    // A writer that fills the whole buffer without a NUL: byte 1023 ends it.
    char* b = mgr.BlockingGetGlobalOutputBuffer();
    // Fills all 1024 bytes, so there is no terminator in the buffer. Sending it puts one into the
    // last byte, which leaves 1023 characters of text.
    std::memset(b, 'x', mgr.GetGlobalOutputBufferSize());
    mgr.UnBlockingWriteCurrentOutputBuffer(1, COutputMgr::outFileLevel2);
    EXPECT_EQ(LogBody(), std::string(1023, 'x') + "\r");
    mgr.CloseFiles();
}

TEST_F(OutputMgrTest, OpeningFailsInAMissingFolderAndKeepsTheNewPath)
{
    COutputMgr mgr;
    const std::string missing = folder.Posix("no-such-folder/log.txt");
    EXPECT_FALSE(mgr.SetOutputFile(missing.c_str()));
    // The path is kept although the call failed, so a caller can still show which file could not
    // be opened.
    EXPECT_EQ(std::string(mgr.GetOutFilePath()), missing);
    EXPECT_FALSE(std::filesystem::exists(missing));
    // An empty path (the log-files window's "no file") opens nothing and keeps the empty text.
    EXPECT_FALSE(mgr.SetErrorFile(""));
    EXPECT_STREQ(mgr.GetErrFilePath(), "");
    mgr.CloseFiles();  // nothing open: nothing written
}

// A file that opens but cannot take its header (a full volume) is no open log: the call
// says so, and the lines sent to it are dropped without harm.
TEST_F(OutputMgrTest, OpeningFailsWhenTheHeaderCannotBeWritten)
{
    TmpfsMount small(folder.Posix("small"), "size=64k");
    REQUIRE_MOUNTED(small);
    // The volume is filled before the manager opens anything. The file itself can still be
    // created, but there is no block left for its header.
    FillUp(folder.Posix("small/filler"));
    const std::string path = folder.Posix("small/full.log");
    for (bool errorFile : {false, true}) {
        SCOPED_TRACE(errorFile ? "error log file" : "log file");
        COutputMgr mgr;
        EXPECT_FALSE(errorFile ? mgr.SetErrorFile(path.c_str()) : mgr.SetOutputFile(path.c_str()));
        EXPECT_EQ(std::string(errorFile ? mgr.GetErrFilePath() : mgr.GetOutFilePath()), path);
        // The mask names the file that was just refused. The message has to disappear, since the
        // file is checked for being empty further down.
        Send(mgr, "dropped\r", errorFile ? 2 : 1, COutputMgr::outFileLevel2);
        mgr.CloseFiles();
        EXPECT_EQ(ScratchFolder::ReadAll(path), "") << "no closing lines either";
    }
}

// A volume that fills during a test: the first failed line says so on the error line,
// once and not per line, and again only when the error line has been emptied.
TEST_F(OutputMgrTest, TheFirstFailedWriteOfEachFilePutsOneLineOnTheErrorLine)
{
    TmpfsMount small(folder.Posix("small"), "size=64k");
    REQUIRE_MOUNTED(small);
    const std::string line(100, 'l');
    for (bool errorFile : {false, true}) {
        SCOPED_TRACE(errorFile ? "error log file" : "log file");
        const std::string path = folder.Posix(errorFile ? "small/run.err" : "small/run.log");
        COutputMgr mgr;
        CString errorLine;
        mgr.SetErrCStrPtr(&errorLine);
        ASSERT_TRUE(errorFile ? mgr.SetErrorFile(path.c_str()) : mgr.SetOutputFile(path.c_str()));
        // The filler is written after the file was opened, so the header succeeds and the failure
        // comes later, during the messages.
        FillUp(folder.Posix("small/filler"));
        const int mask = errorFile ? 2 : 1;
        int sent = 0;
        // Each line takes 101 bytes with its carriage return, and a block of 4096 bytes holds 40
        // of them at most. The limit of 1000 therefore leaves ample room and ends the loop if no
        // error is ever reported.
        while (errorLine.IsEmpty() && sent < 1000) {  // the file's last block takes a few lines
            Send(mgr, line, mask, COutputMgr::outFileLevel2);
            ++sent;
        }
        // Error number 28 is ENOSPC on Linux, no space left on the device.
        const std::string expected = std::string("Error writing ") + (errorFile ? "error log file " : "log file ") +
                                     path + " err no 28 " + kDate + "\r";
        EXPECT_EQ(std::string(errorLine.GetChars()), expected);
        // More than one line was sent, so at least one was accepted before the report appeared.
        EXPECT_GT(sent, 1);
        // The string now holds other text. If the 20 failing lines below reported again they would
        // overwrite it.
        errorLine = "another error";
        for (int i = 0; i < 20; ++i) Send(mgr, line, mask, COutputMgr::outFileLevel2);
        EXPECT_STREQ(errorLine.GetChars(), "another error") << "once, not per line";
        // A new test empties the error line: the log that still fails says so again.
        errorLine.Empty();
        Send(mgr, line, mask, COutputMgr::outFileLevel2);
        EXPECT_EQ(std::string(errorLine.GetChars()), expected);

        // Opened again with room to spare, the file reports its next failure again, over
        // whatever the error line shows.
        std::remove(folder.Posix("small/filler").c_str());
        // Opening the path again empties the file and makes the manager forget that it has already
        // reported a failure for it.
        ASSERT_TRUE(errorFile ? mgr.SetErrorFile(path.c_str()) : mgr.SetOutputFile(path.c_str()));
        errorLine = "another error";
        // This line is written successfully, so it must leave the error string alone.
        Send(mgr, line, mask, COutputMgr::outFileLevel2);
        EXPECT_STREQ(errorLine.GetChars(), "another error");
        FillUp(folder.Posix("small/filler"));
        for (int i = 0; i < 1000 && std::string(errorLine.GetChars()) == "another error"; ++i) {
            Send(mgr, line, mask, COutputMgr::outFileLevel2);
        }
        EXPECT_EQ(std::string(errorLine.GetChars()), expected);
        mgr.CloseFiles();
        // The filler goes away so that the second pass can write its header on the same mount.
        std::remove(folder.Posix("small/filler").c_str());
    }
}

// Only a file with other contents is one that opening a log would destroy; a log of this
// program, an empty file, a new name and what is no regular file are not.
TEST_F(OutputMgrTest, HoldsOtherContentsTellsALogFromAnyOtherFile)
{
    {
        // Produces a real log and a real error log, with header and closing lines, for the table
        // below.
        COutputMgr mgr;
        ASSERT_TRUE(mgr.SetOutputFile(folder.Posix("old.log").c_str()));
        ASSERT_TRUE(mgr.SetErrorFile(folder.Posix("old.err").c_str()));
        mgr.CloseFiles();
    }
    ScratchFolder::Write(folder.Posix("empty"), "");
    ScratchFolder::Write(folder.Posix("notes.txt"), "my notes");
    ScratchFolder::Write(folder.Posix("report.txt"), std::string(500, 'r'));
    // A row of 64 equals signs is not enough to count as a log. The line with the program's name
    // has to follow it.
    ScratchFolder::Write(folder.Posix("rule-only"), std::string(64, '=') + "\r");
    // The version in the header differs from the present one and the file still counts as a log.
    ScratchFolder::Write(folder.Posix("older.log"), std::string(64, '=') + "\rQuelora IO Vantrel Version 2.1\rx");
    std::filesystem::create_directory(folder.Posix("folder"));
    // Opening a FIFO for reading normally waits until a writer appears. A check that did so would
    // hang the test here.
    ASSERT_EQ(mkfifo(folder.Posix("fifo").c_str(), 0600), 0);
    ASSERT_EQ(symlink(folder.Posix("notes.txt").c_str(), folder.Posix("link").c_str()), 0);
    const struct {
        std::string path;
        bool other;
    } cases[] = {
        {folder.Posix("old.log"), false},   {folder.Posix("old.err"), false},  {folder.Colon("old.log"), false},
        {folder.Posix("older.log"), false}, {folder.Posix("new.log"), false},  {folder.Posix("empty"), false},
        {folder.Posix("folder"), false},    {folder.Posix("fifo"), false},  // and no wait for a writer
        {folder.Posix("link"), false},                                      // a log never opens through a link
        {folder.Posix("notes.txt"), true},  {folder.Colon("notes.txt"), true}, {folder.Posix("report.txt"), true},
        {folder.Posix("rule-only"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(COutputMgr::HoldsOtherContents(c.path.c_str()), c.other) << c.path;
    }
    EXPECT_FALSE(COutputMgr::HoldsOtherContents(nullptr));
}

TEST_F(OutputMgrTest, ReopeningClosingTwiceAndNullPath)
{
    ScratchFolder::Write(logPath, "old contents that must go");
    COutputMgr mgr;
    ASSERT_TRUE(mgr.SetOutputFile(logPath.c_str()));
    // The old contents are gone and nothing has been sent yet, so the file holds the header alone.
    EXPECT_EQ(ScratchFolder::ReadAll(logPath), Header("Output File:", logPath));

    const std::string second = folder.Posix("second.txt");
    ASSERT_TRUE(mgr.SetOutputFile(second.c_str()));  // closes the first with its closing lines
    EXPECT_EQ(ScratchFolder::ReadAll(logPath),
              Header("Output File:", logPath) + Closing("Closing Output File:", logPath));

    // The file is closed three times in all, twice directly and once through CloseFiles. The
    // closing lines must still appear once.
    mgr.CloseOutFile();
    mgr.CloseOutFile();
    mgr.CloseFiles();
    EXPECT_EQ(ScratchFolder::ReadAll(second), Header("Output File:", second) + Closing("Closing Output File:", second));

    ASSERT_TRUE(mgr.SetOutputFile(logPath.c_str()));
    EXPECT_FALSE(mgr.SetOutputFile(nullptr));  // closes, keeps the old path text
    EXPECT_EQ(std::string(mgr.GetOutFilePath()), logPath);
    EXPECT_EQ(ScratchFolder::ReadAll(logPath),
              Header("Output File:", logPath) + Closing("Closing Output File:", logPath));
}

TEST_F(OutputMgrTest, ColonPathsReachTheirFile)
{
    COutputMgr mgr;
    const std::string colon = folder.Colon("colon-log.txt");
    ASSERT_TRUE(mgr.SetOutputFile(colon.c_str()));
    Send(mgr, "hello\r", 1, COutputMgr::outFileLevel2);
    // The file is found under its POSIX path, while the header and closing lines show the colon
    // path that was passed in.
    mgr.CloseFiles();
    EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("colon-log.txt")),
              Header("Output File:", colon) + "hello\r\r" + Closing("Closing Output File:", colon));
}

TEST_F(OutputMgrTest, APathOverTheTextLimitOpensItsOwnFile)
{
    const std::string deep = folder.Posix(std::string(200, 'd'));
    ASSERT_TRUE(std::filesystem::create_directory(deep));
    // The folder name, the slash and the file name add up to 200 + 1 + 104 = 305 characters, so
    // the path exceeds 255 wherever the scratch folder lies. Each single name stays below the
    // usual file name limit of 255.
    const std::string path = deep + "/" + std::string(100, 'f') + ".log";
    ASSERT_GT(path.size(), 255u);

    COutputMgr mgr;
    ASSERT_TRUE(mgr.SetOutputFile(path.c_str()));
    mgr.CloseFiles();
    // The stored path text is cut to 255 characters, and so are the header and closing lines. The
    // file itself is opened under the full path.
    const std::string shown = path.substr(0, 255);
    EXPECT_EQ(std::string(mgr.GetOutFilePath()), shown);
    EXPECT_EQ(ScratchFolder::ReadAll(path), Header("Output File:", shown) + Closing("Closing Output File:", shown));
    // Nothing was made under the cut name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(deep), std::filesystem::directory_iterator()), 1);
}

TEST(COutputMgr, SingletonIsTheFirstManagerWhileItLives)
{
    // Holds because the managers of earlier tests were local objects and are gone by now. A
    // manager that stayed alive would make this fail.
    EXPECT_EQ(COutputMgr::GetSingletonOutMgrWithoutCreate(), nullptr);
    {
        COutputMgr first;
        COutputMgr second;
        EXPECT_EQ(COutputMgr::GetSingletonOutMgrWithoutCreate(), &first);
        EXPECT_EQ(second.GetGlobalOutputBufferSize(), 1024);
        EXPECT_EQ(second.GetGlobalOutputBuffer(), second.BlockingGetGlobalOutputBuffer());
        // Ends the hold on the buffer that the blocking call above began. Mask 0 names no
        // destination, so nothing is written.
        second.UnBlockingWriteCurrentOutputBuffer(0, COutputMgr::outFileLevel2);
    }
    EXPECT_EQ(COutputMgr::GetSingletonOutMgrWithoutCreate(), nullptr);
}

// The log header (above) and the program's information text name the same version.
TEST(ProgramVersion, TheInformationTextNamesTheLogHeadersVersion)
{
    EXPECT_STREQ(IOT_PROGRAM_VERSION, "2.2");
    Str255 text;
    GetIndString(text, 200, 3);
    EXPECT_EQ(PascalToString(text), std::string("IOVantrel ") + IOT_PROGRAM_VERSION + ": storage throughput meter");
}
