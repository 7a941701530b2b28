#include "IOTestParameters.h"

#include "COutputMgr.h"
#include "CTime.h"
#include "Files.h"
#include "VolumeIterator.h"
#include "Volumes.h"
#include "ZORLANLoader.h"

CString IOTestParameters::sm_defaultPath;
bool IOTestParameters::sm_defaultPathInited = false;

namespace {

// The current default volume's name and ":", refreshed by every construction.
CString volName(" ");

// Leaves volName either empty or ending in a colon, so the text can serve directly as the start of
// a colon path.
void RefreshDefaultVolumeName()
{
    Str255 name;
    name[0] = 0;
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    if (HGetVol(name, &vRefNum, &dirID) != noErr || name[0] == 0) {
        // No volume to name: the default path stays empty, so a test refuses to start.
        volName.Empty();
        return;
    }
    // HGetVol gives a Pascal string, with the length in byte 0 and the text from byte 1: length 4
    // and "Data" become "Data:".
    volName.Assign(name + 1, name[0]);
    volName.Append(":", 1);
}

const char* AccessAPIText(SInt32 accessAPI)
{
    switch (accessAPI) {
    case IOTestParameters::kAutoSelect:
        return "Auto";
    case IOTestParameters::kMacFileAPI:
        return "MAC";
    default:
        return "Unknown";
    }
}

const char* RWMethodText(SInt32 rwMethod)
{
    switch (rwMethod) {
    case IOTestParameters::kWritesThenReads:
        return "Mixed R/W Sequential";
    case IOTestParameters::kWritesOnly:
        return "Sequential Writes";
    case IOTestParameters::kReadsOnly:
        return "Sequential Reads";
    default:
        return "Unknown";
    }
}

}  // namespace

IOTestParameters::IOTestParameters()
    : sharedFile(false),
      reservedInt(5000),
      presetID(0),
      minTransfersPerFragment(5),
      rateKBps(384),
      flagPane3(false),
      loop(false),
      accessAPI(kAutoSelect),
      rwMethod(kWritesThenReads),
      ratePopupIndex(0),
      transferSizeKB(256),
      durationMinutes(2),
      maxFileSizeMB(100),
      pathIsVarnex(false),
      flagPane21(true),
      noCache(true)
{
    RefreshDefaultVolumeName();
    if (sm_defaultPath.IsEmpty()) {
        sm_defaultPath = volName;
    }
    SetPathValue(sm_defaultPath.GetChars());
}

// Delegates first because the assignment skips ratePopupIndex; without that the copy's index would
// be uninitialized. A copy therefore starts with index 0, whatever the source holds.
IOTestParameters::IOTestParameters(IOTestParameters const& other) : IOTestParameters()
{
    *this = other;
}

IOTestParameters::~IOTestParameters() = default;

IOTestParameters& IOTestParameters::operator=(IOTestParameters const& other)
{
    if (this == &other) {
        return *this;
    }
    sharedFile = other.sharedFile;
    reservedInt = other.reservedInt;
    reservedStr1 = other.reservedStr1;
    reservedStr2 = other.reservedStr2;
    testName = other.testName;
    presetID = other.presetID;
    minTransfersPerFragment = other.minTransfersPerFragment;
    rateKBps = other.rateKBps;
    flagPane3 = other.flagPane3;
    loop = other.loop;
    accessAPI = other.accessAPI;
    rwMethod = other.rwMethod;
    transferSizeKB = other.transferSizeKB;
    durationMinutes = other.durationMinutes;
    maxFileSizeMB = other.maxFileSizeMB;
    // SetPathValue takes a non-const char*, so the path goes through a local copy and the source's
    // string is left alone. If the assignment inside SetPathValue throws, this record keeps its
    // old path while the fields around it are still copied.
    CString path(other.drivePath);
    SetPathValue(path.GetChars());
    pathIsVarnex = other.pathIsVarnex;
    flagPane21 = other.flagPane21;
    noCache = other.noCache;
    return *this;
}

void IOTestParameters::InitParameters()
{
    sharedFile = false;
    reservedInt = 5000;
    presetID = 0;
    minTransfersPerFragment = 5;
    rateKBps = 384;
    flagPane3 = false;
    loop = false;
    accessAPI = kAutoSelect;
    rwMethod = kWritesThenReads;
    transferSizeKB = 256;
    durationMinutes = 2;
    maxFileSizeMB = 100;
    pathIsVarnex = false;
    flagPane21 = true;
    noCache = true;
}

void IOTestParameters::ClearParameters()
{
    InitParameters();
}

// Leaves loop, durationMinutes, drivePath, pathIsVarnex, the reserved texts and ratePopupIndex of
// out alone, so choosing a preset does not disturb where or how long a test runs. A field added to
// the presets must be added here as well, or it never reaches the caller.
void IOTestParameters::GetStandardParameters(IOTestParameters& out) const
{
    out.accessAPI = accessAPI;
    out.rwMethod = rwMethod;
    out.transferSizeKB = transferSizeKB;
    out.maxFileSizeMB = maxFileSizeMB;
    out.flagPane3 = flagPane3;
    out.rateKBps = rateKBps;
    out.minTransfersPerFragment = minTransfersPerFragment;
    out.reservedInt = reservedInt;
    out.presetID = presetID;
    out.testName = testName;
    out.sharedFile = sharedFile;
    out.flagPane21 = flagPane21;
    out.noCache = noCache;
}

