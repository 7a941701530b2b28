// What the access-method worker tests share: the test clock, a scratch folder to test,
// a real output manager writing its log and error files into a folder of their own, a
// way to run code on a cooperative thread, and small tmpfs mounts for read-only and full
// file systems.
#pragma once

#include "COutputMgr.h"
#include "Clocks.h"
#include "FilePaths.h"
#include "FileReadWriteWorker.h"
#include "LambdaThread.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <functional>
#include <string>
#include <vector>

// Runs a function on a cooperative thread of its own and drives the scheduler until that
// thread has ended, so that its sleeps and yields behave as on a worker's reader thread.
inline void OnThread(std::function<void()> body)
{
    bool ended = false;
    StartThread(std::move(body), &ended);
    ThreadScheduler::RunUntil([&] { return ended; });
    ASSERT_TRUE(ended);
}

// A tmpfs mounted on a folder for the lifetime of the object (root only).
class TmpfsMount {
public:
    TmpfsMount(const std::string& where, const std::string& options) : where_(where)
    {
        mkdir(where.c_str(), 0755);
        mounted_ = mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
        FilePaths::RefreshVolumeTable();
    }
    ~TmpfsMount()
    {
        if (mounted_) {
            umount2(where_.c_str(), MNT_DETACH);
        }
        FilePaths::RefreshVolumeTable();
    }
    bool Mounted() const { return mounted_; }
    bool RemountReadOnly()
    {
        const bool ok = mount("tmpfs", where_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        FilePaths::RefreshVolumeTable();
        return ok;
    }

private:
    std::string where_;
    bool mounted_ = false;
};

#define REQUIRE_MOUNTED(m) \
    if (!(m).Mounted()) GTEST_SKIP() << "mounting a tmpfs is not allowed here (needs root)"

class WorkerRig : public ::testing::Test {
protected:
    // Every clock reading moves the clock on by a millisecond; sleeps jump it.
    Clocks::TestClock clock{1000};
    Clocks::ScopedClock installed{clock};
    ScratchFolder folder;
    ScratchFolder logs;
    COutputMgr out;
    CString statusLine;
    CString errorLine;

    void SetUp() override
    {
        out.SetOutputCStrPtr(&statusLine);
        out.SetErrCStrPtr(&errorLine);
        ASSERT_TRUE(out.SetOutputFile(logs.Posix("log").c_str()));
        ASSERT_TRUE(out.SetErrorFile(logs.Posix("errors").c_str()));
    }
    void TearDown() override { out.CloseFiles(); }

    // The settings of a test of the scratch folder: unpaced, 64 KB transfers, 1 MB files.
    IOTestParameters Settings(const std::string& drivePath = "")
    {
        IOTestParameters p;
        p.drivePath = drivePath.empty() ? folder.Colon().c_str() : drivePath.c_str();
        p.transferSizeKB = 64;
        p.rateKBps = -1;
        p.maxFileSizeMB = 1;
        p.durationMinutes = 1;
        p.rwMethod = 0;
        p.noCache = true;
        return p;
    }

    // What StartWorker derives, without starting the reader thread, so that a test can
    // run one phase at a time.
    void Ready(FileReadWriteWorker& w, const IOTestParameters& p, SInt32 phaseSecs = 2)
    {
        w.SetTestParameters(p);
        w.SetOutputMgr(&out);
        w.fileListPtr = &w.fileList;
        w.fileList.Init();
        w.TransferSize = p.transferSizeKB * 1024;
        w.XFERDelayMS = p.rateKBps > 0 ? SInt32(SInt64(p.transferSizeKB) * 1000 / p.rateKBps) : 0;
        w.ReaderNumber = 0;
        w.FileOpenDelayMS = 0;
        w.minTransfersPerFragment = p.minTransfersPerFragment;
        w.writeSecs = phaseSecs;
        w.readSecs = phaseSecs;
    }

    // The lines of the log or error file so far ("\r"-separated, empty lines dropped).
    std::vector<std::string> Lines(const char* which)
    {
        std::string text = ScratchFolder::ReadAll(logs.Posix(which));
        std::vector<std::string> lines;
        std::string line;
        for (char c : text) {
            if (c == '\r') {
                if (!line.empty()) {
                    lines.push_back(line);
                }
                line.clear();
            } else {
                line += c;
            }
        }
        return lines;
    }
    // How many lines of the file begin with the text.
    int Count(const char* which, const std::string& start)
    {
        int n = 0;
        for (const std::string& line : Lines(which)) {
            n += line.rfind(start, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    // The files the line reached: 1 log, 2 error log (the file bits of its mask).
    int FileMask(const std::string& start)
    {
        return (Count("log", start) > 0 ? 1 : 0) | (Count("errors", start) > 0 ? 2 : 0);
    }

    static std::string Bytes(size_t n, char c) { return std::string(n, c); }
    static bool Exists(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
    static off_t SizeOf(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
    }
    static off_t AllocatedOf(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0 ? off_t(st.st_blocks) * 512 : -1;
    }
};
