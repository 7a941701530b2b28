#include "ZORLANWorker.h"

#include "PlainAlert.h"

#include "CFileList.h"
#include "Clocks.h"
#include "Dialogs.h"
#include "Files.h"
#include "LThread.h"
#include "MemoryHandles.h"
#include "TransferCycle.h"
#include "ZORLANLoader.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr SInt32 kConvertedPathBytes = 512;  // the client's output capacity
constexpr SInt32 kErrorTextBytes = 255;
constexpr SInt32 kMaxPathBytes = 255;  // a CString
// 2 GiB, which SetUpFile hands to the cycle as the cap on a written file.
constexpr UInt64 kFileCap = 2'147'483'648ull;
// How many numbers one call of MakeUniqueFilename tries before it gives up.
constexpr int kNameCandidates = 3000;
constexpr UInt64 kMiB = 1'048'576;
constexpr UInt64 kSampleBlock = 131'072;
// 130,560 + 512 = 131,072, so each run ends exactly on a block boundary, and the last run of a
// sample ends at the sample's full size.
constexpr UInt64 kSampleRunOffset = 130'560;  // the 512-byte run at the end of each block
constexpr SInt32 kSampleRunBytes = 512;
constexpr unsigned char kSampleByte = 0x5A;
constexpr UInt64 kFillYieldMicros = 501'000;
constexpr char kStamp[] = "012345678901234567890";
// One less than the characters in kStamp; the count is passed to WriteFile and compared with
// nothing afterwards.
constexpr SInt32 kStampBytes = 20;

// Alert texts: items of string list 200.
constexpr int kAlertStartFailed = 15;
constexpr int kAlertNotOnSharedStorage = 18;
constexpr int kAlertNotInstalled = 24;
constexpr int kAlertDidNotStart = 25;

using Line = TransferCycle::Line;

// The record FileExists fills: its layout is the plug-in's own, so the worker gives room
// enough for it and reads none of it.
struct FileInformation {
    alignas(16) unsigned char bytes[1024] = {};
};

// Messages of the scratch-name search.
const Line kChecking = {"Determining unique scratch-file name; checking %s - %s", 4, 2};
const Line kConversionFailed1 = {"Path conversion failed (1) for %s %s\n", 10, 2};
const Line kConversionFailed2 = {"Path conversion failed (2) for %s %s\n", 10, 2};
const Line kNoFileBandwidth = {"Could not get bandwidth for file %s %s\n", 10, 2};
const Line kNoPortServerBandwidth = {"Could could not get bandwidth for specific portserver %s %s\n", 10, 2};
const Line kCouldNotOpenUnique = {"Could not open unique filename %s %s", 10, 2};
const Line kCouldNotWriteUnique = {"Could not write to unique filename %s %s", 10, 2};

// Messages of the read preparation.
const Line kPreparing = {"Preparing reader %d for read test(1). ** Creating test file may be time-consuming. ** %s\r",
                         7, 1};
const Line kSharedNotHandled = {"Detected not an ZORLAN path when checking sample file path with filename %s %s\n", 10,
                                2};
const Line kSharedNotConverted = {
    "Unable to convert from Varnex path when checking sample file path with filename %s %s\n", 10, 2};
const Line kReadNoName = {"Read phase could not form unique filename for %s %s\n", 10, 2};
const Line kSampleNotHandled = {"Not a supported ZORLAN path to create sample file at %s %s\n", 10, 2};
const Line kSampleNoFileBandwidth = {"ZORLAN prepare for read could not reserve bandwidth for file %s %s\n", 10, 2};
const Line kSampleNoExtended = {"Prepare read sample file could not convert from Varnex path (extended) %s %s\n", 10,
                                2};
const Line kSampleNoPortServer = {
    "ZORLAN prepare read file could not reserve bandwidth for specific portserver %s %s\n", 10, 2};
const Line kSampleNoHandle = {"Error: could not create sample file for read test (InitializeFile) %s %s\r", 10, 2};
const Line kPreparingFill = {
    "Preparing reader %d for read test.  ** Creating the test file may be time-consuming ** %s\r", 7, 1};
const Line kSampleWriteError = {"Err writing sample data to %s for read test, %s, offset %lu:%lu %s\r", 10, 2};
const Line kSampleTooSmall = {"Error: test file too small %s; err no=%d check disk space %s\r", 10, 2};

