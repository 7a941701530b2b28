// One test's settings, copied by assignment wherever a test's settings travel.
#pragma once

#include "CString.h"

class COutputMgr;

class IOTestParameters {
public:
    // How a test reaches its files (accessAPI). The settings keep these numbers; the
    // settings window's menu shows them from item 1.
    enum AccessMethod : SInt32 { kAutoSelect = 0, kMacFileAPI = 1, kSelfTest = 2, kPosixAPI = 3 };
    // What a test does (rwMethod); the settings keep these numbers.
    enum ReadWriteMethod : SInt32 { kWritesThenReads = 0, kWritesOnly = 1, kReadsOnly = 2 };

    IOTestParameters();
    IOTestParameters(IOTestParameters const& other);
    virtual ~IOTestParameters();

    // Copies every field but ratePopupIndex.
    IOTestParameters& operator=(IOTestParameters const& other);

    // Reset the fields that are not texts.
    void InitParameters();
    void ClearParameters();
    // Copies the part a standard preset supplies into out.
    void GetStandardParameters(IOTestParameters& out) const;
    void SetPathValue(char* path);
    // The eleven "Test Parameters - " lines, to the log file.
    void LogToStdOut(COutputMgr& outputMgr);

    bool sharedFile;
    SInt32 reservedInt;
    CString reservedStr1;
    CString reservedStr2;
    CString testName;
    SInt32 presetID;
    SInt32 minTransfersPerFragment;
    SInt32 rateKBps;
    bool flagPane3;
    bool loop;
    SInt32 accessAPI;
    SInt32 rwMethod;
    SInt32 ratePopupIndex;
    SInt32 transferSizeKB;
    SInt32 durationMinutes;
    SInt32 maxFileSizeMB;
    CString drivePath;
    bool pathIsVarnex;
    bool flagPane21;
    bool noCache;

    static CString sm_defaultPath;

    // The first mounted volume that the storage client handles becomes the default path of
    // the records built afterwards; without one (or without the client), the current
    // volume's name and ":".
    static void sm_InitDefaultPath();
    // The scan thread's body: runs the scan, then sets the bool that done points at;
    // -1 at once for a null pointer.
    static SInt32 InitDefaultPathThreadControlFunction(void* done);
    static bool sm_defaultPathInited;
};
