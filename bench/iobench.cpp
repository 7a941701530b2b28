// Runs one access-method worker's phase head-less on a folder, under the layer's
// cooperative scheduler and real clock, and prints what the main window would show
// (counts, bytes, average and current rates, peak time, errors) beside what the bench
// measures itself: the achieved rate over the whole phase by its own monotonic clock, the
// rate the whole-millisecond pacing yields, and the CPU the worker spends beside its I/O.
//
//   iobench --folder DIR [--preset ID] [--method 1|2|3] [--rw 1|2] [--size KB] [--rate KBps]
//           [--max MB] [--nocache 0|1] [--seconds N] [--file NAME]
//
// --rw 1 runs a write phase, --rw 2 a read phase (a preset's own method decides otherwise).
// --file names a file already laid out in the folder: the phase writes over it or reads it,
// so that the bench and fio meet the same blocks. Without it, a write phase makes its own
// scratch file and a read phase runs the read preparation first (not timed).
#include "COutputMgr.h"
#include "FilePaths.h"
#include "FileReadWriteWorker.h"
#include "IOTestParameterCollectionMgr.h"
#include "IOTestParameters.h"
#include "LThread.h"
#include "MACWorker.h"
#include "PosixFileWorker.h"
#include "PosixFiles.h"
#include "SelfTestFileWorker.h"

#include <sys/resource.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace {

double NowSeconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double CpuSeconds(bool user)
{
    rusage r;
    getrusage(RUSAGE_SELF, &r);
    const timeval& t = user ? r.ru_utime : r.ru_stime;
    return double(t.tv_sec) + double(t.tv_usec) * 1e-6;
}

class PhaseThread : public LThread {
public:
    PhaseThread(FileReadWriteWorker& w, bool write, bool prepare, bool& finished, double& start, double& end)
        : LThread(false, thread_DefaultStack, threadOption_Suspended),
          w_(w),
          write_(write),
          prepare_(prepare),
          finished_(finished),
          start_(start),
          end_(end)
    {
    }

protected:
    void* Run() override
    {
        if (!write_ && prepare_ && !w_.PrepareForReadPhase(&w_)) {
            std::fprintf(stderr, "the read preparation failed\n");
        } else {
            cpuUser0 = CpuSeconds(true);
            cpuSys0 = CpuSeconds(false);
            start_ = NowSeconds();
            if (write_) {
                w_.WritePhase(&w_);
            } else {
                w_.ReadPhase(&w_);
            }
            end_ = NowSeconds();
            cpuUser1 = CpuSeconds(true);
            cpuSys1 = CpuSeconds(false);
        }
        finished_ = true;
        return nil;
    }

public:
    static double cpuUser0, cpuSys0, cpuUser1, cpuSys1;

private:
    FileReadWriteWorker& w_;
    bool write_;
    bool prepare_;
    bool& finished_;
    double& start_;
    double& end_;
};
double PhaseThread::cpuUser0, PhaseThread::cpuSys0, PhaseThread::cpuUser1, PhaseThread::cpuSys1;

