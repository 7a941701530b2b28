#include "CTimerThread.h"

// The constructor and Run belong with the main window, which they call; the published
// ID is here so that the engine's workers can yield to it from the start.
ThreadID CTimerThread::m_threadID = kNoThreadID;
