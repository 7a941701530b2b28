#include <gtest/gtest.h>

#include "FilePaths.h"
#include "HostDialogs.h"
#include "TestFolder.h"
#include "ZORLANLoader.h"

#include <elf.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Filled by the plug-ins through the function below. Tests clear it between phases, so each
// comparison covers only the calls since then.
std::vector<std::string> gModuleEvents;
}

// The event sink of the test plug-ins (see support/ZorlanModule).
extern "C" __attribute__((visibility("default"))) void IOTZorlanModuleEvent(const char* event)
{
    // The plug-ins are separate shared objects that reach this function by name, hence the C
    // linkage and the default visibility.
    gModuleEvents.push_back(event);
}

namespace {

using Events = std::vector<std::string>;

// Where the last byte of a 64-bit shared object's load segments lies in its file.
std::uintmax_t LoadSegmentsEnd(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    Elf64_Ehdr header{};
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    std::uintmax_t end = 0;
    for (int i = 0; in && i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        in.seekg(std::streamoff(header.e_phoff + std::uint64_t(i) * sizeof segment));
        in.read(reinterpret_cast<char*>(&segment), sizeof segment);
        if (segment.p_type == PT_LOAD) end = std::max<std::uintmax_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

// Counts alerts and answers 1 without showing a dialog, so a test can require that the loader
// stayed silent.
class RecordingPresenter : public Host::DialogPresenter {
public:
    SInt16 PresentAlert(const Host::AlertRequest&) override
    {
        ++alerts;
        return 1;
    }
    std::optional<std::string> PresentSave(const Host::SaveRequest&) override { return std::nullopt; }
    int alerts = 0;
};

// An application folder whose PlugIns folder receives test plug-ins, all 0755 / 0644.
class ZORLANLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Write permission on a parent folder is enough for a bundle to be refused, so where the
        // base folder itself fails this check the loading tests could not pass. They are skipped
        // before any global state is changed.
        if (!Bundles::IsTrustedLocation(base.str()))
            GTEST_SKIP() << base.str() << " or a parent is writable by group or others, or owned by another user";
        fs::create_directories(plugIns);
        // The modes are set explicitly because the process's umask decides what create_directories
        // leaves, and a group-writable folder would make loading fail.
        fs::permissions(app, fs::perms(0755));
        fs::permissions(plugIns, fs::perms(0755));
        // From here a bare bundle name is looked up in this application's PlugIns folder.
        Bundles::SetMainBundleFolder(app);
        previous = Host::SetDialogPresenter(&presenter);
        gModuleEvents.clear();
        ExpectAllNull();
    }
    void TearDown() override
    {
        // Unloading comes first, while the clean-up pointers are still set, so that a plug-in left
        // loaded by a test gets its clean-up call. Only then are the pointers cleared, because the
        // next SetUp expects all six fields to be null.
        ZORLANLoader::UnLoadZORLANLibrary();
        ZORLANLoader::t_zorlanCleanupFunc = nullptr;
        ZORLANLoader::t_zorlanAdminCleanupFunc = nullptr;
        Bundles::SetMainBundleFolder("");
        Host::SetDialogPresenter(previous);
    }

    // Installs a test plug-in as <folder>/<name>.bundle/<name>.so; returns the bundle path.
    std::string Install(const char* module, const std::string& name, const std::string& folder = "")
    {
        std::string bundle = (folder.empty() ? plugIns : folder) + "/" + name + ".bundle";
        fs::create_directories(bundle);
        fs::permissions(bundle, fs::perms(0755));
        fs::copy_file(module, bundle + "/" + name + ".so", fs::copy_options::overwrite_existing);
        // copy_file carries over the mode of the built module, which depends on the build, so the
        // mode is set afterwards.
        fs::permissions(bundle + "/" + name + ".so", fs::perms(0644));
        return bundle;
    }

    // Takes the path by value because LoadLibrary wants a writable character pointer. The object
    // comes back as an untyped pointer and is stored only here, so after a failed load the client
    // field becomes null.
    void LoadClient(std::string path)
    {
        void* object = nullptr;
        ZORLANLoader::LoadLibrary(path.data(), ZORLANLoader::t_zorlanBundleRef, ZORLANLoader::t_zorlanCleanupFunc,
                                  object);
        ZORLANLoader::t_zorlanClientPtr = static_cast<ZORLANClient*>(object);
    }
    void LoadAdmin(std::string path)
    {
        void* object = nullptr;
        ZORLANLoader::LoadLibrary(path.data(), ZORLANLoader::t_zorlanAdminBundleRef,
                                  ZORLANLoader::t_zorlanAdminCleanupFunc, object);
        ZORLANLoader::t_zorlanAdminPtr = static_cast<ZORLANAdmin*>(object);
    }

    // Both plug-ins let go of: no bundle and no main object left.
    static void ExpectReleased()
    {
        EXPECT_EQ(ZORLANLoader::t_zorlanBundleRef, nullptr);
        EXPECT_EQ(ZORLANLoader::t_zorlanClientPtr, nullptr);
        EXPECT_EQ(ZORLANLoader::t_zorlanAdminBundleRef, nullptr);
        EXPECT_EQ(ZORLANLoader::t_zorlanAdminPtr, nullptr);
    }

    static void ExpectAllNull()
    {
        EXPECT_EQ(ZORLANLoader::t_zorlanBundleRef, nullptr);
        EXPECT_EQ(ZORLANLoader::t_zorlanCleanupFunc, nullptr);
        EXPECT_EQ(ZORLANLoader::t_zorlanClientPtr, nullptr);
        EXPECT_EQ(ZORLANLoader::t_zorlanAdminBundleRef, nullptr);
        EXPECT_EQ(ZORLANLoader::t_zorlanAdminCleanupFunc, nullptr);
        EXPECT_EQ(ZORLANLoader::t_zorlanAdminPtr, nullptr);
    }

    // Members are initialised in the order they are declared. The two paths below are built from
    // this folder, so it has to stay above them.
    TestFolder base{".iovantrel-zorlan-loader-test", TrustedBaseFolder()};
    std::string app = base / "app";
    std::string plugIns = app + "/PlugIns";
    RecordingPresenter presenter;
    Host::DialogPresenter* previous = nullptr;
};

TEST_F(ZORLANLoaderTest, NothingInstalledKeepsSixNullsAndSaysNothing)
{
    // An installed plug-in in the shared folder could be found by the load below, and the
    // expectation of six nulls would no longer hold.
    if (fs::exists("/Library/Application Support/Quelora"))
        GTEST_SKIP() << "the shared-storage plug-ins folder exists on this machine";
    ZORLANLoader::LoadZORLANLibrary();
    ExpectAllNull();
    ZORLANLoader::UnLoadZORLANLibrary();
    ExpectAllNull();
    EXPECT_EQ(presenter.alerts, 0);
    EXPECT_TRUE(gModuleEvents.empty());
}

TEST_F(ZORLANLoaderTest, BothLoadAndAreReleasedClientFirstOnce)
{
    Install(IOT_ZORLAN_MODULE_Client, "ZORLAN_X");
    std::string admin = Install(IOT_ZORLAN_MODULE_Admin, "ZORLANAdmin_X");

    LoadClient("ZORLAN_X.bundle");  // a bare name: the application's plug-ins folder
    LoadAdmin(admin);               // a POSIX path
    ASSERT_NE(ZORLANLoader::t_zorlanBundleRef, nullptr);
    ASSERT_NE(ZORLANLoader::t_zorlanClientPtr, nullptr);
    ASSERT_NE(ZORLANLoader::t_zorlanAdminBundleRef, nullptr);
    ASSERT_NE(ZORLANLoader::t_zorlanAdminPtr, nullptr);
    EXPECT_NE(ZORLANLoader::t_zorlanCleanupFunc, nullptr);
    EXPECT_NE(ZORLANLoader::t_zorlanAdminCleanupFunc, nullptr);
    // The main objects are the plug-ins' own and answer through their tables.
    EXPECT_TRUE(ZORLANLoader::t_zorlanClientPtr->IsHandledPath(-101));
    EXPECT_FALSE(ZORLANLoader::t_zorlanClientPtr->IsHandledPath(-102));
    EXPECT_EQ(gModuleEvents, (Events{"Client:init", "Client:object", "Admin:init", "Admin:object"}));

    gModuleEvents.clear();
    ZORLANLoader::UnLoadZORLANLibrary();
    EXPECT_EQ(gModuleEvents, (Events{"Client:cleanup", "Admin:cleanup"}));
    ExpectReleased();

    gModuleEvents.clear();
    ZORLANLoader::UnLoadZORLANLibrary();
    EXPECT_TRUE(gModuleEvents.empty());
    EXPECT_EQ(presenter.alerts, 0);
}

TEST_F(ZORLANLoaderTest, ColonPathNamesTheBundleToo)
{
    std::string bundle = Install(IOT_ZORLAN_MODULE_Client, "ZORLAN_X");
    // The empty table keeps the machine's own volumes out of the path conversion.
    FilePaths::ScopedVolumeTable table("", {});
    std::string colon = FilePaths::ToColon(bundle).value();
    ASSERT_NE(colon.find(':'), std::string::npos);
    LoadClient(colon);
    EXPECT_NE(ZORLANLoader::t_zorlanBundleRef, nullptr);
    EXPECT_NE(ZORLANLoader::t_zorlanClientPtr, nullptr);
}

// What each kind of faulty plug-in leaves behind, and which of its entries ran.
struct FaultyPlugIn {
    const char* module;
    // Whether the bundle reference is still set after the load. The client pointer is null in
    // every case, so it cannot tell the cases apart.
    bool staysLoaded;
    Events duringLoad;
    // Expected only from the unload call. A plug-in that was already released during loading must
    // not be cleaned up twice.
    Events duringUnload;
};

TEST_F(ZORLANLoaderTest, FaultyPlugInsEndWithoutAnObject)
{
    const FaultyPlugIn cases[] = {
        {IOT_ZORLAN_MODULE_InitFails, false, {"InitFails:init"}, {}},
        // No "MacDLLInit": stays loaded without an object; unloading calls no clean-up.
        {IOT_ZORLAN_MODULE_NoInit, true, {}, {}},
        // Initialised, then no object: the plug-in gets its clean-up before it goes.
        {IOT_ZORLAN_MODULE_NoObjectEntry, false, {"NoObjectEntry:init", "NoObjectEntry:cleanup"}, {}},
        {IOT_ZORLAN_MODULE_NullObject, false, {"NullObject:init", "NullObject:object", "NullObject:cleanup"}, {}},
        // An entry that throws has failed: the throw ends at the call.
        {IOT_ZORLAN_MODULE_InitThrows, false, {"InitThrows:init"}, {}},
        {IOT_ZORLAN_MODULE_ObjectThrows,
         false,
         {"ObjectThrows:init", "ObjectThrows:object", "ObjectThrows:cleanup"},
         {}},
        // An entry's name exported as data is no entry: it is never called.
        {IOT_ZORLAN_MODULE_InitIsData, true, {}, {}},
        {IOT_ZORLAN_MODULE_ObjectIsData, false, {"ObjectIsData:init", "ObjectIsData:cleanup"}, {}},
    };
    for (const FaultyPlugIn& c : cases) {
        SCOPED_TRACE(c.module);
        std::string bundle = Install(c.module, "ZORLAN_X");
        gModuleEvents.clear();
        LoadClient(bundle);
        EXPECT_EQ(ZORLANLoader::t_zorlanBundleRef != nullptr, c.staysLoaded);
        EXPECT_EQ(ZORLANLoader::t_zorlanClientPtr, nullptr);
        EXPECT_EQ(gModuleEvents, c.duringLoad);

        gModuleEvents.clear();
        ZORLANLoader::UnLoadZORLANLibrary();
        EXPECT_EQ(ZORLANLoader::t_zorlanBundleRef, nullptr);
        EXPECT_EQ(gModuleEvents, c.duringUnload);
        fs::remove_all(bundle);
    }
    EXPECT_EQ(presenter.alerts, 0);
}

// A clean-up that throws, or that is data, does not keep either plug-in from being released,
// and a second unload calls nothing.
TEST_F(ZORLANLoaderTest, FaultyCleanUpStillReleasesBoth)
{
    struct Row {
        const char* module;
        bool hasCleanup;
        Events duringUnload;
    };
    const Row rows[] = {
        {IOT_ZORLAN_MODULE_CleanupThrows, true, {"CleanupThrows:cleanup", "Admin:cleanup"}},
        {IOT_ZORLAN_MODULE_CleanupIsData, false, {"Admin:cleanup"}},
    };
    std::string admin = Install(IOT_ZORLAN_MODULE_Admin, "ZORLANAdmin_X");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.module);
        std::string client = Install(row.module, "ZORLAN_X");
        LoadClient(client);
        LoadAdmin(admin);
        ASSERT_NE(ZORLANLoader::t_zorlanClientPtr, nullptr);
        ASSERT_NE(ZORLANLoader::t_zorlanAdminPtr, nullptr);
        EXPECT_EQ(ZORLANLoader::t_zorlanCleanupFunc != nullptr, row.hasCleanup);

