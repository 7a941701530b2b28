/*
 * Prepares the heap and the toolbox before the application object exists, then runs it.
 */
#include "CIOTester.h"
#include "LGrowZone.h"
#include "MemoryHandles.h"
#include "UQDGlobals.h"

int main()
{
    InitializeHeap(3);
    UQDGlobals::InitializeToolbox();
    new LGrowZone(20000);  // the low-memory reserve, never freed

    CIOTester theApp;
    theApp.Run();
    return 0;
}
