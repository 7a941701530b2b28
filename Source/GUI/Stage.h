// Which chart the main window shows: 1 the empty placeholder grid, 2 the test's data.
#pragma once

class Stage {
public:
    static int iStage;
};
