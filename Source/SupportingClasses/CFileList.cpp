/*
 * Keeps file paths as heap-allocated CString objects in an untyped pointer array, and deletes them
 * itself because the array does not. Paths are added at the end, then either handed out in
 * rotation through nextIndex or removed from the end. Init must come before the two ThreadSafe
 * methods, since they enter the region it creates; AddFile and IsEmpty take no lock.
 */
#include "CFileList.h"

#include "PosixFiles.h"

#include <cstdio>

CFileList::CFileList() : region(nullptr), nextIndex(0) {}

CFileList::~CFileList()
{
    for (SInt32 i = 0; i < paths.GetSize(); ++i) {
        delete static_cast<CString*>(paths.GetAt(i));
    }
    if (region != nullptr) {
        MPDeleteCriticalRegion(region);
    }
}

bool CFileList::Init()
{
    // A repeated call keeps the region already made.
    if (region == nullptr) {
        MPCreateCriticalRegion(&region);
    }
    return true;
}

bool CFileList::IsEmpty() const
{
    return paths.GetSize() == 0;
}

void CFileList::AddFile(char const* path)
{
    CString* entry = new CString(path);
    // Growing the array can throw, and until the entry is stored nothing else would free it.
    try {
        paths.SetAtGrow(paths.GetSize(), entry);
    } catch (...) {
        delete entry;
        throw;
    }
}

void CFileList::GetNextFileThreadSafe(CString& out)
{
    MPEnterCriticalRegion(region, kDurationForever);
    if (paths.GetSize() == 0) {
        out.Empty();
    } else {
        // The test is made on each call because a removal may have shortened the list since the
        // last one: with nextIndex 3 and 2 paths left, the turn restarts at 0.
        if (nextIndex >= paths.GetSize()) {
            nextIndex = 0;
        }
        out = *static_cast<CString*>(paths.GetAt(nextIndex));
        ++nextIndex;
    }
    MPExitCriticalRegion(region);
}

bool CFileList::RemoveFileThreadSafe(CString& out)
{
    MPEnterCriticalRegion(region, kDurationForever);
    const SInt32 count = paths.GetSize();
    if (count == 0) {
        MPExitCriticalRegion(region);
        return false;
    }
    CString* last = static_cast<CString*>(paths.GetAt(count - 1));
    // The text is copied out before its CString is deleted.
    out = *last;
    paths.RemoveAt(count - 1, 1);
    delete last;
    MPExitCriticalRegion(region);
    return true;
}

bool CFileList::AddFilesFromFileList(char const* listPath)
{
    std::FILE* file = posix::fopen(listPath, "rt");
    if (file == nullptr) {
        std::fputs("Could not open file list.\r\r", stderr);
        return false;
    }
    char word[512];
    // The width leaves room for the NUL in word; a longer run of characters is split, its rest
    // read as the next path.
    while (posix::fscanf(file, "%400s", word) == 1) {
        CString path(word);
        path.TrimLeft();
        path.TrimRight();
        if (!path.IsEmpty()) {
            AddFile(path.GetChars());
        }
    }
    posix::fclose(file);
    return true;
}
