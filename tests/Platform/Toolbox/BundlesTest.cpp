/*
 * Checks which plug-in bundles the loader accepts, using real files, real modes and a real shared
 * object. The fixture builds a small application folder and makes it the main bundle. Tests then
 * go from a name to a URL to a bundle, load it and call a function in it. Creating a bundle and
 * loading it are separate steps, and the refusals are expected at the second. One test also hands
 * altered copies of the object's bytes straight to IsLoadableObject. The main bundle folder
 * outlives a single test, so the fixture resets it in TearDown.
 */
#include <gtest/gtest.h>

#include "Bundles.h"
#include "FilePaths.h"
#include "TestFolder.h"

#include <elf.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Must match the signature of IOTTestAdd in the plug-in: the address found by name is cast to this
// type, and the compiler can't check that.
typedef int (*AddFunction)(int, int);

// An application folder with PlugIns/Adder.bundle/Adder.so, all owned by us, 0755/0644.
class BundlesFixture : public ::testing::Test {
protected:
    // The parents are checked first, since their modes and owners would decide the result of every
    // load. A skip leaves SetUp at once and the test body doesn't run, but TearDown still does.
    void SetUp() override
    {
        if (!Bundles::IsTrustedLocation(base.str()))
            GTEST_SKIP() << base.str() << " or a parent is writable by group or others, or owned by another user";
        fs::create_directories(bundle);
        fs::copy_file(IOT_TEST_PLUGIN, bundle + "/Adder.so");
        // Set outright, because create_directories obeys the umask and copy_file carries over its
        // source's mode. Under umask 002 the folders would start as 0775, a mode the tests expect
        // to be refused.
        for (const std::string& dir : {app, app + "/PlugIns", bundle}) fs::permissions(dir, fs::perms(0755));
        fs::permissions(bundle + "/Adder.so", fs::perms(0644));
        Bundles::SetMainBundleFolder(app);
    }
    void TearDown() override { Bundles::SetMainBundleFolder(""); }

    // The loader's steps for a bare name: the plug-ins folder of the main bundle.
    CFBundleRef CreateByBareName(const char* name)
    {
        // "Copy" and "Create" calls return a reference to release; the "Get" call doesn't, so the
        // main bundle is left alone. The caller owns the result, which is null when there is no
        // such bundle.
        CFURLRef plugIns = CFBundleCopyBuiltInPlugInsURL(CFBundleGetMainBundle());
        CFStringRef text = CFStringCreateWithCString(kCFAllocatorSystemDefault, name, kCFStringEncodingMacRoman);
        CFURLRef url = CFURLCreateCopyAppendingPathComponent(kCFAllocatorSystemDefault, plugIns, text, false);
        CFRelease(plugIns);
        CFRelease(text);
        CFBundleRef created = CFBundleCreate(kCFAllocatorSystemDefault, url);
        CFRelease(url);
        return created;
    }

    // Gives 5 when the function was found and ran, and -1 when the lookup gave null, as it does
    // before a load and after a refused one.
    int CallAdd(CFBundleRef b)
    {
        CFStringRef name =
            CFStringCreateWithCString(kCFAllocatorSystemDefault, "IOTTestAdd", kCFStringEncodingMacRoman);
        auto add = reinterpret_cast<AddFunction>(CFBundleGetFunctionPointerForName(b, name));
        CFRelease(name);
        return add ? add(2, 3) : -1;
    }

    // Members are initialised in the order they are declared: app needs base, and bundle needs
    // app.
    TestFolder base{".iovantrel-bundles-test", TrustedBaseFolder()};
    std::string app = base / "app";
    std::string bundle = app + "/PlugIns/Adder.bundle";
};

