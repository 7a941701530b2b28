// The one Qt application object of the process, created on first need (by the toolbox's
// start-up in main, or by a test that draws or shows a window).
#pragma once

class QApplication;

namespace Host {
QApplication& EnsureApplication();
}
