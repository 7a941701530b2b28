// The log-files window: the paths of the log file and of the error log file, typed or
// chosen with the save-file dialog, handed to the window that opened it by command 3000.
#pragma once

#include "CString.h"
#include "Files.h"
#include "LDialogBox.h"

#include <string>

class LStream;

enum : CommandT { cmd_LogFilesChanged = 3000 };

enum : MessageT { msg_LogFilesOK = 136, msg_LogFilesCancel = 137, msg_BrowseLogFile = 138, msg_BrowseErrorFile = 139 };

class CLogFilesDlg : public LDialogBox {
public:
    enum : ClassIDT { class_ID = FOUR_CHAR_CODE("LogD") };
    enum : ResIDT { layout_ID = 2134, listenerList_ID = 134 };
    enum : PaneIDT { pane_LogFilePath = 8, pane_ErrorFilePath = 9 };

    explicit CLogFilesDlg(LStream* inStream);
    virtual ~CLogFilesDlg();

    void DrawSelf() override;
    void FinishCreateSelf() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    void DoSaveFile(PaneIDT inPaneID);
    // the FSSpec's full colon path ("Volume:folder:file"; a folder's ends in ":");
    // empty when it cannot be built or does not fit in 255 characters.
    static LStr255 GetFullPath(FSSpec inSpec);
    // Builds the full path in a new handle that the caller owns; noErr, or fnfErr for a
    // file that does not exist yet. On failure no handle, length 0 and the failing result.
    static OSErr FSpGetFullPath(const FSSpec* inSpec, SInt16* outLength, Handle* outFullPath);
    // The whole text of a field, however long: its descriptor would cut it at 255 bytes,
    // and a path cut short names another file. A pane without a text field gives "".
    static std::string WholeText(LPane* inField);

    CString errorFilePath;
    CString logFilePath;

private:
    void UseFieldColors(PaneIDT inPaneID);
    // True (after telling the user) when both fields name the same file.
    bool RefuseSameFile(const CString& inLogPath, const CString& inErrorPath);
    // Whether the path of a field may be opened as a log: true unless it names a file with
    // other contents, which opening would empty, and the user keeps it. The save dialog
    // asks that question itself, so a path just chosen there is not asked about again.
    bool MayReplace(PaneIDT inPaneID, CString& inPath);
    std::string& ChosenPath(PaneIDT inPaneID);

    // What the save dialog last wrote into each field.
    std::string chosenLogPath;
    std::string chosenErrorPath;
};