// Messages of the phases' opens, and of a write phase that has no new name.
const Line kWriteNoName = {"Write phase could not form unique filename for %s %s\n", 10, 2};
struct OpenLines {
    Line badClient;
    Line badAdmin;
    Line notHandled;
    Line noFileBandwidth;
    Line noExtended;
    Line noPortServer;
    Line noHandle;
};
const OpenLines kWriteOpenLines = {
    {"Bad ZORLAN client pointer write phase opening file %s %s\r", 10, 2},
    {"Bad ZORLAN Admin pointer write phase opening file %s %s\n", 10, 2},
    {"Write phase detects Not a supported ZORLAN path %s %s\n", 10, 2},
    {"Write phase could not reserve bandwidth for file %s %s\n", 10, 2},
    {"Write phase could not convert from Varnex path (extended) %s %s\n", 10, 2},
    {"Write phase could not reserve bandwidth for specific portserver %s %s\n", 10, 2},
    {"ZORLAN InitializeFile write phase returned NULL handle for file %s %s\r", 10, 2},
};
const OpenLines kReadOpenLines = {
    {"Bad ZORLAN client pointer read phase opening file %s %s\r", 10, 2},
    {"Bad ZORLANAdmin pointer read phase opening file %s %s\n", 10, 2},
    {"Not a supported ZORLAN path %s %s\n", 10, 2},
    {"ZORLAN could not reserve bandwidth for file %s %s\n", 10, 2},
    {"Could not convert from Varnex path (extended) %s %s\n", 10, 2},
    {"ZORLAN could not reserve bandwidth for specific portserver %s %s\n", 10, 2},
    {"ZORLAN InitializeFile read phase returned NULL handle for file %s %s\r", 10, 2},
};
const Line kEndOfFile = {"EOF detected reader %d file %s offset after read is high(%lu) low(%lu) ReadResult=%d %s\r", 5,
                         2};

// The cycle's texts: the worker writes its open-error and end-of-file lines itself and
// has no inexact-read line; the others are the standard ones.
const TransferCycle::Texts kTexts = [] {
    // Starting from a copy means that a line added to the standard texts reaches this worker too,
    // unless it is blanked below.
    TransferCycle::Texts texts = TransferCycle::kStandardTexts;
    texts.openErrorWrite = {nullptr, 0, 0};
    texts.openErrorRead = {nullptr, 0, 0};
    texts.openErrorNamesPath = false;
    texts.inexactRead = {nullptr, 0, 0};
    return texts;
}();

const TransferCycle::Traits kTraits = {
    501'000,  // yield budget
    true,     // both phases yield to the timer thread
    UInt32(kSampleBlock),
    UInt32(kSampleRunOffset),
    false,
    false,
    true,
    &kTexts,
};

bool IsUNCPath(const char* path)
{
    // The length test asks for something after the two backslashes, so a path of just two is not
    // taken for a UNC path.
    return std::strlen(path) >= 3 && path[0] == '\\' && path[1] == '\\';
}

UInt32 High(UInt64 v)
{
    // The client takes a file offset as two 32-bit halves. For 5 GiB (0x140000000) High gives 1
    // and Low gives 0x40000000.
    return UInt32(v >> 32);
}

UInt32 Low(UInt64 v)
{
    return UInt32(v & 0xffffffffu);
}

void CountUpTo(UInt32& counter)
{
    // Counters stop at kCountLimit and never wrap round to a small number that would hide a long
    // run of errors.
    if (counter < TransferCycle::kCountLimit) {
        ++counter;
    }
}

// A path as a counted text; false when it does not fit.
bool Counted(const char* path, Str255 out)
{
    const std::size_t length = std::strlen(path);
    // The length has to fit the single leading byte, so 255 is the longest path. The text gets no
    // terminating zero.
    if (length > std::size_t(kMaxPathBytes)) {
        return false;
    }
    out[0] = static_cast<unsigned char>(length);
    std::memcpy(out + 1, path, length);
    return true;
}

// The volume reference of a path's FSSpec record, whatever FSMakeFSSpec says of the
// file itself.
SInt16 VolumeOf(const Str255 counted)
{
    FSSpec spec;
    // Clearing the record first makes the result 0 when FSMakeFSSpec fills nothing in. Its result
    // code is ignored because a file that does not exist yet still has a volume, and the volume is
    // all that is wanted.
    std::memset(&spec, 0, sizeof spec);
    spec.vRefNum = 0;
    FSMakeFSSpec(0, 0, counted, &spec);
    return spec.vRefNum;
}

// A text into a CString; false (the CString unchanged) when it does not fit.
bool Fit(const char* text, CString& out)
{
    // Tested before the assignment, so a caller that gets false still holds its old path and can
    // name it in a message.
    if (std::strlen(text) > std::size_t(kMaxPathBytes)) {
        return false;
    }
    out = text;
    return true;
}

// The client's conversion of a path on a Mac volume of the shared storage; false when the
// path or its conversion does not fit a path text.
bool ConvertMacPath(ZORLANClient* client, const char* path, char (&out)[kConvertedPathBytes])
{
    // Leaves an empty text for a caller that goes on after a path too long to convert.
    out[0] = 0;
    Str255 counted;
    if (!Counted(path, counted)) {
        return false;
    }
    // The client converts from the volume reference and the counted text. The last byte is then
    // set to zero by hand, so strlen below cannot run past the buffer; true says only that the
    // text fits a path.
    client->ConvertFromMacPath(VolumeOf(counted), 0, 0, counted, kConvertedPathBytes, out);
    out[kConvertedPathBytes - 1] = 0;
    return std::strlen(out) <= std::size_t(kMaxPathBytes);
}

