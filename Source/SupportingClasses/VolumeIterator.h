// Walks the mounted volumes by index: the first increment gives volume 1; a failed
// query is the end, for good. An iterator at the end equals a new one.
#pragma once

#include "Volumes.h"

class VolumeIterator {
public:
    VolumeIterator();
    VolumeIterator(const VolumeIterator& other);
    VolumeIterator& operator=(const VolumeIterator& other);

    VolumeIterator& operator++();
    VolumeIterator operator++(int);
    bool operator==(const VolumeIterator& other) const;

    FSVolumeInfoParam& operator*() { return paramBlock; }
    FSVolumeInfoParam* operator->() { return &paramBlock; }

    SInt32 VolumeRefNum() const;
    SInt16 VolumeIndex() const;
    UInt16 FileSystemID() const;
    // The current volume's name as a counted string in the system encoding (at most 254 bytes).
    StringPtr VolumeName();

private:
    void PointAtOwnRecords();

    Str255 nameBuffer;
    FSVolumeInfo volumeInfo;
    FSVolumeInfoParam paramBlock;
    HFSUniStr255 volumeName;
};
