/*
 * Runs the worker's write, read-preparation and read phases on real files in a scratch folder,
 * then checks the counters, the log lines and the bytes left on disk. The usual path is that
 * Settings makes a record, Ready gives it to a worker with a run length in seconds, and OnThread
 * runs the phases; the looped test goes through StartWorker instead. Phases of one worker share
 * its counters and its running number for IOTn.tio names, so their order decides which file a
 * later phase uses. Small tmpfs mounts stand in for read-only and full disks.
 */
#include "MACWorker.h"

#include "Files.h"
#include "PosixFiles.h"
#include "WorkerRig.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <filesystem>

namespace {

// The test framework builds a new fixture for each test, so w starts with fresh counters. Tests
// that need a clean worker for a second run or for several cases make their own.
class MACWorkerTest : public WorkerRig {
protected:
    MACWorker w;
};

// The bytes the user may still write on the file system holding path.
UInt64 FreeBytes(const std::string& path)
{
    struct statvfs vfs;
    statvfs(path.c_str(), &vfs);
    // f_bavail counts in units of f_frsize, not f_bsize. The cast comes before the multiplication
    // so that the product is formed in 64 bits.
    return UInt64(vfs.f_bavail) * vfs.f_frsize;
}

// Pages of the file that are in the page cache now.
size_t ResidentPages(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    const off_t size = lseek(fd, 0, SEEK_END);
    // Mapping a file does not read it in, so mincore reports what the cache already held, not
    // pages loaded by this function. The file must not be empty, because mmap rejects a length of
    // zero.
    void* map = mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, fd, 0);
    // Rounds up to whole pages of 4096 bytes: 1 MiB gives 256, one byte more gives 257. mincore
    // fills one byte per page, so this is also the size of the vector.
    const size_t pages = (size_t(size) + 4095) / 4096;
    std::vector<unsigned char> in(pages);
    mincore(map, size_t(size), in.data());
    munmap(map, size_t(size));
    ::close(fd);
    size_t resident = 0;
    for (unsigned char c : in) {
        // Only the lowest bit of each byte says whether the page is resident; the others carry no
        // promise.
        resident += c & 1;
    }
    return resident;
}

// The open flags of this process's descriptor of the file, or -1 when none is open.
long OpenFlagsOf(const std::string& path)
{
    // Each entry here is a link from a descriptor number to its open file. The entry whose target
    // equals path gives the number, and fdinfo for that number gives the flags. The path has to be
    // absolute and free of symbolic links, as the kernel reports it, or nothing matches.
    DIR* fds = opendir("/proc/self/fd");
    long flags = -1;
    while (dirent* e = readdir(fds)) {
        char target[PATH_MAX] = {};
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        // readlink adds no closing zero, so the array starts out zeroed and its last byte is held
        // back. Entries that are not links, such as "." and "..", make readlink fail and are
        // passed over.
        if (readlink(link.c_str(), target, sizeof target - 1) > 0 && path == target) {
            const std::string info = ScratchFolder::ReadAll(std::string("/proc/self/fdinfo/") + e->d_name);
            const size_t at = info.find("flags:");
            // The kernel prints the flags in octal, hence base 8. Adding 6 steps over "flags:",
            // and strtol skips the white space that follows.
            flags = std::strtol(info.c_str() + at + 6, nullptr, 8);
        }
    }
    closedir(fds);
    return flags;
}

}  // namespace

