// One chart sample of the main window: the figures of one results snapshot.
#pragma once

#include "IOTestResults.h"

class StoredIOResults {
public:
    StoredIOResults() {}
    ~StoredIOResults() {}

    SInt32 avgRead = 0;      // average read rate, KB/s
    SInt32 recentRead = 0;   // current read rate, KB/s
    SInt32 peakRead = 0;     // peak read time of the last interval, ms
    SInt32 avgWrite = 0;     // average write rate, KB/s
    SInt32 recentWrite = 0;  // current write rate, KB/s
    SInt32 peakWrite = 0;    // peak write time of the last interval, ms
    SInt32 kind = IOTestResults::kNone;
    SInt32 elapsedSecs = 0;  // seconds since the test began
};