TEST_F(BundlesFixture, LoadsByBareNameAndByPath)
{
    CFBundleRef byName = CreateByBareName("Adder.bundle");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(CallAdd(byName), -1);  // nothing before it is loaded
    ASSERT_TRUE(CFBundleLoadExecutable(byName));
    EXPECT_EQ(CallAdd(byName), 5);
    // Neither a missing name nor a datum is a function.
    for (const char* notAFunction : {"MacDLLInit", "IOTTestDatum"}) {
        CFStringRef name =
            CFStringCreateWithCString(kCFAllocatorSystemDefault, notAFunction, kCFStringEncodingMacRoman);
        EXPECT_EQ(CFBundleGetFunctionPointerForName(byName, name), nullptr) << notAFunction;
        CFRelease(name);
    }
    CFRelease(byName);

    // A POSIX path and a colon path name the same bundle.
    FilePaths::ScopedVolumeTable table("/nonexistent-home", {});
    std::string colon = FilePaths::ToColon(bundle).value();
    for (auto [path, style] : {std::pair{bundle, kCFURLPOSIXPathStyle}, std::pair{colon, kCFURLHFSPathStyle}}) {
        CFStringRef text =
            CFStringCreateWithCString(kCFAllocatorSystemDefault, path.c_str(), kCFStringEncodingMacRoman);
        CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorSystemDefault, text, style, false);
        CFRelease(text);
        CFBundleRef b = CFBundleCreate(kCFAllocatorSystemDefault, url);
        CFRelease(url);
        ASSERT_NE(b, nullptr) << path;
        EXPECT_TRUE(CFBundleLoadExecutable(b)) << path;
        EXPECT_EQ(CallAdd(b), 5) << path;
        CFRelease(b);
    }

    EXPECT_EQ(CreateByBareName("Missing.bundle"), nullptr);
}

TEST_F(BundlesFixture, RefusesLocationsOthersCouldChange)
{
    // One loosened mode per row; the rest of the tree keeps the fixture's modes.
    struct Row {
        const char* what;
        std::string path;
        unsigned mode;
    };
    // 0775 is 0755 plus 020 (group may write), 0757 is 0755 plus 002 (others may write), 0777 adds
    // both, and 0664 is 0644 plus 020.
    const Row rows[] = {
        {"bundle folder writable by group", bundle, 0775},
        {"bundle folder writable by others", bundle, 0757},
        {"plug-ins folder writable by others", app + "/PlugIns", 0777},
        {"application folder writable by group", app, 0775},
        {"shared object writable by group", bundle + "/Adder.so", 0664},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::permissions(row.path, fs::perms(row.mode));
        CFBundleRef b = CreateByBareName("Adder.bundle");
        // The bundle is still created; only loading it is refused.
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(CFBundleLoadExecutable(b));
        EXPECT_EQ(CallAdd(b), -1);
        CFRelease(b);
        // Put back, so that the next row is refused for its own change alone.
        fs::permissions(row.path, fs::perms(row.path.ends_with(".so") ? 0644 : 0755));
    }

    // Giving a file to another user takes root, so other users pass over this part.
    if (geteuid() == 0) {
        // Owned by someone who is neither root nor us.
        ASSERT_EQ(::chown((bundle + "/Adder.so").c_str(), 4242, 4242), 0);
        CFBundleRef b = CreateByBareName("Adder.bundle");
        EXPECT_FALSE(CFBundleLoadExecutable(b));
        CFRelease(b);
        ASSERT_EQ(::chown((bundle + "/Adder.so").c_str(), 0, 0), 0);
    }

    // A link to a shared object elsewhere is judged where it really lies.
    fs::create_directories(base / "loose");
    fs::permissions(base / "loose", fs::perms(0777));
    // A rename keeps the object's owner and its 0644, which leaves the folder's 0777 as the only
    // ground for refusal.
    fs::rename(bundle + "/Adder.so", base / "loose/Adder.so");
    fs::create_symlink(base / "loose/Adder.so", bundle + "/Adder.so");
    CFBundleRef b = CreateByBareName("Adder.bundle");
    EXPECT_FALSE(CFBundleLoadExecutable(b));
    CFRelease(b);

    // Everything put right again, it loads.
    fs::permissions(base / "loose", fs::perms(0755));
    // The link is still in place, so a link as such is no reason to refuse.
    b = CreateByBareName("Adder.bundle");
    EXPECT_TRUE(CFBundleLoadExecutable(b));
    CFRelease(b);
}