TEST_F(MACWorkerTest, WritePhaseFillsItsScratchFileWith0x1AAtThePacedRate)
{
    clock.SetStep(1);
    IOTestParameters p = Settings();
    p.rateKBps = 640;  // 64 KB each 100 ms
    Ready(w, p, 3);
    OnThread([&] { w.WritePhase(&w); });

    const std::string file = folder.Posix("IOT0.tio");
    EXPECT_EQ(ScratchFolder::ReadAll(file), Bytes(1 << 20, 0x1A));
    // Three seconds with a transfer each 100 ms make 30, give or take one at the ends of the
    // phase.
    EXPECT_GE(w.results.WQy, 29u);
    EXPECT_LE(w.results.WQy, 31u);
    EXPECT_EQ(w.results.bytesWritten, UInt64(w.results.WQy) * 65536);
    EXPECT_EQ(w.results.writeErrors, 0u);
    EXPECT_TRUE(w.results.hasWrite);
    EXPECT_EQ(w.totalWriteSecs, 3u);
    // One transfer more or less shifts the rate by 64 / 3, about 21.3 KB/s, which the tolerance of
    // 25 covers.
    EXPECT_NEAR(double(w.results.bytesWritten) / 3 / 1024, 640.0, 25.0);
    EXPECT_EQ(w.fileCounter, 1);
    // 16 transfers fill the file; the phase then rewrites it from its start.
    const std::string opened = "Writer 0 opened file " + folder.Colon("IOT0.tio") + " ";
    // About 30 transfers at 16 per pass take one full pass and part of a second, so the file is
    // opened twice. It is the same file both times, which is why fileCounter stays at 1.
    EXPECT_EQ(Count("log", opened), 2);
    // A mask of 1 goes with lines found in the log, 2 with lines found in the errors file and 3
    // with lines found in both.
    EXPECT_EQ(FileMask(opened), 1);

    EXPECT_EQ(w.VCleanupFiles(), 0);
    EXPECT_FALSE(Exists(file));
}

TEST_F(MACWorkerTest, ReadPreparationWrites0x5BBlocksThatTheReadPhaseReadsBack)
{
    clock.SetStep(1);
    IOTestParameters p = Settings();
    p.maxFileSizeMB = 5;
    p.transferSizeKB = 1024;
    p.rateKBps = 10240;  // 1 MB each 100 ms
    Ready(w, p, 3);
    bool prepared = false;
    std::string sample;
    OnThread([&] {
        prepared = w.PrepareForReadPhase(&w);
        // Taken between the two phases, so the check sees exactly what the preparation left
        // behind.
        sample = ScratchFolder::ReadAll(folder.Posix("IOT0.tio"));
        w.ReadPhase(&w);
    });

    ASSERT_TRUE(prepared);
    // 4 MiB blocks up to the sample size of 5 MiB (the last one cut to it), physically
    // written.
    EXPECT_EQ(sample, Bytes(5 << 20, 0x5B));
    // Allocated space of at least the file's length rules out a sparse file, whose holes could be
    // read without touching the disk.
    EXPECT_GE(AllocatedOf(folder.Posix("IOT0.tio")), 5 << 20);
    EXPECT_EQ(w.sampleSpec.vRefNum, Volumes::RefNumOfPOSIXPath(folder.Posix().c_str()));
    // Five reads and the end-of-file read per pass; the last is an attempt, not a read.
    const std::string eof = "EOF detected reader 0 file " + folder.Colon("IOT0.tio") + " err no =-39 ";
    const int passes = Count("log", eof);
    EXPECT_GE(passes, 3);
    // (A phase may end after a pass's last read, before its end-of-file read.)
    const UInt32 fullPasses = w.results.RQy / 5;
    // With 27 reads, 27 / 5 = 5 full passes go with 5 end-of-file lines. If the phase stops right
    // after read 25, only 4 such lines exist, and 4 + 1 = 5 is accepted too.
    EXPECT_TRUE(UInt32(passes) == fullPasses || (w.results.RQy % 5 == 0 && UInt32(passes) + 1 == fullPasses))
        << passes << " passes, " << w.results.RQy << " reads";
    // Each read is 1 MiB, so shifting the count by 20 gives the bytes. This would not hold if the
    // end-of-file attempts were counted in RQy.
    EXPECT_EQ(w.results.bytesRead, UInt64(w.results.RQy) << 20);
    EXPECT_EQ(w.results.readErrors, 0u);
    EXPECT_EQ(FileMask(eof), 1);
    EXPECT_EQ(FileMask("Preparing reader 0 for read test. "), 3);
    EXPECT_EQ(FileMask("Finishing prepration for read test... "), 3);
    EXPECT_EQ(FileMask("Reader 0 opened file " + folder.Colon("IOT0.tio")), 1);
}

