// The worker interface the main window drives: settings, output manager, start,
// results snapshot, done and stop.
#pragma once

#include "CFileList.h"
#include "IOTestParameters.h"
#include "IOTestResults.h"

class COutputMgr;

class IOTestWorker {
public:
    IOTestWorker();
    virtual ~IOTestWorker();

    IOTestWorker(const IOTestWorker&) = delete;
    IOTestWorker& operator=(const IOTestWorker&) = delete;

    void SetTestParameters(IOTestParameters const& settings);
    void GetTestParameters(IOTestParameters& out);
    void SetOutputMgr(COutputMgr* mgr);
    // True when the reader thread was started.
    virtual bool StartWorker() = 0;
    virtual void GetTestResults(IOTestResults& out) = 0;
    bool IsDone();
    void SetStop();

    bool running;             // the reader thread is inside its body
    CFileList fileList;       // the worker's own scratch-file paths
    IOTestResults results;    // counters, rates and peak times
    IOTestParameters params;  // the worker's copy of the settings
    bool done;                // the last thing the reader thread writes
    bool stop;
    COutputMgr* outputMgr;  // null: the worker writes no message
};
