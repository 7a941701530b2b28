#include "ZORLANLoader.h"

#include <cstring>
#include <utility>

// The client and admin sets are independent: one bundle can be loaded while the other has failed.
CFBundleRef ZORLANLoader::t_zorlanBundleRef = nullptr;
ZORLANCleanupFuncPtr ZORLANLoader::t_zorlanCleanupFunc = nullptr;
ZORLANClient* ZORLANLoader::t_zorlanClientPtr = nullptr;
CFBundleRef ZORLANLoader::t_zorlanAdminBundleRef = nullptr;
ZORLANCleanupFuncPtr ZORLANLoader::t_zorlanAdminCleanupFunc = nullptr;
ZORLANAdmin* ZORLANLoader::t_zorlanAdminPtr = nullptr;

namespace {

void* EntryNamed(CFBundleRef bundle, const char* name)
{
    CFStringRef text = CFStringCreateWithCString(kCFAllocatorSystemDefault, name, kCFStringEncodingMacRoman);
    if (!text) return nullptr;
    void* entry = CFBundleGetFunctionPointerForName(bundle, text);
    CFRelease(text);
    return entry;
}

CFURLRef BundleURL(CFStringRef pathText, const char* path)
{
    if (std::strchr(path, ':'))
        return CFURLCreateWithFileSystemPath(kCFAllocatorSystemDefault, pathText, kCFURLHFSPathStyle, false);
    if (std::strchr(path, '/'))
        return CFURLCreateWithFileSystemPath(kCFAllocatorSystemDefault, pathText, kCFURLPOSIXPathStyle, false);
    CFURLRef plugIns = CFBundleCopyBuiltInPlugInsURL(CFBundleGetMainBundle());
    if (!plugIns) return nullptr;
    CFURLRef url = CFURLCreateCopyAppendingPathComponent(kCFAllocatorSystemDefault, plugIns, pathText, false);
    CFRelease(plugIns);
    return url;
}

// A plug-in's entry runs inside a guard: whatever it throws ends at the call, which then
// counts as failed (no readiness, no object), and never reaches the program.
template <typename Result> Result CallGuarded(Result (*entry)(), Result whenThrown)
{
    try {
        return entry();
    } catch (...) {
        return whenThrown;
    }
}

void CallGuarded(ZORLANCleanupFuncPtr entry)
{
    try {
        entry();
    } catch (...) {
    }
}

// Forgets the plug-in before its clean-up runs, so a clean-up that throws cannot make a
// later unload run it again or keep the bundle from being released.
template <typename Object> void ReleasePlugIn(CFBundleRef& bundleRef, ZORLANCleanupFuncPtr cleanup, Object*& mainObject)
{
    if (!bundleRef) return;
    CFBundleRef bundle = std::exchange(bundleRef, nullptr);
    mainObject = nullptr;
    if (cleanup) CallGuarded(cleanup);
    CFRelease(bundle);
}

}  // namespace

void ZORLANLoader::LoadZORLANLibrary()
{
    char clientPath[256];
    char adminPath[256];
    // LoadLibrary takes a writable char pointer, hence the local copies; each path must fit in 256
    // bytes with its NUL.
    std::strcpy(clientPath, kZORLANClientBundlePath);
    std::strcpy(adminPath, kZORLANAdminBundlePath);

    // LoadLibrary works on a void pointer for both object types. Starting from the current value
    // matters: when the bundle is already loaded it returns at once, and the same pointer is
    // stored back.
    void* client = t_zorlanClientPtr;
    LoadLibrary(clientPath, t_zorlanBundleRef, t_zorlanCleanupFunc, client);
    t_zorlanClientPtr = static_cast<ZORLANClient*>(client);

    void* admin = t_zorlanAdminPtr;
    LoadLibrary(adminPath, t_zorlanAdminBundleRef, t_zorlanAdminCleanupFunc, admin);
    t_zorlanAdminPtr = static_cast<ZORLANAdmin*>(admin);
}

void ZORLANLoader::LoadLibrary(char* bundlePath, CFBundleRef& bundle, ZORLANCleanupFuncPtr& cleanup, void*& mainObject)
{
    // Loaded already: running "MacDLLInit" a second time, and dropping the reference held,
    // would be wrong for any plug-in.
    if (bundle) return;
    mainObject = nullptr;
    cleanup = nullptr;
    if (!bundlePath) return;

    CFStringRef pathText = CFStringCreateWithCString(kCFAllocatorSystemDefault, bundlePath, kCFStringEncodingMacRoman);
    if (!pathText) return;
    CFURLRef url = BundleURL(pathText, bundlePath);
    CFRelease(pathText);
    if (!url) return;
    CFBundleRef created = CFBundleCreate(kCFAllocatorSystemDefault, url);
    CFRelease(url);
    if (!created) return;

    if (!CFBundleLoadExecutable(created)) {
        CFRelease(created);
        bundle = nullptr;
        return;
    }
    bundle = created;

    auto init = reinterpret_cast<ZORLANInitFuncPtr>(EntryNamed(created, "MacDLLInit"));
    if (!init) return;
    if (!CallGuarded(init, false)) {
        CFRelease(created);
        bundle = nullptr;
        return;
    }
    cleanup = reinterpret_cast<ZORLANCleanupFuncPtr>(EntryNamed(created, "MacDLLCleanup"));

    auto getMainObject = reinterpret_cast<ZORLANMainObjectFuncPtr>(EntryNamed(created, "GetSharedLibraryMainObject"));
    mainObject = getMainObject ? CallGuarded(getMainObject, static_cast<void*>(nullptr)) : nullptr;
    if (!mainObject) {
        // The plug-in was initialised: it is owed its clean-up before it goes.
        if (cleanup) CallGuarded(cleanup);
        CFRelease(created);
        bundle = nullptr;
    }
}

void ZORLANLoader::UnLoadZORLANLibrary()
{
    ReleasePlugIn(t_zorlanBundleRef, t_zorlanCleanupFunc, t_zorlanClientPtr);
    ReleasePlugIn(t_zorlanAdminBundleRef, t_zorlanAdminCleanupFunc, t_zorlanAdminPtr);
}
