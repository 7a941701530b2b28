/*
 * Steps through mounted volumes by raising volumeIndex and querying the File Manager, which fills
 * the parameter block and the records it points to. The block holds addresses of this object's own
 * volumeInfo and volumeName, so copying must never carry those pointers over. A failed query
 * leaves its error in ioResult, and that stops further increments.
 */
#include "VolumeIterator.h"

#include "CoreFoundation.h"

#include <cstring>

VolumeIterator::VolumeIterator()
{
    nameBuffer[0] = 0;
    std::memset(&volumeInfo, 0, sizeof(volumeInfo));
    std::memset(&paramBlock, 0, sizeof(paramBlock));
    paramBlock.ioResult = noErr;
    paramBlock.ioVRefNum = 0;
    paramBlock.volumeIndex = 0;
    paramBlock.whichInfo = kFSVolInfoFSInfo;
    paramBlock.ref = nullptr;
    volumeName.length = 0;
    PointAtOwnRecords();
}

// Delegating to the default constructor first aims the block at this object's records; the fields
// are then copied one by one, leaving out the pointers.
VolumeIterator::VolumeIterator(const VolumeIterator& other) : VolumeIterator()
{
    paramBlock.ioResult = other.paramBlock.ioResult;
    paramBlock.ioVRefNum = other.paramBlock.ioVRefNum;
    paramBlock.volumeIndex = other.paramBlock.volumeIndex;
    paramBlock.whichInfo = other.paramBlock.whichInfo;
    volumeName = other.volumeName;
}

VolumeIterator& VolumeIterator::operator=(const VolumeIterator& other)
{
    if (this == &other) {
        return *this;
    }
    paramBlock.ioResult = other.paramBlock.ioResult;
    paramBlock.ioVRefNum = other.paramBlock.ioVRefNum;
    paramBlock.volumeIndex = other.paramBlock.volumeIndex;
    paramBlock.whichInfo = other.paramBlock.whichInfo;
    volumeName = other.volumeName;
    volumeInfo = other.volumeInfo;
    PointAtOwnRecords();
    return *this;
}

void VolumeIterator::PointAtOwnRecords()
{
    paramBlock.volumeInfo = &volumeInfo;
    paramBlock.volumeName = &volumeName;
}

VolumeIterator& VolumeIterator::operator++()
{
    if (paramBlock.ioResult != noErr) {
        return *this;  // the end was reached
    }
    ++paramBlock.volumeIndex;
    PointAtOwnRecords();
    const OSErr result = PBGetVolumeInfoSync(&paramBlock);
    paramBlock.ioResult = result;
    if (result != noErr) {
        // Zero is also a new iterator's reference number, so a loop can compare with a
        // default-constructed iterator to find the end. With two volumes the third increment gets
        // here.
        paramBlock.ioVRefNum = 0;
    }
    return *this;
}

VolumeIterator VolumeIterator::operator++(int)
{
    VolumeIterator before(*this);
    ++*this;
    return before;
}

bool VolumeIterator::operator==(const VolumeIterator& other) const
{
    // Only the reference number counts; volumeIndex differs between a new iterator and one at the
    // end.
    return paramBlock.ioVRefNum == other.paramBlock.ioVRefNum;
}

SInt32 VolumeIterator::VolumeRefNum() const
{
    return paramBlock.ioVRefNum;
}

SInt16 VolumeIterator::VolumeIndex() const
{
    return SInt16(paramBlock.volumeIndex);
}

UInt16 VolumeIterator::FileSystemID() const
{
    return volumeInfo.filesystemID;
}

StringPtr VolumeIterator::VolumeName()
{
    CFStringRef name = CFStringCreateWithCharacters(kCFAllocatorDefault, volumeName.unicode, volumeName.length);
    if (name != nullptr) {
        // The size of 255 includes the length byte. The text lives in this object, and the next
        // call overwrites it.
        CFStringGetPascalString(name, nameBuffer, 255, CFStringGetSystemEncoding());
        CFRelease(name);
    }
    return nameBuffer;
}
