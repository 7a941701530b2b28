// Window Manager calls the program makes.
#pragma once

#include "MacTypes.h"

// Minimises (true) or restores (false) every window of the application.
OSStatus CollapseAllWindows(Boolean inCollapse);