ZORLANClient* Client()
{
    return ZORLANLoader::t_zorlanClientPtr;
}

ZORLANAdmin* Admin()
{
    return ZORLANLoader::t_zorlanAdminPtr;
}

// A bandwidth reservation of the admin object, released when it goes (or before, by
// Release, where the order of the client's calls asks for it).
class Reservation {
public:
    Reservation() = default;
    explicit Reservation(ZORLANReservation made) : id(made) {}
    ~Reservation() { Release(); }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    Reservation& operator=(Reservation&& other) noexcept
    {
        if (this != &other) {
            Release();
            id = other.id;
            other.id = 0;
        }
        return *this;
    }

    bool Held() const { return id != 0; }
    ZORLANReservation Id() const { return id; }
    void Release()
    {
        if (id != 0) {
            Admin()->ReleaseBandwidth(id);
            id = 0;
        }
    }

private:
    ZORLANReservation id = 0;
};

// A file reservation of the admin object for a Varnex path; none without the admin object.
Reservation ReserveFile(const char* path)
{
    ZORLANAdmin* admin = Admin();
    return Reservation(admin != nullptr ? admin->ReserveFileBandwidth(path, 1) : 0);
}

// A port-server reservation for a UNC path; none without the admin object.
Reservation ReservePortServer(const char* path)
{
    ZORLANAdmin* admin = Admin();
    return Reservation(admin != nullptr ? admin->ReservePortServerBandwidth(path, 1) : 0);
}

// The cycle through the client object.
class ZORLANTransfers final : public TransferCycle {
public:
    ZORLANTransfers(ZORLANWorker& worker) : TransferCycle(worker, kTraits), zw(worker)
    {
        shared = worker.params.drivePath;
        zw.ForceTIOExtensionOnPath(shared);
    }
    ~ZORLANTransfers() override
    {
        if (handle != 0) {
            Close();
        }
    }

    using TransferCycle::Log;

    // How the set-up of one file went: its path checked, converted and reserved, its
    // handle had.
    enum class Access {
        kOpen,
        kNotHandled,
        kNoFileReservation,
        kNoExtendedConversion,
        kNoPortServerReservation,
        kNoHandle
    };

    // Sets up target, which becomes the path to use. In the read preparation a false
    // InitializeFile is a failure as well as a missing handle, and a handle it gave is
    // closed. conversionText receives an extended conversion's output.
    Access OpenFile(CString& target, bool& varnex, bool& mac, bool preparation,
                    char (&conversionText)[kConvertedPathBytes])
    {
        ZORLANClient* client = Client();
        conversionText[0] = 0;
        if (!ZORLANWorker::Is_ZORLAN_Handled_Path(client, target.GetChars(), &varnex, &mac)) {
            return Access::kNotHandled;
        }
        const Access reserved = ReserveAndConvert(client, target, varnex, mac, conversionText);
        if (reserved != Access::kOpen) {
            return reserved;
        }
        handle = 0;
        const bool initialized = client->InitializeFile(kZORLANReadWriteAccess, target.GetChars(), &handle);
        if (handle == 0 || (preparation && !initialized)) {
            if (handle != 0) {
                client->CloseFile(handle);
                handle = 0;
            }
            return Access::kNoHandle;
        }
        return Access::kOpen;
    }

