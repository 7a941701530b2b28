// The holder of the shared-storage plug-ins: the client bundle and the admin bundle, each
// with its clean-up entry and its main object, loaded when the main window is built and
// released at exit. Without the plug-ins everything stays null and nothing is said; the
// code that needs a plug-in tests these members itself.
//
// Each bundle exports, without arguments: "MacDLLInit" (bool, true when the plug-in is
// ready), "MacDLLCleanup" (called once before the bundle is released) and
// "GetSharedLibraryMainObject" (the main object, null when there is none).
#pragma once

#include "Bundles.h"
#include "ZORLANAdmin.h"
#include "ZORLANClient.h"

typedef void (*ZORLANCleanupFuncPtr)();
typedef bool (*ZORLANInitFuncPtr)();
typedef void* (*ZORLANMainObjectFuncPtr)();

class ZORLANLoader {
public:
    ZORLANLoader() = delete;

    static void LoadZORLANLibrary();
    // Loads one bundle (a path with ":" is a colon path, one with "/" a POSIX path, a bare
    // name a bundle of the application's plug-ins folder) and its entries; the outcome is
    // only in the three out-values. A bundle already held is left as it is.
    static void LoadLibrary(char* bundlePath, CFBundleRef& bundle, ZORLANCleanupFuncPtr& cleanup, void*& mainObject);
    static void UnLoadZORLANLibrary();

    static CFBundleRef t_zorlanBundleRef;
    static ZORLANCleanupFuncPtr t_zorlanCleanupFunc;
    static ZORLANClient* t_zorlanClientPtr;
    static CFBundleRef t_zorlanAdminBundleRef;
    static ZORLANCleanupFuncPtr t_zorlanAdminCleanupFunc;
    static ZORLANAdmin* t_zorlanAdminPtr;
};

// The install locations of the two bundles.
inline constexpr const char* kZORLANClientBundlePath = "/Library/Application Support/Quelora/ZORLAN_X.bundle";
inline constexpr const char* kZORLANAdminBundlePath = "/Library/Application Support/Quelora/ZORLANAdmin_X.bundle";
