/*
 * Exercises the classic file calls and the small Core Foundation subset over real files in a
 * temporary folder. Colon paths go in through FSMakeFSSpec or a CFURL, and the results are checked
 * by walking parent IDs back to a path, by comparing specs or by looking at the disk. The fixture
 * points the shared volume table at its own folder and puts the system table back afterwards.
 * Objects obtained from a Create or Copy call are owned by the test and released there, and a null
 * result needs no release.
 */
#include <gtest/gtest.h>

#include "CoreFoundation.h"
#include "FilePaths.h"
#include "Files.h"
#include "TestFolder.h"

#include <sys/stat.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The first byte is the length and no terminator follows, so the string is built from the count.
std::string Counted(const unsigned char* text)
{
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The text may have at most 255 bytes, which is what the length byte can express and a Str255 can
// hold. "old.txt" becomes a 7 followed by its seven bytes.
void ToCounted(const std::string& text, unsigned char* out)
{
    out[0] = static_cast<unsigned char>(text.size());
    std::memcpy(out + 1, text.data(), text.size());
}

// A home folder with a log folder, a file system mounted below it and a link into it.
class FilesFixture : public ::testing::Test {
protected:
    FilesFixture()
    {
        std::filesystem::create_directories(folder / "home/logs");
        std::filesystem::create_directories(folder / "home/mnt/fast/sub");
        // The unnamed stream is closed at the end of the statement, so the one-byte file is
        // complete before a test looks at it.
        std::ofstream(folder / "home/logs/old.txt") << "x";
        std::filesystem::create_directory_symlink(folder / "home/mnt/fast", folder / "home/fastlink");
        // The table becomes Home, Root and fast, in that order. The tests expect volume number
        // -101 for the first and -103 for the third.
        FilePaths::SetVolumeTable(folder / "home", {{folder / "home/mnt/fast", "xfs"}});
    }
    // The table outlives the fixture, so without this later tests would resolve Home: to this
    // test's folder.
    ~FilesFixture() override { FilePaths::UseSystemVolumeTable(); }

    // Volume 0 and folder 0 give no starting point, so the path has to be a full one; a relative
    // path is answered with bdNamErr.
    OSErr MakeSpec(const std::string& path, FSSpec* spec)
    {
        Str255 name;
        ToCounted(path, name);
        return FSMakeFSSpec(0, 0, name, spec);
    }

    // The full path as the log-files window builds it: the entry by name, then each
    // parent folder by ID up to the root.
    std::string FullPath(const FSSpec& spec)
    {
        // Parent ID 1 belongs to a volume's root folder, which has no folder above it to ask for.
        // Its name is the volume name.
        if (spec.parID == 1) return Counted(spec.name) + ":";
        CInfoPBRec pb{};
        Str255 name;
        // The spec is const while the parameter block takes a writable name pointer, hence the
        // copy.
        std::memcpy(name, spec.name, spec.name[0] + 1);
        pb.hFileInfo.ioNamePtr = name;
        pb.hFileInfo.ioVRefNum = spec.vRefNum;
        pb.hFileInfo.ioDirID = spec.parID;
        // Index 0 looks the entry up by its name within the folder ioDirID.
        pb.hFileInfo.ioFDirIndex = 0;
        OSErr first = PBGetCatInfoSync(&pb);
        // A file not made yet still has a valid parent, so fnfErr does not end the walk.
        if (first != noErr && first != fnfErr) return "<error " + std::to_string(first) + ">";
        // Bit 0x10 marks a folder, which gets a closing colon. It is read only after success,
        // since a failed lookup describes no entry.
        std::string path = Counted(spec.name) + ((first == noErr && (pb.hFileInfo.ioFlAttrib & 0x10)) ? ":" : "");
        SInt32 dir = spec.parID;
        // The bound ends the walk with "<loop>" if parent IDs should ever form a circle.
        for (int guard = 0; guard < 64; ++guard) {
            CInfoPBRec up{};
            Str255 folderName;
            up.dirInfo.ioNamePtr = folderName;
            up.dirInfo.ioVRefNum = spec.vRefNum;
            up.dirInfo.ioDrDirID = dir;
            // Index -1 asks about the folder ioDrDirID itself, and the name buffer is then output,
            // not input.
            up.dirInfo.ioFDirIndex = -1;
            if (PBGetCatInfoSync(&up) != noErr) return "<error>";
            path = Counted(folderName) + ":" + path;
            // Folder 2 is the root of a volume. Its name is added before the test, so the path
            // goes from "old.txt" to "logs:old.txt" and ends as "Home:logs:old.txt".
            if (dir == 2) return path;
            dir = up.dirInfo.ioDrParID;
        }
        return "<loop>";
    }

    TestFolder base{"files"};
    // Initialized from base, which therefore has to be declared first.
    std::filesystem::path folder{base.str()};
};

TEST_F(FilesFixture, FSSpecsNameTheHoldingVolumeAndGiveTheFullPathBack)
{
    struct Row {
        const char* path;
        OSErr result;
        SInt16 vRefNum;
        const char* fullPath;
    };
    const Row rows[] = {
        {"Home:logs:old.txt", noErr, -101, "Home:logs:old.txt"},
        {"Home:logs:new.txt", fnfErr, -101, "Home:logs:new.txt"},  // a file not made yet
        {"Home:logs:", noErr, -101, "Home:logs:"},
        {"Home:top.txt", fnfErr, -101, "Home:top.txt"},
        {"Home:", noErr, -101, "Home:"},
        {"Home:mnt:fast:sub:f", fnfErr, -103, "fast:sub:f"},  // the mount below Home holds it
        {"Home:fastlink:sub:f", fnfErr, -103, "fast:sub:f"},  // through a link: the real volume
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        FSSpec spec;
        // With fnfErr the spec must be filled in all the same, as callers use it to create the
        // file; the two checks below rely on that.
        EXPECT_EQ(MakeSpec(row.path, &spec), row.result);
        EXPECT_EQ(spec.vRefNum, row.vRefNum);
        EXPECT_EQ(FullPath(spec), row.fullPath);
    }

    FSSpec spec;
    // A missing parent folder gives dirNFErr, whereas a missing last component gives fnfErr. Only
    // the result is looked at here, not the spec.
    EXPECT_EQ(MakeSpec("Home:nofolder:f", &spec), dirNFErr);
    EXPECT_EQ(MakeSpec("Nowhere:f", &spec), nsvErr);
    EXPECT_EQ(MakeSpec("Home::f", &spec), bdNamErr);
    EXPECT_EQ(MakeSpec("old.txt", &spec), bdNamErr);  // relative, and no folder given
    EXPECT_EQ(MakeSpec(":old.txt", &spec), bdNamErr);
    Str255 name;
    ToCounted("old.txt", name);
    FSSpec inFolder;
    ASSERT_EQ(MakeSpec("Home:logs:", &spec), noErr);
    CInfoPBRec pb{};
    Str255 logs;
    ToCounted("logs", logs);
    pb.hFileInfo.ioNamePtr = logs;
    pb.hFileInfo.ioVRefNum = spec.vRefNum;
    // The field is used both ways: it goes in as the parent, root folder 2, and comes out as the
    // ID of "logs" itself, which FSMakeFSSpec then takes as the folder.
    pb.hFileInfo.ioDirID = 2;
    ASSERT_EQ(PBGetCatInfoSync(&pb), noErr);
    EXPECT_EQ(FSMakeFSSpec(spec.vRefNum, pb.hFileInfo.ioDirID, name, &inFolder), noErr);  // a name in a folder
    EXPECT_EQ(FullPath(inFolder), "Home:logs:old.txt");
    EXPECT_EQ(MakeSpec("Home:" + std::string(64, 'n'), &spec), bdNamErr);        // over the 63 of an FSSpec
    EXPECT_EQ(MakeSpec((folder / "home/logs/old.txt").string(), &spec), noErr);  // a POSIX path too
    EXPECT_EQ(FullPath(spec), "Home:logs:old.txt");
}

TEST_F(FilesFixture, ReferencesTestExistenceAndDeleteWithoutFollowingLinks)
{
    auto urlOf = [](const std::string& colon) {
        CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, colon.c_str(), CFStringGetSystemEncoding());
        // The text can be released right afterwards, because the URL does not depend on the
        // caller's reference.
        CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text, kCFURLHFSPathStyle, false);
        CFRelease(text);
        return url;
    };
    FSRef ref;
    CFURLRef missing = urlOf("Home:logs:none.txt");
    ASSERT_NE(missing, nullptr);
    // A URL is only a path and can be made for a file that does not exist; a reference needs an
    // existing one.
    EXPECT_FALSE(CFURLGetFSRef(missing, &ref));
    CFRelease(missing);

    // The catalog call gives the FSSpec of a file from its reference.
    CFURLRef old = urlOf("Home:logs:old.txt");
    ASSERT_TRUE(CFURLGetFSRef(old, &ref));
    CFRelease(old);
    FSSpec fromRef, made;
    // No catalog fields are requested, so the spec is the sole output and the other pointers may
    // be null.
    ASSERT_EQ(FSGetCatalogInfo(&ref, kFSCatInfoNone, nullptr, nullptr, &fromRef, nullptr), noErr);
    ASSERT_EQ(MakeSpec("Home:logs:old.txt", &made), noErr);
    EXPECT_EQ(fromRef.vRefNum, made.vRefNum);
    // Equal parent IDs show that a folder keeps one ID whichever route leads to it.
    EXPECT_EQ(fromRef.parID, made.parID);
    EXPECT_EQ(Counted(fromRef.name), "old.txt");

    // A link is deleted itself; what it points at stays.
    std::filesystem::create_symlink(folder / "home/logs/old.txt", folder / "home/link.txt");
    CFURLRef link = urlOf("Home:link.txt");
    ASSERT_TRUE(CFURLGetFSRef(link, &ref));
    CFRelease(link);
    EXPECT_EQ(FSDeleteObject(&ref), noErr);
    // is_symlink looks at the link itself, where exists would follow it to the target.
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "home/link.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "home/logs/old.txt"));

    // A folder goes only when empty.
    CFURLRef logs = urlOf("Home:logs:");
    ASSERT_TRUE(CFURLGetFSRef(logs, &ref));
    CFRelease(logs);
    EXPECT_EQ(FSDeleteObject(&ref), fBsyErr);
    std::filesystem::remove(folder / "home/logs/old.txt");
    EXPECT_EQ(FSDeleteObject(&ref), noErr);
    // The same reference is used a third time; once its folder is gone, it reports fnfErr.
    EXPECT_EQ(FSDeleteObject(&ref), fnfErr);
}