        gModuleEvents.clear();
        ZORLANLoader::UnLoadZORLANLibrary();
        EXPECT_EQ(gModuleEvents, row.duringUnload);
        ExpectReleased();

        gModuleEvents.clear();
        ZORLANLoader::UnLoadZORLANLibrary();
        EXPECT_TRUE(gModuleEvents.empty());
        fs::remove_all(client);
    }
    EXPECT_EQ(presenter.alerts, 0);
}

// A shared object cut short is refused before anything maps it; whole again, it loads.
TEST_F(ZORLANLoaderTest, CutShortPlugInIsRefused)
{
    std::string bundle = Install(IOT_ZORLAN_MODULE_Client, "ZORLAN_X");
    const std::string object = bundle + "/ZORLAN_X.so";
    const std::uintmax_t loadEnd = LoadSegmentsEnd(object);
    ASSERT_GT(loadEnd, 12288u);
    for (std::uintmax_t length :
         {std::uintmax_t(0), std::uintmax_t(63), std::uintmax_t(64), std::uintmax_t(1024), std::uintmax_t(4096),
          std::uintmax_t(8192), std::uintmax_t(12288), loadEnd / 2, loadEnd - 1}) {
        SCOPED_TRACE(length);
        fs::copy_file(IOT_ZORLAN_MODULE_Client, object, fs::copy_options::overwrite_existing);
        fs::resize_file(object, length);
        LoadClient(bundle);
        EXPECT_EQ(ZORLANLoader::t_zorlanBundleRef, nullptr);
        EXPECT_EQ(ZORLANLoader::t_zorlanClientPtr, nullptr);
    }
    EXPECT_TRUE(gModuleEvents.empty());

    fs::copy_file(IOT_ZORLAN_MODULE_Client, object, fs::copy_options::overwrite_existing);
    fs::resize_file(object, loadEnd);  // what lies past the load segments is not needed
    LoadClient(bundle);
    EXPECT_NE(ZORLANLoader::t_zorlanClientPtr, nullptr);
    EXPECT_EQ(presenter.alerts, 0);
}