    // The sample: the shared file as it stands, or a new scratch file whose 512-byte
    // marks are written at the end of each 128 KiB block.
    bool PrepareSample() override
    {
        if (w.fileListPtr == nullptr) {
            return false;
        }
        Log(kPreparing, int(w.ReaderNumber));
        FileReadWriteWorker::CleanupFiles(&w);

        CString sample;
        const SampleStart start = w.params.sharedFile ? CheckSharedSample(sample) : NameScratchSample(sample);
        if (start != SampleStart::kMade) {
            return start == SampleStart::kReady;
        }
        w.fileListPtr->GetNextFileThreadSafe(sample);
        const UInt64 sampleSize = MaximumFileBytes();
        if (sampleSize < kMiB || !OpenSample(sample)) {
            return false;
        }
        SInt32 lastResult = 0;
        UInt64 markAt = 0;
        if (!WriteSampleMarks(sample, sampleSize, lastResult, markAt)) {
            return false;
        }
        Close();
        // The last mark written shows how much of the file there is.
        const UInt64 lastRun = markAt - kSampleBlock;
        if (lastRun < sampleSize - sampleSize / 4 || lastRun < UInt64(UInt32(w.params.transferSizeKB)) * 1024) {
            CountUpTo(w.results.readErrors);
            Log(kSampleTooSmall, sample.GetChars(), int(lastResult));
            return false;
        }
        return !StopAsked();
    }

private:
    // Reserves bandwidth for path where it needs it and converts it to the client's form.
    Access ReserveAndConvert(ZORLANClient* client, CString& target, bool varnex, bool mac,
                             char (&conversionText)[kConvertedPathBytes])
    {
        if (varnex) {
            reservation = ReserveFile(target.GetChars());
            if (!reservation.Held()) {
                return Access::kNoFileReservation;
            }
            const bool converted = Admin()->ConvertFromVarnexPathExtended(reservation.Id(), target.GetChars(),
                                                                          conversionText, kConvertedPathBytes);
            conversionText[kConvertedPathBytes - 1] = 0;
            if (!converted || !Fit(conversionText, target)) {
                reservation.Release();
                return Access::kNoExtendedConversion;
            }
        } else if (mac) {
            char out[kConvertedPathBytes];
            if (!ConvertMacPath(client, target.GetChars(), out) || !Fit(out, target)) {
                return Access::kNotHandled;
            }
        } else {
            reservation = ReservePortServer(target.GetChars());
            if (!reservation.Held()) {
                return Access::kNoPortServerReservation;
            }
        }
        return Access::kOpen;
    }

    // A read error of the preparation with its line.
    bool Refuse(const Line& line, const char* text)
    {
        Log(line, text);
        CountUpTo(w.results.readErrors);
        return false;
    }

    // The shared file: kReady when it is there to be read as it stands. The existence test
    // names the file the client will open: the converted path.
    SampleStart CheckSharedSample(CString& sample)
    {
        ZORLANClient* client = Client();
        sample = w.params.drivePath;
        zw.ForceTIOExtensionOnPath(sample);
        bool varnex = false;
        bool mac = false;
        if (!ZORLANWorker::Is_ZORLAN_Handled_Path(client, sample.GetChars(), &varnex, &mac)) {
            Refuse(kSharedNotHandled, sample.GetChars());
            return SampleStart::kRefused;
        }
        w.fileListPtr->AddFile(sample.GetChars());
        char converted[kConvertedPathBytes];
        std::snprintf(converted, sizeof converted, "%s", sample.GetChars());
        if (varnex) {
            const bool ok = client->ConvertFromVarnexPath(sample.GetChars(), converted, kConvertedPathBytes);
            converted[kConvertedPathBytes - 1] = 0;
            if (!ok || !Fit(converted, sample)) {
                Refuse(kSharedNotConverted, converted);
                return SampleStart::kRefused;
            }
        } else if (mac && !ConvertMacPath(client, sample.GetChars(), converted)) {
            Refuse(kSharedNotHandled, sample.GetChars());
            return SampleStart::kRefused;
        }
        FileInformation information;
        return client->FileExists(converted, information.bytes) ? SampleStart::kReady : SampleStart::kMade;
    }

    // A new scratch file for the sample, listed.
    SampleStart NameScratchSample(CString& sample)
    {
        if (!zw.MakeUniqueFilename(w.params.drivePath, false, sample)) {
            if (!StopAsked()) {
                Refuse(kReadNoName, w.params.drivePath.GetChars());
            }
            return SampleStart::kRefused;
        }
        zw.ForceTIOExtensionOnPath(sample);
        w.fileListPtr->AddFile(sample.GetChars());
        return SampleStart::kMade;
    }

    // Opens the sample file for its fill; false (with its line and a read error) when not.
    bool OpenSample(CString& sample)
    {
        bool varnex = false;
        bool mac = false;
        char conversionText[kConvertedPathBytes];
        const Access access = OpenFile(sample, varnex, mac, true, conversionText);
        if (access == Access::kOpen) {
            return true;
        }
        switch (access) {
        case Access::kNotHandled:
            Log(kSampleNotHandled, sample.GetChars());
            break;
        case Access::kNoFileReservation:
            Log(kSampleNoFileBandwidth, sample.GetChars());
            break;
        case Access::kNoExtendedConversion:
            Log(kSampleNoExtended, conversionText);
            break;
        case Access::kNoPortServerReservation:
            Log(kSampleNoPortServer, sample.GetChars());
            break;
        default:
            Log(kSampleNoHandle, sample.GetChars());
            break;
        }
        CountUpTo(w.results.readErrors);
        reservation.Release();
        return false;
    }

