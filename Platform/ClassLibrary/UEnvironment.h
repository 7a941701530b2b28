// What the environment offers, as the class library asks it.
#pragma once

#include "MacTypes.h"

typedef UInt32 EnvironmentFeature;
enum : EnvironmentFeature {
    env_HasThreadManager = 1u << 0,  // cooperative threads (always, on this layer)
    env_HasAquaMenuLayout = 1u << 1  // the application menu holds Quit (never on Linux)
};

class UEnvironment {
public:
    static Boolean HasFeature(EnvironmentFeature inFeature);
    static void SetFeature(EnvironmentFeature inFeature, Boolean inHasFeature);
};
