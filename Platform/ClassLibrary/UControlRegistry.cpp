#include "UControlRegistry.h"

#include "URegistrar.h"

// The Appearance controls register here as their classes join the library.
void UControlRegistry::RegisterClasses() {}