    // Writes a mark at the end of each block below the sample size; false (the file closed,
    // a read error counted) when a write moved nothing. offset ends one block past the
    // last mark written.
    bool WriteSampleMarks(const CString& sample, UInt64 sampleSize, SInt32& lastResult, UInt64& markAt)
    {
        ZORLANClient* client = Client();
        unsigned char marks[kSampleRunBytes];
        std::memset(marks, kSampleByte, sizeof marks);
        UInt64 yieldClock = Micros();
        for (markAt = kSampleRunOffset; !StopAsked() && markAt < sampleSize; markAt += kSampleBlock) {
            lastResult = client->WriteFile(handle, High(markAt), Low(markAt), kSampleRunBytes, marks);
            if (Micros() - yieldClock >= kFillYieldMicros) {
                Log(kPreparingFill, int(w.ReaderNumber));
                LThread::Yield();
                yieldClock = Micros();
            }
            if (lastResult <= 0) {
                CountUpTo(w.results.readErrors);
                if (OutputManager() != nil) {
                    char text[kErrorTextBytes + 1] = {};
                    client->GetErrorText(handle, text, kErrorTextBytes);
                    text[kErrorTextBytes] = 0;
                    Log(kSampleWriteError, const_cast<CString&>(sample).GetChars(), text,
                        static_cast<unsigned long>(High(markAt)), static_cast<unsigned long>(Low(markAt)));
                }
                Close();
                return false;
            }
        }
        return true;
    }

protected:
    bool Exists(const char*) override { return false; }  // the search is the worker's own

    // The client tells no file identity: its files are known by the names it made.
    OpenResult Open(Direction direction, const char* name, const FileIdentity*) override
    {
        const bool writing = direction == kWrite;
        const OpenLines& lines = writing ? kWriteOpenLines : kReadOpenLines;
        listed = name;
        if (!writing) {
            zw.ForceTIOExtensionOnPath(listed);
        }
        if (Client() == nullptr) {
            Log(lines.badClient, listed.GetChars());
            return {false, false, 0};
        }
        if (Admin() == nullptr) {
            Log(lines.badAdmin, listed.GetChars());
            return {false, false, 0};
        }
        path = listed;
        char conversionText[kConvertedPathBytes];
        switch (OpenFile(path, zw.isVarnexPath, zw.isMacVolumePath, false, conversionText)) {
        case Access::kOpen:
            return {true, false, 0};
        case Access::kNotHandled:
            Log(lines.notHandled, listed.GetChars());
            break;
        case Access::kNoFileReservation:
            Log(lines.noFileBandwidth, listed.GetChars());
            break;
        case Access::kNoExtendedConversion:
            Log(lines.noExtended, conversionText);
            break;
        case Access::kNoPortServerReservation:
            Log(lines.noPortServer, listed.GetChars());
            break;
        case Access::kNoHandle:
            Log(lines.noHandle, path.GetChars());
            break;
        }
        reservation.Release();
        return {false, false, 0};
    }

    // The lines about an open file show the converted path. The pointer belongs to path, so the
    // next Open makes it stale.
    const char* OpenedName(const CString&) override { return path.GetChars(); }

    UInt64 SetUpFile(Direction) override
    {
        // The client calls carry their offset with them, so each newly opened file has to start
        // again from 0 here.
        offset = 0;
        return kFileCap;
    }

    SInt64 Move(const Transfer& t) override
    {
        if (t.direction == kWrite) {
            const SInt32 n = Client()->WriteFile(handle, High(offset), Low(offset), SInt32(t.length), t.buffer);
            if (n > 0) {
                offset += UInt64(n);
            }
            return n;
        }
        const SInt32 n = Client()->ReadFile(handle, High(offset), Low(offset), SInt32(t.length), t.buffer);
        offset += t.length;  // the next read offset advances by a whole transfer, whatever came
        return n;
    }

    Outcome Judge(const Transfer& t) override
    {
        // 0 or -1 (or any other negative count, which moves no bytes) is a failed write and
        // the end of the file for a read.
        if (t.moved <= 0) {
            return {t.direction == kWrite ? Outcome::kFailed : Outcome::kEndOfFile, int(t.moved)};
        }
        return {Outcome::kMoved, 0};
    }

    void LogEndOfFile(const char* name, const Outcome& outcome) override
    {
        Log(kEndOfFile, int(w.ReaderNumber), name, static_cast<unsigned long>(High(offset)),
            static_cast<unsigned long>(Low(offset)), outcome.number);
    }

    int Close() override
    {
        if (handle != 0 && Client() != nullptr) {
            Client()->CloseFile(handle);
        }
        handle = 0;
        reservation.Release();
        return 0;
    }

    void* TakeBuffer(Direction, UInt32 bytes) override
    {
        block = NewHandle(Size(bytes));
        if (block == nullptr) {
            return nullptr;
        }
        // A Memory Manager block may be moved while it is unlocked. It is locked before the
        // pointer is taken, because the cycle keeps that pointer for the whole phase.
        HLock(block);
        return *block;
    }

    void ReleaseBuffer(Direction, void*) override
    {
        // Works from the kept handle and not from the pointer passed in, since DisposeHandle needs
        // the handle.
        DisposeHandle(block);
        block = nullptr;
    }

