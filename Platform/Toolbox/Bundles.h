// Plug-in bundles over dlopen.
//
// A bundle is a folder "X.bundle" holding the shared object "X.so" (a folder without the
// ".bundle" suffix holds "<folder name>.so"). The main bundle is the application's own
// folder (the folder of /proc/self/exe); its built-in plug-ins folder is "PlugIns" in it.
//
// Loading opens the shared object by its absolute, resolved path with RTLD_NOW |
// RTLD_LOCAL, and only when the shared object, its bundle folder and every parent folder
// up to / (of the resolved paths) are owned by root or by the effective user and are not
// writable by group or others, and only when the file is a whole ELF object of the running
// program's class and machine (its program headers and every load segment's bytes lie in
// the file). Otherwise loading fails: CFBundleLoadExecutable is false and nothing of the
// shared object runs. Releasing the last reference unloads it.
#pragma once

#include "CoreFoundation.h"

#include <string>

struct OpaqueCFBundle;
typedef OpaqueCFBundle* CFBundleRef;

// The application's bundle; not to be released (a release does nothing).
CFBundleRef CFBundleGetMainBundle();
// The URL of the bundle's "PlugIns" folder (a new reference).
CFURLRef CFBundleCopyBuiltInPlugInsURL(CFBundleRef bundle);
// A bundle of an existing folder; null when the URL names no folder.
CFBundleRef CFBundleCreate(CFAllocatorRef allocator, CFURLRef bundleURL);
Boolean CFBundleLoadExecutable(CFBundleRef bundle);
Boolean CFBundleIsExecutableLoaded(CFBundleRef bundle);
// The exported function of a loaded bundle; null when not loaded, not found, or when the
// symbol of that name is not a function (data is never handed out as code).
void* CFBundleGetFunctionPointerForName(CFBundleRef bundle, CFStringRef functionName);

namespace Bundles {

// Test seam: the folder the main bundle stands for ("" returns to the application's).
void SetMainBundleFolder(const std::string& folder);
// The shared object a bundle folder holds (absolute), by the naming rule above.
std::string ExecutablePath(const std::string& bundleFolder);
// The ownership and permission rule for one resolved path and all of its parents.
bool IsTrustedLocation(const std::string& resolvedPath);
// The ELF rule above for one shared object: true when the dynamic loader may map it.
bool IsLoadableObject(const std::string& path);

}  // namespace Bundles
