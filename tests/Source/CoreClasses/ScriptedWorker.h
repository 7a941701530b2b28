// A small access method for exercising the worker frame: each phase moves one transfer
// of TransferSize bytes per second of the phase clock (sleeping a second per transfer),
// and every call is written down in order.
#pragma once

#include "CTime.h"
#include "FileReadWriteWorker.h"
#include "LThread.h"

#include <string>
#include <vector>

class ScriptedWorker : public FileReadWriteWorker {
public:
    struct Call {
        std::string what;  // W write phase, R read phase, P preparation, C clean-up
        UInt32 at;         // clock seconds when it began
        SInt32 budget;     // the phase budget it ran with
    };

    SInt32 WritePhase(FileReadWriteWorker* w) override
    {
        Record("W", w->writeSecs);
        w->BeginWritePhase();
        w->results.hasWrite = true;
        RunTransfers(w, w->writeSecs, true);
        w->EndWritePhase();
        return 0;
    }

    SInt32 ReadPhase(FileReadWriteWorker* w) override
    {
        Record("R", w->readSecs);
        w->BeginReadPhase();
        w->results.hasRead = true;
        RunTransfers(w, w->readSecs, false);
        w->EndReadPhase();
        return 0;
    }

    bool PrepareForReadPhase(FileReadWriteWorker* w) override
    {
        Record("P", 0);
        FileReadWriteWorker::CleanupFiles(w);
        return prepareSucceeds;
    }

    SInt32 VCleanupFiles() override
    {
        Record("C", 0);
        return FileReadWriteWorker::VCleanupFiles();
    }

    bool PrepareWorker() override
    {
        ++prepareWorkerCalls;
        return prepareWorkerSucceeds;
    }

    bool CleanupWorker() override { return true; }

    std::string Order() const
    {
        std::string order;
        for (const Call& c : calls) {
            order += c.what;
        }
        return order;
    }

    std::vector<Call> calls;
    bool prepareSucceeds = true;
    bool prepareWorkerSucceeds = true;
    int prepareWorkerCalls = 0;
    int phasesBeforeStop = -1;  // asks for a stop once this many phases ran (-1 never)
    int phases = 0;

private:
    void Record(const char* what, SInt32 budget) { calls.push_back({what, CTime::GetCurrentTime(), budget}); }

    void RunTransfers(FileReadWriteWorker* w, SInt32 budget, bool writing)
    {
        const UInt32 start = CTime::GetCurrentTime();
        while (!w->stop && SInt64(CTime::GetCurrentTime() - start) < budget) {
            LThread::sThread->Sleep(1000);
            if (writing) {
                ++w->results.WQy;
                w->results.bytesWritten += UInt64(w->TransferSize);
            } else {
                ++w->results.RQy;
                w->results.bytesRead += UInt64(w->TransferSize);
            }
        }
        if (++phases == phasesBeforeStop) {
            w->SetStop();
        }
    }
};
