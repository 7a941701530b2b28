#include "COutputMgr.h"

#include "CTime.h"
#include "LThread.h"
#include "PosixFiles.h"
#include "ProgramVersion.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The allocation exceeds the size told to writers by 10 bytes, so the last usable index, 1023,
// lies well inside it.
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

// How the two files are named on the error line when a write to them fails.
const char kOutName[] = "log file";
const char kErrName[] = "error log file";

// What every log of this program begins with, whatever its version: the rule and the
// product name before the version.
std::string LogHeaderStart()
{
    return std::string(kHeaderRule) + "\r" + kProductName + " Version ";
}

}  // namespace

COutputMgr* COutputMgr::g_singletonOutMgr = nullptr;

COutputMgr::COutputMgr()
    : outText(nullptr),
      errText(nullptr),
      buffer(new char[kBufferAllocated]),
      region(nullptr),
      level(outFileLevel2),
      outFile(nullptr),
      errFile(nullptr),
      outWriteFailed(false),
      errWriteFailed(false)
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

// Returns with the region still held, so every call must be paired with
// UnBlockingWriteCurrentOutputBuffer or SafeLeaveOutputCS, or other writers wait forever.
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
    // Yielding after the exit lets a waiting thread run while the region is free.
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
        if ((mask & outToLogFile) && outFile != nullptr) {
            WriteToFile(outFile, outWriteFailed, outPath, kOutName);
        }
        if ((mask & outToErrorFile) && errFile != nullptr) {
            WriteToFile(errFile, errWriteFailed, errPath, kErrName);
        }
    }
}

void COutputMgr::WriteToFile(std::FILE* file, bool& failed, CString& pathText, const char* name)
{
    // Each line is flushed at once, so a crash never loses the tail of a long test.
    if (posix::fprintf(file, "%s\r", buffer) >= 0 && posix::fflush(file) == 0) {
        return;
    }
    // Said once, not per line; said again only when the error line has been emptied
    // since (a new test), so that it never looks as if the log were fine.
    if (failed && (errText == nullptr || !errText->IsEmpty())) {
        return;
    }
    failed = true;
    const int error = errno;
    if (errText != nullptr) {
        CString now = CTime::GetCurrentDateTime();
        char line[kBufferSize];
        std::snprintf(line, sizeof line, "Error writing %s %s err no %d %s\r", name, pathText.GetChars(), error,
                      now.GetChars());
        *errText = line;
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
    pathText = path;  // the header and closing lines show its first 255 bytes
    // The file is the one the whole path names, never one named by a cut copy. The layer
    // maps a colon path to its POSIX file; a path that begins with "/" is one.
    file = posix::fopen(path, "w+t");
    if (file == nullptr) {
        return false;
    }
    CString created = CTime::GetCurrentDateTime();
    const bool written =
        posix::fprintf(file, "%s\r", kHeaderRule) >= 0 &&
        posix::fprintf(file, "%s Version %s\r", kProductName, kProductVersion) >= 0 &&
        posix::fprintf(file, "%s\r", kDedication) >= 0 &&
        posix::fprintf(file, "%s %s %s %s\r", title, pathText.GetChars(), "Created at:", created.GetChars()) >= 0 &&
        posix::fprintf(file, "%s\r\r\r", kHeaderRule) >= 0 && posix::fflush(file) == 0;
    if (!written) {
        // A log without its header takes no line either (a full volume): closed, so the
        // caller can say so.
        posix::fclose(file);
        file = nullptr;
        return false;
    }
    return true;
}

void COutputMgr::CloseFile(std::FILE*& file, CString& pathText, const char* title)
{
    // A file that is not open is skipped, which lets the close methods be called repeatedly. The
    // stored path survives the close.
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
    outWriteFailed = false;
    return OpenFile(outFile, outPath, path, kOutTitle);
}

bool COutputMgr::SetErrorFile(const char* path)
{
    CloseErrFile();
    errWriteFailed = false;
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

// Null before the first manager is built and again after it is destroyed, so callers must test the
// result.
COutputMgr* COutputMgr::GetSingletonOutMgrWithoutCreate()
{
    return g_singletonOutMgr;
}

bool COutputMgr::HoldsOtherContents(const char* path)
{
    struct stat status;
    if (path == nullptr || posix::lstat(path, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) {
        return false;
    }
    const std::string header = LogHeaderStart();
    const int fd = posix::open(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return true;  // unreadable: nothing says it is a log
    }
    std::string start(header.size(), '\0');
    std::size_t got = 0;
    while (got < start.size()) {
        const ssize_t n = posix::read(fd, &start[got], start.size() - got);
        if (n <= 0) {
            break;
        }
        got += std::size_t(n);
    }
    posix::close(fd);
    return got < header.size() || start != header;
}
