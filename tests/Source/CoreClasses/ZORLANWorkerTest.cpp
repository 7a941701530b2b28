/*
 * Drives a ZORLANWorker against a FakeZorlan that stands behind the loader's static client and
 * admin pointers, so paths, bandwidth reservations, file calls and failures can be set up and read
 * back. Tests either call one step of the worker directly or run a whole phase on a cooperative
 * thread, where sleeps move the test clock instead of waiting. Results are judged from three
 * places: the worker's counters, the text of its log and error files, and the fake's record of
 * calls. The loader pointers, the volume table, the dialog presenter and the default path are
 * shared beyond one test, so whatever a test changes there has to be put back or set again before
 * the next one.
 */
#include "ZORLANWorker.h"

#include "COutputMgr.h"
#include "Clocks.h"
#include "Dialogs.h"
#include "FakeZorlan.h"
#include "FilePaths.h"
#include "HostDialogs.h"
#include "IOTestParameters.h"
#include "LambdaThread.h"
#include "ScratchFolder.h"
#include "ZORLANLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Op = FakeZorlan::Op;

// Answers dialogs at once, so a worker that raises an alert does not wait for a user. Alerts are
// kept in the order shown and stay there until a test clears them; a save request gets no path and
// leaves no trace.
class RecordingPresenter : public Host::DialogPresenter {
public:
    SInt16 PresentAlert(const Host::AlertRequest& request) override
    {
        alerts.push_back(request);
        return 1;
    }
    std::optional<std::string> PresentSave(const Host::SaveRequest&) override { return std::nullopt; }
    std::vector<Host::AlertRequest> alerts;
};

// Loads the expected wording from the same indexed strings the worker uses, so a test names a
// string number and survives a change of wording. The result is a copy, since the local text ends
// with the call.
std::string Item(int index)
{
    CString text;
    text.LoadString(index);
    return text.GetChars();
}

// Counts overlapping matches too, because the search resumes one character after each hit: "aa"
// occurs twice in "aaa". An empty search text would match at each position and at the end.
int Occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++n;
    }
    return n;
}

// Volumes Home, Root, "san" (-103, on the shared storage) and "other" (-104); the fake
// client and admin installed in the loader; the log and error files in a scratch folder.
class ZORLANWorkerTest : public ::testing::Test {
protected:
    // Leaves the loader as if both plug-ins had been loaded, then opens the output files and
    // configures the worker. StartUpAlerts also calls this by hand after TearDown, so it has to
    // work repeatedly on the same fixture object.
    void SetUp() override
    {
        fake.handledVolumes = {-103};
        CFStringRef text =
            CFStringCreateWithCString(kCFAllocatorSystemDefault, folder.Posix().c_str(), kCFStringEncodingMacRoman);
        CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorSystemDefault, text, kCFURLPOSIXPathStyle, true);
        // Any folder will do for the bundles: the start-up check needs them non-null, while the
        // calls go to the fake. Each Create call returns a reference of its own, so one can be
        // released without the other, as the start-up cases do.
        ZORLANLoader::t_zorlanBundleRef = CFBundleCreate(kCFAllocatorSystemDefault, url);
        ZORLANLoader::t_zorlanAdminBundleRef = CFBundleCreate(kCFAllocatorSystemDefault, url);
        CFRelease(url);
        CFRelease(text);
        ZORLANLoader::t_zorlanClientPtr = fake.Client();
        ZORLANLoader::t_zorlanAdminPtr = fake.Admin();
        // The presenter in force before is kept so that TearDown can put it back; the recording
        // one dies with the fixture.
        previous = Host::SetDialogPresenter(&presenter);

        ASSERT_TRUE(out.SetOutputFile(folder.Posix("log.txt").c_str()));
        ASSERT_TRUE(out.SetErrorFile(folder.Posix("errors.txt").c_str()));
        Configure(w);
    }
    // The state StartWorker leaves, for a Varnex directory, 256 KB transfers, 1 MB files.
    void Configure(ZORLANWorker& worker)
    {
        worker.SetOutputMgr(&out);
        IOTestParameters p;
        p.drivePath = "\\\\vx\\share\\dir";
        p.transferSizeKB = 256;
        p.maxFileSizeMB = 1;
        worker.SetTestParameters(p);
        worker.fileList.Init();
        // Points into the worker itself, so a configured worker must not be copied or moved.
        worker.fileListPtr = &worker.fileList;
        // 262,144 bytes. This count is separate from params.transferSizeKB: a test that changes
        // one of them leaves the other as it was.
        worker.TransferSize = 256 * 1024;
        worker.ReaderNumber = 0;
        worker.XFERDelayMS = 0;
        worker.writeSecs = 1;
        worker.readSecs = 1;
    }
    // Also runs in the middle of a test, and after a case has already cleared a bundle or an
    // object pointer, so each step must accept state that is partly gone. The object pointers are
    // cleared because the fake they point to ends with the fixture.
    void TearDown() override
    {
        ZORLANLoader::UnLoadZORLANLibrary();
        ZORLANLoader::t_zorlanClientPtr = nullptr;
        ZORLANLoader::t_zorlanAdminPtr = nullptr;
        Host::SetDialogPresenter(previous);
    }

    // Runs body on a cooperative thread to its end (sleeps advance the test clock).
    void OnThread(std::function<void()> body)
    {
        bool finished = false;
        // The body and the flag are captured by reference, so this function must not return before
        // the thread has ended. The assertion below leaves this helper when it fails, not the
        // calling test.
        StartThread([&] {
            body();
            finished = true;
        });
        ThreadScheduler::RunUntil([&] { return finished; });
        ASSERT_TRUE(finished);
    }
    std::string Log() const { return ScratchFolder::ReadAll(folder.Posix("log.txt")); }
    // Reads the whole file from its start. Tests that loop over cases therefore note the length
    // beforehand and search only the text added after it.
    std::string Errors() const { return ScratchFolder::ReadAll(folder.Posix("errors.txt")); }
    // Looks at the fixture's own fake alone; a test that installs a local one has to check that
    // one itself.
    void ExpectNothingHeld() const
    {
        EXPECT_TRUE(fake.ledger.empty());
        EXPECT_EQ(fake.badReleases, 0);
        EXPECT_EQ(fake.OpenHandles(), 0u);
        EXPECT_EQ(fake.badCloses, 0);
    }

    // The order of these members matters. The clock is installed ahead of the rest, the folder
    // exists before the volume table and the fake that are built from its path, and the worker
    // comes last, so it is destroyed while the output manager it points to still exists.
    Clocks::TestClock clock{1};
    Clocks::ScopedClock installedClock{clock};
    ScratchFolder folder;
    // Entries are numbered downwards after Home (-101) and Root, so the first is -103 and the
    // second -104. Reordering them changes which volume handledVolumes means.
    FilePaths::ScopedVolumeTable volumes{folder.Posix(), {{"/mnt/san", "ext4"}, {"/mnt/other", "ext4"}}};
    // Having a folder, this fake can give back file contents. The fakes built without one keep
    // sizes only, which is enough for tests of offsets and for files of many megabytes.
    FakeZorlan fake{folder.Posix()};
    RecordingPresenter presenter;
    Host::DialogPresenter* previous = nullptr;
    COutputMgr out;
    ZORLANWorker w;
};