TEST_F(ZORLANLoaderTest, SecondLoadLeavesTheFirstAlone)
{
    std::string bundle = Install(IOT_ZORLAN_MODULE_Client, "ZORLAN_X");
    LoadClient(bundle);
    CFBundleRef first = ZORLANLoader::t_zorlanBundleRef;
    ZORLANClient* client = ZORLANLoader::t_zorlanClientPtr;
    ASSERT_NE(first, nullptr);

    // Starts with the current client, so the check below shows whether the second call overwrote
    // it.
    void* object = client;
    ZORLANLoader::LoadLibrary(bundle.data(), ZORLANLoader::t_zorlanBundleRef, ZORLANLoader::t_zorlanCleanupFunc,
                              object);
    EXPECT_EQ(ZORLANLoader::t_zorlanBundleRef, first);
    EXPECT_EQ(object, client);
    // A count of 1 shows that the repeated load kept no extra reference, so a single unload is
    // enough to release the bundle.
    EXPECT_EQ(CFGetRetainCount(first), 1);

    ZORLANLoader::UnLoadZORLANLibrary();
    // The events were not cleared after the first load, so this covers both: initialisation,
    // object and clean-up ran once each.
    EXPECT_EQ(gModuleEvents, (Events{"Client:init", "Client:object", "Client:cleanup"}));
}