TEST_F(MACWorkerTest, ScratchNameSearchPassesOverNamesInUseAndLeavesThemAlone)
{
    for (int i = 0; i < 5; ++i) {
        ScratchFolder::Write(folder.Posix("IOT" + std::to_string(i) + ".tio"), "keep");
    }
    std::string path = folder.Colon();
    path.pop_back();  // no trailing ":": the search adds one
    IOTestParameters p = Settings(path);
    Ready(w, p, 1);
    OnThread([&] { w.WritePhase(&w); });

    // Numbers 0 to 4 are passed over and 5 is taken, which leaves the counter at 6.
    EXPECT_EQ(w.fileCounter, 6);
    EXPECT_EQ(SizeOf(folder.Posix("IOT5.tio")), 1 << 20);
    w.VCleanupFiles();
    EXPECT_FALSE(Exists(folder.Posix("IOT5.tio")));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("IOT" + std::to_string(i) + ".tio")), "keep");
    }
}

TEST_F(MACWorkerTest, AFileThatCannotBeOpenedIsTriedOncePerSecond)
{
    IOTestParameters p = Settings();
    Ready(w, p, 1);
    OnThread([&] { w.WritePhase(&w); });
    // The user puts a folder where the worker's file was.
    std::filesystem::remove(folder.Posix("IOT0.tio"));
    std::filesystem::create_directory(folder.Posix("IOT0.tio"));
    // The worker still has the name IOT0.tio from its first run, so it meets the folder instead of
    // searching for a free name; only the run length needs setting.
    w.writeSecs = 10;
    OnThread([&] { w.WritePhase(&w); });

    const std::string line =
        "Error opening file " + folder.Colon("IOT0.tio") + " " + folder.Posix("IOT0.tio") + " err no 21 ";
    // Ten seconds at one try per second make 10 errors, with one either way allowed. Without the
    // wait between tries the count would be far higher.
    EXPECT_GE(w.results.writeErrors, 9u);
    EXPECT_LE(w.results.writeErrors, 11u);
    EXPECT_EQ(Count("errors", line), int(w.results.writeErrors));
    EXPECT_EQ(FileMask(line), 2);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the error text begins with the line.
    EXPECT_EQ(std::string(errorLine.GetChars()).rfind(line, 0), 0u);
    w.VCleanupFiles();
    EXPECT_TRUE(std::filesystem::is_directory(folder.Posix("IOT0.tio")));
}

TEST_F(MACWorkerTest, ReadOnlyFileSystem)
{
    TmpfsMount ro(folder.Posix("ro"), "size=4m");
    REQUIRE_MOUNTED(ro);
    // Written now because the volume takes no more files once it is remounted.
    ScratchFolder::Write(folder.Posix("ro/shared.dat"), Bytes(2 << 20, 'S'));
    ASSERT_TRUE(ro.RemountReadOnly());

    // Writes: one open error per second, with EROFS.
    IOTestParameters p = Settings(folder.Colon("ro:"));
    Ready(w, p, 3);
    // Starts as true so that the false expected below can only come from the preparation.
    bool prepared = true;
    OnThread([&] {
        w.WritePhase(&w);
        prepared = w.PrepareForReadPhase(&w);
    });
    const std::string open =
        "Error opening file " + folder.Colon("ro:IOT0.tio") + " " + folder.Posix("ro/IOT0.tio") + " err no 30 ";
    EXPECT_EQ(FileMask(open), 2);
    EXPECT_GE(w.results.writeErrors, 2u);
    EXPECT_LE(w.results.writeErrors, 4u);
    // The sample file cannot be made: the platform's result for the error, one read error.
    EXPECT_FALSE(prepared);
    // The failed write phase used up IOT0.tio, so the sample is tried as IOT1.tio. This line
    // carries the platform result derived from EROFS, whereas the open error above shows the bare
    // errno 30.
    const std::string create = "Error: could not create sample file for read test " + folder.Colon("ro:IOT1.tio") +
                               " err no " + std::to_string(Files::ResultForErrno(EROFS)) + " ";
    EXPECT_EQ(FileMask(create), 2);
    EXPECT_EQ(w.results.readErrors, 1u);

    // A shared file on a read-only volume is read: the read phase only reads.
    MACWorker reader;
    IOTestParameters shared = Settings(folder.Colon("ro:shared.dat"));
    shared.sharedFile = true;
    Ready(reader, shared, 2);
    OnThread([&] {
        prepared = reader.PrepareForReadPhase(&reader);
        reader.ReadPhase(&reader);
    });
    EXPECT_TRUE(prepared);
    EXPECT_GT(reader.results.RQy, 0u);
    EXPECT_EQ(reader.results.readErrors, 0u);
}

