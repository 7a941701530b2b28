/*
 * Forwards toolbox start-up to the host layer, which makes sure its application exists.
 */
#include "UQDGlobals.h"

#include "HostApp.h"

void UQDGlobals::InitializeToolbox()
{
    Host::EnsureApplication();
}
