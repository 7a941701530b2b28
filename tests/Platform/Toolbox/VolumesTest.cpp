#include <gtest/gtest.h>

#include "CoreFoundation.h"
#include "FilePaths.h"
#include "Files.h"
#include "TestFolder.h"
#include "TextUtils.h"
#include "Volumes.h"

#include <sys/statvfs.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string NameOf(const HFSUniStr255& name)
{
    return TextUtils::UTF16ToUTF8(name.unicode, name.length);
}

std::string Counted(const unsigned char* text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The walk as the program makes it: index 1, 2, ... until a query fails.
TEST(Volumes, WalkByIndexGivesEveryVolumeThenFails)
{
    FilePaths::ScopedVolumeTable table("/home/ann", {{"/mnt/data", "ext4"}, {"/mnt/Zoë", "ext4"}});
    FSVolumeInfo info{};
    HFSUniStr255 name{};
    FSVolumeInfoParam pb{};
    pb.whichInfo = kFSVolInfoFSInfo;
    pb.volumeInfo = &info;
    pb.volumeName = &name;

    std::vector<std::string> names;
    std::vector<SInt16> refs;
    for (pb.volumeIndex = 1;; ++pb.volumeIndex) {
        if (PBGetVolumeInfoSync(&pb) != noErr) break;
        names.push_back(NameOf(name));
        refs.push_back(pb.ioVRefNum);
    }
    EXPECT_EQ(pb.ioResult, nsvErr);
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "Root", "data", "Zoë"}));
    EXPECT_EQ(refs, (std::vector<SInt16>{-101, -102, -103, -104}));
    EXPECT_EQ(name.length, 3u);  // "Zoë" is three UTF-16 units

    // The name converts to the counted string the settings window shows.
    CFStringRef text = CFStringCreateWithCharacters(kCFAllocatorDefault, name.unicode, name.length);
    Str255 counted;
    ASSERT_TRUE(CFStringGetPascalString(text, counted, 255, CFStringGetSystemEncoding()));
    EXPECT_EQ(Counted(counted), "Zoë");
    CFRelease(text);

    // By reference instead of index.
    pb.volumeIndex = 0;
    pb.ioVRefNum = -103;
    ASSERT_EQ(PBGetVolumeInfoSync(&pb), noErr);
    EXPECT_EQ(NameOf(name), "data");
    pb.ioVRefNum = -150;
    EXPECT_EQ(PBGetVolumeInfoSync(&pb), nsvErr);
}

TEST(Volumes, DefaultVolumeIsHomeElseRoot)
{
    Str255 name;
    SInt16 ref = 0;
    SInt32 dir = 0;
    {
        FilePaths::ScopedVolumeTable table("/home/ann", {});
        EXPECT_EQ(HGetVol(name, &ref, &dir), noErr);
        EXPECT_EQ(Counted(name), "Home");
        EXPECT_EQ(ref, -101);
        EXPECT_EQ(dir, 2);
    }
    {
        FilePaths::ScopedVolumeTable table("", {{"/mnt/data", "ext4"}});
        EXPECT_EQ(HGetVol(name, &ref, &dir), noErr);
        EXPECT_EQ(Counted(name), "Root");
        EXPECT_EQ(ref, -101);
    }
}

// The byte counts are those of the file system that holds the volume's folder, and a
// file's FSSpec names the volume that holds it.
TEST(Volumes, ByteCountsAreThoseOfTheHoldingFileSystem)
{
    TestFolder folder("volumes");
    FilePaths::ScopedVolumeTable table("/nonexistent-home", {{folder.str(), "ext4"}, {"/dev/shm", "tmpfs"}});

    FSSpec spec;
    std::string probe = "volumes-" + std::to_string(::getpid()) + ":foo.mpg";
    Str255 counted;
    counted[0] = static_cast<unsigned char>(probe.size());
    std::memcpy(counted + 1, probe.data(), probe.size());
    EXPECT_EQ(FSMakeFSSpec(0, 0, counted, &spec), fnfErr);
    EXPECT_EQ(spec.vRefNum, -103);  // Home, Root, then the test folder

    XVolumeParam pb{};
    pb.ioVRefNum = spec.vRefNum;
    struct statvfs before, after;
    ASSERT_EQ(statvfs(folder.str().c_str(), &before), 0);
    ASSERT_EQ(PBXGetVolInfoSync(&pb), noErr);
    ASSERT_EQ(statvfs(folder.str().c_str(), &after), 0);
    EXPECT_EQ(pb.ioVTotalBytes, UInt64(before.f_blocks) * before.f_frsize);
    // Free space moves while other work runs on this disk: it lies between the readings.
    UInt64 free1 = UInt64(before.f_bavail) * before.f_frsize, free2 = UInt64(after.f_bavail) * after.f_frsize;
    EXPECT_GE(pb.ioVFreeBytes, std::min(free1, free2));
    EXPECT_LE(pb.ioVFreeBytes, std::max(free1, free2));

    // A missing volume folder is a failed query, not a zero.
    pb = XVolumeParam{};
    pb.ioVolIndex = 1;  // Home, whose folder does not exist
    EXPECT_NE(PBXGetVolInfoSync(&pb), noErr);
    pb = XVolumeParam{};
    pb.ioVRefNum = -120;
    EXPECT_EQ(PBXGetVolInfoSync(&pb), nsvErr);
}

}  // namespace
