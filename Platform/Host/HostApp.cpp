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
