// The one channel for the program's reports: the log file, the error log file, the two
// on-screen lines and the one shared message buffer that every writer takes in turn.
//
// A writer prepares its arguments and hands one line to Write with a destination mask and
// a level: the line is formatted into the shared buffer (at most GetGlobalOutputBufferSize()
// bytes) while the writer holds it. The three buffer calls below do the same by hand.
#pragma once

#include "CString.h"
#include "CriticalRegions.h"

#include <cstdio>

class COutputMgr {
public:
    // Destination bits; they combine.
    enum { outToLogFile = 1, outToErrorFile = 2, outToStatusText = 4, outToErrorText = 8 };
    // A file takes a line when the manager's level is at least the line's level.
    enum outFileLevels { outFileLevel1 = 1, outFileLevel2 = 2 };

    COutputMgr();
    virtual ~COutputMgr();

    COutputMgr(const COutputMgr&) = delete;
    COutputMgr& operator=(const COutputMgr&) = delete;

    // Formats one line into the shared buffer and sends it to the destinations in mask,
    // holding the buffer meanwhile; then yields, as every release of the buffer does.
    void Write(int mask, outFileLevels level, const char* format, ...) __attribute__((format(printf, 4, 5)));

    char* BlockingGetGlobalOutputBuffer();
    void UnBlockingWriteCurrentOutputBuffer(int mask, outFileLevels level);
    void WriteCurrentOutputBuffer(int mask, outFileLevels level);

    void SetOutputCStrPtr(CString* text);
    void SetErrCStrPtr(CString* text);

    bool SetOutputFile(const char* path);
    bool SetErrorFile(const char* path);
    void CloseOutFile();
    void CloseErrFile();
    void CloseFiles();
    char* GetOutFilePath();
    char* GetErrFilePath();

    void SetOutLevel(outFileLevels newLevel);
    char* GetGlobalOutputBuffer();
    int GetGlobalOutputBufferSize() const;
    void SafeEnterOutputCS();
    void SafeLeaveOutputCS();

    static COutputMgr* GetSingletonOutMgrWithoutCreate();

    // Whether opening path as a log file would empty a file that is not one of this
    // program's logs: an existing regular file, not empty, whose first bytes are not the
    // log header. Never blocks on a special file.
    static bool HoldsOtherContents(const char* path);

private:
    // Opening succeeds only when the whole header reached the file.
    bool OpenFile(std::FILE*& file, CString& pathText, const char* path, const char* title);
    void CloseFile(std::FILE*& file, CString& pathText, const char* title);
    // Writes one message line; the first failure since the file was opened, and a failure
    // while the error line is empty, put one line on the error line, so a full volume does
    // not lose the log in silence.
    void WriteToFile(std::FILE* file, bool& failed, CString& pathText, const char* name);

    CString* outText;
    CString* errText;
    char* buffer;
    MPCriticalRegionID region;
    CString outPath;
    CString errPath;
    SInt32 level;
    std::FILE* outFile;
    std::FILE* errFile;
    bool outWriteFailed;
    bool errWriteFailed;

    static COutputMgr* g_singletonOutMgr;
};
