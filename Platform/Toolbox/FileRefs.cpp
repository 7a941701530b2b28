/*
 * Stores POSIX paths in FSRef records and turns errno values into File Manager results.
 */
#include "FileRefs.h"

#include <cerrno>
#include <cstring>

namespace Files {

const char* FSRefPath(const FSRef& ref)
{
    return ref.hidden;
}

bool SetFSRef(FSRef* ref, const char* posixPath)
{
    std::size_t length = std::strlen(posixPath);
    // The terminator needs the last of the 4096 bytes, so 4095 is the longest path; a longer one
    // leaves the reference unchanged.
    if (length >= sizeof ref->hidden) return false;
    std::memcpy(ref->hidden, posixPath, length + 1);
    return true;
}

OSErr ResultForErrno(int error)
{
    switch (error) {
    case 0:
        return noErr;
    case ENOENT:
        return fnfErr;
    case ENOTDIR:
        return dirNFErr;
    case EACCES:
    case EPERM:
        return afpAccessDenied;
    case EROFS:
        return wPrErr;
    case ENOTEMPTY:
    case EEXIST:
    case EBUSY:
        return fBsyErr;
    case ENAMETOOLONG:
        return bdNamErr;
    case ENOSPC:
        return dskFulErr;
    default:
        return ioErr;
    }
}

}  // namespace Files
