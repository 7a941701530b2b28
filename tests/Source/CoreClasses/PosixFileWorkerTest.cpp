#include "PosixFileWorker.h"

#include "WorkerRig.h"

#include <unistd.h>
#include <filesystem>

namespace {

class PosixFileWorkerTest : public WorkerRig {
protected:
    PosixFileWorker w;
};

}  // namespace

TEST_F(PosixFileWorkerTest, WritesReadsAndPreparesAFullyWrittenSampleFile)
{
    // The program's colon path and a POSIX path both land in the tested folder.
    for (const std::string& path : {folder.Colon(), folder.Posix()}) {
        SCOPED_TRACE(path);
        clock.SetStep(1);
        PosixFileWorker worker;
        IOTestParameters p = Settings(path);
        p.maxFileSizeMB = 2;
        p.rateKBps = 640;  // 64 KB each 100 ms
        Ready(worker, p, 2);
        std::string written;
        std::string sample;
        bool prepared = false;
        OnThread([&] {
            worker.WritePhase(&worker);
            written = ScratchFolder::ReadAll(folder.Posix("IOT0.tio"));
            prepared = worker.PrepareForReadPhase(&worker);
            sample = ScratchFolder::ReadAll(folder.Posix("IOT1.tio"));
            EXPECT_GE(AllocatedOf(folder.Posix("IOT1.tio")), 2 << 20);  // not sparse
            worker.ReadPhase(&worker);
            worker.VCleanupFiles();
        });
        EXPECT_EQ(written, Bytes(worker.results.bytesWritten, 0x1A));
        EXPECT_EQ(worker.results.bytesWritten, UInt64(worker.results.WQy) * 65536);
        EXPECT_GE(worker.results.WQy, 19u);
        ASSERT_TRUE(prepared);
        // 512 bytes of 0x5B at the end of every 128 KiB block, zero bytes elsewhere.
        std::string expected;
        for (int k = 0; k < 16; ++k) {
            expected += Bytes(130560, 0) + Bytes(512, 0x5B);
        }
        EXPECT_EQ(sample, expected);
        // 32 reads fill a pass; the read at the end of the file is not counted.
        EXPECT_GT(worker.results.RQy, 0u);
        EXPECT_EQ(worker.results.bytesRead, UInt64(worker.results.RQy) * 65536);
        EXPECT_EQ(worker.results.readErrors, 0u);
        EXPECT_TRUE(std::filesystem::is_empty(folder.Posix()));
    }
    const std::string name = folder.Colon("IOT1.tio");
    EXPECT_EQ(FileMask("Writer 0 opened file " + folder.Colon("IOT0.tio")), 1);
    EXPECT_EQ(FileMask("Reader 0 opened file " + name), 1);
}

TEST_F(PosixFileWorkerTest, ANameTakenAfterTheProbeIsDroppedAndTheSearchGoesOn)
{
    // A dangling link: the probe opens nothing, so the name looks free, but the exclusive
    // create finds it in use. Its target is never created.
    ASSERT_EQ(symlink(folder.Posix("target").c_str(), folder.Posix("IOT0.tio").c_str()), 0);
    Ready(w, Settings(), 1);
    OnThread([&] { w.WritePhase(&w); });

    EXPECT_EQ(w.fileCounter, 2);
    // Each opening of the file starts it empty again.
    const off_t size = SizeOf(folder.Posix("IOT1.tio"));
    EXPECT_GT(size, 0);
    EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("IOT1.tio")), Bytes(size_t(size), 0x1A));
    EXPECT_EQ(w.results.writeErrors, 0u);
    EXPECT_EQ(Count("errors", "Error opening") + Count("errors", "Error writing"), 0);
    EXPECT_FALSE(Exists(folder.Posix("target")));
    w.VCleanupFiles();
    EXPECT_TRUE(Exists(folder.Posix("IOT0.tio")));
    EXPECT_FALSE(Exists(folder.Posix("IOT1.tio")));
}

TEST_F(PosixFileWorkerTest, OpenErrorsCarryMinusOne)
{
    Ready(w, Settings(), 1);
    OnThread([&] { w.WritePhase(&w); });
    std::filesystem::remove(folder.Posix("IOT0.tio"));
    std::filesystem::create_directory(folder.Posix("IOT0.tio"));
    w.writeSecs = 3;
    OnThread([&] { w.WritePhase(&w); });
    const std::string line = "Error opening file " + folder.Colon("IOT0.tio") + " err no -1 ";
    EXPECT_EQ(FileMask(line), 2);
    EXPECT_GE(w.results.writeErrors, 2u);
    EXPECT_LE(w.results.writeErrors, 4u);
}

TEST_F(PosixFileWorkerTest, SampleFillStopsAtTheFirstShortWriteAndSaysSo)
{
    TmpfsMount full(folder.Posix("full"), "size=1536k");
    REQUIRE_MOUNTED(full);
    IOTestParameters p = Settings(folder.Colon("full:"));
    p.maxFileSizeMB = 4;
    Ready(w, p, 1);
    bool prepared = true;
    OnThread([&] { prepared = w.PrepareForReadPhase(&w); });
    EXPECT_FALSE(prepared);
    EXPECT_EQ(w.results.readErrors, 1u);
    const std::string start =
        "Error writing sample data to file " + folder.Colon("full:IOT0.tio") + " for read test. err no =";
    ASSERT_EQ(Count("errors", start), 1);
    for (const std::string& line : Lines("errors")) {
        if (line.rfind(start, 0) == 0) {
            EXPECT_LT(std::atoi(line.c_str() + start.size()), 131072);  // the bytes of the short write
        }
    }
}

TEST_F(PosixFileWorkerTest, APreparationStoppedBeforeItsFirstWriteFails)
{
    Ready(w, Settings(), 1);
    w.SetStop();
    bool prepared = true;
    OnThread([&] { prepared = w.PrepareForReadPhase(&w); });
    EXPECT_FALSE(prepared);
    EXPECT_EQ(w.results.readErrors, 1u);
    EXPECT_EQ(FileMask("Error writing sample data to file " + folder.Colon("IOT0.tio") + " for read test. err no =0 "),
              2);
}