// Only a whole object of the running program's class, byte order and machine may be mapped;
// a damaged one is refused before the dynamic loader sees it.
TEST_F(BundlesFixture, RefusesDamagedOrForeignObjects)
{
    std::ifstream in(IOT_TEST_PLUGIN, std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), sizeof(Elf64_Ehdr));
    Elf64_Ehdr header;
    std::memcpy(&header, whole.data(), sizeof header);
    // Becomes the end of the furthest loaded byte in the file: segments at 0 with 0x500 bytes and
    // at 0x1000 with 0x200 give 0x1200. What lies beyond, such as section headers, isn't needed to
    // map the object.
    std::uint64_t loadEnd = 0;
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, whole.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_type == PT_LOAD) loadEnd = std::max<std::uint64_t>(loadEnd, segment.p_offset + segment.p_filesz);
    }
    // Makes sure that a cut at loadEnd - 1 still leaves the program header table whole, so that
    // row tests the segments and not the table.
    ASSERT_GT(loadEnd, header.e_phoff + header.e_phnum * sizeof(Elf64_Phdr));
    // Overwrites bytes in place; the length and all other offsets stay as they were.
    auto patched = [&](std::size_t offset, std::string bytes) {
        return whole.substr(0, offset) + bytes + whole.substr(offset + bytes.size());
    };
    auto half = [](std::uint16_t value) { return std::string(reinterpret_cast<const char*>(&value), 2); };
    auto word = [](std::uint64_t value) { return std::string(reinterpret_cast<const char*>(&value), 8); };

    struct Row {
        const char* what;
        std::string image;
        bool loadable;
    };
    // The last row is about overflow: an offset of 2^64 - 17 plus one 56-byte program header wraps
    // round to 39, which would look like a position inside the file.
    const Row rows[] = {
        {"the whole object", whole, true},
        {"cut after its load segments", whole.substr(0, loadEnd), true},
        {"cut one byte short of its load segments", whole.substr(0, loadEnd - 1), false},
        {"cut inside its program headers", whole.substr(0, header.e_phoff + sizeof(Elf64_Phdr)), false},
        {"cut inside its header", whole.substr(0, 40), false},
        {"empty", "", false},
        {"not ELF",
         patched(0,
                 "\x7f"
                 "ELG"),
         false},
        {"another class", patched(EI_CLASS, std::string(1, ELFCLASS32)), false},
        {"another byte order", patched(EI_DATA, std::string(1, ELFDATA2MSB)), false},
        {"another machine",
         patched(offsetof(Elf64_Ehdr, e_machine), half(header.e_machine == EM_AARCH64 ? EM_X86_64 : EM_AARCH64)),
         false},
        {"program headers of another size", patched(offsetof(Elf64_Ehdr, e_phentsize), half(sizeof(Elf64_Phdr) + 8)),
         false},
        {"program headers past the end", patched(offsetof(Elf64_Ehdr, e_phoff), word(whole.size() - 8)), false},
        {"program headers far past the end", patched(offsetof(Elf64_Ehdr, e_phoff), word(~std::uint64_t(0) - 16)),
         false},
    };
    const std::string object = base / "Object.so";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The temporary stream is closed at the end of this statement, so the bytes are on file
        // before they are checked.
        std::ofstream(object, std::ios::binary | std::ios::trunc) << row.image;
        EXPECT_EQ(Bundles::IsLoadableObject(object), row.loadable);
    }

    // Through the bundle: the cut object fails to load and nothing of it runs.
    std::ofstream(bundle + "/Adder.so", std::ios::binary | std::ios::trunc) << whole.substr(0, loadEnd - 1);
    CFBundleRef b = CreateByBareName("Adder.bundle");
    EXPECT_FALSE(CFBundleLoadExecutable(b));
    EXPECT_EQ(CallAdd(b), -1);
    CFRelease(b);

    EXPECT_FALSE(Bundles::IsLoadableObject(base.str()));  // a folder
    EXPECT_FALSE(Bundles::IsLoadableObject(base / "missing.so"));
}

TEST(Bundles, MainBundleIsTheApplicationFolder)
{
    Bundles::SetMainBundleFolder("");
    CFURLRef plugIns = CFBundleCopyBuiltInPlugInsURL(CFBundleGetMainBundle());
    // Worked out separately from the kernel's link to the running executable; the URL's path ends
    // in a slash because it names a folder.
    std::string expected = fs::read_symlink("/proc/self/exe").parent_path().string() + "/PlugIns/";
    EXPECT_EQ(CoreFoundation::URLPath(plugIns), expected);
    CFRelease(plugIns);
    CFRelease(CFBundleGetMainBundle());  // does nothing to the main bundle
    EXPECT_NE(CFBundleGetMainBundle(), nullptr);
    // The object is named after the bundle without its extension, which is why the fixture puts
    // Adder.so in Adder.bundle.
    EXPECT_EQ(Bundles::ExecutablePath("/opt/X.bundle"), "/opt/X.bundle/X.so");
}

}  // namespace