TEST(CoreFoundation, StringsKeepTheirBytesAndRefuseWhatDoesNotFit)
{
    const std::string name(254, 'v');
    CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, name.c_str(), kCFStringEncodingMacRoman);
    Str255 counted;
    // 254 bytes and the length byte fill the 255-byte limit exactly. One character more needs 256
    // and is refused below.
    ASSERT_TRUE(CFStringGetPascalString(text, counted, 255, CFStringGetSystemEncoding()));
    EXPECT_EQ(counted[0], 254);
    CFRelease(text);

    text = CFStringCreateWithCString(kCFAllocatorDefault, (name + "w").c_str(), kCFStringEncodingMacRoman);
    // The 7 is a marker that shows whether a refused call wrote to the buffer.
    counted[0] = 7;
    EXPECT_FALSE(CFStringGetPascalString(text, counted, 255, CFStringGetSystemEncoding()));
    EXPECT_EQ(counted[0], 7);  // untouched
    char small[255];
    // The same 255 characters fail here too, since the closing zero makes 256.
    EXPECT_FALSE(CFStringGetCString(text, small, sizeof small, kCFStringEncodingMacRoman));
    char big[1024];
    ASSERT_TRUE(CFStringGetCString(text, big, sizeof big, kCFStringEncodingMacRoman));
    EXPECT_EQ(std::string(big), name + "w");
    EXPECT_EQ(CFGetRetainCount(text), 1);
    CFRetain(text);
    EXPECT_EQ(CFGetRetainCount(text), 2);
    CFRelease(text);
    // Two releases are due, one for the create call and one for the retain.
    CFRelease(text);

    // UTF-16 in, UTF-8 out, a character outside the basic plane included.
    const UniChar units[] = {0x005A, 0x00F6, 0xD83D, 0xDCBE};
    text = CFStringCreateWithCharacters(kCFAllocatorDefault, units, 4);
    // The length counts UTF-16 units: four here, though there are three characters and seven UTF-8
    // bytes.
    EXPECT_EQ(CFStringGetLength(text), 4);
    ASSERT_TRUE(CFStringGetCString(text, big, sizeof big, CFStringGetSystemEncoding()));
    EXPECT_EQ(std::string(big), "Z\xC3\xB6\xF0\x9F\x92\xBE");
    CFRelease(text);
    EXPECT_EQ(CFStringCreateWithCString(kCFAllocatorDefault, nullptr, kCFStringEncodingMacRoman), nullptr);
}

