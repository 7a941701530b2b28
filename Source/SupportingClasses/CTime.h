// Clock seconds, the date-time text of the log lines and the elapsed-time text.
#pragma once

#include "CString.h"

class CTime {
public:
    CTime() {}
    ~CTime() {}

    // Whole seconds since 1904 on the steady clock: phases, fragments and elapsed time
    // never jump with a clock step or a change of summer time.
    static UInt32 GetCurrentTime();
    // "Tue March 3, 2009 14:05:09", local wall time.
    static CString GetCurrentDateTime();
    // Elapsed time as [hh:][mm:]ss (at most 8 characters and a NUL) into out; returns out.
    static char* FormatTime(unsigned long seconds, char* out);
    // The same form for a time that may pass a day: hours not taken modulo 24 and written in
    // as many digits as they need, at least two ("25:00:00", "100:00:00"). out holds at
    // least kDurationTextSize bytes; returns out.
    enum { kDurationTextSize = 24 };
    static char* FormatDuration(unsigned long long seconds, char* out);
    // "0" to "59"; "0" for any other value.
    static const char* convertIntToChar(int value);
};
