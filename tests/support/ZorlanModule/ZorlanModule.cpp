// A loadable shared-storage plug-in around the in-process fake, for the loader's tests.
// The compile definitions choose its behaviour:
//   ZORLAN_MODULE_NAME     the name it reports its events under
//   ZORLAN_MODULE_ADMIN    its main object is the admin object (else the client object)
//   ZORLAN_MODULE_INIT     what "MacDLLInit" returns; undefined: no such entry
//   ZORLAN_MODULE_OBJECT   1: the main object, 0: null; undefined: no such entry
// Every entry reports "<name>:<entry>" to the test executable's event sink.
#include "FakeZorlan.h"

#define ZORLAN_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" void IOTZorlanModuleEvent(const char* event);

namespace {

[[maybe_unused]] FakeZorlan& Fake()
{
    static FakeZorlan fake;
    return fake;
}

void Report(const char* entry)
{
    std::string event = std::string(ZORLAN_MODULE_NAME) + ":" + entry;
    IOTZorlanModuleEvent(event.c_str());
}

}  // namespace

#ifdef ZORLAN_MODULE_INIT
ZORLAN_EXPORT bool MacDLLInit()
{
    Report("init");
    return ZORLAN_MODULE_INIT;
}
#endif

ZORLAN_EXPORT void MacDLLCleanup()
{
    Report("cleanup");
}

#ifdef ZORLAN_MODULE_OBJECT
ZORLAN_EXPORT void* GetSharedLibraryMainObject()
{
    Report("object");
    if (!ZORLAN_MODULE_OBJECT)
        return nullptr;
#ifdef ZORLAN_MODULE_ADMIN
    return Fake().Admin();
#else
    Fake().handledVolumes.insert(-101);
    return Fake().Client();
#endif
}
#endif
