#include "IOTestParameterCollectionMgr.h"

#include "IOTestParameters.h"

namespace {

IOTestParameterCollectionMgr* gs_theMgr = nullptr;

const char kCustomTestName[] = "Custom Test";

struct StandardPreset {
    const char* testName;
    // In KB per second; -1 means no rate limit.
    SInt32 rateKBps;
    // 1 writes and 2 reads, as RWMethodText in IOTestParameters.cpp spells them out.
    SInt32 rwMethod;
    SInt32 transferSizeKB;
    SInt32 maxFileSizeMB;
};

// Rates are the names' megabytes per second times 1024, the fraction dropped.
const StandardPreset kPresets[] = {
    {"Tier-A Reads (~ 4 MB/second)", 4096, 2, 1024, 100},
    {"Tier-A Writes (~ 4 MB/second)", 4096, 1, 1024, 100},
    {"Tier-B Reads (~ 8 MB/second)", 8192, 2, 1024, 100},
    {"Tier-B Writes (~ 8 MB/second)", 8192, 1, 1024, 100},
    {"Tier-C Reads (~ 18 MB/second)", 18432, 2, 8192, 200},
    {"Tier-C Writes (~ 18 MB/second)", 18432, 1, 8192, 200},
    {"Tier-D Reads (~ 27 MB/second)", 27648, 2, 8192, 200},
    {"Tier-D Writes (~ 27 MB/second)", 27648, 1, 8192, 200},
    {"Tier-E Writes (~ 3.8 MB/sec)", 3891, 1, 1024, 100},
    {"Tier-F Writes (~ 5.5 MB/sec)", 5632, 1, 1024, 100},
    {"Tier-G Writes (~ 3.3 MB/sec)", 3379, 1, 1024, 100},
    {"Tier-H Reads (~ 5 MB/sec)", 5120, 2, 1024, 100},
    {"Tier-H Writes (~ 5 MB/sec)", 5120, 1, 1024, 100},
    {"Tier-C Dual Reads (~ 36 MB/second)", 36864, 2, 8192, 400},
    {"Tier-D Dual Reads (~ 54 MB/second)", 55296, 2, 8192, 800},
    {"Unlimited Reads (8192KB)", -1, 2, 8192, 800},
    {"Unlimited Writes (8192KB)", -1, 1, 8192, 800},
};

}  // namespace

IOTestParameterCollectionMgr::IOTestParameterCollectionMgr()
{
    if (gs_theMgr == nullptr) {
        gs_theMgr = this;
    }
    SInt32 id = 0;
    for (const StandardPreset& preset : kPresets) {
        IOTestParameters* record = new IOTestParameters;
        record->presetID = id++;
        record->testName = preset.testName;
        record->accessAPI = IOTestParameters::kAutoSelect;
        record->rwMethod = preset.rwMethod;
        record->transferSizeKB = preset.transferSizeKB;
        record->rateKBps = preset.rateKBps;
        record->maxFileSizeMB = preset.maxFileSizeMB;
        record->minTransfersPerFragment = 5;
        record->reservedInt = 5000;
        record->flagPane3 = false;
        record->sharedFile = false;
        record->flagPane21 = true;
        record->noCache = true;
        record->drivePath.Empty();
        list.SetAtGrow(list.GetSize(), record);
    }
}

IOTestParameterCollectionMgr::~IOTestParameterCollectionMgr()
{
    for (SInt32 i = 0; i < list.GetSize(); ++i) {
        // The list holds untyped pointers, so the cast is needed for the record's destructor to
        // run.
        delete static_cast<IOTestParameters*>(list.GetAt(i));
    }
    if (gs_theMgr == this) {
        gs_theMgr = nullptr;
    }
}

IOTestParameterCollectionMgr* IOTestParameterCollectionMgr::GetSingleton()
{
    if (gs_theMgr == nullptr) {
        new IOTestParameterCollectionMgr;  // becomes gs_theMgr
    }
    return gs_theMgr;
}

void IOTestParameterCollectionMgr::DestroySingleton()
{
    IOTestParameterCollectionMgr* table = gs_theMgr;
    // Cleared before the delete, so a later GetSingleton builds a fresh table.
    gs_theMgr = nullptr;
    delete table;
}

bool IOTestParameterCollectionMgr::GetCopyOfStandardParametersByID(int id, IOTestParameters& out)
{
    // With seventeen rows 0 to 16 pass; -1, the ID of a custom test, is refused here.
    if (id < 0 || id > list.GetSize() - 1) {
        return false;
    }
    IOTestParameters* preset = static_cast<IOTestParameters*>(list.GetAt(id));
    if (preset == nullptr) {
        return false;
    }
    preset->GetStandardParameters(out);
    return true;
}

void IOTestParameterCollectionMgr::NormalizeStandardParameters(IOTestParameters& params)
{
    if (params.presetID != -1) {
        GetCopyOfStandardParametersByID(params.presetID, params);
    } else {
        params.testName = kCustomTestName;
    }
}

CPtrArray* IOTestParameterCollectionMgr::GetList()
{
    // The live list, not a copy: its records stay owned by this object.
    return &list;
}
