// The client object of the shared-storage plug-in: every file operation on the shared
// storage goes through it.
//
// The plug-in owns the object; callers never delete it (hence the protected destructor,
// which also keeps the virtual table to the operations below, in this order).
//
// Paths are zero-terminated texts; a size is the capacity of an output text in bytes,
// its zero included; a file handle is an opaque 32-bit value, 0 meaning none.
#pragma once

#include "MacTypes.h"

typedef UInt32 ZORLANFileHandle;

class ZORLANClient {
public:
    // True: out holds the path to use. path and out may be one buffer.
    virtual bool ConvertFromVarnexPath(const char* path, char* out, SInt32 size) = 0;
    // True: a UNC path usable without conversion.
    virtual bool CheckPortServerPath(const char* path, char* out, SInt32 size) = 0;
    // True: the volume lies on the shared storage.
    virtual bool IsHandledPath(SInt16 vRefNum) = 0;
    // Creates or opens the file; true with a non-zero handle.
    virtual bool InitializeFile(UInt32 access, const char* path, ZORLANFileHandle* handle) = 0;
    virtual void CloseFile(ZORLANFileHandle handle) = 0;
    // Bytes written; 0 or -1 is a failure.
    virtual SInt32 WriteFile(ZORLANFileHandle handle, UInt32 offsetHigh, UInt32 offsetLow, SInt32 count,
                             const void* data) = 0;
    // Bytes read; 0 or -1 ends the file.
    virtual SInt32 ReadFile(ZORLANFileHandle handle, UInt32 offsetHigh, UInt32 offsetLow, SInt32 count,
                            void* buffer) = 0;
    // A zero-terminated text about the handle's last failure.
    virtual void GetErrorText(ZORLANFileHandle handle, char* out, SInt32 size) = 0;
    // out holds the path to use for a path on a volume of the shared storage.
    virtual void ConvertFromMacPath(SInt16 vRefNum, SInt32 dirID, SInt32 flags, ConstStr255Param path, SInt32 size,
                                    char* out) = 0;
    // True: the file exists. The information record is the plug-in's own.
    virtual bool FileExists(const char* path, void* information) = 0;
    virtual void DeleteFile(const char* path) = 0;
    // True: the file now bears the new path.
    virtual bool RenameFile(const char* oldPath, const char* newPath, SInt32 flags) = 0;

protected:
    ~ZORLANClient() = default;
};

// The access argument of InitializeFile: read and write.
inline constexpr UInt32 kZORLANReadWriteAccess = 0xC0000000u;