    bool MakeNewName(const CString&, CString& name) override
    {
        // The search strips the file name of a shared file itself.
        if (zw.MakeUniqueFilename(w.params.drivePath, w.params.sharedFile, name)) {
            zw.ForceTIOExtensionOnPath(name);
            return true;
        }
        // A search ended by a stop is no error, so only a real failure is logged and counted.
        if (!StopAsked()) {
            Log(kWriteNoName, w.params.drivePath.GetChars());
            CountUpTo(w.results.writeErrors);
        }
        return false;
    }

    // A search can also fail because bandwidth was refused for one name after another, and a later
    // attempt may fare better, so the phase waits and tries again.
    bool RetryWithoutName() override { return true; }

    const char* SharedReadFile() override { return shared.GetChars(); }

private:
    // The base class keeps its own Micros private, so the fill in PrepareSampleFile needs this
    // one. The two halves are joined into 64 bits so that differences stay right when the low half
    // wraps.
    static UInt64 Micros()
    {
        UnsignedWide now;
        Microseconds(&now);
        return (UInt64(now.hi) << 32) | now.lo;
    }

    ZORLANWorker& zw;
    CString shared;  // the shared read file as the list names it
    CString listed;  // the file as the list gave it
    CString path;    // the path the client opened
    ZORLANFileHandle handle = 0;
    Reservation reservation;
    UInt64 offset = 0;  // bytes written, or the next read offset
    Handle block = nullptr;
};

}  // namespace

ZORLANWorker::ZORLANWorker() : isMacVolumePath(false), isVarnexPath(false) {}

ZORLANWorker::~ZORLANWorker() {}

std::unique_ptr<TransferCycle> ZORLANWorker::MakeCycle(FileReadWriteWorker& w)
{
    auto* worker = dynamic_cast<ZORLANWorker*>(&w);
    if (worker == nullptr) {
        return nullptr;
    }
    return std::make_unique<ZORLANTransfers>(*worker);
}

bool ZORLANWorker::PrepareWorker()
{
    int explanation = 0;
    // The tests run from the most basic condition to the most specific, and the first that fails
    // chooses the alert text. The path test comes last because it calls through the client
    // pointer. When it passes, it also sets the two path flags.
    if (ZORLANLoader::t_zorlanBundleRef == nullptr) {
        explanation = kAlertNotInstalled;
    } else if (ZORLANLoader::t_zorlanClientPtr == nullptr) {
        explanation = kAlertDidNotStart;
    } else if (ZORLANLoader::t_zorlanAdminBundleRef == nullptr) {
        explanation = kAlertNotInstalled;
    } else if (ZORLANLoader::t_zorlanAdminPtr == nullptr) {
        explanation = kAlertDidNotStart;
    } else if (!Is_ZORLAN_Handled_Path(ZORLANLoader::t_zorlanClientPtr, params.drivePath.GetChars(), &isVarnexPath,
                                       &isMacVolumePath)) {
        explanation = kAlertNotOnSharedStorage;
    }
    if (explanation != 0) {
        ShowPlainAlert(kAlertStartFailed, explanation);
        return false;
    }
    return true;
}

void ZORLANWorker::ForceTIOExtensionOnPath(CString& path)
{
    const char* text = path.GetChars();
    const std::size_t length = std::strlen(text);
    // The comparison ignores case, so "a.TIO" stays as it is, while "a.txt" becomes "a.txt.tio".
    // Calling this twice on one path changes nothing the second time. The casts keep toupper
    // within its valid range for bytes above 127.
    if (length >= 4 && std::toupper(static_cast<unsigned char>(text[length - 4])) == '.' &&
        std::toupper(static_cast<unsigned char>(text[length - 3])) == 'T' &&
        std::toupper(static_cast<unsigned char>(text[length - 2])) == 'I' &&
        std::toupper(static_cast<unsigned char>(text[length - 1])) == 'O') {
        return;
    }
    // A path of 251 characters grows to exactly 255 and still fits; one of 252 does not.
    if (length + 4 > std::size_t(kMaxPathBytes)) {
        // A path that cannot take the extension names no file: cutting it would name
        // another one. The empty path is refused by every use.
        path.Empty();
        return;
    }
    path.Append(".tio");
}