[[noreturn]] void Usage()
{
    std::fprintf(stderr,
                 "usage: iobench --folder DIR [--preset ID] [--method 1|2|3] [--rw 1|2] [--size KB]\n"
                 "               [--rate KBps] [--max MB] [--nocache 0|1] [--seconds N] [--file NAME]\n");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string folder;
    std::string file;
    int preset = -1;
    int method = IOTestParameters::kMacFileAPI;
    int rw = -1;
    int sizeKB = -1;
    int rate = -2;
    int maxMB = -1;
    int noCache = -1;
    int seconds = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char* value = argv[i + 1];
        if (key == "--folder")
            folder = value;
        else if (key == "--file")
            file = value;
        else if (key == "--preset")
            preset = std::atoi(value);
        else if (key == "--method")
            method = std::atoi(value);
        else if (key == "--rw")
            rw = std::atoi(value);
        else if (key == "--size")
            sizeKB = std::atoi(value);
        else if (key == "--rate")
            rate = std::atoi(value);
        else if (key == "--max")
            maxMB = std::atoi(value);
        else if (key == "--nocache")
            noCache = std::atoi(value);
        else if (key == "--seconds")
            seconds = std::atoi(value);
        else
            Usage();
    }
    if (folder.empty() || (argc - 1) % 2 != 0) {
        Usage();
    }
    if (folder.back() != '/') {
        folder += '/';
    }

    IOTestParameters p;
    if (preset >= 0) {
        p.presetID = preset;
        IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(p);
    } else {
        p.presetID = -1;
        IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(p);
    }
    if (rw >= 0) p.rwMethod = rw;
    if (sizeKB > 0) p.transferSizeKB = sizeKB;
    if (rate >= -1) p.rateKBps = rate;
    if (maxMB > 0) p.maxFileSizeMB = maxMB;
    if (noCache >= 0) p.noCache = noCache != 0;
    std::optional<std::string> colon = FilePaths::ToColon(folder);
    p.drivePath = colon ? colon->c_str() : folder.c_str();
    const bool write = p.rwMethod == IOTestParameters::kWritesOnly;

    std::unique_ptr<FileReadWriteWorker> worker;
    switch (method) {
    case IOTestParameters::kSelfTest:
        worker = std::make_unique<SelfTestFileWorker>();
        break;
    case IOTestParameters::kPosixAPI:
        worker = std::make_unique<PosixFileWorker>();
        break;
    default:
        worker = std::make_unique<MACWorker>();
        break;
    }
    FileReadWriteWorker& w = *worker;
    COutputMgr out;  // no files: the lines reach the status texts, as before log files are chosen
    CString status;
    CString errors;
    out.SetOutputCStrPtr(&status);
    out.SetErrCStrPtr(&errors);

    // What StartWorker derives, with a phase budget in seconds instead of minutes.
    w.SetTestParameters(p);
    w.SetOutputMgr(&out);
    w.fileListPtr = &w.fileList;
    w.fileList.Init();
    w.TransferSize = p.transferSizeKB * 1024;
    w.XFERDelayMS = p.rateKBps > 0 ? SInt32(UInt32(p.transferSizeKB) * 1000u / UInt32(p.rateKBps)) : 0;
    w.ReaderNumber = 0;
    w.minTransfersPerFragment = p.minTransfersPerFragment;
    w.writeSecs = seconds;
    w.readSecs = seconds;
    if (!w.PrepareWorker()) {
        std::fprintf(stderr,
                     "the test could not be started: the path may be invalid or leaves no room for a scratch name\n");
        return 1;
    }
    if (!file.empty()) {
        // The laid-out file is taken as the worker's own, so that a write phase writes over it.
        const std::string listed = std::string(p.drivePath.GetChars()) + file;
        const int fd = posix::open((folder + file).c_str(), O_RDONLY | O_NOFOLLOW);
        FileIdentity identity;
        const bool found = fd >= 0 && posix::IdentityOf(fd, identity);
        if (fd >= 0) {
            posix::close(fd);
        }
        if (!found) {
            std::fprintf(stderr, "no file %s%s\n", folder.c_str(), file.c_str());
            return 1;
        }
        w.fileList.AddFile(listed.c_str());
        w.NoteCreatedFile(listed.c_str(), identity);
    }

    bool finished = false;
    double start = 0;
    double end = 0;
    (new PhaseThread(w, write, file.empty(), finished, start, end))->Resume();
    ThreadScheduler::RunUntil([&] { return finished; });

    IOTestResults r;
    w.UpdateStatistics();
    w.GetTestResults(r);
    const double elapsed = end - start;
    const UInt64 bytes = write ? r.bytesWritten : r.bytesRead;
    const UInt32 transfers = write ? r.WQy : r.RQy;
    const double achievedKBps = elapsed > 0 ? double(bytes) / 1024.0 / elapsed : 0;
    const double user = PhaseThread::cpuUser1 - PhaseThread::cpuUser0;
    const double sys = PhaseThread::cpuSys1 - PhaseThread::cpuSys0;
    // Unpaced, a transfer's share of the phase is its I/O time; paced, the timed whole ms.
    const double perTransferUs = transfers == 0       ? 0
                                 : w.XFERDelayMS == 0 ? elapsed * 1e6 / transfers
                                                      : double(w.TotMSUsedByReadsPerHPC()) * 1000.0 / transfers;
    // A transfer's whole interval: its I/O and, paced, its wait for the next slot.
    const double intervalUs = transfers == 0 ? 0 : elapsed * 1e6 / transfers;

    std::printf("settings: %s, method %d, %s, %d KB, rate %d KB/s, delay %d ms, max %d MB, no-cache %d, %d s\n",
                p.testName.GetChars(), method, write ? "writes" : "reads", p.transferSizeKB, p.rateKBps, w.XFERDelayMS,
                p.maxFileSizeMB, p.noCache ? 1 : 0, seconds);
    std::printf("counts: WQy=%u RQy=%u bytesWritten=%llu bytesRead=%llu\n", r.WQy, r.RQy,
                static_cast<unsigned long long>(r.bytesWritten), static_cast<unsigned long long>(r.bytesRead));
    std::printf("rates KB/s: WAv=%u WCr=%u RAv=%u RCr=%u\n", r.WAv, r.WCr, r.RAv, r.RCr);
    std::printf("peak ms: longest=%llu WTm=%u RTm=%u\n", static_cast<unsigned long long>(w.lowestTopReadTime), r.WTm,
                r.RTm);
    std::printf("errors: write=%u read=%u\n", r.writeErrors, r.readErrors);
    std::printf("achieved: %.1f KB/s over %.6f s (%.2f MB/s)\n", achievedKBps, elapsed, achievedKBps / 1024);
    if (w.XFERDelayMS > 0) {
        const double pacedKBps = double(p.transferSizeKB) * 1000.0 / w.XFERDelayMS;
        std::printf("pacing: %.1f KB/s from %d ms per transfer; achieved/paced = %.4f\n", pacedKBps, w.XFERDelayMS,
                    achievedKBps / pacedKBps);
    }
    // getrusage's total is the thread's exact run time; its user/system split is sampled.
    // For the self-test (method 2), which runs the same cycle without I/O, the total is the
    // cycle's own CPU per transfer.
    std::printf(
        "cpu: user %.2f us/transfer, system %.2f us/transfer, total %.2f us/transfer, "
        "transfer time %.1f us/transfer, interval %.1f us/transfer, total/interval = %.4f%%\n",
        transfers ? user * 1e6 / transfers : 0, transfers ? sys * 1e6 / transfers : 0,
        transfers ? (user + sys) * 1e6 / transfers : 0, perTransferUs, intervalUs,
        intervalUs > 0 ? 100.0 * (user + sys) * 1e6 / transfers / intervalUs : 0);
    std::printf("result: kbps=%.1f transfers=%u cpu_us=%.3f io_us=%.1f interval_us=%.1f\n", achievedKBps, transfers,
                transfers ? (user + sys) * 1e6 / transfers : 0, perTransferUs, intervalUs);
    if (file.empty()) {
        w.VCleanupFiles();
    }
    return 0;
}
