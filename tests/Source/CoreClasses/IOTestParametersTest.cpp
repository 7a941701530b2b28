/*
 * Checks the settings record and the table of standard presets, from default values to the text
 * written to a log. The tests lean on two helpers: a record whose values stand apart from the
 * defaults, so a field left alone can be told from one overwritten, and a check of the defaults
 * that are not texts. The preset table is a singleton shared by the tests; one test destroys it,
 * and the next GetSingleton call builds it again. The logging test sends records through a
 * COutputMgr and compares what reaches the file.
 */
#include "IOTestParameters.h"

#include "COutputMgr.h"
#include "IOTestParameterCollectionMgr.h"
#include "ScratchFolder.h"
#include "Volumes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The returned string owns its characters, so it stays valid after the by-value parameter s is
// gone.
std::string Chars(CString s)
{
    return s.GetChars();
}

// A record whose every field differs from the defaults and from every preset.
IOTestParameters Unusual()
{
    IOTestParameters p;
    p.sharedFile = true;
    p.reservedInt = 1;
    p.reservedStr1 = "r1";
    p.reservedStr2 = "r2";
    p.testName = "mine";
    p.presetID = 4;
    p.minTransfersPerFragment = 9;
    p.rateKBps = 77;
    p.flagPane3 = true;
    p.loop = true;
    p.accessAPI = 3;
    p.rwMethod = 7;
    // InitParameters and the preset lookup leave this index alone, so their tests expect to find 3
    // here afterwards.
    p.ratePopupIndex = 3;
    p.transferSizeKB = 64;
    p.durationMinutes = 7;
    p.maxFileSizeMB = 5;
    p.drivePath = "Data:Tests:";
    p.pathIsVarnex = true;
    p.flagPane21 = false;
    p.noCache = false;
    return p;
}

// The fields that are not texts, as a new record and InitParameters leave them.
void ExpectDefaultFields(const IOTestParameters& p)
{
    // ratePopupIndex is left out of these checks because the helper also serves a record that
    // InitParameters has reset, and there the index keeps its earlier value.
    EXPECT_FALSE(p.sharedFile);
    EXPECT_EQ(p.reservedInt, 5000);
    EXPECT_EQ(p.presetID, 0);
    EXPECT_EQ(p.minTransfersPerFragment, 5);
    EXPECT_EQ(p.rateKBps, 384);
    EXPECT_FALSE(p.flagPane3);
    EXPECT_FALSE(p.loop);
    EXPECT_EQ(p.accessAPI, 0);
    EXPECT_EQ(p.rwMethod, 0);
    EXPECT_EQ(p.transferSizeKB, 256);
    EXPECT_EQ(p.durationMinutes, 2);
    EXPECT_EQ(p.maxFileSizeMB, 100);
    EXPECT_FALSE(p.pathIsVarnex);
    EXPECT_TRUE(p.flagPane21);
    EXPECT_TRUE(p.noCache);
}

}  // namespace

TEST(IOTestParameters, DefaultsAndTheDefaultPath)
{
    Str255 name;
    name[0] = 0;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ASSERT_EQ(HGetVol(name, &vRefNum, &dirID), noErr);
    // A Str255 holds its length in byte 0 and its text from byte 1 with no closing zero, so the
    // length must be passed along. A length of 4 followed by "Data" gives "Data:", which is the
    // form of the default path.
    const std::string volume = std::string(reinterpret_cast<char*>(name + 1), name[0]) + ":";

    IOTestParameters p;
    ExpectDefaultFields(p);
    EXPECT_EQ(p.testName.GetLength(), 0);
    EXPECT_EQ(p.reservedStr1.GetLength(), 0);
    EXPECT_EQ(p.reservedStr2.GetLength(), 0);
    EXPECT_EQ(Chars(p.drivePath), volume);
    EXPECT_EQ(Chars(IOTestParameters::sm_defaultPath), volume);
}