TEST(CoreFoundation, URLsConvertThroughThePathMapping)
{
    FilePaths::ScopedVolumeTable table("/home/ann", {});
    auto make = [](const char* path, CFURLPathStyle style) {
        CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, path, kCFStringEncodingMacRoman);
        CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text, style, false);
        CFRelease(text);
        return url;
    };
    auto posixOf = [](CFURLRef url, CFURLPathStyle style) {
        CFStringRef path = CFURLCopyFileSystemPath(url, style);
        char buffer[1024];
        // The path is tested first because the copy call may return null. Its bytes are in the
        // buffer before the reference is released.
        bool ok = path && CFStringGetCString(path, buffer, sizeof buffer, kCFStringEncodingMacRoman);
        if (path) CFRelease(path);
        return ok ? std::string(buffer) : std::string("<none>");
    };

    CFURLRef url = make("Home:tests:IOT0.tio", kCFURLHFSPathStyle);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(posixOf(url, kCFURLPOSIXPathStyle), "/home/ann/tests/IOT0.tio");
    EXPECT_EQ(posixOf(url, kCFURLHFSPathStyle), "Home:tests:IOT0.tio");
    CFRelease(url);

    url = make("/srv/x", kCFURLHFSPathStyle);  // a "/" path passes through the colon style
    EXPECT_EQ(posixOf(url, kCFURLPOSIXPathStyle), "/srv/x");
    CFRelease(url);

    // The mapping is done when the URL is created, so a path that cannot be mapped yields no URL
    // at all.
    EXPECT_EQ(make("Nowhere:x", kCFURLHFSPathStyle), nullptr);
    EXPECT_EQ(make("relative/x", kCFURLPOSIXPathStyle), nullptr);

    CFURLRef folder = make("/opt/app/PlugIns", kCFURLPOSIXPathStyle);
    // An appended component has to be one plain name, so that the child lies directly inside the
    // folder. An empty name or a dot would give the folder itself, and ".." would leave it.
    for (const char* bad : {"", ".", "..", "a/b"}) {
        CFStringRef component = CFStringCreateWithCString(kCFAllocatorDefault, bad, kCFStringEncodingMacRoman);
        EXPECT_EQ(CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder, component, false), nullptr) << bad;
        CFRelease(component);
    }
    CFStringRef component = CFStringCreateWithCString(kCFAllocatorDefault, "X.bundle", kCFStringEncodingMacRoman);
    CFURLRef child = CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder, component, false);
    EXPECT_EQ(posixOf(child, kCFURLPOSIXPathStyle), "/opt/app/PlugIns/X.bundle");
    CFRelease(child);
    CFRelease(component);
    CFRelease(folder);
}

}  // namespace
