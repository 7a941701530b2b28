/*
 * Carries the state shared by all workers; settings go in and out as copies, and SetStop only
 * raises a flag without waiting for the worker.
 */
#include "IOTestWorker.h"

IOTestWorker::IOTestWorker() : running(false), done(false), stop(false), outputMgr(nullptr) {}

IOTestWorker::~IOTestWorker() = default;

void IOTestWorker::SetTestParameters(IOTestParameters const& settings)
{
    params = settings;
}

void IOTestWorker::GetTestParameters(IOTestParameters& out)
{
    out = params;
}

void IOTestWorker::SetOutputMgr(COutputMgr* mgr)
{
    outputMgr = mgr;
}

bool IOTestWorker::IsDone()
{
    return done;
}

void IOTestWorker::SetStop()
{
    stop = true;
}
