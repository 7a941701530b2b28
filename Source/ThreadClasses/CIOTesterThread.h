// A worker's reader thread: runs the worker's phases, then deletes itself.
#pragma once

#include "LAttachable.h"
#include "LThread.h"

class FileReadWriteWorker;

class CIOTesterThread : public LThread, public LAttachable {
public:
    CIOTesterThread();
    ~CIOTesterThread() override;

    FileReadWriteWorker* target;  // set by the creator before Resume

protected:
    void* Run() override;
};
