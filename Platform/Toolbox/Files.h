// File references and FSSpec records as the File Manager offers them.
//
// An FSRef holds the POSIX path of an entry that existed when the reference was made.
// An FSSpec names an entry by volume reference, parent folder ID and name (at most 63
// bytes, in colon form: a ":" of the POSIX name is a "/" here). The volume reference is
// that of the volume that really holds the entry: the longest volume prefix of the
// resolved parent folder. Folder IDs: a volume's root is 2 and its parent 1; every other
// folder gets an ID from a registry the first time it is named, kept for the whole run.
// Files have no IDs of their own.
#pragma once

#include "FileRefs.h"
#include "MacTypes.h"
#include "Volumes.h"

#include <string>

struct FSSpec {
    SInt16 vRefNum;
    SInt32 parID;
    Str63 name;
};
typedef FSSpec* FSSpecPtr;

typedef UInt32 FSCatalogInfoBitmap;
enum : FSCatalogInfoBitmap {
    kFSCatInfoNone = 0,
    kFSCatInfoNodeFlags = 0x00000002,
    kFSCatInfoVolume = 0x00000004,
    kFSCatInfoParentDirID = 0x00000008,
    kFSCatInfoDataSizes = 0x00004000,
};

enum : UInt16 {
    kFSNodeIsDirectoryMask = 0x0010,
};

struct FSCatalogInfo {
    UInt16 nodeFlags;
    FSVolumeRefNum volume;
    UInt32 parentDirID;
    UInt64 dataLogicalSize;
};

// The catalog query's parameter block: one layout read through either view. By name
// (ioFDirIndex 0): ioNamePtr names an entry in folder ioDirID of volume ioVRefNum (folder
// 0 or 2: the root); on return ioFlAttrib has bit 0x10 for a folder, and a folder's own
// ID is in ioDirID. By folder ID (ioFDirIndex -1): ioDrDirID names the folder; on return
// the name (a root's is the volume's) is in ioNamePtr when set and the parent in ioDrParID.
struct HFileInfo {
    void* ioCompletion;
    OSErr ioResult;
    StringPtr ioNamePtr;
    SInt16 ioVRefNum;
    SInt16 ioFRefNum;
    SInt16 ioFDirIndex;
    SInt8 ioFlAttrib;
    SInt8 ioACUser;
    SInt32 ioDirID;
    SInt32 ioFlParID;
    SInt64 ioFlLgLen;
};
struct DirInfo {
    void* ioCompletion;
    OSErr ioResult;
    StringPtr ioNamePtr;
    SInt16 ioVRefNum;
    SInt16 ioFRefNum;
    SInt16 ioFDirIndex;
    SInt8 ioFlAttrib;
    SInt8 ioACUser;
    SInt32 ioDrDirID;
    SInt32 ioDrParID;
    SInt64 ioDrReserved;
};
union CInfoPBRec {
    HFileInfo hFileInfo;
    DirInfo dirInfo;
};
typedef CInfoPBRec* CInfoPBPtr;

// Fills an FSSpec for a full colon path, a "/" path, or a name (or ":"-relative
// path) in folder dirID of volume vRefNum. noErr when the entry exists, fnfErr when only
// its folder exists (the FSSpec is filled), dirNFErr when the folder does not exist
// (only vRefNum and the name are filled), nsvErr for an unknown volume, bdNamErr for a
// path that cannot be mapped, a name over 63 bytes, or a relative name without a folder
// (vRefNum and dirID both 0).
OSErr FSMakeFSSpec(SInt16 vRefNum, SInt32 dirID, ConstStr255Param fileName, FSSpec* spec);
// kFSCatInfoNone and the fields above; outName, fsSpec, parentRef may be null.
OSErr FSGetCatalogInfo(const FSRef* ref, FSCatalogInfoBitmap whichInfo, FSCatalogInfo* catalogInfo,
                       HFSUniStr255* outName, FSSpec* fsSpec, FSRef* parentRef);
// Deletes a file or an empty folder; a symbolic link is deleted itself, never its target.
OSErr FSDeleteObject(const FSRef* ref);
OSErr PBGetCatInfoSync(CInfoPBRec* paramBlock);

namespace Files {

// The FSSpec of an absolute POSIX path, with FSMakeFSSpec's results.
OSErr MakeSpecForPOSIXPath(const std::string& posixPath, FSSpec* spec);
// The POSIX path of an FSSpec ("" when its volume or folder is unknown).
std::string POSIXPathOfSpec(const FSSpec& spec);
// The POSIX path of folder dirID on volume vRefNum ("" when unknown).
std::string FolderPath(SInt16 vRefNum, SInt32 dirID);

}  // namespace Files
