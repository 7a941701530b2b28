#include "Volumes.h"

#include "FilePaths.h"
#include "FileRefs.h"
#include "TextUtils.h"

#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Volumes {
namespace {

constexpr int kRefBase = 100;

const FilePaths::Volume* VolumeAt(int index)
{
    const auto& table = FilePaths::VolumeTable();
    return index >= 0 && static_cast<std::size_t>(index) < table.size() ? &table[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

}  // namespace

SInt16 RefNumForIndex(int index)
{
    // Index 0 gives -101 and index 1 gives -102; a negative index gives 0, which names no
    // particular volume.
    return index < 0 ? 0 : static_cast<SInt16>(-(kRefBase + 1 + index));
}

int IndexForRefNum(SInt16 vRefNum)
{
    // Undoes RefNumForIndex: -102 gives 102 - 100 - 1 = 1. A reference of 0 gives -101 and so -1,
    // which is why callers handle 0 themselves first.
    int index = -static_cast<int>(vRefNum) - kRefBase - 1;
    return VolumeAt(index) ? index : -1;
}

int DefaultVolumeIndex()
{
    const auto& table = FilePaths::VolumeTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == "Home") return static_cast<int>(i);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].root == "/") return static_cast<int>(i);
    return table.empty() ? -1 : 0;
}

SInt16 RefNumOfPOSIXPath(const char* posixPath)
{
    return posixPath ? RefNumForIndex(FilePaths::VolumeIndexOf(posixPath)) : 0;
}

}  // namespace Volumes

OSErr PBGetVolumeInfoSync(FSVolumeInfoParam* pb)
{
    if (!pb) return paramErr;
    int index;
    if (pb->volumeIndex > 0) {
        if (pb->volumeIndex == 1) FilePaths::RefreshVolumeTable();
        index = static_cast<int>(pb->volumeIndex) - 1;
    } else {
        index = pb->ioVRefNum == 0 ? Volumes::DefaultVolumeIndex() : Volumes::IndexForRefNum(pb->ioVRefNum);
    }
    const auto& table = FilePaths::VolumeTable();
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        pb->ioResult = nsvErr;
        return nsvErr;
    }
    const FilePaths::Volume& volume = table[static_cast<std::size_t>(index)];
    pb->ioVRefNum = Volumes::RefNumForIndex(index);

    if (pb->volumeInfo) {
        FSVolumeInfo& info = *pb->volumeInfo;
        if (pb->whichInfo & kFSVolInfoFSInfo) {
            struct statfs fs;
            info.filesystemID = statfs(volume.root.c_str(), &fs) == 0 ? static_cast<UInt16>(fs.f_type & 0xFFFF) : 0;
            info.signature = 0;
        }
        if (pb->whichInfo & (kFSVolInfoSizes | kFSVolInfoBlocks)) {
            struct statvfs vfs;
            if (statvfs(volume.root.c_str(), &vfs) == 0) {
                info.totalBytes = static_cast<UInt64>(vfs.f_blocks) * vfs.f_frsize;
                info.freeBytes = static_cast<UInt64>(vfs.f_bavail) * vfs.f_frsize;
                info.blockSize = static_cast<UInt32>(vfs.f_frsize);
                info.totalBlocks = static_cast<UInt32>(std::min<UInt64>(vfs.f_blocks, 0xFFFFFFFFu));
                info.freeBlocks = static_cast<UInt32>(std::min<UInt64>(vfs.f_bavail, 0xFFFFFFFFu));
            } else {
                info.totalBytes = info.freeBytes = 0;
                info.blockSize = info.totalBlocks = info.freeBlocks = 0;
            }
        }
    }
    if (pb->volumeName) {
        std::u16string units = TextUtils::UTF8ToUTF16(volume.name);
        pb->volumeName->length = static_cast<UInt16>(std::min<std::size_t>(units.size(), 255));
        std::memcpy(pb->volumeName->unicode, units.data(), pb->volumeName->length * sizeof(UniChar));
    }
    if (pb->ref) Files::SetFSRef(pb->ref, volume.root.c_str());
    pb->ioResult = noErr;
    return noErr;
}

OSErr PBXGetVolInfoSync(XVolumeParam* pb)
{
    if (!pb) return paramErr;
    int index = pb->ioVolIndex > 0   ? pb->ioVolIndex - 1
                : pb->ioVRefNum == 0 ? Volumes::DefaultVolumeIndex()
                                     : Volumes::IndexForRefNum(pb->ioVRefNum);
    const auto& table = FilePaths::VolumeTable();
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        pb->ioResult = nsvErr;
        return nsvErr;
    }
    const FilePaths::Volume& volume = table[static_cast<std::size_t>(index)];
    struct statvfs vfs;
    if (statvfs(volume.root.c_str(), &vfs) != 0) {
        pb->ioResult = Files::ResultForErrno(errno);
        return pb->ioResult;
    }
    struct statfs fs;
    pb->ioVFSID = statfs(volume.root.c_str(), &fs) == 0 ? static_cast<SInt16>(fs.f_type & 0xFFFF) : 0;
    pb->ioVRefNum = Volumes::RefNumForIndex(index);
    pb->ioVAlBlkSiz = static_cast<UInt32>(vfs.f_frsize);
    pb->ioVSigWord = 0;
    pb->ioVTotalBytes = static_cast<UInt64>(vfs.f_blocks) * vfs.f_frsize;
    pb->ioVFreeBytes = static_cast<UInt64>(vfs.f_bavail) * vfs.f_frsize;
    if (pb->ioNamePtr) {
        std::size_t length = std::min<std::size_t>(volume.name.size(), 255);
        pb->ioNamePtr[0] = static_cast<unsigned char>(length);
        std::memcpy(pb->ioNamePtr + 1, volume.name.data(), length);
    }
    pb->ioResult = noErr;
    return noErr;
}

OSErr HGetVol(StringPtr volName, SInt16* vRefNum, SInt32* dirID)
{
    int index = Volumes::DefaultVolumeIndex();
    const auto& table = FilePaths::VolumeTable();
    if (index < 0) return nsvErr;
    const std::string& name = table[static_cast<std::size_t>(index)].name;
    if (volName) {
        std::size_t length = std::min<std::size_t>(name.size(), 255);
        volName[0] = static_cast<unsigned char>(length);
        std::memcpy(volName + 1, name.data(), length);
    }
    if (vRefNum) *vRefNum = Volumes::RefNumForIndex(index);
    if (dirID) *dirID = Volumes::kRootDirID;
    return noErr;
}
