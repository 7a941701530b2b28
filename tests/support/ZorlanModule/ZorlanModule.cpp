// A loadable shared-storage plug-in around the in-process fake, for the loader's tests.
// The compile definitions choose its behaviour:
//   ZORLAN_MODULE_NAME     the name it reports its events under
//   ZORLAN_MODULE_ADMIN    its main object is the admin object (else the client object)
//   ZORLAN_MODULE_INIT     what "MacDLLInit" returns; undefined: no such entry
//   ZORLAN_MODULE_OBJECT   1: the main object, 0: null; undefined: no such entry
//   ZORLAN_MODULE_THROWS   init, object or cleanup: that entry throws after it reports
//   ZORLAN_MODULE_DATA     init, object or cleanup: that name is exported as data, not code
// Every entry reports "<name>:<entry>" to the test executable's event sink.
#include "FakeZorlan.h"

#include <stdexcept>

#define ZORLAN_VISIBLE __attribute__((visibility("default")))
#define ZORLAN_EXPORT extern "C" ZORLAN_VISIBLE

// The entries ZORLAN_MODULE_THROWS and ZORLAN_MODULE_DATA name.
#define ZORLAN_ENTRY_init 1
#define ZORLAN_ENTRY_object 2
#define ZORLAN_ENTRY_cleanup 3
#define ZORLAN_ENTRY_CODE(entry) ZORLAN_ENTRY_CODE_OF(entry)
#define ZORLAN_ENTRY_CODE_OF(entry) ZORLAN_ENTRY_##entry
#ifdef ZORLAN_MODULE_THROWS
#define ZORLAN_THROWING ZORLAN_ENTRY_CODE(ZORLAN_MODULE_THROWS)
#else
#define ZORLAN_THROWING 0
#endif
#ifdef ZORLAN_MODULE_DATA
#define ZORLAN_AS_DATA ZORLAN_ENTRY_CODE(ZORLAN_MODULE_DATA)
#else
#define ZORLAN_AS_DATA 0
#endif

extern "C" void IOTZorlanModuleEvent(const char* event);

namespace {

[[maybe_unused]] FakeZorlan& Fake()
{
    static FakeZorlan fake;
    return fake;
}

void Report(const char* entry, int code)
{
    std::string event = std::string(ZORLAN_MODULE_NAME) + ":" + entry;
    IOTZorlanModuleEvent(event.c_str());
    if (code == ZORLAN_THROWING) throw std::runtime_error(event);
}

}  // namespace

#if ZORLAN_AS_DATA == ZORLAN_ENTRY_init
extern "C" {
ZORLAN_VISIBLE bool MacDLLInit = true;
}
#elif defined(ZORLAN_MODULE_INIT)
ZORLAN_EXPORT bool MacDLLInit()
{
    Report("init", ZORLAN_ENTRY_init);
    return ZORLAN_MODULE_INIT;
}
#endif

#if ZORLAN_AS_DATA == ZORLAN_ENTRY_cleanup
extern "C" {
ZORLAN_VISIBLE int MacDLLCleanup = 0;
}
#else
ZORLAN_EXPORT void MacDLLCleanup()
{
    Report("cleanup", ZORLAN_ENTRY_cleanup);
}
#endif

#if ZORLAN_AS_DATA == ZORLAN_ENTRY_object
extern "C" {
ZORLAN_VISIBLE void* GetSharedLibraryMainObject = nullptr;
}
#elif defined(ZORLAN_MODULE_OBJECT)
ZORLAN_EXPORT void* GetSharedLibraryMainObject()
{
    Report("object", ZORLAN_ENTRY_object);
    if (!ZORLAN_MODULE_OBJECT) return nullptr;
#ifdef ZORLAN_MODULE_ADMIN
    return Fake().Admin();
#else
    Fake().handledVolumes.insert(-101);
    return Fake().Client();
#endif
}
#endif
