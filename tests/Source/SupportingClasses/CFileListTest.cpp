#include "CFileList.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Next(CFileList& list, int count)
{
    std::vector<std::string> got;
    for (int i = 0; i < count; ++i) {
        // The marker shows whether a call wrote to its argument: an empty list must replace it
        // with empty text, not leave it alone.
        CString out("unchanged?");
        list.GetNextFileThreadSafe(out);
        got.push_back(out.GetChars());
    }
    return got;
}

}  // namespace

TEST(CFileList, HandsOutPathsInTurn)
{
    CFileList list;
    ASSERT_TRUE(list.Init());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(Next(list, 1), (std::vector<std::string>{""}));  // empty list: empty text

    list.AddFile("a");
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(Next(list, 2), (std::vector<std::string>{"a", "a"}));
    list.AddFile("b");
    list.AddFile("c");
    // Goes on from where it stood, then starts again at the first.
    EXPECT_EQ(Next(list, 4), (std::vector<std::string>{"b", "c", "a", "b"}));
}

TEST(CFileList, RemovesFromTheEnd)
{
    CFileList list;
    list.Init();
    list.AddFile("a");
    list.AddFile("b");
    CString out;
    ASSERT_TRUE(list.RemoveFileThreadSafe(out));
    EXPECT_STREQ(out.GetChars(), "b");
    ASSERT_TRUE(list.RemoveFileThreadSafe(out));
    EXPECT_STREQ(out.GetChars(), "a");
    out = "kept";
    EXPECT_FALSE(list.RemoveFileThreadSafe(out));
    EXPECT_STREQ(out.GetChars(), "kept");
    EXPECT_TRUE(list.IsEmpty());
}

TEST(CFileList, StartsAgainAtTheFirstAfterRemovals)
{
    CFileList list;
    list.Init();
    for (const char* p : {"a", "b", "c"}) {
        list.AddFile(p);
    }
    EXPECT_EQ(Next(list, 3), (std::vector<std::string>{"a", "b", "c"}));
    CString out;
    // Three reads have moved the position past "c". Taking off "c" and "b" leaves it beyond the
    // single entry left, so the next read must wrap to "a" and not index past the end.
    list.RemoveFileThreadSafe(out);
    list.RemoveFileThreadSafe(out);
    EXPECT_EQ(Next(list, 2), (std::vector<std::string>{"a", "a"}));
}

TEST(CFileList, AddFileCutsAt255)
{
    CFileList list;
    list.Init();
    list.AddFile(std::string(300, 'q').c_str());
    CString out;
    list.GetNextFileThreadSafe(out);
    EXPECT_EQ(std::string(out.GetChars()), std::string(255, 'q'));
}

TEST(CFileList, AddFilesFromFileList)
{
    ScratchFolder folder;
    const std::string listFile = folder.Posix("list.txt");
    ScratchFolder::Write(listFile, "\n   Data:Tests:IOT0.tio\n\n\t  Data:Tests:IOT1.tio   \n\n");
    CFileList list;
    list.Init();
    ASSERT_TRUE(list.AddFilesFromFileList(listFile.c_str()));
    EXPECT_EQ(Next(list, 3),
              (std::vector<std::string>{"Data:Tests:IOT0.tio", "Data:Tests:IOT1.tio", "Data:Tests:IOT0.tio"}));

    // A word longer than 400 characters is read as several words.
    ScratchFolder::Write(listFile, std::string(450, 'w'));
    CFileList pieces;
    pieces.Init();
    ASSERT_TRUE(pieces.AddFilesFromFileList(listFile.c_str()));
    CString out;
    ASSERT_TRUE(pieces.RemoveFileThreadSafe(out));
    // The 450 characters are read as 400 and then 50. Removal works from the end, so the piece of
    // 50 comes out first; the piece of 400 follows, cut to 255.
    EXPECT_EQ(std::string(out.GetChars()), std::string(50, 'w'));
    ASSERT_TRUE(pieces.RemoveFileThreadSafe(out));
    EXPECT_EQ(out.GetLength(), 255);
    EXPECT_TRUE(pieces.IsEmpty());

    CFileList missing;
    missing.Init();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(missing.AddFilesFromFileList(folder.Posix("absent.txt").c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not open file list.\r\r");
    EXPECT_TRUE(missing.IsEmpty());
}

TEST(CFileList, ReleasesItsRegionWithItself)
{
    struct ProbedList : CFileList {
        MPCriticalRegionID Region() const { return region; }
    };
    MPCriticalRegionID region = nullptr;
    {
        ProbedList list;
        list.Init();
        region = list.Region();
        ASSERT_NE(region, nullptr);
        ASSERT_EQ(MPEnterCriticalRegion(region, kDurationImmediate), noErr);
        MPExitCriticalRegion(region);
    }
    EXPECT_EQ(MPEnterCriticalRegion(region, kDurationImmediate), OSStatus(kMPInvalidIDErr));

    CFileList neverInitialised;  // no region to release
    neverInitialised.AddFile("y");
}
