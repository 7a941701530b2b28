/*
 * Holds the program-wide chart stage, which starts as the placeholder grid.
 */
#include "Stage.h"

int Stage::iStage = 1;
