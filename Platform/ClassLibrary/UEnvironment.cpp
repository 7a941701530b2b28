/*
 * Keeps features as bits in one process-wide word; asking for several at once succeeds only if all
 * are set.
 */
#include "UEnvironment.h"

namespace {
EnvironmentFeature gFeatures = env_HasThreadManager;
}

Boolean UEnvironment::HasFeature(EnvironmentFeature inFeature)
{
    return (gFeatures & inFeature) == inFeature;
}

void UEnvironment::SetFeature(EnvironmentFeature inFeature, Boolean inHasFeature)
{
    gFeatures = inHasFeature ? (gFeatures | inFeature) : (gFeatures & ~inFeature);
}
