// The storage-client access method: the transfer cycle run through the shared storage's
// client plug-in instead of the platform's file services. Every create, open, read,
// write, close, rename, existence test and deletion goes to the client object; every file
// on a Varnex or port-server path is opened under a bandwidth reservation of the admin
// object, and a file on a Mac volume of the shared storage by way of the client's path
// conversion.
//
// Scratch files are "<directory>\IOT<n>.tio", each first created as "IOT<n>.rnm" with 20
// bytes of data and then renamed. Paths are CString texts: a path or a converted path that
// does not fit in 255 bytes is refused, never cut.
#pragma once

#include "TransferCycle.h"
#include "ZORLANClient.h"

class ZORLANWorker : public CycleWorker {
public:
    ZORLANWorker();
    ~ZORLANWorker() override;

    // Deletes the listed files through the client; nothing while the shared-file flag is set.
    SInt32 VCleanupFiles() override;
    // Shows an alert and returns false when a plug-in is missing or drivePath is not on the
    // shared storage.
    bool PrepareWorker() override;

    // Appends ".tio" unless the name already ends in it (in any case).
    virtual void ForceTIOExtensionOnPath(CString& path);
    // The scratch-name search in directory (with stripFileName, the directory of the path
    // given); true with the new file made and its name in name.
    virtual bool MakeUniqueFilename(const CString& directory, bool stripFileName, CString& name);

    // True when the client handles the path; the flags given say which kind it is.
    static bool Is_ZORLAN_Handled_Path(ZORLANClient* client, const char* path, bool* isVarnex = nullptr,
                                       bool* isMac = nullptr);
    static bool canZORLANHandleThisPath(const char* path);

    bool isMacVolumePath;
    bool isVarnexPath;

protected:
    std::unique_ptr<TransferCycle> MakeCycle(FileReadWriteWorker& w) override;
};