TEST_F(MACWorkerTest, FullFileSystem)
{
    TmpfsMount full(folder.Posix("full"), "size=8m");
    REQUIRE_MOUNTED(full);
    ScratchFolder::Write(folder.Posix("full/other"), Bytes(3 << 20, 'o'));
    // Measured before the worker writes anything; the size of the sample is later compared with
    // this number.
    const UInt64 freeBytes = FreeBytes(folder.Posix("full"));

    IOTestParameters p = Settings(folder.Colon("full:"));
    p.maxFileSizeMB = 100;
    p.transferSizeKB = 1024;
    Ready(w, p, 3);
    bool prepared = false;
    off_t sampleSize = -1;
    OnThread([&] {
        w.WritePhase(&w);
        // Deleting the write phase's file gives its space back. Without this the volume would
        // still be full, and the sample could not reach freeBytes.
        w.VCleanupFiles();
        prepared = w.PrepareForReadPhase(&w);
        sampleSize = SizeOf(folder.Posix("full/IOT1.tio"));
        w.ReadPhase(&w);
    });
    // Each write that finds no room: errno ENOSPC, one error and one line; the file's
    // earlier writes went well, so the next try follows at once.
    const std::string write = "Error writing file " + folder.Colon("full:IOT0.tio") + " err no =28 ";
    EXPECT_EQ(FileMask(write), 2);
    EXPECT_GE(w.results.writeErrors, 1u);
    EXPECT_EQ(Count("errors", write), int(w.results.writeErrors));
    // The sample is sized to the free bytes, with the warning, and read.
    const std::string warning =
        "Warning: not enough space on disk; read test file is smaller than maximum size "
        "requested. Available space = (high 0 low " +
        std::to_string(freeBytes) + ") bytes ";
    EXPECT_EQ(FileMask(warning), 3);
    EXPECT_TRUE(prepared);
    EXPECT_EQ(sampleSize, off_t(freeBytes));
    EXPECT_EQ(Count("errors", "Error writing sample data"), 0);
    EXPECT_EQ(w.results.readErrors, 0u);
    EXPECT_GT(w.results.RQy, 0u);
    EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("full/other")), Bytes(3 << 20, 'o'));
}

// With less free space than the maximum file size, the sample is as large as the free
// space, whether or not that is a whole number of fill blocks, and the read test runs.
TEST_F(MACWorkerTest, LowFreeSpaceGivesASmallerSampleThatIsRead)
{
    // The fill blocks are 4 MiB, so 20m is exactly 5 of them, 22m is 5.5, and 23040k, or 22.5 MiB,
    // is 5.625. The last two sizes end in a partial block.
    for (const char* size : {"20m", "22m", "23040k"}) {
        SCOPED_TRACE(size);
        TmpfsMount low(folder.Posix("low"), std::string("size=") + size);
        REQUIRE_MOUNTED(low);
        const UInt64 freeBytes = FreeBytes(folder.Posix("low"));
        // A new worker for each size keeps the sample's name at IOT0.tio and starts the counters
        // from zero.
        MACWorker worker;
        IOTestParameters p = Settings(folder.Colon("low:"));
        p.maxFileSizeMB = 100;
        p.transferSizeKB = 1024;
        Ready(worker, p, 2);
        bool prepared = false;
        off_t sampleSize = -1;
        OnThread([&] {
            prepared = worker.PrepareForReadPhase(&worker);
            sampleSize = SizeOf(folder.Posix("low/IOT0.tio"));
            worker.ReadPhase(&worker);
            worker.VCleanupFiles();
        });
        ASSERT_TRUE(prepared);
        EXPECT_EQ(sampleSize, off_t(freeBytes));
        EXPECT_GT(worker.results.RQy, 0u);
        EXPECT_EQ(worker.results.readErrors, 0u);
        const std::string warning =
            "Warning: not enough space on disk; read test file is smaller than maximum size "
            "requested. Available space = (high 0 low " +
            std::to_string(freeBytes) + ") bytes ";
        EXPECT_GE(Count("errors", warning), 1);
    }
}