TEST(IOTestParameters, AssignmentCopiesAllButThePopupIndex)
{
    IOTestParameters source = Unusual();
    IOTestParameters target;
    // The source holds 3, so an assignment that did copy the index would show up as a 3 here.
    target.ratePopupIndex = 8;
    target = source;
    EXPECT_EQ(target.ratePopupIndex, 8);
    EXPECT_TRUE(target.sharedFile);
    EXPECT_EQ(target.reservedInt, 1);
    EXPECT_EQ(Chars(target.reservedStr1), "r1");
    EXPECT_EQ(Chars(target.reservedStr2), "r2");
    EXPECT_EQ(Chars(target.testName), "mine");
    EXPECT_EQ(target.presetID, 4);
    EXPECT_EQ(target.minTransfersPerFragment, 9);
    EXPECT_EQ(target.rateKBps, 77);
    EXPECT_TRUE(target.flagPane3);
    EXPECT_TRUE(target.loop);
    EXPECT_EQ(target.accessAPI, 3);
    EXPECT_EQ(target.rwMethod, 7);
    EXPECT_EQ(target.transferSizeKB, 64);
    EXPECT_EQ(target.durationMinutes, 7);
    EXPECT_EQ(target.maxFileSizeMB, 5);
    EXPECT_EQ(Chars(target.drivePath), "Data:Tests:");
    EXPECT_TRUE(target.pathIsVarnex);
    EXPECT_FALSE(target.flagPane21);
    EXPECT_FALSE(target.noCache);
}

TEST(IOTestParameters, SetPathValueKeepsTheOldPathForNullAndCutsAt255)
{
    IOTestParameters p;
    // The parameter is a non-const char pointer, so the literal needs the cast; that works only as
    // long as SetPathValue does not write through it. The path is set to a value other than the
    // default first, so that a null which cleared or reset it would be noticed.
    p.SetPathValue(const_cast<char*>("Data:Tests:"));
    p.SetPathValue(nullptr);
    EXPECT_EQ(Chars(p.drivePath), "Data:Tests:");
    // 255 is the most that the length byte of a Pascal string can count, so 45 of these 300
    // characters have to go.
    std::string longPath(300, 'p');
    p.SetPathValue(longPath.data());
    EXPECT_EQ(p.drivePath.GetLength(), 255);
}

TEST(IOTestParameters, InitParametersResetsOnlyTheNonTexts)
{
    IOTestParameters p = Unusual();
    p.InitParameters();
    ExpectDefaultFields(p);
    EXPECT_EQ(p.ratePopupIndex, 3);
    EXPECT_EQ(Chars(p.reservedStr1), "r1");
    EXPECT_EQ(Chars(p.testName), "mine");
    EXPECT_EQ(Chars(p.drivePath), "Data:Tests:");
}

// What each preset yields once started is in FileReadWriteWorkerTest (EachPresetOnceStarted);
// here, which fields a preset supplies and which stay the user's.
TEST(IOTestParameterCollectionMgr, TheSeventeenPresetsFieldByField)
{
    IOTestParameterCollectionMgr* table = IOTestParameterCollectionMgr::GetSingleton();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(IOTestParameterCollectionMgr::GetSingleton(), table);
    ASSERT_EQ(table->GetList()->GetSize(), 17);
    // The same number serves as the ID to look up and as the index into the list further down.
    for (int id = 0; id < 17; ++id) {
        SCOPED_TRACE(id);
        IOTestParameters out = Unusual();
        ASSERT_TRUE(table->GetCopyOfStandardParametersByID(id, out));
        // These values vary from preset to preset, so the test only asks that they are no longer
        // the ones from Unusual. A new preset that used, say, 64 KB transfers would fail here and
        // need another marker value in Unusual.
        EXPECT_NE(Chars(out.testName), "mine");
        EXPECT_NE(out.rateKBps, 77);
        EXPECT_NE(out.rwMethod, 7);
        EXPECT_NE(out.transferSizeKB, 64);
        EXPECT_NE(out.maxFileSizeMB, 5);
        EXPECT_EQ(out.presetID, id);
        // From here to noCache one value holds for all the presets, and in each case it is the
        // opposite of, or different from, what Unusual set. A field that the lookup forgot to
        // write would therefore fail.
        EXPECT_EQ(out.accessAPI, 0);
        EXPECT_EQ(out.minTransfersPerFragment, 5);
        EXPECT_EQ(out.reservedInt, 5000);
        EXPECT_FALSE(out.flagPane3);
        EXPECT_FALSE(out.sharedFile);
        EXPECT_TRUE(out.flagPane21);
        EXPECT_TRUE(out.noCache);
        // The user's part and the rest stay.
        EXPECT_EQ(out.durationMinutes, 7);
        EXPECT_TRUE(out.loop);
        EXPECT_EQ(Chars(out.drivePath), "Data:Tests:");
        EXPECT_TRUE(out.pathIsVarnex);
        EXPECT_EQ(Chars(out.reservedStr1), "r1");
        EXPECT_EQ(out.ratePopupIndex, 3);

        // The stored preset has an empty path. A lookup that copied the whole record would wipe
        // out the user's path, which is why it has to go field by field or put the path back.
        const IOTestParameters* preset = static_cast<IOTestParameters*>(table->GetList()->GetAt(id));
        EXPECT_EQ(preset->drivePath.GetLength(), 0);
    }
    // 17 is one past the last ID, and -1 is the ID that NormalizeStandardParameters takes for
    // custom settings. Neither is in the table, so the lookup returns false and the name stays.
    IOTestParameters untouched = Unusual();
    EXPECT_FALSE(table->GetCopyOfStandardParametersByID(17, untouched));
    EXPECT_FALSE(table->GetCopyOfStandardParametersByID(-1, untouched));
    EXPECT_EQ(Chars(untouched.testName), "mine");
}