namespace {

// One scratch name in its three forms: as built (what the list and the record hold), the
// temporary name the file is made under, and the final name it is renamed to; the last
// two are converted to the client's paths. Room for any directory of the search and any
// number: nothing is cut here.
struct ScratchNames {
    char built[kConvertedPathBytes + 32];
    char temporary[kConvertedPathBytes + 32];
    char final[kConvertedPathBytes + 32];
};

// How one candidate of the scratch-name search went.
enum class Candidate { kMade, kPassedOver, kSearchEnds };

// The directory a scratch name goes in, ending in "\". With stripFileName, the file name
// goes after the path's last separator: "\" in a UNC path, "/" in a POSIX path, ":" in a
// volume path.
void ScratchDirectory(const CString& directory, bool stripFileName, char (&dir)[kConvertedPathBytes])
{
    std::snprintf(dir, sizeof dir, "%s", const_cast<CString&>(directory).GetChars());
    if (stripFileName) {
        const char separator = IsUNCPath(dir) ? '\\' : dir[0] == '/' ? '/' : ':';
        char* last = std::strrchr(dir, separator);
        if (last == nullptr) {
            dir[0] = 0;
        } else {
            last[1] = 0;
        }
    }
    const std::size_t length = std::strlen(dir);
    if (length == 0 || dir[length - 1] != '\\') {
        std::strcat(dir, "\\");
    }
}

// A client conversion into a name of the candidate; false when it fails or does not fit.
template <class Convert> bool ConvertInPlace(char* name, Convert convert)
{
    char converted[kConvertedPathBytes];
    if (!convert(name, converted) || std::strlen(converted) > std::size_t(kMaxPathBytes)) {
        return false;
    }
    std::strcpy(name, converted);
    return true;
}

// Converts the temporary and final names for the client, reserving the bandwidth the path
// needs. A failed conversion ends the search (an error of the read preparation; in a write
// phase the phase counts its own error for the failed search); a reservation refused
// passes over the name.
Candidate ConvertCandidate(ZORLANWorker& zw, ZORLANTransfers& lines, ZORLANClient* client, bool varnex, bool mac,
                           ScratchNames& names, Reservation& reservation)
{
    auto conversionFailed = [&](const Line& line, const char* asBuilt) {
        lines.Log(line, asBuilt);
        if (zw.results.kind != IOTestResults::kWrite) {
            CountUpTo(zw.results.readErrors);
        }
        return Candidate::kSearchEnds;
    };
    if (varnex || mac) {
        auto convert = [&](const char* from, char(&to)[kConvertedPathBytes]) {
            return varnex ? client->ConvertFromVarnexPath(from, to, kConvertedPathBytes)
                          : ConvertMacPath(client, from, to);
        };
        if (!ConvertInPlace(names.temporary, convert)) {
            return conversionFailed(kConversionFailed1, names.temporary);
        }
        if (!ConvertInPlace(names.final, convert)) {
            return conversionFailed(kConversionFailed2, names.final);
        }
        if (mac) {
            return Candidate::kMade;
        }
        reservation = ReserveFile(names.final);
        if (!reservation.Held()) {
            lines.Log(kNoFileBandwidth, names.final);
            return Candidate::kPassedOver;
        }
        return Candidate::kMade;
    }
    reservation = ReservePortServer(names.temporary);
    if (!reservation.Held()) {
        lines.Log(kNoPortServerBandwidth, names.temporary);
        return Candidate::kPassedOver;
    }
    return Candidate::kMade;
}

// Makes the file under its temporary name with its stamp and renames it to the final
// name; false passes over the name. A handle given with a refusal is closed, not left open.
bool MakeScratchFile(ZORLANTransfers& lines, ZORLANClient* client, const ScratchNames& names, Reservation& reservation)
{
    FileInformation information;
    if (client->FileExists(names.temporary, information.bytes) || client->FileExists(names.final, information.bytes)) {
        reservation.Release();
        return false;
    }
    ZORLANFileHandle handle = 0;
    const bool initialized = client->InitializeFile(kZORLANReadWriteAccess, names.temporary, &handle);
    if (!initialized || handle == 0) {
        if (handle != 0) {
            client->CloseFile(handle);
        }
        reservation.Release();
        lines.Log(kCouldNotOpenUnique, names.temporary);
        return false;
    }
    const SInt32 written = client->WriteFile(handle, 0, 0, kStampBytes, kStamp);
    if (written <= 0) {
        client->CloseFile(handle);
        client->DeleteFile(names.temporary);
        reservation.Release();
        lines.Log(kCouldNotWriteUnique, names.temporary);
        return false;
    }
    client->CloseFile(handle);
    reservation.Release();
    if (!client->RenameFile(names.temporary, names.final, 0)) {
        client->DeleteFile(names.temporary);
        return false;
    }
    return true;
}

// One candidate number of the search: a name that does not fit a path text is refused,
// never cut, and ends the search, as does a path the client does not handle.
Candidate TryScratchName(ZORLANWorker& zw, ZORLANTransfers& lines, ZORLANClient* client, const char* dir, long number,
                         CString& name)
{
    ScratchNames names;
    std::snprintf(names.built, sizeof names.built, "%sIOT%ld.tio", dir, number);
    std::snprintf(names.temporary, sizeof names.temporary, "%sIOT%ld.rnm", dir, number);
    std::snprintf(names.final, sizeof names.final, "%sIOT%ld.tio", dir, number);
    if (!Fit(names.built, name)) {
        return Candidate::kSearchEnds;
    }
    lines.Log(kChecking, names.built);

    bool varnex = false;
    bool mac = false;
    if (!ZORLANWorker::Is_ZORLAN_Handled_Path(client, names.temporary, &varnex, &mac)) {
        return Candidate::kSearchEnds;
    }
    Reservation reservation;
    const Candidate converted = ConvertCandidate(zw, lines, client, varnex, mac, names, reservation);
    if (converted != Candidate::kMade) {
        return converted;
    }
    if (!MakeScratchFile(lines, client, names, reservation)) {
        return Candidate::kPassedOver;
    }
    zw.NoteCreatedFile(names.built);
    return Candidate::kMade;
}

}  // namespace

