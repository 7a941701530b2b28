/*
 * Represents a plug-in folder as a reference-counted object that holds its path and, once loaded,
 * a dlopen handle. Creating a bundle only checks that the folder exists; loading resolves the
 * paths, checks file type, owners and modes, and only then opens the shared object. Symbol lookup
 * needs that handle, so a load must succeed first. The main bundle is one static object whose
 * folder is worked out again on each request.
 */
#include "Bundles.h"

#include "FilePaths.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

struct OpaqueCFBundle : CoreFoundation::Object {
    explicit OpaqueCFBundle(std::string f) : folder(std::move(f)) {}
    ~OpaqueCFBundle() override
    {
        // Closing the handle can unmap the plug-in's code, so function pointers obtained from this
        // bundle must not be used after its last release.
        if (handle)
            dlclose(handle);
    }
    std::string folder;  // absolute, no trailing "/"
    void* handle = nullptr;
};

namespace {

std::string gMainFolderOverride;

std::string ApplicationFolder()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "/";
    // readlink writes no terminating NUL, so the string is built from the returned length.
    std::string exe(path, static_cast<std::size_t>(length));
    std::size_t slash = exe.rfind('/');
    // "/opt/x/app" gives "/opt/x"; an executable directly under the root gives "/" rather than an
    // empty string.
    return slash == 0 || slash == std::string::npos ? std::string("/") : exe.substr(0, slash);
}

std::string WithoutTrailingSlash(std::string path)
{
    // The size test keeps "/" itself from being reduced to nothing.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool Trusted(const struct stat& st)
{
    // Any group or other write bit fails the entry, even on a sticky directory such as one with
    // mode 1777.
    return (st.st_uid == 0 || st.st_uid == geteuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

namespace Bundles {

void SetMainBundleFolder(const std::string& folder)
{
    gMainFolderOverride = WithoutTrailingSlash(folder);
}

std::string ExecutablePath(const std::string& bundleFolder)
{
    std::string folder = WithoutTrailingSlash(bundleFolder);
    std::string name = folder.substr(folder.rfind('/') + 1);
    constexpr std::string_view kSuffix = ".bundle";
    // "/p/Foo.bundle" yields "/p/Foo.bundle/Foo.so". The strict comparison leaves a folder named
    // just ".bundle" with its whole name.
    if (name.size() > kSuffix.size() && name.ends_with(kSuffix))
        name.resize(name.size() - kSuffix.size());
    return folder + "/" + name + ".so";
}

bool IsTrustedLocation(const std::string& resolvedPath)
{
    if (resolvedPath.empty() || resolvedPath[0] != '/')
        return false;
    std::string path = WithoutTrailingSlash(resolvedPath);
    // Climbs one parent at a time: "/usr/lib/x.so", "/usr/lib", "/usr", then "/". One failing step
    // rejects the whole path, and a symbolic link fails because the path is expected to be
    // resolved already.
    for (;;) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || S_ISLNK(st.st_mode) || !Trusted(st))
            return false;
        if (path == "/")
            return true;
        std::size_t slash = path.rfind('/');
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
}

}  // namespace Bundles

CFBundleRef CFBundleGetMainBundle()
{
    static OpaqueCFBundle main{std::string()};
    // The object has static storage, so CFRelease must never delete it.
    main.immortal = true;
    main.folder = gMainFolderOverride.empty() ? ApplicationFolder() : gMainFolderOverride;
    return &main;
}

CFURLRef CFBundleCopyBuiltInPlugInsURL(CFBundleRef bundle)
{
    if (!bundle)
        return nullptr;
    // The root folder is replaced by an empty string so that the result is "/PlugIns/" and not
    // "//PlugIns/".
    std::string folder = bundle->folder == "/" ? std::string() : bundle->folder;
    return CoreFoundation::CreateURLWithPOSIXPath(folder + "/PlugIns/", true);
}

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef bundleURL)
{
    if (!bundleURL)
        return nullptr;
    std::string folder = WithoutTrailingSlash(CoreFoundation::URLPath(bundleURL));
    struct stat st;
    if (folder.empty() || folder[0] != '/' || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    return new OpaqueCFBundle(folder);
}

Boolean CFBundleLoadExecutable(CFBundleRef bundle)
{
    if (!bundle)
        return false;
    // A repeated load keeps the existing handle, so the single dlclose in the destructor balances
    // a single dlopen.
    if (bundle->handle)
        return true;
    std::string folder, executable;
    if (!FilePaths::Resolve(bundle->folder, folder) || !FilePaths::Resolve(Bundles::ExecutablePath(bundle->folder), executable))
        return false;
    struct stat st;
    if (stat(executable.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (!Bundles::IsTrustedLocation(folder) || !Bundles::IsTrustedLocation(executable))
        return false;
    // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
    // keeps the plug-in's symbols out of the lookup for libraries loaded later.
    bundle->handle = dlopen(executable.c_str(), RTLD_NOW | RTLD_LOCAL);
    return bundle->handle != nullptr;
}

Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle)
{
    return bundle && bundle->handle;
}

void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName)
{
    if (!bundle || !bundle->handle || !functionName)
        return nullptr;
    return dlsym(bundle->handle, CoreFoundation::StringText(functionName).c_str());
}