TEST_F(MACWorkerTest, StopIsSeenDuringALongPacingSleep)
{
    IOTestParameters p = Settings();
    p.transferSizeKB = 8192;
    p.rateKBps = 2;  // more than an hour per transfer
    Ready(w, p, 100000);
    // 8192 KB at 2 KB per second take 4096 seconds, which is this many milliseconds.
    ASSERT_EQ(w.XFERDelayMS, 4096000);
    bool stopperRan = false;
    // Started ahead of the write phase, so that the stop arrives one second into the long wait.
    StartThread(
        [&] {
            LThread::sThread->Sleep(1000);
            w.SetStop();
        },
        &stopperRan);
    const UInt64 start = clock.Now();
    OnThread([&] { w.WritePhase(&w); });

    EXPECT_TRUE(stopperRan);
    EXPECT_EQ(w.results.WQy, 0u);
    // The clock counts microseconds: the stop comes at about 1 second and must be noticed before
    // 2, not after the 4096 seconds of the full wait.
    EXPECT_LT(clock.Now() - start, 2'000'000u);
    EXPECT_EQ(SizeOf(folder.Posix("IOT0.tio")), 0);
}

TEST_F(MACWorkerTest, SharedFileIsNeverWrittenNorDeletedInALoopedMixedRun)
{
    clock.SetStep(1);
    const std::string user = Bytes(3 << 20, 'U');
    ScratchFolder::Write(folder.Posix("shared.dat"), user);
    IOTestParameters p = Settings(folder.Colon("shared.dat"));
    p.sharedFile = true;
    p.loop = true;
    p.rateKBps = 64;  // a transfer a second
    w.SetTestParameters(p);
    w.SetOutputMgr(&out);
    ASSERT_TRUE(w.StartWorker());
    bool stopperRan = false;
    StartThread(
        [&] {
            LThread::sThread->Sleep(150'000);  // two and a half passes of 60 s
            w.SetStop();
        },
        &stopperRan);
    // StartWorker gives the worker a thread of its own, so the test drives the scheduler until the
    // worker is done instead of calling a phase through OnThread.
    ThreadScheduler::RunUntil([&] { return w.IsDone(); });
    ASSERT_TRUE(w.IsDone());

    EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("shared.dat")), user);
    // The writer works on its own IOT0.tio in the same folder, and only the reader opens the
    // shared file.
    EXPECT_EQ(Count("log", "Writer 0 opened file " + folder.Colon("shared.dat")), 0);
    EXPECT_GT(Count("log", "Reader 0 opened file " + folder.Colon("shared.dat")), 1);
    EXPECT_GT(Count("log", "Writer 0 opened file " + folder.Colon("IOT0.tio")), 1);
    EXPECT_EQ(w.results.writeErrors + w.results.readErrors, 0u);
}

TEST_F(MACWorkerTest, NoCacheGoesDirectOnThisFileSystemAndColdBufferedWhenRefused)
{
    clock.SetStep(1);
    struct Case {
        bool noCache;
        bool refuse;
        bool direct;
        bool cachedAfter;
    };
    // In the middle case direct I/O is refused, so the file is opened without O_DIRECT, yet no
    // page of it may be left in the cache afterwards. Only the last case, where caching is wanted,
    // leaves pages behind.
    const Case cases[] = {{true, false, true, false}, {true, true, false, false}, {false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "noCache " << c.noCache << " refused " << c.refuse);
        posix::SetDirectIORefused(c.refuse);
        MACWorker worker;
        IOTestParameters p = Settings();
        p.noCache = c.noCache;
        p.rateKBps = 640;
        Ready(worker, p, 1);
        const std::string file = folder.Posix("IOT0.tio");
        long flags = -1;
        bool looked = false;
        StartThread(
            [&] {
                // At 640 KB/s a 64 KB transfer falls due each 100 ms, so 350 ms lies midway
                // between two of them.
                LThread::sThread->Sleep(350);  // between two paced transfers
                flags = OpenFlagsOf(file);
            },
            &looked);
        OnThread([&] { worker.WritePhase(&worker); });
        // The refusal is set outside the worker and would outlast this test. It is lifted before
        // the asserts because a failing assert leaves the test at once.
        posix::SetDirectIORefused(false);
        ASSERT_TRUE(looked);
        // Needed before the flag test: -1 has all its bits set, so a file that was not open would
        // look like a direct one.
        ASSERT_GE(flags, 0);
        EXPECT_EQ((flags & O_DIRECT) != 0, c.direct);
        EXPECT_EQ(ResidentPages(file) > 0, c.cachedAfter);
        worker.VCleanupFiles();
    }
}

