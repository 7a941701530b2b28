// A worker's list of scratch-file paths: handed out in turn, taken off from the end.
#pragma once

#include "CPtrArray.h"
#include "CString.h"
#include "CriticalRegions.h"

class CFileList {
public:
    CFileList();
    virtual ~CFileList();

    CFileList(const CFileList&) = delete;
    CFileList& operator=(const CFileList&) = delete;

    // Creates the region the two thread-safe operations take.
    bool Init();
    bool IsEmpty() const;
    // The number of listed paths.
    SInt32 GetCount() const { return SInt32(paths.GetSize()); }
    // Appends the first 255 bytes of path.
    void AddFile(char const* path);
    // The next path in turn, starting again at the first after the last; empty text for
    // an empty list.
    void GetNextFileThreadSafe(CString& out);
    // Takes the last path off the list; false (out untouched) when the list is empty.
    bool RemoveFileThreadSafe(CString& out);
    // Appends the whitespace-separated paths of a text file.
    bool AddFilesFromFileList(char const* listPath);

protected:
    MPCriticalRegionID region;
    CPtrArray paths;
    SInt32 nextIndex;
};
