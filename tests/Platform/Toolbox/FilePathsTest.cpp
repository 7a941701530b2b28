/*
 * Checks the mapping between colon paths such as Home:tests:run: and POSIX paths such as
 * /home/ann/tests/run/. Both directions read one volume table shared by the whole program, so a
 * test first installs a table and then calls ToPOSIX, ToColon or VolumeTable without passing it
 * along. The fixture builds its table from a fixed mount list, which makes the expected names
 * independent of the machine. Another test parses mount text and feeds the result into a table.
 * The last one switches to the machine's own table and so checks only general properties.
 */
#include <gtest/gtest.h>

#include "FilePaths.h"

#include <string>
#include <vector>

using FilePaths::PathError;

namespace {

// Of these twelve entries the proc, cgroup2 and two tmpfs ones are dropped and the second
// /mnt/data adds nothing. The other seven become volumes, which makes eight with Home in front.
// Order matters: /mnt/data stands before /media/ann/data, so it keeps the plain name and the later
// one gets the number.
const std::vector<FilePaths::Mount> kMounts = {
    {"/", "ext4"},
    {"/proc", "proc"},
    {"/sys/fs/cgroup", "cgroup2"},
    {"/dev/shm", "tmpfs"},
    {"/mnt/data", "ext4"},
    {"/media/ann/data", "vfat"},     // same last component: made unique
    {"/home/ann/mnt/fast", "xfs"},   // a mount below Home
    {"/srv/Home", "ext4"},           // clashes with the home volume's name
    {"/mnt/a:b", "ext4"},            // ":" in a POSIX name is "/" in the volume name
    {"/run/media/ann/usb", "vfat"},  // removable media stay visible
    {"/run/user/1000", "tmpfs"},     // the rest of /run does not
    {"/mnt/data", "ext4"},           // mounted twice: listed once
};

class FilePathsTable : public ::testing::Test {
protected:
    // Built anew for each test, before its body runs, so the free functions called there already
    // see these volumes.
    FilePaths::ScopedVolumeTable table{"/home/ann", kMounts};
};

TEST_F(FilePathsTable, VolumesAreHomeRootThenRealMountsWithUniqueNames)
{
    std::vector<std::string> names, roots;
    for (const FilePaths::Volume& volume : FilePaths::VolumeTable()) {
        names.push_back(volume.name);
        roots.push_back(volume.root);
    }
    // The order is part of the contract: Home, Root, then the mounts in list order. Home takes its
    // name first, which is why /srv/Home has to become "Home 2".
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "Root", "data", "data 2", "fast", "Home 2", "a/b", "usb"}));
    EXPECT_EQ(roots, (std::vector<std::string>{"/home/ann", "/", "/mnt/data", "/media/ann/data", "/home/ann/mnt/fast",
                                               "/srv/Home", "/mnt/a:b", "/run/media/ann/usb"}));
}

// Several spellings can lead to one file, but the way back yields a single one. Such rows, and
// rows that fail, are run in one direction only.
enum class Way { Both, ToPOSIXOnly, ToColonOnly };

struct Case {
    const char* what;
    std::string colon;
    std::string posix;
    Way way;
    PathError error;  // None: the mapping succeeds
};

