/*
 * Initializes, clears and copies a snapshot of test results. The constructor and InitResults both
 * go through ClearResults, and the copy constructor goes through the assignment, so a new counter
 * needs a line in both ClearResults and operator=.
 */
#include "IOTestResults.h"

IOTestResults::IOTestResults()
{
    ClearResults();
}

IOTestResults::~IOTestResults() = default;

IOTestResults::IOTestResults(IOTestResults const& other) : IOTestResults()
{
    *this = other;
}

void IOTestResults::ClearResults()
{
    WTm = 0;
    RTm = 0;
    // The one flag that is set by a clear, so that a cleared snapshot also counts as new.
    newData = true;
    kind = 0;
    hasRead = false;
    hasWrite = false;
    RQy = 0;
    WQy = 0;
    bytesRead = 0;
    bytesWritten = 0;
    RCr = 0;
    WCr = 0;
    RAv = 0;
    WAv = 0;
    readErrors = 0;
    writeErrors = 0;
    elapsedSecs = 0;
    readOverflow = false;
    writeOverflow = false;
}

IOTestResults& IOTestResults::InitResults()
{
    ClearResults();
    return *this;
}

IOTestResults& IOTestResults::operator=(IOTestResults const& other)
{
    if (this == &other) {
        return *this;
    }
    WTm = other.WTm;
    RTm = other.RTm;
    newData = other.newData;
    kind = other.kind;
    hasRead = other.hasRead;
    hasWrite = other.hasWrite;
    RQy = other.RQy;
    WQy = other.WQy;
    bytesRead = other.bytesRead;
    bytesWritten = other.bytesWritten;
    RCr = other.RCr;
    WCr = other.WCr;
    RAv = other.RAv;
    WAv = other.WAv;
    readErrors = other.readErrors;
    writeErrors = other.writeErrors;
    elapsedSecs = other.elapsedSecs;
    readOverflow = other.readOverflow;
    writeOverflow = other.writeOverflow;
    // Uses the settings' own assignment, so ratePopupIndex is not carried over.
    params = other.params;
    return *this;
}
