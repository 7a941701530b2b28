// Start-up of the toolbox: creates the host application before anything draws.
#pragma once

class UQDGlobals {
public:
    static void InitializeToolbox();
};
