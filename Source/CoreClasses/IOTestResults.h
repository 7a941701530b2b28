// One snapshot of a worker's counters, rates and peak times.
#pragma once

#include "IOTestParameters.h"

// One kept top transfer time.
struct ReadTimeRecord {
    UInt64 readMS;  // transfer time in ms
    UInt32 atTime;  // clock seconds at which it was kept
};

class IOTestResults {
public:
    IOTestResults();
    virtual ~IOTestResults();
    IOTestResults(IOTestResults const& other);
    IOTestResults& operator=(IOTestResults const& other);

    // Every count, total, rate, time and flag back to 0; the settings stay.
    void ClearResults();
    IOTestResults& InitResults();

    UInt32 WTm;
    UInt32 RTm;
    bool newData;
    // What the worker was doing when the snapshot was taken.
    enum Kind : SInt32 { kNone = 0, kRead = 1, kWrite = 2 };
    SInt32 kind;  // a Kind
    bool hasRead;
    bool hasWrite;
    UInt32 RQy;
    UInt32 WQy;
    UInt64 bytesRead;
    UInt64 bytesWritten;
    UInt32 RCr;
    UInt32 WCr;
    UInt32 RAv;
    UInt32 WAv;
    UInt32 readErrors;
    UInt32 writeErrors;
    UInt32 elapsedSecs;
    bool readOverflow;
    bool writeOverflow;
    IOTestParameters params;
};