void IOTestParameters::SetPathValue(char* path)
{
    // Null means no change, not an empty path; an empty string clears it.
    if (path == nullptr) {
        return;
    }
    try {
        drivePath = path;
    } catch (...) {
        // The path keeps its old value.
    }
}

void IOTestParameters::LogToStdOut(COutputMgr& outputMgr)
{
    const int mask = COutputMgr::outToLogFile;
    const COutputMgr::outFileLevels lineLevel = COutputMgr::outFileLevel1;
    outputMgr.Write(mask, lineLevel, "Test Parameters - Test Name: %s\r", testName.GetChars());
    outputMgr.Write(mask, lineLevel, "Test Parameters - File Access API: %s\r", AccessAPIText(accessAPI));
    outputMgr.Write(mask, lineLevel, "Test Parameters - Read-Write Method: %s\r", RWMethodText(rwMethod));
    outputMgr.Write(mask, lineLevel, "Test Parameters - Transfer Size KB: %d\r", int(transferSizeKB));
    if (rateKBps == -1) {
        outputMgr.Write(mask, lineLevel, "Test Parameters - Transfer Rate KBPS: unlimited\r");
    } else {
        outputMgr.Write(mask, lineLevel, "Test Parameters - Transfer Rate KBPS: %d\r", int(rateKBps));
    }
    outputMgr.Write(mask, lineLevel, "Test Parameters - Duration Minutes: %d\r", int(durationMinutes));
    outputMgr.Write(mask, lineLevel, "Test Parameters - LOOP: %d\r", loop ? 1 : 0);
    outputMgr.Write(mask, lineLevel, "Test Parameters - Max File Size MB: %d\r", int(maxFileSizeMB));
    outputMgr.Write(mask, lineLevel, "Test Parameters - Drive Path To Test: %s\r",
                    drivePath.GetLength() == 0 ? "(NULL)" : drivePath.GetChars());
    outputMgr.Write(mask, lineLevel, "Test Parameters - Path Is VARNEX: %d\r", pathIsVarnex ? 1 : 0);
    outputMgr.Write(mask, lineLevel, "Test Parameters - Shared File Included in Path (for Reads): %d\r",
                    sharedFile ? 1 : 0);
}

void IOTestParameters::sm_InitDefaultPath()
{
    CString found;
    if (ZORLANLoader::t_zorlanBundleRef != nullptr) {
        ZORLANClient* client = ZORLANLoader::t_zorlanClientPtr;
        if (client == nullptr) {
            ZORLANLoader::UnLoadZORLANLibrary();
        } else {
            const VolumeIterator end;
            VolumeIterator volume;
            for (++volume; !(volume == end) && found.IsEmpty(); ++volume) {
                StringPtr name = volume.VolumeName();
                CString volumeText;
                volumeText.Assign(name + 1, name[0]);
                if (volumeText.IsEmpty()) {
                    continue;  // a volume without a name is passed over
                }
                volumeText.Append(":");
                try {
                    CString probe(volumeText);
                    const SInt32 length = probe.GetLength();
                    if (length == 0 || probe[static_cast<SInt16>(length)] != ':') {
                        probe.Append(":");
                    }
                    probe.Append("foo.mpg");
                    FSSpec spec;
                    spec.vRefNum = 0;
                    FSMakeFSSpec(0, 0, probe.GetUChars(), &spec);
                    const bool handled = client->IsHandledPath(spec.vRefNum);
                    COutputMgr* out = COutputMgr::GetSingletonOutMgrWithoutCreate();
                    if (out != nullptr) {
                        CString now = CTime::GetCurrentDateTime();
                        out->Write(COutputMgr::outToLogFile | COutputMgr::outToStatusText, COutputMgr::outFileLevel2,
                                   "IsHandledPath(%d) [%s] sm_InitDefaultPath returns %d %s\r", int(spec.vRefNum),
                                   probe.GetChars(), handled ? 1 : 0, now.GetChars());
                    }
                    if (handled) {
                        found = volumeText;
                    }
                } catch (...) {
                    // A volume that cannot be asked about is passed over.
                }
            }
        }
    }
    if (!found.IsEmpty()) {
        sm_defaultPath = found;
    } else {
        RefreshDefaultVolumeName();
        sm_defaultPath = volName;
    }
    sm_defaultPathInited = true;
}

SInt32 IOTestParameters::InitDefaultPathThreadControlFunction(void* done)
{
    if (done == nullptr) {
        return -1;
    }
    // The flag is set only after this returns, so whoever polls it finds the default path already
    // in place. The bool must stay alive until then.
    sm_InitDefaultPath();
    *static_cast<bool*>(done) = true;
    return 0;
}
