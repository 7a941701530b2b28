#include "MACWorker.h"
#include "PosixFileWorker.h"

#include "WorkerRig.h"

#include <memory>

namespace {

class TransferCycleTest : public WorkerRig {};

}  // namespace

// A shared file that gives the read phase nothing it counts (empty, or, through a
// stream, shorter than one transfer) ends each pass at once; the passes come a second
// apart, not thousands a second into the log.
TEST_F(TransferCycleTest, APassThatReadsNothingIsRetriedASecondLater)
{
    struct Case {
        const char* worker;
        size_t bytes;
    };
    const Case cases[] = {{"MAC", 0}, {"Posix", 0}, {"Posix", 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.worker << " " << c.bytes << " bytes");
        std::unique_ptr<FileReadWriteWorker> w;
        if (std::string(c.worker) == "MAC") {
            w = std::make_unique<MACWorker>();
        } else {
            w = std::make_unique<PosixFileWorker>();
        }
        ScratchFolder::Write(folder.Posix("shared.dat"), Bytes(c.bytes, 'U'));
        IOTestParameters p = Settings(folder.Colon("shared.dat"));
        p.sharedFile = true;
        Ready(*w, p, 5);
        const int before = Count("log", "EOF detected reader 0 file " + folder.Colon("shared.dat"));
        bool prepared = false;
        OnThread([&] {
            prepared = w->PrepareForReadPhase(w.get());
            w->ReadPhase(w.get());
        });
        ASSERT_TRUE(prepared);
        const int passes = Count("log", "EOF detected reader 0 file " + folder.Colon("shared.dat")) - before;
        EXPECT_GE(passes, 4);
        EXPECT_LE(passes, 6);
        EXPECT_EQ(w->results.RQy, 0u);
        EXPECT_EQ(w->results.readErrors, 0u);
        EXPECT_EQ(ScratchFolder::ReadAll(folder.Posix("shared.dat")), Bytes(c.bytes, 'U'));
    }
}
