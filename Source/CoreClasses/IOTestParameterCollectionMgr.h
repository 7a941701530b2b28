// The table of the seventeen standard presets, built on first use; index = preset ID.
#pragma once

#include "CPtrArray.h"

class IOTestParameters;

class IOTestParameterCollectionMgr {
public:
    IOTestParameterCollectionMgr();
    virtual ~IOTestParameterCollectionMgr();

    IOTestParameterCollectionMgr(const IOTestParameterCollectionMgr&) = delete;
    IOTestParameterCollectionMgr& operator=(const IOTestParameterCollectionMgr&) = delete;

    static IOTestParameterCollectionMgr* GetSingleton();
    static void DestroySingleton();

    // Copies the standard part of preset id into out; false (out untouched) for an ID
    // outside the table or an empty slot.
    bool GetCopyOfStandardParametersByID(int id, IOTestParameters& out);
    // A record whose preset ID is not -1 takes that preset's standard part (an unknown ID
    // leaves it as it is); -1 names the test "Custom Test".
    void NormalizeStandardParameters(IOTestParameters& params);
    CPtrArray* GetList();

private:
    CPtrArray list;
};