// The prefix decides first: "\\ps\" and "\\vx\" are accepted and other double-backslash names
// refused, all without a question to the client. What remains is a volume path, and the client is
// asked about its volume. In the refused rows both flags keep their starting value; they are
// written when the path is accepted.
TEST_F(ZORLANWorkerTest, PathKinds)
{
    struct Case {
        const char* path;
        bool handled;
        bool varnex;  // the flags after the call; both start true, so "untouched" shows
        bool mac;
        bool asksVolume;
    } cases[] = {
        {"\\\\ps\\server\\file", true, false, false, false},
        {"\\\\vx\\share\\file", true, true, false, false},
        {"\\\\zz\\share\\file", false, true, true, false},
        {"\\\\x", false, true, true, false},  // three characters: a UNC path
        {"\\\\", false, true, true, true},    // two backslashes: a path on a volume
        {"san:media:clip.mxf", true, false, true, true},
        {"other:media:clip.mxf", false, true, true, true},
        {"", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this the count of volume questions would include those of the cases before.
        fake.ClearLog();
        bool varnex = true;
        bool mac = true;
        EXPECT_EQ(ZORLANWorker::Is_ZORLAN_Handled_Path(fake.Client(), c.path, &varnex, &mac), c.handled);
        EXPECT_EQ(varnex, c.varnex);
        EXPECT_EQ(mac, c.mac);
        EXPECT_EQ(fake.CountOf(Op::IsHandledPath), c.asksVolume ? 1 : 0);
        // The form without flags must give the same answer. It comes after the count above because
        // it puts the question to the client a second time.
        EXPECT_EQ(ZORLANWorker::Is_ZORLAN_Handled_Path(fake.Client(), c.path), c.handled);
    }
    // A path that does not fit a path text is not asked about.
    EXPECT_FALSE(ZORLANWorker::Is_ZORLAN_Handled_Path(fake.Client(), ("san:" + std::string(300, 'x')).c_str()));
    EXPECT_FALSE(ZORLANWorker::Is_ZORLAN_Handled_Path(nullptr, "san:x"));
    // This form takes the client from the loader rather than from an argument, so clearing the
    // loader's pointer turns the same path from accepted to refused.
    EXPECT_TRUE(ZORLANWorker::canZORLANHandleThisPath("san:x"));
    ZORLANLoader::t_zorlanClientPtr = nullptr;
    EXPECT_FALSE(ZORLANWorker::canZORLANHandleThisPath("san:x"));
}

// The last four characters are compared without regard to case, and the dot is part of the match:
// "tio" alone becomes "tio.tio". In the last row 252 characters plus 4 make 256, one of them too
// many for the path text, and the result is empty rather than a shortened name that could belong
// to another file.
TEST_F(ZORLANWorkerTest, TioExtension)
{
    const std::pair<std::string, std::string> cases[] = {
        {"a.TIO", "a.TIO"},
        {"a.tIo", "a.tIo"},
        {".tio", ".tio"},
        {"a.mxf", "a.mxf.tio"},
        {"tio", "tio.tio"},
        {"", ".tio"},
        // No room for the extension: the path is refused (emptied), never cut.
        {std::string(252, 'p'), ""},
    };
    for (const auto& [in, expected] : cases) {
        CString path(in.c_str());
        w.ForceTIOExtensionOnPath(path);
        EXPECT_EQ(std::string(path.GetChars()), expected) << in;
    }
}

// Each thing the worker needs at start is taken away in turn. Every case must end in a refusal and
// exactly one alert, with the same message (string 15) and an explanation that tells a bundle
// (24), an object (25) and an unsupported path (18) apart.
TEST_F(ZORLANWorkerTest, StartUpAlerts)
{
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        int explanation;
    } cases[] = {
        {"no client bundle",
         [] {
             // The fixture owns this reference, so it is released before the pointer is cleared;
             // the unloading in TearDown can then no longer reach it.
             CFRelease(ZORLANLoader::t_zorlanBundleRef);
             ZORLANLoader::t_zorlanBundleRef = nullptr;
         },
         24},
        {"no client object", [] { ZORLANLoader::t_zorlanClientPtr = nullptr; }, 25},
        {"no admin bundle",
         [] {
             CFRelease(ZORLANLoader::t_zorlanAdminBundleRef);
             ZORLANLoader::t_zorlanAdminBundleRef = nullptr;
         },
         24},
        {"no admin object", [] { ZORLANLoader::t_zorlanAdminPtr = nullptr; }, 25},
        {"path not on the storage", [this] { w.params.drivePath = "other:media:"; }, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages the shared loader state, so the fixture is rebuilt before the next
        // one. The worker and the presenter are not rebuilt: Configure resets the worker's
        // parameters and the alerts are cleared by hand.
        TearDown();
        SetUp();
        presenter.alerts.clear();
        c.breakIt();
        EXPECT_FALSE(w.PrepareWorker());
        ASSERT_EQ(presenter.alerts.size(), 1u);
        const Host::AlertRequest& alert = presenter.alerts[0];
        EXPECT_EQ(alert.type, kAlertPlainAlert);
        EXPECT_EQ(alert.message, Item(15));
        EXPECT_EQ(alert.explanation, Item(c.explanation));
        EXPECT_EQ(alert.buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(alert.position, kWindowCenterOnParentWindow);
        EXPECT_FALSE(alert.movable);
    }
    presenter.alerts.clear();
    // The last case spoiled nothing but the path, so a path on the handled volume is enough to
    // make the same worker start up.
    w.params.drivePath = "san:media:";
    EXPECT_TRUE(w.PrepareWorker());
    EXPECT_TRUE(w.isMacVolumePath);
    EXPECT_FALSE(w.isVarnexPath);
    EXPECT_TRUE(presenter.alerts.empty());
    EXPECT_EQ(Log().find("started"), std::string::npos);
}

// A scratch name is claimed in steps: create IOTn.rnm, write a 20-byte stamp into it, then rename
// it to IOTn.tio. Starting at 7, the search passes 7 because its final name is taken and 8 because
// its temporary name is, and settles on 9, leaving the counter at 10 for the next search.
TEST_F(ZORLANWorkerTest, ScratchNameThroughTheTemporaryNameAndRename)
{
    w.fileCounter = 7;
    fake.AddFile("/varnex/share/dir/IOT7.tio", 0);
    fake.AddFile("/varnex/share/dir/IOT8.rnm", 0);
    CString name;
    ASSERT_TRUE(w.MakeUniqueFilename(w.params.drivePath, false, name));
    EXPECT_STREQ(name.GetChars(), "\\\\vx\\share\\dir\\IOT9.tio");
    EXPECT_EQ(w.fileCounter, 10);
    const auto renames = fake.Calls(Op::RenameFile);
    ASSERT_EQ(renames.size(), 1u);
    EXPECT_EQ(renames[0].path, "/varnex/share/dir/IOT9.rnm");
    EXPECT_EQ(renames[0].path2, "/varnex/share/dir/IOT9.tio");
    const auto stamp = fake.Contents("/varnex/share/dir/IOT9.tio");
    EXPECT_EQ(std::string(stamp.begin(), stamp.end()), "01234567890123456789");
    EXPECT_FALSE(fake.Exists("/varnex/share/dir/IOT9.rnm"));
    // Each reservation is made on the converted final name and released.
    const auto reservations = fake.Calls(Op::ReserveFileBandwidth);
    // One for each of the candidates 7, 8 and 9: bandwidth is reserved before a candidate turns
    // out to be taken, so the refused ones have something to give back as well.
    ASSERT_EQ(reservations.size(), 3u);
    EXPECT_EQ(reservations[2].path, "/varnex/share/dir/IOT9.tio");
    ExpectNothingHeld();

    // A stop request ends the search before its first client call, which the empty call log shows.
    w.SetStop();
    fake.ClearLog();
    EXPECT_FALSE(w.MakeUniqueFilename(w.params.drivePath, false, name));
    EXPECT_TRUE(fake.log.empty());
}

// With strip set, the path names a file whose last part is cut off before the scratch name is
// added; otherwise it is taken as the folder. A closing backslash is not doubled. On a volume path
// the added backslash stays in the name, while a port-server name goes to the client unconverted.
TEST_F(ZORLANWorkerTest, ScratchNamesLieWhereTheDirectorySays)
{
    struct Case {
        const char* directory;
        bool strip;
        const char* name;
        const char* created;  // the name the client creates
    } cases[] = {
        {"\\\\vx\\share\\dir\\clip.mxf", true, "\\\\vx\\share\\dir\\IOT0.tio", "/varnex/share/dir/IOT0.rnm"},
        {"\\\\vx\\share\\dir", false, "\\\\vx\\share\\dir\\IOT0.tio", "/varnex/share/dir/IOT0.rnm"},
        {"\\\\vx\\share\\dir\\", false, "\\\\vx\\share\\dir\\IOT0.tio", "/varnex/share/dir/IOT0.rnm"},
        {"\\\\ps\\srv\\clip.mxf", true, "\\\\ps\\srv\\IOT0.tio", "\\\\ps\\srv\\IOT0.rnm"},
        // A volume path is cut at its last ":": the scratch files lie beside the file.
        {"san:media:clip.mxf", true, "san:media:\\IOT0.tio", "/mac/san/media/\\IOT0.rnm"},
        {"san:media:", false, "san:media:\\IOT0.tio", "/mac/san/media/\\IOT0.rnm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directory);
        fake.ClearLog();
        w.fileCounter = 0;
        CString name;
        ASSERT_TRUE(w.MakeUniqueFilename(CString(c.directory), c.strip, name));
        EXPECT_STREQ(name.GetChars(), c.name);
        const auto created = fake.Calls(Op::InitializeFile);
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].path, c.created);
        EXPECT_EQ(UInt32(created[0].count), 0xC0000000u);
        // Frees IOT0 again. The first three cases share one folder, and a file left there would
        // push the next search on to IOT1.
        for (const std::string& path : fake.Paths()) {
            fake.Client()->DeleteFile(path.c_str());
        }
    }
    ExpectNothingHeld();
}

// Whichever step refuses IOT0, the search must give back what it holds, remove the temporary file
// if it was made, and go on to IOT1. A failed rename is the one case checked without an error
// line.
TEST_F(ZORLANWorkerTest, ScratchNameSearchMovesOnAfterEachRefusal)
{
    struct Case {
        const char* name;
        Op op;
        int call;  // the failing call of op, counted from 0
        const char* line;
    } cases[] = {
        {"no reservation", Op::ReserveFileBandwidth, 0, "Could not get bandwidth for file /varnex/share/dir/IOT0.tio"},
        {"no handle", Op::InitializeFile, 0, "Could not open unique filename /varnex/share/dir/IOT0.rnm"},
        {"refused with a handle", Op::InitializeFile, 0, "Could not open unique filename /varnex/share/dir/IOT0.rnm"},
        {"write fails", Op::WriteFile, 0, "Could not write to unique filename /varnex/share/dir/IOT0.rnm"},
        {"rename fails", Op::RenameFile, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fake for each case starts its call numbers at 0, so "the failing call" means the same
        // in every row, and injected failures do not carry over.
        FakeZorlan local(folder.Posix());
        ZORLANLoader::t_zorlanClientPtr = local.Client();
        ZORLANLoader::t_zorlanAdminPtr = local.Admin();
        local.Fail(c.op, c.call);
        // Two rows fail the same call and differ in this setting alone. Here the client reports
        // failure but still hands out a handle, which the worker has to close; the check for open
        // handles below depends on it.
        if (std::string(c.name) == "refused with a handle") {
            local.initFailure = FakeZorlan::InitFailure::FalseWithHandle;
        }
        w.fileCounter = 0;
        const std::string before = Errors();
        CString name;
        ASSERT_TRUE(w.MakeUniqueFilename(w.params.drivePath, false, name));
        EXPECT_STREQ(name.GetChars(), "\\\\vx\\share\\dir\\IOT1.tio");
        EXPECT_EQ(w.fileCounter, 2);
        if (c.op == Op::WriteFile || c.op == Op::RenameFile) {
            EXPECT_FALSE(local.Exists("/varnex/share/dir/IOT0.rnm"));  // made, then taken away
        }
        EXPECT_TRUE(local.ledger.empty());
        EXPECT_EQ(local.OpenHandles(), 0u);
        if (c.line != nullptr) {
            EXPECT_EQ(Occurrences(Errors().substr(before.size()), c.line), 1);
        }
    }
    // Refused candidates are part of a normal search: after all five cases not one read error has
    // been counted.
    EXPECT_EQ(w.results.readErrors, 0u);
}

// Unlike a refused candidate, a failed path conversion ends the search, since the next name in the
// same folder would need the same conversion. Called on its own the search charges a read error;
// inside a write phase the cost must land on the write counter alone.
TEST_F(ZORLANWorkerTest, FailedConversionCountsTheSearchingPhasesError)
{
    // The classification's conversion succeeds; the conversion of the temporary name fails.
    fake.Fail(Op::ConvertFromVarnexPath, 1, 1);
    CString name;
    EXPECT_FALSE(w.MakeUniqueFilename(w.params.drivePath, false, name));
    EXPECT_EQ(w.results.readErrors, 1u);
    EXPECT_EQ(Occurrences(Errors(), "Path conversion failed (1) for \\\\vx\\share\\dir\\IOT0.rnm"), 1);

    // In a write phase the failed search is the phase's write error, and only that.
    FakeZorlan writing(folder.Posix());
    // From the second conversion onwards without end (-1), so each try of the phase classifies its
    // path and then fails on the temporary name.
    writing.Fail(Op::ConvertFromVarnexPath, 1, -1);
    ZORLANLoader::t_zorlanClientPtr = writing.Client();
    // The first half left this at 1; cleared, it can show that the write phase adds nothing to it.
    w.results.readErrors = 0;
    // With a wait of about a second after each failure, tries fall near 0, 1, 2 and at the latest
    // 3 seconds, which gives the upper limit of 4 errors below.
    w.writeSecs = 3;
    OnThread([this] { w.WritePhase(&w); });
    EXPECT_GE(w.results.writeErrors, 1u);
    EXPECT_EQ(w.results.readErrors, 0u);
    EXPECT_EQ(Occurrences(Errors(), "Write phase could not form unique filename for \\\\vx\\share\\dir"),
              int(w.results.writeErrors));
    // The phase waits after each failure instead of spinning: about one try a second.
    EXPECT_LE(w.results.writeErrors, 4u);
}

TEST_F(ZORLANWorkerTest, WritePhaseFillsItsBlocksAndReleasesEverything)
{
    w.writeSecs = 2;
    OnThread([this] { w.WritePhase(&w); });
    const std::string file = "/varnex/share/dir/IOT0.tio";
    ASSERT_TRUE(fake.Exists(file));
    EXPECT_EQ(fake.SizeOf(file), 1'048'576u);
    const auto data = fake.Contents(file);
    ASSERT_EQ(data.size(), 1'048'576u);
    // All 1,048,576 bytes match, so the 20-byte stamp written when the name was claimed has been
    // overwritten by the first transfer.
    EXPECT_EQ(std::count(data.begin(), data.end(), 0x1A), 1'048'576);
    EXPECT_GT(w.results.WQy, 0u);
    // WQy counts transfers, and here each one is a full 256 KB; four of them fill the 1 MB file.
    EXPECT_EQ(w.results.bytesWritten, UInt64(w.results.WQy) * 262'144);
    EXPECT_EQ(w.results.writeErrors, 0u);
    EXPECT_TRUE(w.isVarnexPath);
    EXPECT_NE(Log().find("Writer 0 opened file /varnex/share/dir/IOT0.tio"), std::string::npos);
    // Every file was written under a reservation of its own, released at its close.
    EXPECT_EQ(fake.CountOf(Op::ReserveFileBandwidth), fake.CountOf(Op::ReleaseBandwidth));
    ExpectNothingHeld();
}

// 5000 MB are asked for, yet writing must end at 2,147,483,648 bytes, which is 256 transfers of 8
// MB. After that the file is begun again instead of growing.
TEST_F(ZORLANWorkerTest, WrittenFilesStopAtTwoGiB)
{
    FakeZorlan sizes;  // size-only
    sizes.handledVolumes = {-103};
    ZORLANLoader::t_zorlanClientPtr = sizes.Client();
    ZORLANLoader::t_zorlanAdminPtr = sizes.Admin();
    w.params.maxFileSizeMB = 5000;
    w.TransferSize = 8 * 1024 * 1024;
    w.writeSecs = 40;
    // The step is in microseconds, so each clock reading now costs 20 ms. The 40-second phase then
    // has at most about 2000 readings, which bounds the work yet leaves room to fill the file and
    // start over.
    clock.SetStep(20'000);
    OnThread([this] { w.WritePhase(&w); });
    UInt64 largest = 0;
    int fromStart = 0;
    for (const auto& call : sizes.Calls(Op::WriteFile)) {
        if (call.path == "/varnex/share/dir/IOT0.tio") {
            largest = std::max(largest, call.offset + UInt64(call.count));
            // Adds 1 for a write at offset 0, so this counts how often the file was begun.
            fromStart += call.offset == 0;
        }
    }
    EXPECT_EQ(largest, 2'147'483'648ull);
    EXPECT_GE(fromStart, 2);  // the one listed file, taken up again from offset 0
    EXPECT_EQ(sizes.SizeOf("/varnex/share/dir/IOT0.tio"), 2'147'483'648ull);
    EXPECT_TRUE(sizes.ledger.empty());
    EXPECT_EQ(sizes.OpenHandles(), 0u);
}

// The file holds one and a half transfers, 393,216 bytes. A pass over it is three reads: a full
// one at 0, a half one at 262,144, and an empty one at 524,288 that reveals the end.
TEST_F(ZORLANWorkerTest, ReadsAdvanceByTheTransferSize)
{
    const UInt64 T = 262'144;
    w.fileList.AddFile("\\\\ps\\srv\\IOT3");  // read under its ".tio" name
    fake.AddFile("\\\\ps\\srv\\IOT3.tio", T + T / 2);
    OnThread([this] { w.ReadPhase(&w); });
    const auto reads = fake.Calls(Op::ReadFile);
    ASSERT_GE(reads.size(), 4u);
    EXPECT_EQ(reads[0].offset, 0u);
    EXPECT_EQ(reads[1].offset, T);
    EXPECT_EQ(reads[1].result, SInt64(T / 2));
    EXPECT_EQ(reads[2].offset, 2 * T);  // a short read still advances by a whole transfer
    EXPECT_EQ(reads[2].result, 0);
    EXPECT_EQ(reads[3].offset, 0u);  // the next listed file: the same one, from its start
    EXPECT_EQ(w.results.readErrors, 0u);
    // Whole passes of 393,216 bytes: the counter takes the bytes delivered, not the 786,432 that
    // three full requests would make.
    EXPECT_EQ(w.results.bytesRead % (T + T / 2), 0u);
    // The logged offset is 3 x 262,144 = 786,432, because even the read that returned nothing
    // moved the offset on by a transfer.
    EXPECT_GE(Occurrences(Log(),
                          "EOF detected reader 0 file \\\\ps\\srv\\IOT3.tio offset after read is high(0) "
                          "low(786432) ReadResult=0"),
              1);
    EXPECT_EQ(Errors().find("Inexact"), std::string::npos);
    EXPECT_EQ(fake.CountOf(Op::ReservePortServerBandwidth), fake.CountOf(Op::ReleaseBandwidth));
    ExpectNothingHeld();
}

// An open can fail at several points, from a null client to a call that succeeds without a handle.
// Each failed try must add one error to the running phase's counter, write one matching line,
// leave the other phase's counter alone and give back whatever was obtained before the failure.
TEST_F(ZORLANWorkerTest, OpenFailuresCostOneErrorAndOneLineEach)
{
    struct Case {
        const char* name;
        bool writing;
        const char* listed;
        std::function<void(FakeZorlan&)> breakIt;
        const char* line;
    } cases[] = {
        {"no client", true, "\\\\vx\\share\\dir\\IOT0.tio",
         [](FakeZorlan&) { ZORLANLoader::t_zorlanClientPtr = nullptr; },
         "Bad ZORLAN client pointer write phase opening file \\\\vx\\share\\dir\\IOT0.tio"},
        {"no admin", false, "\\\\vx\\share\\dir\\IOT0.tio",
         [](FakeZorlan&) { ZORLANLoader::t_zorlanAdminPtr = nullptr; },
         "Bad ZORLANAdmin pointer read phase opening file \\\\vx\\share\\dir\\IOT0.tio"},
        {"not handled", true, "other:IOT0.tio", [](FakeZorlan&) {},
         "Write phase detects Not a supported ZORLAN path other:IOT0.tio"},
        {"no file reservation", false, "\\\\vx\\share\\dir\\IOT0.tio",
         [](FakeZorlan& f) { f.Fail(Op::ReserveFileBandwidth, 0, -1); },
         "ZORLAN could not reserve bandwidth for file \\\\vx\\share\\dir\\IOT0.tio"},
        {"extended conversion", true, "\\\\vx\\share\\dir\\IOT0.tio",
         [](FakeZorlan& f) { f.Fail(Op::ConvertFromVarnexPathExtended, 0, -1); },
         "Write phase could not convert from Varnex path (extended)"},
        {"no port-server reservation", true, "\\\\ps\\srv\\IOT0.tio",
         [](FakeZorlan& f) { f.Fail(Op::ReservePortServerBandwidth, 0, -1); },
         "Write phase could not reserve bandwidth for specific portserver \\\\ps\\srv\\IOT0.tio"},
        {"no handle", false, "san:media:IOT0.tio",
         [](FakeZorlan& f) {
             // The call reports success but yields no handle, so the worker has to look at the
             // handle as well as at the result.
             f.initFailure = FakeZorlan::InitFailure::TrueNoHandle;
             f.Fail(Op::InitializeFile, 0, -1);
         },
         "ZORLAN InitializeFile read phase returned NULL handle for file /mac/san/media/IOT0.tio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new worker brings counters at zero and a list holding just this case's file, which the
        // phase takes up instead of making a scratch name.
        ZORLANWorker worker;
        Configure(worker);
        worker.fileList.AddFile(c.listed);
        FakeZorlan local(folder.Posix());
        local.handledVolumes = {-103};
        ZORLANLoader::t_zorlanClientPtr = local.Client();
        ZORLANLoader::t_zorlanAdminPtr = local.Admin();
        // Has to follow the two assignments above: the first two cases clear a loader pointer,
        // which would otherwise be set again.
        c.breakIt(local);
        const std::string before = Errors();
        worker.writeSecs = 3;
        worker.readSecs = 3;
        OnThread([&] {
            if (c.writing) {
                worker.WritePhase(&worker);
            } else {
                worker.ReadPhase(&worker);
            }
        });
        const UInt32 errors = c.writing ? worker.results.writeErrors : worker.results.readErrors;
        EXPECT_GE(errors, 1u);
        EXPECT_LE(errors, 4u);  // a second's wait after each failed open
        EXPECT_EQ(Occurrences(Errors().substr(before.size()), c.line), int(errors));
        EXPECT_EQ(c.writing ? worker.results.readErrors : worker.results.writeErrors, 0u);
        EXPECT_TRUE(local.ledger.empty());
        EXPECT_EQ(local.badReleases, 0);
        EXPECT_EQ(local.OpenHandles(), 0u);
    }
}

// A sample file gets a 512-byte run at the end of every 128 KB instead of being filled:
// 104,857,600 / 131,072 = 800 runs, the first at 131,072 - 512 = 130,560. The last starts at
// 104,857,088 and ends exactly at 100 MB, which gives the file its full size.
TEST_F(ZORLANWorkerTest, SampleFileOfEightHundredRuns)
{
    FakeZorlan sizes;
    ZORLANLoader::t_zorlanClientPtr = sizes.Client();
    ZORLANLoader::t_zorlanAdminPtr = sizes.Admin();
    w.params.maxFileSizeMB = 100;
    bool ready = false;
    OnThread([&] { ready = w.PrepareForReadPhase(&w); });
    EXPECT_TRUE(ready);
    const auto writes = sizes.Calls(Op::WriteFile);
    ASSERT_EQ(writes.size(), 801u);  // the 20-byte stamp of the scratch name, then the runs
    // Starts at 1 to pass over the stamp. The assertions inside stop at the first wrong run rather
    // than reporting hundreds.
    for (std::size_t k = 1; k < writes.size(); ++k) {
        ASSERT_EQ(writes[k].offset, 130'560u + 131'072u * (k - 1));
        ASSERT_EQ(writes[k].count, 512);
    }
    EXPECT_EQ(writes.back().offset, 104'857'088u);
    EXPECT_EQ(w.results.readErrors, 0u);
    EXPECT_EQ(w.fileList.GetCount(), 1);
    EXPECT_TRUE(sizes.ledger.empty());
    EXPECT_EQ(sizes.OpenHandles(), 0u);
}

// In the first row file and transfer are both 1,048,576 bytes, and being equal is not enough. In
// the last row the failing write is number 3, the third run, because number 0 is the stamp of the
// scratch name.
TEST_F(ZORLANWorkerTest, SampleFileRefusals)
{
    struct Case {
        const char* name;
        SInt32 maxMB;
        SInt32 transferKB;
        std::function<void(FakeZorlan&)> breakIt;
        const char* line;  // null: refused without a line or an error
    } cases[] = {
        {"one transfer does not fit", 1, 1024, [](FakeZorlan&) {},
         "Error: test file too small /varnex/share/dir/IOT0.tio; err no=512"},
        {"no size", 0, 256, [](FakeZorlan&) {}, nullptr},
        {"refused with a handle", 100, 256,
         [](FakeZorlan& f) {
             f.initFailure = FakeZorlan::InitFailure::FalseWithHandle;
             // Call 0 creates the scratch name and must succeed; call 1 is the opening of the
             // sample file itself.
             f.Fail(Op::InitializeFile, 1);
         },
         "Error: could not create sample file for read test (InitializeFile) /varnex/share/dir/IOT0.tio"},
        {"a run cannot be written", 100, 256, [](FakeZorlan& f) { f.Fail(Op::WriteFile, 3); },
         "Err writing sample data to /varnex/share/dir/IOT0.tio for read test, storage refused handle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZORLANWorker worker;
        Configure(worker);
        FakeZorlan local;
        ZORLANLoader::t_zorlanClientPtr = local.Client();
        ZORLANLoader::t_zorlanAdminPtr = local.Admin();
        c.breakIt(local);
        worker.params.maxFileSizeMB = c.maxMB;
        // The size check goes by this parameter; TransferSize keeps the 256 KB set by Configure.
        worker.params.transferSizeKB = c.transferKB;
        const std::string before = Errors();
        bool ready = true;
        OnThread([&] { ready = worker.PrepareForReadPhase(&worker); });
        EXPECT_FALSE(ready);
        EXPECT_EQ(worker.results.readErrors, c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_EQ(Occurrences(Errors().substr(before.size()), c.line), 1) << Errors().substr(before.size());
        } else {
            // Leaves out the first letter so that both "Error" and "error" are found.
            EXPECT_EQ(Errors().substr(before.size()).find("rror"), std::string::npos);
        }
        EXPECT_TRUE(local.ledger.empty());
        EXPECT_EQ(local.OpenHandles(), 0u);
    }
}

// The given name lacks the extension, so the test for the file has to be made on the converted
// name with ".tio" added. An existing file is used as it is, even at 5,000,000 bytes against the 2
// MB asked for, and nothing is written to it.
TEST_F(ZORLANWorkerTest, SharedFileIsTestedWhereTheClientWillOpenIt)
{
    w.params.sharedFile = true;
    w.params.drivePath = "san:media:clip.mxf";
    w.params.maxFileSizeMB = 2;
    fake.AddFile("/mac/san/media/clip.mxf.tio", 5'000'000);
    bool ready = false;
    OnThread([&] { ready = w.PrepareForReadPhase(&w); });
    EXPECT_TRUE(ready);
    EXPECT_EQ(fake.CountOf(Op::WriteFile), 0);
    EXPECT_EQ(fake.Calls(Op::FileExists).back().path, "/mac/san/media/clip.mxf.tio");

    // Missing: created and filled under its ".tio" name.
    fake.Client()->DeleteFile("/mac/san/media/clip.mxf.tio");
    OnThread([&] { ready = w.PrepareForReadPhase(&w); });
    EXPECT_TRUE(ready);
    // 2 MB make 16 runs: the last starts at 130,560 + 15 x 131,072 = 2,096,640, and its 512 bytes
    // bring the file to exactly 2,097,152.
    EXPECT_EQ(fake.SizeOf("/mac/san/media/clip.mxf.tio"), 130'560u + 15 * 131'072u + 512);
    ExpectNothingHeld();
}

// A write phase normally takes up listed files again, and here the shared file is on the list. It
// must be passed over in favour of a scratch file of the worker's own in the same folder.
TEST_F(ZORLANWorkerTest, LoopedSharedRunNeverWritesTheSharedFile)
{
    w.params.sharedFile = true;
    w.params.drivePath = "\\\\vx\\share\\dir\\clip.mxf";
    // As after a preparation: the shared file (with ".tio") is listed.
    w.fileList.AddFile("\\\\vx\\share\\dir\\clip.mxf.tio");
    w.writeSecs = 2;
    OnThread([this] { w.WritePhase(&w); });
    for (const auto& call : fake.Calls(Op::InitializeFile)) {
        EXPECT_NE(call.path, "/varnex/share/dir/clip.mxf.tio");
    }
    EXPECT_TRUE(fake.Exists("/varnex/share/dir/IOT0.tio"));  // beside the shared file
    EXPECT_GT(w.results.WQy, 0u);

    // The clean-up deletes nothing while the flag is set, not even the shared file.
    fake.AddFile("/varnex/share/dir/clip.mxf.tio", 10);
    fake.ClearLog();
    // Returns 0 although nothing is deleted: with a shared file, keeping the files is a success.
    // Both entries, the shared file and IOT0.tio, stay on the list.
    EXPECT_EQ(w.VCleanupFiles(), 0);
    EXPECT_EQ(fake.CountOf(Op::DeleteFile), 0);
    EXPECT_EQ(w.fileList.GetCount(), 2);
}

TEST_F(ZORLANWorkerTest, CleanUpDeletesTheListedFilesThroughTheClient)
{
    // Files the worker made, and between them one that only came onto the list.
    for (const char* path :
         {"\\\\vx\\share\\dir\\IOT0.tio", "san:media:\\IOT1.tio", "\\\\ps\\srv\\clip.mxf", "\\\\ps\\srv\\IOT2.tio"}) {
        w.fileList.AddFile(path);
        // clip.mxf is listed but not noted as created. The clean-up must drop it from the list
        // without deleting it, hence three deletions for four entries.
        if (std::string(path).find("IOT") != std::string::npos) {
            w.NoteCreatedFile(path);
        }
    }
    EXPECT_EQ(w.VCleanupFiles(), 0);
    const auto deletions = fake.Calls(Op::DeleteFile);
    ASSERT_EQ(deletions.size(), 3u);
    EXPECT_EQ(deletions[0].path, "\\\\ps\\srv\\IOT2.tio");  // the last listed first
    EXPECT_EQ(deletions[1].path, "/mac/san/media/\\IOT1.tio");
    EXPECT_EQ(deletions[2].path, "/varnex/share/dir/IOT0.tio");
    EXPECT_TRUE(w.fileList.IsEmpty());

    // Without a client the clean-up reports -1 even though the list is already empty.
    ZORLANLoader::t_zorlanClientPtr = nullptr;
    EXPECT_EQ(w.VCleanupFiles(), -1);
    w.fileListPtr = nullptr;
    EXPECT_EQ(w.VCleanupFiles(), -1);
}

// Every negative count from the stamp write is a failure, not only 0 and -1: the
// candidate is dropped (its temporary file deleted) and the search goes on.
TEST_F(ZORLANWorkerTest, AStampWriteOfANegativeCountIsRefused)
{
    for (SInt32 result : {0, -1, -5}) {
        SCOPED_TRACE(result);
        // A new worker for each result, so the search begins at IOT0 again and the accepted name
        // is IOT1 every time.
        ZORLANWorker worker;
        Configure(worker);
        FakeZorlan local;
        ZORLANLoader::t_zorlanClientPtr = local.Client();
        ZORLANLoader::t_zorlanAdminPtr = local.Admin();
        local.failedTransferResult = result;
        local.Fail(Op::WriteFile, 0);
        const std::string before = Errors();
        CString name;
        ASSERT_TRUE(worker.MakeUniqueFilename(worker.params.drivePath, false, name));
        EXPECT_STREQ(name.GetChars(), "\\\\vx\\share\\dir\\IOT1.tio");
        EXPECT_FALSE(local.Exists("/varnex/share/dir/IOT0.rnm"));
        // Neither name is left, so the failed candidate was not renamed to its final name either.
        EXPECT_FALSE(local.Exists("/varnex/share/dir/IOT0.tio"));
        EXPECT_EQ(Occurrences(Errors().substr(before.size()),
                              "Could not write to unique filename /varnex/share/dir/IOT0.rnm"),
                  1);
        EXPECT_TRUE(local.ledger.empty());
        EXPECT_EQ(local.OpenHandles(), 0u);
    }
}

// FileExists is given a record to fill, in the name search and in the shared-file test.
TEST_F(ZORLANWorkerTest, FileExistsIsGivenARecordToFill)
{
    CString name;
    ASSERT_TRUE(w.MakeUniqueFilename(w.params.drivePath, false, name));
    w.params.sharedFile = true;
    w.params.drivePath = "\\\\vx\\share\\dir\\clip.mxf";
    fake.AddFile("/varnex/share/dir/clip.mxf.tio", 5'000'000);
    bool ready = false;
    OnThread([&] { ready = w.PrepareForReadPhase(&w); });
    EXPECT_TRUE(ready);
    const auto probes = fake.Calls(Op::FileExists);
    ASSERT_GE(probes.size(), 3u);
    for (const auto& probe : probes) {
        // A count of 1 marks a call that came with a record.
        EXPECT_EQ(probe.count, 1) << probe.path;
    }
}

// Without the admin object the read preparation cannot reserve bandwidth for a Varnex
// or port-server sample: one line and one read error, as a refused reservation.
TEST_F(ZORLANWorkerTest, APreparationWithoutTheAdminObjectFailsAsARefusedReservation)
{
    struct Case {
        const char* sharedFile;
        const char* line;
    };
    const Case cases[] = {
        {"\\\\vx\\share\\dir\\clip.mxf",
         "ZORLAN prepare for read could not reserve bandwidth for file \\\\vx\\share\\dir\\clip.mxf.tio"},
        {"\\\\ps\\srv\\clip.mxf",
         "ZORLAN prepare read file could not reserve bandwidth for specific portserver \\\\ps\\srv\\clip.mxf.tio"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sharedFile);
        ZORLANWorker worker;
        Configure(worker);
        worker.params.sharedFile = true;
        // Given without the extension, while the expected lines carry it: the name is completed
        // before the reservation is tried.
        worker.params.drivePath = c.sharedFile;
        ZORLANLoader::t_zorlanAdminPtr = nullptr;
        const std::string before = Errors();
        bool ready = true;
        OnThread([&] { ready = worker.PrepareForReadPhase(&worker); });
        EXPECT_FALSE(ready);
        EXPECT_EQ(worker.results.readErrors, 1u);
        EXPECT_EQ(Occurrences(Errors().substr(before.size()), c.line), 1) << Errors().substr(before.size());
        // The refusal comes before any file is opened. The fake's log is not cleared between the
        // cases, so this covers both.
        EXPECT_EQ(fake.CountOf(Op::InitializeFile), 0);
    }
}

// One whole run as the window starts it: StartWorker, the reader thread on the scheduler,
// a write phase, the preparation and a read phase through the client, the clean-up, and
// nothing left held or on the storage.
TEST_F(ZORLANWorkerTest, AStartedWorkerRunsItsPassThroughTheClient)
{
    IOTestParameters p = w.params;
    p.rwMethod = 0;
    p.durationMinutes = 1;
    // 256 KB x 1000 / 2560 KB/s = 100 ms. Configure left the delay at 0, so the 100 checked below
    // shows that StartWorker worked it out itself.
    p.rateKBps = 2560;  // a transfer each 100 ms
    w.SetTestParameters(p);
    ASSERT_TRUE(w.StartWorker());
    ThreadScheduler::RunUntil([&] { return w.IsDone(); });
    ASSERT_TRUE(w.IsDone());
    // At ten transfers a second, more than 100 means that each phase ran for over ten seconds of
    // test time.
    EXPECT_GT(w.results.WQy, 100u);
    EXPECT_GT(w.results.RQy, 100u);
    EXPECT_EQ(w.results.bytesWritten, UInt64(w.results.WQy) * 256 * 1024);
    EXPECT_EQ(w.results.writeErrors + w.results.readErrors, 0u);
    EXPECT_EQ(w.XFERDelayMS, 100);
    EXPECT_NE(Log().find("Writer 0 opened file /varnex/share/dir/IOT0.tio "), std::string::npos);
    // The read sample is a scratch file of its own, so it gets the next number after the writer's
    // IOT0.
    EXPECT_NE(Log().find("Reader 0 opened file /varnex/share/dir/IOT1.tio "), std::string::npos);
    EXPECT_NE(Log().find("Ending reader #: 0 "), std::string::npos);
    EXPECT_TRUE(fake.Paths().empty());
    ExpectNothingHeld();
}

// ---- the default-path scan ----

TEST_F(ZORLANWorkerTest, ScanMakesTheFirstHandledVolumeTheDefault)
{
    // Both test volumes would do, so the result shows that the walk stops at the first one, in
    // table order.
    fake.handledVolumes = {-103, -104};
    // The default path is static and outlives the test, so it is saved here and put back at the
    // end.
    CString saved = IOTestParameters::sm_defaultPath;
    IOTestParameters::sm_InitDefaultPath();
    EXPECT_STREQ(IOTestParameters::sm_defaultPath.GetChars(), "san:");
    EXPECT_TRUE(IOTestParameters::sm_defaultPathInited);
    EXPECT_STREQ(IOTestParameters().drivePath.GetChars(), "san:");
    // One line for each volume examined, up to and including the one found.
    const std::string log = Log();
    EXPECT_EQ(Occurrences(log, "sm_InitDefaultPath returns"), 3);
    // The client is asked about a made-up file name on each volume; the file need not exist.
    EXPECT_NE(log.find("IsHandledPath(-101) [Home:foo.mpg] sm_InitDefaultPath returns 0"), std::string::npos);
    EXPECT_NE(log.find("IsHandledPath(-103) [san:foo.mpg] sm_InitDefaultPath returns 1"), std::string::npos);

    bool done = false;
    // Without a flag to set, the thread function reports -1; with one, it returns 0 and sets the
    // flag to tell the waiting side that the scan is over.
    EXPECT_EQ(IOTestParameters::InitDefaultPathThreadControlFunction(nullptr), -1);
    EXPECT_EQ(IOTestParameters::InitDefaultPathThreadControlFunction(&done), 0);
    EXPECT_TRUE(done);
    IOTestParameters::sm_defaultPath = saved;
}

// A volume whose name is only spaces is passed over without a line; a volume the client
// throws on is passed over and the walk goes on.
TEST_F(ZORLANWorkerTest, ScanPassesOverBlankNamesAndVolumesThatThrow)
{
    // Takes the place of the fixture's table until the end of this test. The numbers now mean
    // other volumes: boom is -103, the blank name -104 and san -105.
    FilePaths::ScopedVolumeTable table{folder.Posix(),
                                       {{"/mnt/boom", "ext4"}, {"/mnt/   ", "ext4"}, {"/mnt/san", "ext4"}}};
    fake.handledVolumes = {-105};
    fake.throwingVolume = -103;
    CString saved = IOTestParameters::sm_defaultPath;
    IOTestParameters::sm_InitDefaultPath();
    EXPECT_STREQ(IOTestParameters::sm_defaultPath.GetChars(), "san:");
    const std::string log = Log();
    EXPECT_EQ(Occurrences(log, "sm_InitDefaultPath returns"), 3);  // Home, Root, san
    EXPECT_EQ(log.find("[   :"), std::string::npos);
    EXPECT_EQ(log.find("[boom:"), std::string::npos);
    // One more than the lines logged: boom was asked about but threw before its line was written,
    // while the blank name was not even asked about.
    EXPECT_EQ(fake.CountOf(Op::IsHandledPath), 4);  // Home, Root, boom (which threw), san
    IOTestParameters::sm_defaultPath = saved;
}

TEST_F(ZORLANWorkerTest, ScanWithoutThePlugInKeepsTheCurrentVolume)
{
    CString saved = IOTestParameters::sm_defaultPath;
    ZORLANLoader::t_zorlanClientPtr = nullptr;  // loaded without its object: both go
    IOTestParameters::sm_InitDefaultPath();
    EXPECT_EQ(ZORLANLoader::t_zorlanBundleRef, nullptr);
    EXPECT_EQ(ZORLANLoader::t_zorlanAdminBundleRef, nullptr);
    EXPECT_STREQ(IOTestParameters::sm_defaultPath.GetChars(), "Home:");

    // A value the scan would not choose, so that finding "Home:" afterwards shows that the second
    // call set it too.
    IOTestParameters::sm_defaultPath = "elsewhere:";
    IOTestParameters::sm_InitDefaultPath();  // nothing loaded at all
    EXPECT_STREQ(IOTestParameters::sm_defaultPath.GetChars(), "Home:");
    // With no client to ask, no volume is examined and the scan writes no line.
    EXPECT_EQ(Log().find("sm_InitDefaultPath"), std::string::npos);
    IOTestParameters::sm_defaultPath = saved;
}

}  // namespace