bool ZORLANWorker::MakeUniqueFilename(const CString& directory, bool stripFileName, CString& name)
{
    ZORLANClient* client = ZORLANLoader::t_zorlanClientPtr;
    if (client == nullptr) {
        return false;
    }
    char dir[kConvertedPathBytes];
    ScratchDirectory(directory, stripFileName, dir);
    ZORLANTransfers lines(*this);
    for (int n = 0; n < kNameCandidates; ++n) {
        if (stop) {
            return false;
        }
        switch (TryScratchName(*this, lines, client, dir, long(fileCounter) + n, name)) {
        case Candidate::kMade:
            fileCounter += n + 1;
            return true;  // the name as built, not converted
        case Candidate::kPassedOver:
            break;
        case Candidate::kSearchEnds:
            return false;
        }
    }
    return false;
}

SInt32 ZORLANWorker::VCleanupFiles()
{
    if (fileListPtr == nullptr) {
        return -1;
    }
    if (params.sharedFile) {
        return 0;
    }
    ZORLANClient* client = ZORLANLoader::t_zorlanClientPtr;
    if (client == nullptr) {
        return -1;
    }
    // The results of the conversions and of the deletion are not looked at. Only a
    // file this worker made (by its scratch-name search) is deleted: the client tells no
    // file identity, so its name is what is known of it.
    CString listed;
    while (fileListPtr->RemoveFileThreadSafe(listed)) {
        if (!TakeCreatedFile(listed)) {
            continue;
        }
        char path[kConvertedPathBytes];
        std::snprintf(path, sizeof path, "%s", listed.GetChars());
        bool varnex = false;
        bool mac = false;
        if (Is_ZORLAN_Handled_Path(client, path, &varnex, &mac)) {
            if (varnex) {
                client->ConvertFromVarnexPath(path, path, kConvertedPathBytes);
                path[kConvertedPathBytes - 1] = 0;
            } else if (mac) {
                char converted[kConvertedPathBytes];
                ConvertMacPath(client, path, converted);
                std::memcpy(path, converted, sizeof path);
            }
        }
        client->DeleteFile(path);
    }
    return 0;
}

bool ZORLANWorker::Is_ZORLAN_Handled_Path(ZORLANClient* client, const char* path, bool* isVarnex, bool* isMac)
{
    // K1
    if (client == nullptr || path == nullptr || path[0] == 0) {
        return false;
    }
    char scratch[kConvertedPathBytes];
    // A UNC path is a port-server path or a Varnex one.
    if (IsUNCPath(path)) {
        // A UNC path is tried as a port-server path first, and only then by a trial conversion
        // whose output is thrown away; callers convert again when they need the text. The flags
        // are written only when the result is true and are never both true. Both false means a
        // port-server path.
        if (client->CheckPortServerPath(path, scratch, kConvertedPathBytes)) {
            if (isVarnex != nullptr) {
                *isVarnex = false;
            }
            if (isMac != nullptr) {
                *isMac = false;
            }
            return true;
        }
        if (client->ConvertFromVarnexPath(path, scratch, kConvertedPathBytes)) {
            if (isVarnex != nullptr) {
                *isVarnex = true;
            }
            if (isMac != nullptr) {
                *isMac = false;
            }
            return true;
        }
        return false;
    }
    // Otherwise it is a path on a Mac volume the client handles.
    Str255 counted;
    // Any other path is judged by its volume alone, so the file itself need not exist yet.
    if (!Counted(path, counted) || !client->IsHandledPath(VolumeOf(counted))) {
        return false;
    }
    if (isVarnex != nullptr) {
        *isVarnex = false;
    }
    if (isMac != nullptr) {
        *isMac = true;
    }
    return true;
}

bool ZORLANWorker::canZORLANHandleThisPath(const char* path)
{
    if (ZORLANLoader::t_zorlanClientPtr == nullptr) {
        return false;
    }
    // The two flags are local and dropped, so asking about a path does not disturb what the worker
    // knows about its own.
    bool varnex = false;
    bool mac = false;
    return Is_ZORLAN_Handled_Path(ZORLANLoader::t_zorlanClientPtr, path, &varnex, &mac);
}
