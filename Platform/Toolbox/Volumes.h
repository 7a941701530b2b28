// The volume table as the File Manager offers it: the walk by index, the default volume
// and a volume's byte counts.
//
// The volumes are those of FilePaths::VolumeTable() ("Home", "Root", then the other
// mounts). Volume index n (1-based) has the volume reference -(100 + n): Home is -101,
// Root -102 when Home exists. 0 names the default volume where a call accepts it. A
// volume's file-system ID is the low 16 bits of the kernel's file-system magic (ext4
// 0xEF53); its total and free bytes are those of the file system that holds its folder
// (statvfs: f_blocks and f_bavail times f_frsize, so "free" is what the user may write).
// The walk re-reads the system's mounts when it starts again at index 1.
#pragma once

#include "MacTypes.h"

struct FSRef;

typedef SInt16 FSVolumeRefNum;
typedef UInt32 FSVolumeInfoBitmap;
typedef UInt32 ItemCount;

// A Unicode name record: length in UTF-16 units, then the units.
struct HFSUniStr255 {
    UInt16 length;
    UniChar unicode[255];
};

enum : FSVolumeInfoBitmap {
    kFSVolInfoNone = 0x0000,
    kFSVolInfoSizes = 0x0004,   // totalBytes, freeBytes
    kFSVolInfoBlocks = 0x0008,  // blockSize, totalBlocks, freeBlocks
    kFSVolInfoFSInfo = 0x4000,  // filesystemID, signature
};

struct FSVolumeInfo {
    UInt64 totalBytes;
    UInt64 freeBytes;
    UInt32 blockSize;
    UInt32 totalBlocks;
    UInt32 freeBlocks;
    UInt16 signature;
    UInt16 filesystemID;
};

// Parameter block of PBGetVolumeInfoSync. volumeIndex > 0 asks for that volume (1-based);
// 0 asks for the volume ioVRefNum names. On success ioVRefNum holds the volume found.
struct FSVolumeInfoParam {
    void* ioCompletion;
    OSErr ioResult;
    FSVolumeRefNum ioVRefNum;
    ItemCount volumeIndex;
    FSVolumeInfoBitmap whichInfo;
    FSVolumeInfo* volumeInfo;  // may be null
    HFSUniStr255* volumeName;  // may be null
    FSRef* ref;                // may be null: the volume's root folder
};
typedef FSVolumeInfoParam* FSVolumeInfoParamPtr;

// nsvErr when there is no such volume.
OSErr PBGetVolumeInfoSync(FSVolumeInfoParam* paramBlock);

// Extended volume query: ioVolIndex > 0 by index, otherwise by ioVRefNum (0: the default).
struct XVolumeParam {
    void* ioCompletion;
    OSErr ioResult;
    StringPtr ioNamePtr;  // when set, receives the volume's name (counted)
    SInt16 ioVRefNum;
    UInt32 ioXVersion;
    SInt16 ioVolIndex;
    UInt32 ioVAlBlkSiz;
    UInt16 ioVSigWord;
    SInt16 ioVFSID;
    UInt64 ioVTotalBytes;
    UInt64 ioVFreeBytes;
};
typedef XVolumeParam* XVolumeParamPtr;

OSErr PBXGetVolInfoSync(XVolumeParam* paramBlock);

// The default volume: "Home", or "Root" without a usable home folder. The name is written
// as a counted string when volName is set; the directory is its root (2).
OSErr HGetVol(StringPtr volName, SInt16* vRefNum, SInt32* dirID);

namespace Volumes {

inline constexpr SInt32 kRootParentID = 1;  // the parent of a volume's root folder
inline constexpr SInt32 kRootDirID = 2;     // a volume's root folder

// Volume reference of the 0-based table index, and back (-1: no such volume).
SInt16 RefNumForIndex(int index);
int IndexForRefNum(SInt16 vRefNum);
// 0-based index of the default volume.
int DefaultVolumeIndex();
// The reference of the volume that holds an absolute POSIX path (0 when none does).
SInt16 RefNumOfPOSIXPath(const char* posixPath);

}  // namespace Volumes
