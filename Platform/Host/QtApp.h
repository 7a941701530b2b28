// The host's Qt application object (for the host's own units).
#pragma once

class QApplication;

namespace Host {

QApplication& QtApplication();

}  // namespace Host
