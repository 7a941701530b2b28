/*
 * Reads two clocks and turns times into text. GetCurrentTime uses the steady clock and suits
 * differences, while GetCurrentDateTime reads the wall clock for display. FormatDuration hands
 * times below one day to FormatTime and writes longer ones itself. The two-digit fields, except in
 * those longer times, come from AppendTwoDigits, which appends to text that must already be
 * terminated.
 */
#include "CTime.h"

#include "Clocks.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};

// A field of two digits, "0" put before values below 10.
void AppendTwoDigits(char* out, int value)
{
    if (value < 10) {
        std::strcat(out, "0");
    }
    std::strcat(out, CTime::convertIntToChar(value));
}

}  // namespace

UInt32 CTime::GetCurrentTime()
{
    UInt32 seconds = 0;
    GetSteadyDateTime(&seconds);
    return seconds;
}

CString CTime::GetCurrentDateTime()
{
    DateTimeRec now;
    GetTime(&now);

    CString text;
    // dayOfWeek and month count from 1, with 1 for Sunday and January. A value outside the tables
    // gives an empty name instead of a read past them.
    const char* weekday = (now.dayOfWeek >= 1 && now.dayOfWeek <= 7) ? kWeekdays[now.dayOfWeek - 1] : "";
    const char* month = (now.month >= 1 && now.month <= 12) ? kMonths[now.month - 1] : "";
    text.Append(weekday, UInt8(std::strlen(weekday)));
    text.Append(" ", 1);
    text.Append(month, UInt8(std::strlen(month)));
    text.Append(" ", 1);
    text.Append(SInt32(now.day));
    text.Append(", ", 2);
    text.Append(SInt32(now.year));
    text.Append(" ", 1);
    char clock[16] = "";
    AppendTwoDigits(clock, now.hour);
    std::strcat(clock, ":");
    AppendTwoDigits(clock, now.minute);
    std::strcat(clock, ":");
    AppendTwoDigits(clock, now.second);
    text.Append(clock, UInt8(std::strlen(clock)));
    return text;
}

char* CTime::FormatTime(unsigned long seconds, char* out)
{
    out[0] = 0;
    DateTimeRec split;
    // The date epoch begins at midnight, so a remainder below 86400 converts straight to hours,
    // minutes and seconds.
    SecondsToDate(UInt32(seconds % 86400), &split);  // only the time of day is used
    if (split.hour != 0) {
        AppendTwoDigits(out, split.hour);
        std::strcat(out, ":");
    }
    // Minutes stay once hours are written, even when zero: 3600 gives "01:00:00", 65 gives "01:05"
    // and 5 gives "05".
    if (split.hour != 0 || split.minute != 0) {
        AppendTwoDigits(out, split.minute);
        std::strcat(out, ":");
    }
    AppendTwoDigits(out, split.second);
    return out;
}

char* CTime::FormatDuration(unsigned long long seconds, char* out)
{
    const unsigned long long hours = seconds / 3600;
    if (hours < 24) {
        return FormatTime(static_cast<unsigned long>(seconds), out);
    }
    // 90000 seconds give 25 hours and "25:00:00". The largest 64-bit count has 16 hour digits, so
    // with ":mm:ss" and the NUL it takes 23 bytes.
    std::snprintf(out, kDurationTextSize, "%02llu:%02u:%02u", hours, unsigned(seconds / 60 % 60),
                  unsigned(seconds % 60));
    return out;
}

// The result points into a constant table, so it stays valid and callers must not write to it or
// free it.
const char* CTime::convertIntToChar(int value)
{
    static const char* const kTexts[60] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
                                           "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23",
                                           "24", "25", "26", "27", "28", "29", "30", "31", "32", "33", "34", "35",
                                           "36", "37", "38", "39", "40", "41", "42", "43", "44", "45", "46", "47",
                                           "48", "49", "50", "51", "52", "53", "54", "55", "56", "57", "58", "59"};
    if (value < 0 || value >= 60) {
        return kTexts[0];
    }
    return kTexts[value];
}
