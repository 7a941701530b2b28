#include "VolumeIterator.h"

#include "FilePaths.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Name(VolumeIterator& it)
{
    StringPtr name = it.VolumeName();
    // The name is a Pascal string: byte 0 is the length and the text follows without a terminator.
    return std::string(reinterpret_cast<char*>(name + 1), name[0]);
}

}  // namespace

TEST(VolumeIterator, WalksTheVolumesByIndexThenStaysAtTheEnd)
{
    ScratchFolder home;
    ScratchFolder media;
    FilePaths::ScopedVolumeTable table(home.Posix(""), {{"/", "ext4"}, {media.Posix(""), "ext4"}});
    const std::string mediaName = media.Posix("").substr(5, media.Posix("").size() - 6);  // "iot-test-..."

    VolumeIterator it;
    const VolumeIterator end;
    EXPECT_TRUE(it == end);
    EXPECT_EQ(it.VolumeIndex(), 0);

    std::vector<std::string> names;
    std::vector<SInt32> refs;
    for (++it; !(it == end); ++it) {
        names.push_back(Name(it));
        refs.push_back(it.VolumeRefNum());
        EXPECT_EQ(it.VolumeIndex(), SInt16(names.size()));
        EXPECT_EQ(it->ioResult, noErr);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "Root", mediaName}));
    for (SInt32 ref : refs) {
        EXPECT_NE(ref, 0);
    }

    // The end is for good.
    EXPECT_NE((*it).ioResult, noErr);
    ++it;
    ++it;
    EXPECT_TRUE(it == end);
    EXPECT_TRUE(it == VolumeIterator());
}

TEST(VolumeIterator, CopiesPointAtTheirOwnRecords)
{
    ScratchFolder home;
    FilePaths::ScopedVolumeTable table(home.Posix(""), {{"/", "ext4"}});
    VolumeIterator it;
    ++it;                          // Home
    VolumeIterator before = it++;  // before: Home, it: Root
    EXPECT_EQ(Name(before), "Home");
    EXPECT_EQ(Name(it), "Root");
    EXPECT_EQ(before.VolumeIndex(), 1);
    EXPECT_EQ(it.VolumeIndex(), 2);
    EXPECT_NE((*before).volumeName, (*it).volumeName);
    EXPECT_NE((*before).volumeInfo, (*it).volumeInfo);

    VolumeIterator assigned;
    assigned = it;
    EXPECT_TRUE(assigned == it);
    EXPECT_EQ(Name(assigned), "Root");
    EXPECT_EQ(assigned.FileSystemID(), it.FileSystemID());
    assigned = assigned;
    EXPECT_EQ(Name(assigned), "Root");
    ++before;  // the copy walks on by itself: to Root
    EXPECT_EQ(Name(before), "Root");
}