TEST(IOTestParameterCollectionMgr, NormalizeTakesThePresetsStandardPart)
{
    IOTestParameters p;
    p.presetID = 4;
    p.durationMinutes = 7;
    p.loop = true;
    p.drivePath = "Data:Tests:";
    IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(p);
    EXPECT_EQ(Chars(p.testName), "Tier-C Reads (~ 18 MB/second)");
    // The rate is in KB per second, so the 18 MB in the name become 18 * 1024 = 18432.
    EXPECT_EQ(p.rateKBps, 18432);
    EXPECT_EQ(p.rwMethod, 2);
    EXPECT_EQ(p.transferSizeKB, 8192);
    EXPECT_EQ(p.maxFileSizeMB, 200);
    EXPECT_EQ(p.accessAPI, 0);
    EXPECT_FALSE(p.sharedFile);
    EXPECT_TRUE(p.noCache);
    EXPECT_EQ(p.durationMinutes, 7);
    EXPECT_TRUE(p.loop);
    EXPECT_EQ(Chars(p.drivePath), "Data:Tests:");

    IOTestParameters custom = Unusual();
    // With -1 the name is replaced by a fixed text, but the rate and the transfer size remain the
    // user's.
    custom.presetID = -1;
    IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(custom);
    EXPECT_EQ(Chars(custom.testName), "Custom Test");
    EXPECT_EQ(custom.rateKBps, 77);
    EXPECT_EQ(custom.transferSizeKB, 64);

    // One ID above the table and one below -1: neither selects a preset nor counts as custom, so
    // the name, the rate and even the odd ID come back as they went in.
    for (SInt32 outside : {17, -5}) {
        IOTestParameters q = Unusual();
        q.presetID = outside;
        IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(q);
        EXPECT_EQ(Chars(q.testName), "mine");
        EXPECT_EQ(q.rateKBps, 77);
        EXPECT_EQ(q.presetID, outside);
    }
}

TEST(IOTestParameterCollectionMgr, DestroySingletonAndRebuild)
{
    IOTestParameterCollectionMgr::GetSingleton();
    IOTestParameterCollectionMgr::DestroySingleton();
    IOTestParameterCollectionMgr::DestroySingleton();  // nothing left: nothing happens
    // The pointer is fetched again, since one held from before the destroy may no longer point to
    // a live table.
    IOTestParameterCollectionMgr* rebuilt = IOTestParameterCollectionMgr::GetSingleton();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetList()->GetSize(), 17);
}

