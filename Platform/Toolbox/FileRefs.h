// File references and the File Manager's result codes for failed system calls: the
// small part of the File Manager that the volume, file and URL calls all share.
//
// An FSRef holds the POSIX path of an entry that existed when the reference was made.
#pragma once

#include "MacTypes.h"

// Opaque: the POSIX path, NUL-terminated.
struct FSRef {
    char hidden[4096];
};
typedef FSRef* FSRefPtr;

enum : OSErr {
    fBsyErr = -47,
    afpAccessDenied = -5000,
};

namespace Files {

// The path an FSRef holds; SetFSRef is false when the path does not fit.
const char* FSRefPath(const FSRef& ref);
bool SetFSRef(FSRef* ref, const char* posixPath);

// The errno of a failed call as a File Manager result.
OSErr ResultForErrno(int error);

}  // namespace Files