TEST_F(ZORLANLoaderTest, RefusesWhatOthersCouldHaveChanged)
{
    std::string bundle = Install(IOT_ZORLAN_MODULE_Client, "ZORLAN_X");
    const std::pair<std::string, fs::perms> cases[] = {
        {bundle, fs::perms(0757)},                   // bundle folder writable by others
        {plugIns, fs::perms(0775)},                  // a parent writable by the group
        {bundle + "/ZORLAN_X.so", fs::perms(0666)},  // the shared object itself
    };
    for (const auto& [path, mode] : cases) {
        SCOPED_TRACE(path);
        fs::perms before = fs::status(path).permissions();
        fs::permissions(path, mode);
        LoadClient(bundle);
        fs::permissions(path, before);
        EXPECT_EQ(ZORLANLoader::t_zorlanBundleRef, nullptr);
        EXPECT_EQ(ZORLANLoader::t_zorlanClientPtr, nullptr);
    }
    EXPECT_TRUE(gModuleEvents.empty());

    LoadClient(base / "missing.bundle");
    EXPECT_EQ(ZORLANLoader::t_zorlanBundleRef, nullptr);
    LoadClient(bundle);  // the same bundle, trusted again
    EXPECT_NE(ZORLANLoader::t_zorlanClientPtr, nullptr);
}

}  // namespace