TEST(IOTestParameters, TheElevenSettingsLines)
{
    struct Case {
        const char* name;
        // The lambdas below capture nothing, which is what lets them convert to a plain function
        // pointer.
        void (*change)(IOTestParameters&);
        const char* lines;
    };
    const Case cases[] = {
        {"preset 4",
         [](IOTestParameters& p) {
             // The ID alone is enough, as normalizing brings in the name, method, sizes and rate.
             // The duration of 2 and the two zeros for LOOP and VARNEX in the expected text come
             // from the defaults.
             p.presetID = 4;
             IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(p);
         },
         "Test Parameters - Test Name: Tier-C Reads (~ 18 MB/second)\r\r"
         "Test Parameters - File Access API: Auto\r\r"
         "Test Parameters - Read-Write Method: Sequential Reads\r\r"
         "Test Parameters - Transfer Size KB: 8192\r\r"
         "Test Parameters - Transfer Rate KBPS: 18432\r\r"
         "Test Parameters - Duration Minutes: 2\r\r"
         "Test Parameters - LOOP: 0\r\r"
         "Test Parameters - Max File Size MB: 200\r\r"
         "Test Parameters - Drive Path To Test: Data:Tests:\r\r"
         "Test Parameters - Path Is VARNEX: 0\r\r"
         "Test Parameters - Shared File Included in Path (for Reads): 0\r\r"},
        {"custom",
         [](IOTestParameters& p) {
             p.presetID = -1;
             IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(p);
             // -1 is printed as "unlimited" instead of a number, while API 3 and method 7 have no
             // text of their own and print as "Unknown".
             p.rateKBps = -1;
             p.accessAPI = 3;
             p.rwMethod = 7;
             p.loop = true;
             p.pathIsVarnex = true;
             p.sharedFile = true;
             p.drivePath.Empty();
         },
         "Test Parameters - Test Name: Custom Test\r\r"
         "Test Parameters - File Access API: Unknown\r\r"
         "Test Parameters - Read-Write Method: Unknown\r\r"
         "Test Parameters - Transfer Size KB: 256\r\r"
         "Test Parameters - Transfer Rate KBPS: unlimited\r\r"
         "Test Parameters - Duration Minutes: 2\r\r"
         "Test Parameters - LOOP: 1\r\r"
         "Test Parameters - Max File Size MB: 100\r\r"
         "Test Parameters - Drive Path To Test: (NULL)\r\r"
         "Test Parameters - Path Is VARNEX: 1\r\r"
         "Test Parameters - Shared File Included in Path (for Reads): 1\r\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string log = folder.Posix("log.txt");
        COutputMgr mgr;
        ASSERT_TRUE(mgr.SetOutputFile(log.c_str()));
        // Whatever opening the log put into it is measured here and cut off later, so that only
        // the settings lines are compared.
        const size_t headerSize = ScratchFolder::ReadAll(log).size();
        IOTestParameters p;
        p.drivePath = "Data:Tests:";
        c.change(p);
        p.LogToStdOut(mgr);
        // The file is read before CloseFiles, so the lines must have reached it by the time
        // LogToStdOut returns.
        EXPECT_EQ(ScratchFolder::ReadAll(log).substr(headerSize), c.lines);
        mgr.CloseFiles();
    }

    // The other values of the two method lines, and a path of spaces.
    const char* accessTexts[] = {"Auto", "MAC", "Unknown", "Unknown"};
    const char* methodTexts[] = {"Mixed R/W Sequential", "Sequential Writes", "Sequential Reads"};
    for (int method = 0; method < 4; ++method) {
        COutputMgr mgr;
        CString status;
        mgr.SetOutputCStrPtr(&status);
        IOTestParameters p;
        p.accessAPI = method;
        p.drivePath = "  ";
        // Settings lines go to the log file only; send one to the status line to check it.
        p.LogToStdOut(mgr);
        EXPECT_EQ(status.GetLength(), 0);
        ScratchFolder folder;
        ASSERT_TRUE(mgr.SetOutputFile(folder.Posix("l").c_str()));
        const size_t headerSize = ScratchFolder::ReadAll(folder.Posix("l")).size();
        // methodTexts has three entries, so the fourth round goes back to method 0 to keep the
        // index below in range.
        p.rwMethod = method < 3 ? method : 0;
        p.LogToStdOut(mgr);
        const std::string body = ScratchFolder::ReadAll(folder.Posix("l")).substr(headerSize);
        EXPECT_NE(body.find(std::string("File Access API: ") + accessTexts[method] + "\r"), std::string::npos);
        EXPECT_NE(body.find(std::string("Read-Write Method: ") + methodTexts[p.rwMethod] + "\r"), std::string::npos);
        // The first of the three spaces belongs to the label and the other two are the path: only
        // an empty path turns into "(NULL)", not a blank one.
        EXPECT_NE(body.find("Drive Path To Test:   \r"), std::string::npos);
        mgr.CloseFiles();
    }
}
