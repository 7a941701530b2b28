/*
 * Loads a real shared object through the Core Foundation bundle calls and checks that loading is
 * refused when other users could change something on its path. The fixture builds a small
 * application folder, makes it the main bundle and offers the steps of a lookup by bare name:
 * create a URL, create the bundle, load it, find a function and call it. Creating a bundle
 * succeeds even where loading is refused, so the tests check the two separately. References from
 * Create and Copy calls belong to the caller and have to be released.
 */
#include <gtest/gtest.h>

#include "Bundles.h"
#include "FilePaths.h"
#include "TestFolder.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Must match the exported function's signature, because the cast from the looked-up pointer is not
// checked by the compiler.
typedef int (*AddFunction)(int, int);

// An application folder with PlugIns/Adder.bundle/Adder.so, all owned by us, 0755/0644.
class BundlesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Below such a folder every load would be refused, and the tests that expect success would
        // fail for a reason outside the code under test.
        if (!Bundles::IsTrustedLocation(base.str()))
            GTEST_SKIP() << base.str() << " or a parent is writable by group or others, or owned by another user";
        fs::create_directories(bundle);
        fs::copy_file(IOT_TEST_PLUGIN, bundle + "/Adder.so");
        // The modes are set outright because those of new folders depend on the umask: with 002
        // they would be 0775, which counts as writable by the group and is refused.
        for (const std::string& dir : {app, app + "/PlugIns", bundle})
            fs::permissions(dir, fs::perms(0755));
        fs::permissions(bundle + "/Adder.so", fs::perms(0644));
        Bundles::SetMainBundleFolder(app);
    }
    void TearDown() override { Bundles::SetMainBundleFolder(""); }

    // The loader's steps for a bare name: the plug-ins folder of the main bundle.
    CFBundleRef CreateByBareName(const char* name)
    {
        CFURLRef plugIns = CFBundleCopyBuiltInPlugInsURL(CFBundleGetMainBundle());
        CFStringRef text = CFStringCreateWithCString(kCFAllocatorSystemDefault, name, kCFStringEncodingMacRoman);
        CFURLRef url = CFURLCreateCopyAppendingPathComponent(kCFAllocatorSystemDefault, plugIns, text, false);
        CFRelease(plugIns);
        CFRelease(text);
        CFBundleRef created = CFBundleCreate(kCFAllocatorSystemDefault, url);
        CFRelease(url);
        // Null when there is no such bundle; otherwise the caller owns the reference.
        return created;
    }

    // Returns -1 when the function cannot be found and 2 + 3 = 5 when it can, so one number tells
    // the two apart.
    int CallAdd(CFBundleRef b)
    {
        CFStringRef name = CFStringCreateWithCString(kCFAllocatorSystemDefault, "IOTTestAdd", kCFStringEncodingMacRoman);
        auto add = reinterpret_cast<AddFunction>(CFBundleGetFunctionPointerForName(b, name));
        CFRelease(name);
        return add ? add(2, 3) : -1;
    }

    // The order of these three matters: app is built from base, and bundle from app.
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
    CFStringRef missing = CFStringCreateWithCString(kCFAllocatorSystemDefault, "MacDLLInit", kCFStringEncodingMacRoman);
    EXPECT_EQ(CFBundleGetFunctionPointerForName(byName, missing), nullptr);
    CFRelease(missing);
    CFRelease(byName);

    // A POSIX path and a colon path name the same bundle.
    FilePaths::ScopedVolumeTable table("/nonexistent-home", {});
    // value() throws if the path has no colon form, which fails the test at this point.
    std::string colon = FilePaths::ToColon(bundle).value();
    for (auto [path, style] : {std::pair{bundle, kCFURLPOSIXPathStyle}, std::pair{colon, kCFURLHFSPathStyle}}) {
        CFStringRef text = CFStringCreateWithCString(kCFAllocatorSystemDefault, path.c_str(), kCFStringEncodingMacRoman);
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
    struct Row {
        const char* what;
        std::string path;
        unsigned mode;
    };
    // Each row loosens one place between the application folder and the shared object, and a
    // single write bit is enough: 0775 adds it for the group, 0757 for others.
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
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(CFBundleLoadExecutable(b));
        EXPECT_EQ(CallAdd(b), -1);
        CFRelease(b);
        // Put back before the next row, which would otherwise be refused because of this one.
        fs::permissions(row.path, fs::perms(row.path.ends_with(".so") ? 0644 : 0755));
    }

    // Giving a file to another user takes root rights, so this part runs only as root, and the
    // file goes back to root afterwards.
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
    fs::rename(bundle + "/Adder.so", base / "loose/Adder.so");
    // The bundle folder is still 0755, so looking only at the folder that holds the link would let
    // this load. The refusal has to come from the 0777 folder it points to.
    fs::create_symlink(base / "loose/Adder.so", bundle + "/Adder.so");
    CFBundleRef b = CreateByBareName("Adder.bundle");
    EXPECT_FALSE(CFBundleLoadExecutable(b));
    CFRelease(b);

    // Everything put right again, it loads.
    fs::permissions(base / "loose", fs::perms(0755));
    b = CreateByBareName("Adder.bundle");
    EXPECT_TRUE(CFBundleLoadExecutable(b));
    CFRelease(b);
}

TEST(Bundles, MainBundleIsTheApplicationFolder)
{
    Bundles::SetMainBundleFolder("");
    CFURLRef plugIns = CFBundleCopyBuiltInPlugInsURL(CFBundleGetMainBundle());
    // Derived from the running program: an executable /x/bin/tests gives "/x/bin/PlugIns/", with
    // the closing slash of a folder URL.
    std::string expected = fs::read_symlink("/proc/self/exe").parent_path().string() + "/PlugIns/";
    EXPECT_EQ(CoreFoundation::URLPath(plugIns), expected);
    CFRelease(plugIns);
    CFRelease(CFBundleGetMainBundle());  // does nothing to the main bundle
    EXPECT_NE(CFBundleGetMainBundle(), nullptr);
    // The file name is the bundle's name with its extension replaced by .so, inside the bundle
    // folder.
    EXPECT_EQ(Bundles::ExecutablePath("/opt/X.bundle"), "/opt/X.bundle/X.so");
}

}  // namespace
