#include "HostApp.h"

#include <QApplication>

namespace Host {

QApplication& EnsureApplication()
{
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *app;
    }
    static int argc = 1;
    static char name[] = "IOVantrel";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: windows and ports may outlive any scope that asked.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace Host

#if defined(IOT_ASAN_FIBERS)
// Sanitizer builds: the system's font configuration library keeps a cache for the life of
// the process, and the D-Bus library a message buffer once a window is shown on a display
// server, that the leak checker reports at exit; they are not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
#endif
