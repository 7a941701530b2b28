#include "COutputMgr.h"

#include "CTime.h"
#include "LThread.h"
#include "PosixFiles.h"
#include "ProgramVersion.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

const int kBufferAllocated = 1034;
const int kBufferSize = 1024;

const char kProductName[] = "Quelora IO Vantrel";
const char kProductVersion[] = IOT_PROGRAM_VERSION;
const char kDedication[] = "Dedicated to the storage engineers of Quelora, 2009";
const char kHeaderRule[] = "================================================================";
const char kClosingRule[] = "--------------------------------";

const char kOutTitle[] = "Output File:";
const char kErrTitle[] = "Error Log File:";
const char kOutClosingTitle[] = "Closing Output File:";
const char kErrClosingTitle[] = "Closing Error Log File:";

}  // namespace

COutputMgr* COutputMgr::g_singletonOutMgr = nullptr;

COutputMgr::COutputMgr()
    : outText(nullptr),
      errText(nullptr),
      buffer(new char[kBufferAllocated]),
      region(nullptr),
      level(outFileLevel2),
      outFile(nullptr),
      errFile(nullptr)
{
    buffer[0] = 0;
    MPCreateCriticalRegion(&region);
    if (g_singletonOutMgr == nullptr) {
        g_singletonOutMgr = this;
    }
}

COutputMgr::~COutputMgr()
{
    if (g_singletonOutMgr == this) {
        g_singletonOutMgr = nullptr;
    }
    if (region != nullptr) {
        MPDeleteCriticalRegion(region);
    }
    delete[] buffer;
}

char* COutputMgr::BlockingGetGlobalOutputBuffer()
{
    MPEnterCriticalRegion(region, kDurationForever);
    return buffer;
}

void COutputMgr::Write(int mask, outFileLevels messageLevel, const char* format, ...)
{
    char* line = BlockingGetGlobalOutputBuffer();
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(line, size_t(kBufferSize), format, args);
    va_end(args);
    UnBlockingWriteCurrentOutputBuffer(mask, messageLevel);
}

void COutputMgr::UnBlockingWriteCurrentOutputBuffer(int mask, outFileLevels messageLevel)
{
    WriteCurrentOutputBuffer(mask, messageLevel);
    MPExitCriticalRegion(region);
    LThread::Yield();
}

void COutputMgr::WriteCurrentOutputBuffer(int mask, outFileLevels messageLevel)
{
    buffer[kBufferSize - 1] = 0;
    if ((mask & outToStatusText) && outText != nullptr) {
        *outText = buffer;
    }
    if ((mask & outToErrorText) && errText != nullptr) {
        *errText = buffer;
    }
    if (level >= messageLevel) {
        // Each line is flushed at once, so a crash never loses the tail of a long test.
        if ((mask & outToLogFile) && outFile != nullptr) {
            posix::fprintf(outFile, "%s\r", buffer);
            posix::fflush(outFile);
        }
        if ((mask & outToErrorFile) && errFile != nullptr) {
            posix::fprintf(errFile, "%s\r", buffer);
            posix::fflush(errFile);
        }
    }
}

void COutputMgr::SetOutputCStrPtr(CString* text)
{
    outText = text;
}

void COutputMgr::SetErrCStrPtr(CString* text)
{
    errText = text;
}

bool COutputMgr::OpenFile(std::FILE*& file, CString& pathText, const char* path, const char* title)
{
    if (path == nullptr) {
        return false;
    }
    pathText = path;   // the header and closing lines show its first 255 bytes
    // The file is the one the whole path names, never one named by a cut copy. The layer
    // maps a colon path to its POSIX file; a path that begins with "/" is one.
    file = posix::fopen(path, "w+t");
    if (file == nullptr) {
        return false;
    }
    CString created = CTime::GetCurrentDateTime();
    posix::fprintf(file, "%s\r", kHeaderRule);
    posix::fprintf(file, "%s Version %s\r", kProductName, kProductVersion);
    posix::fprintf(file, "%s\r", kDedication);
    posix::fprintf(file, "%s %s %s %s\r", title, pathText.GetChars(), "Created at:", created.GetChars());
    posix::fprintf(file, "%s\r\r\r", kHeaderRule);
    posix::fflush(file);
    return true;
}

void COutputMgr::CloseFile(std::FILE*& file, CString& pathText, const char* title)
{
    if (file == nullptr) {
        return;
    }
    CString closed = CTime::GetCurrentDateTime();
    posix::fprintf(file, "%s\r", kClosingRule);
    posix::fprintf(file, "%s %s %s %s\r", title, pathText.GetChars(), "at:", closed.GetChars());
    posix::fclose(file);
    file = nullptr;
}

bool COutputMgr::SetOutputFile(const char* path)
{
    CloseOutFile();
    return OpenFile(outFile, outPath, path, kOutTitle);
}

bool COutputMgr::SetErrorFile(const char* path)
{
    CloseErrFile();
    return OpenFile(errFile, errPath, path, kErrTitle);
}

void COutputMgr::CloseOutFile()
{
    CloseFile(outFile, outPath, kOutClosingTitle);
}

void COutputMgr::CloseErrFile()
{
    CloseFile(errFile, errPath, kErrClosingTitle);
}

void COutputMgr::CloseFiles()
{
    CloseErrFile();
    CloseOutFile();
}

char* COutputMgr::GetOutFilePath()
{
    return outPath.GetChars();
}

char* COutputMgr::GetErrFilePath()
{
    return errPath.GetChars();
}

void COutputMgr::SetOutLevel(outFileLevels newLevel)
{
    level = newLevel;
}

char* COutputMgr::GetGlobalOutputBuffer()
{
    return buffer;
}

int COutputMgr::GetGlobalOutputBufferSize() const
{
    return kBufferSize;
}

void COutputMgr::SafeEnterOutputCS()
{
    MPEnterCriticalRegion(region, kDurationForever);
}

void COutputMgr::SafeLeaveOutputCS()
{
    MPExitCriticalRegion(region);
}

COutputMgr* COutputMgr::GetSingletonOutMgrWithoutCreate()
{
    return g_singletonOutMgr;
}
