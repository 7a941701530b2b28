// The save-file dialog of the class library: choose where a new file goes.
#pragma once

#include "Files.h"
#include "MacTypes.h"

#include <string>

typedef UInt32 NavDialogOptionFlags;
enum : NavDialogOptionFlags {
    kNavNoTypePopup = 0x0001  // no file-type pop-up in the dialog
};

// The dialog's options, which the caller may change before asking.
struct NavDialogOptions {
    UInt16 version;
    NavDialogOptionFlags dialogOptionFlags;
    Str255 windowTitle;  // empty: the usual title
    Str255 clientName;
    Str255 savedFileName;  // set from the default name when asking
    Str255 message;
};

namespace UNavServicesDialogs {

class LFileDesignator {
public:
    LFileDesignator();
    LFileDesignator(const LFileDesignator&) = delete;
    LFileDesignator& operator=(const LFileDesignator&) = delete;

    void SetFileType(OSType fileType);
    OSType GetFileType() const { return mFileType; }
    NavDialogOptions* GetDialogOptions() { return &mOptions; }

    // Runs the dialog with the default name; false when the user cancelled (or when asked
    // inside another modal dialog's own loop, in which case no dialog opens; another
    // thread's dialog is waited for).
    bool AskDesignateFile(ConstStr255Param inDefaultName);

    // The chosen file's FSSpec. A file that does not exist yet is named by its
    // folder and name; a path that no FSSpec can name (a name over 63 bytes, a
    // folder that vanished) gives an empty FSSpec (volume 0, no name).
    void GetFileSpec(FSSpec& outFileSpec) const;

    // The POSIX path of the chosen file (empty before a choice).
    const std::string& GetChosenPath() const { return mChosenPath; }

private:
    OSType mFileType;
    NavDialogOptions mOptions;
    std::string mChosenPath;
};

}  // namespace UNavServicesDialogs