TEST_F(MACWorkerTest, ATransferBufferThatCannotBeHadFailsTheStartAndThePhase)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator aborts instead of failing an allocation";
#endif
    IOTestParameters p = Settings();
    p.transferSizeKB = 1 << 20;  // 1 GiB transfers, in a process limited to far less
    auto child = [&] {
        long pages = 0;
        std::sscanf(ScratchFolder::ReadAll("/proc/self/statm").c_str(), "%ld", &pages);
        rlimit cap;
        // The first number in statm is the address space in pages, the same quantity that
        // RLIMIT_AS limits. Adding 256 MiB leaves room for small allocations, while the 1 GiB
        // buffer cannot fit.
        cap.rlim_cur = cap.rlim_max = rlim_t(pages) * 4096 + (256u << 20);
        setrlimit(RLIMIT_AS, &cap);
        MACWorker starting;
        starting.SetTestParameters(p);
        // The exit code collects two results: 1 means that the start succeeded, 2 that the phase
        // did not end with exactly one write error and no writes. Only 0 means that both failed as
        // expected.
        int code = starting.StartWorker() ? 1 : 0;
        MACWorker phase;
        Ready(phase, p, 1);
        phase.WritePhase(&phase);
        code |= phase.results.writeErrors == 1 && phase.results.WQy == 0 ? 0 : 2;
        // Leaves without running destructors, so the child does not tear down the fixture and the
        // parent can still read the log files.
        _exit(code);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), "");
    // The child wrote this line before it ended, and the parent reads it from the same folder. 12
    // is ENOMEM.
    EXPECT_EQ(FileMask("Error writing file " + folder.Colon() + " err no =12 "), 2);
}

TEST_F(MACWorkerTest, TransferTimesFeedThePeakTheSumsAndTheThresholdWarnings)
{
    clock.SetStep(2000);  // every transfer measures 2 ms
    IOTestParameters p = Settings();
    Ready(w, p, 1);
    // Each transfer takes 2 ms against a threshold of 1, so all of them count as over it. The
    // maximum of 2 limits the warnings logged, not that count.
    w.SetReadThresholdWatch(1);
    w.SetReadOverThresholdWarnMax(2);
    OnThread([&] { w.WritePhase(&w); });

    ASSERT_GT(w.results.WQy, 2u);
    // Only a write phase has run, so the counters named for reads hold write times here. At 2 ms
    // each, 10 transfers would add up to 20.
    EXPECT_EQ(w.lowestTopReadTime, 2u);
    EXPECT_EQ(w.TotMSUsedByReadsPerHPC(), 2 * w.results.WQy);
    EXPECT_EQ(w.TotTicksUsedByReads(), 2 * w.results.WQy);
    EXPECT_EQ(UInt32(w.GetReadsOverThreshold()), w.results.WQy);
    EXPECT_EQ(w.thresholdWarnings, 2);
    EXPECT_EQ(Count("log", "WARNING: Write Over Threshold reader 0 MS=2 at time "), 2);
    EXPECT_EQ(FileMask("WARNING: Write Over Threshold reader 0 MS=2 "), 3);
    EXPECT_EQ(FileMask("WARNING: Maximum number of write threshold warnings reached on reader 0 at time "), 3);
}