TEST_F(FilePathsTable, MapsBothWaysByOneRule)
{
    // The limit counts the bytes of one component, not of the whole path: 255 pass and 256 are
    // refused.
    const std::string longName(256, 'n');
    const std::string maxName(255, 'n');
    // A closing colon corresponds to a closing slash and marks a folder. Going to colon form, the
    // deepest volume root wins: /home/ann/mnt/fast/f gives fast:f, while /home/ann/mnt/ is still
    // above that mount and gives Home:mnt:. That is also why Root:home:ann:x is one-way, as its
    // POSIX path belongs to Home. In the UTF-8 rows, C3 lacks its continuation byte and ED A0 80
    // encodes a surrogate, which UTF-8 forbids. Failing rows leave the unused side empty.
    const Case cases[] = {
        {"volume root", "Home:", "/home/ann/", Way::Both, PathError::None},
        {"root volume", "Root:", "/", Way::Both, PathError::None},
        {"root folder", "Root:srv:", "/srv/", Way::Both, PathError::None},
        {"nested folder", "Home:tests:run:", "/home/ann/tests/run/", Way::Both, PathError::None},
        {"file", "Home:tests:IOT0.tio", "/home/ann/tests/IOT0.tio", Way::Both, PathError::None},
        {"other volume", "data:x", "/mnt/data/x", Way::Both, PathError::None},
        {"slash inside a name", "Home:a/b:c", "/home/ann/a:b/c", Way::Both, PathError::None},
        {"slash inside a volume name", "a/b:f", "/mnt/a:b/f", Way::Both, PathError::None},
        {"unique name", "data 2:f", "/media/ann/data/f", Way::Both, PathError::None},
        {"unique name of a clash", "Home 2:", "/srv/Home/", Way::Both, PathError::None},
        {"mount below Home", "fast:f", "/home/ann/mnt/fast/f", Way::Both, PathError::None},
        {"Home around the mount", "Home:mnt:", "/home/ann/mnt/", Way::Both, PathError::None},
        {"255-byte name", "Home:" + maxName, "/home/ann/" + maxName, Way::Both, PathError::None},
        {"a path through Root", "Root:home:ann:x", "/home/ann/x", Way::ToPOSIXOnly, PathError::None},
        {"POSIX path passes", "/srv/test/", "/srv/test/", Way::ToPOSIXOnly, PathError::None},
        {"POSIX path with a colon passes", "/Volumes/Data/:IOT0.tio", "/Volumes/Data/:IOT0.tio", Way::ToPOSIXOnly,
         PathError::None},
        {"untidy POSIX path", "Home:x:", "//home//ann/./x/", Way::ToColonOnly, PathError::None},
        {"home without slash", "Home:", "/home/ann", Way::ToColonOnly, PathError::None},
        {"empty component", "Home::x", "", Way::ToPOSIXOnly, PathError::EmptyComponent},
        {"empty component at the end", "Home:x::", "", Way::ToPOSIXOnly, PathError::EmptyComponent},
        {"unknown volume", "Nowhere:x", "", Way::ToPOSIXOnly, PathError::UnknownVolume},
        {"volume name case", "home:x", "", Way::ToPOSIXOnly, PathError::UnknownVolume},
        {"bare name", "IOT0.tio", "", Way::ToPOSIXOnly, PathError::Relative},
        {"Mac-relative path", ":tests:x", "", Way::ToPOSIXOnly, PathError::Relative},
        {"empty path", "", "", Way::ToPOSIXOnly, PathError::Relative},
        {"relative POSIX path", "", "tests/x", Way::ToColonOnly, PathError::Relative},
        {"parent step", "Home:..:etc:passwd", "", Way::ToPOSIXOnly, PathError::DotComponent},
        {"parent step in POSIX", "", "/home/ann/../x", Way::ToColonOnly, PathError::DotComponent},
        {"over-long name", "Home:" + longName, "", Way::ToPOSIXOnly, PathError::NameTooLong},
        {"over-long POSIX name", "", "/home/ann/" + longName, Way::ToColonOnly, PathError::NameTooLong},
        {"invalid UTF-8", "Home:\xC3(", "", Way::ToPOSIXOnly, PathError::InvalidUTF8},
        {"invalid UTF-8 in POSIX", "", "/home/ann/\xED\xA0\x80", Way::ToColonOnly, PathError::InvalidUTF8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.way != Way::ToColonOnly) {
            // Starting from None means that a call which fails without reporting a reason is
            // caught by the comparison below.
            PathError error = PathError::None;
            std::optional<std::string> posix = FilePaths::ToPOSIX(c.colon, &error);
            EXPECT_EQ(error, c.error);
            // The placeholder turns an absent result into an ordinary mismatch that prints the
            // expected path, where reading an empty optional would be undefined.
            if (c.error == PathError::None)
                EXPECT_EQ(posix.value_or("<none>"), c.posix);
            else
                EXPECT_FALSE(posix.has_value());
        }
        if (c.way != Way::ToPOSIXOnly) {
            PathError error = PathError::None;
            std::optional<std::string> colon = FilePaths::ToColon(c.posix, &error);
            EXPECT_EQ(error, c.error);
            if (c.error == PathError::None)
                EXPECT_EQ(colon.value_or("<none>"), c.colon);
            else
                EXPECT_FALSE(colon.has_value());
        }
    }
}

TEST(FilePaths, WithoutAHomeFolderRootComesFirst)
{
    // The list has no entry for "/", yet the table has two volumes: Root is added whether or not
    // it is listed. An empty home folder adds no Home volume.
    FilePaths::ScopedVolumeTable table("", {{"/mnt/data", "ext4"}});
    ASSERT_EQ(FilePaths::VolumeTable().size(), 2u);
    EXPECT_EQ(FilePaths::VolumeTable()[0].name, "Root");
    EXPECT_EQ(FilePaths::ToColon("/root/x").value_or(""), "Root:root:x");
}

TEST(FilePaths, ReadsMountInfoWithEscapedNames)
{
    // The three lines carry zero, one and two optional fields before the lone "-", so the file
    // system type has to be found from that separator and not by a fixed column. A space in a
    // mount point is written as octal 040.
    const char* text =
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "40 28 8:17 / /mnt/My\\040Disk rw,relatime shared:5 master:2 - ext4 /dev/sdb1 rw\n";
    // Parsing keeps the proc line, hence three mounts; leaving out such file systems happens when
    // the table is built.
    std::vector<FilePaths::Mount> mounts = FilePaths::ParseMountInfo(text);
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[1].mountPoint, "/");
    EXPECT_EQ(mounts[2].mountPoint, "/mnt/My Disk");
    EXPECT_EQ(mounts[2].fsType, "ext4");

    FilePaths::ScopedVolumeTable table("/home/ann", mounts);
    EXPECT_EQ(FilePaths::ToPOSIX("My Disk:f").value_or(""), "/mnt/My Disk/f");
}

TEST(FilePaths, SystemTableHasRootAndMapsItsOwnPaths)
{
    FilePaths::UseSystemVolumeTable();
    const auto& table = FilePaths::VolumeTable();
    bool hasRoot = false;
    for (const FilePaths::Volume& volume : table) {
        hasRoot = hasRoot || (volume.name == "Root" && volume.root == "/");
        // The root is passed as the table stores it. A volume mounted below another must come back
        // under its own name, not as a folder of the outer volume.
        std::optional<std::string> colon = FilePaths::ToColon(volume.root);
        ASSERT_TRUE(colon.has_value()) << volume.root;
        EXPECT_EQ(*colon, volume.name + ":");
    }
    EXPECT_TRUE(hasRoot);
}

}  // namespace
