#include "CLogFilesDlg.h"

#include "PlainAlert.h"

#include "Dialogs.h"
#include "LStream.h"
#include "LTextEditView.h"
#include "MemoryHandles.h"
#include "QuickDraw.h"
#include "TextEdit.h"
#include "TextUtils.h"
#include "UNavServicesDialogs.h"
#include "UReanimator.h"

#include <cstring>

namespace {

// Items of string list 200.
const int kAlertPathUnusable = 40;
const int kAlertPathUnusableDetail = 41;
const int kAlertSameFile = 42;
const int kAlertSameFileDetail = 43;

const std::size_t kMaxPathBytes = 255;

const SInt32 kVolumeParentID = 1;  // an FSSpec with this parent names a volume
const SInt32 kRootDirID = 2;
const SInt8 kDirectoryAttribute = 0x10;

// Appends ":" to a counted name (a name of 255 bytes stays as it is: that fails later).
void AppendColon(Str255 ioName)
{
    if (ioName[0] < 255) {
        ioName[++ioName[0]] = ':';
    }
}

}  // namespace

CLogFilesDlg::CLogFilesDlg(LStream* inStream) : LDialogBox(inStream) {}

CLogFilesDlg::~CLogFilesDlg() = default;

void CLogFilesDlg::FinishCreateSelf()
{
    LWindow::FinishCreateSelf();
    UReanimator::LinkListenerToControls(this, this, listenerList_ID);
    // Both fields start as they look once a file has been chosen.
    UseFieldColors(pane_LogFilePath);
    UseFieldColors(pane_ErrorFilePath);
}

void CLogFilesDlg::UseFieldColors(PaneIDT inPaneID)
{
    if (LPane* pane = FindPaneByID(inPaneID)) {
        // A field's text takes the pane's fore colour: black on white.
        const RGBColor black = {0, 0, 0};
        const RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF};
        pane->SetForeAndBackColors(&black, &white);
        pane->ApplyForeAndBackColors();
        pane->Refresh();
    }
}

void CLogFilesDlg::ListenToMessage(MessageT inMessage, void*)
{
    switch (inMessage) {
    case msg_LogFilesOK: {
        if (WholeText(FindPaneByID(pane_LogFilePath)).size() > kMaxPathBytes ||
            WholeText(FindPaneByID(pane_ErrorFilePath)).size() > kMaxPathBytes) {
            ShowPlainAlert(kAlertPathUnusable, kAlertPathUnusableDetail);
            break;
        }
        Str255 text;
        CString errorPath;
        CString logPath;
        errorPath.Assign(GetDescriptorForPaneID(pane_ErrorFilePath, text));
        logPath.Assign(GetDescriptorForPaneID(pane_LogFilePath, text));
        if (RefuseSameFile(logPath, errorPath)) {
            break;
        }
        errorFilePath = errorPath;
        logFilePath = logPath;
        ProcessCommand(cmd_LogFilesChanged, nil);
        DoClose();
        break;
    }
    case msg_LogFilesCancel:
        DoClose();
        break;
    case msg_BrowseLogFile:
        DoSaveFile(pane_LogFilePath);
        break;
    case msg_BrowseErrorFile:
        DoSaveFile(pane_ErrorFilePath);
        break;
    default:
        break;
    }
}

// Two streams on one file would overwrite each other's lines, so the window does not
// accept the same file for both logs. Both names are compared as the file services
// resolve them, so "Home:x.log" and the POSIX path of the same file match.
bool CLogFilesDlg::RefuseSameFile(const CString& inLogPath, const CString& inErrorPath)
{
    if (inLogPath.IsEmpty() || inErrorPath.IsEmpty()) {
        return false;
    }
    CString logPath(inLogPath);
    CString errorPath(inErrorPath);
    bool same = std::strcmp(logPath.GetChars(), errorPath.GetChars()) == 0;
    if (!same) {
        FSSpec logSpec;
        FSSpec errorSpec;
        const OSErr logResult = FSMakeFSSpec(0, 0, logPath.GetUChars(), &logSpec);
        const OSErr errorResult = FSMakeFSSpec(0, 0, errorPath.GetUChars(), &errorSpec);
        same = (logResult == noErr || logResult == fnfErr) && (errorResult == noErr || errorResult == fnfErr) &&
               logSpec.vRefNum == errorSpec.vRefNum && logSpec.parID == errorSpec.parID &&
               std::memcmp(logSpec.name, errorSpec.name, logSpec.name[0] + 1) == 0;
    }
    if (same) {
        ShowPlainAlert(kAlertSameFile, kAlertSameFileDetail);
    }
    return same;
}

std::string CLogFilesDlg::WholeText(LPane* inField)
{
    auto* field = dynamic_cast<LTextEditView*>(inField);
    if (field == nil) {
        return std::string();
    }
    TEHandle te = field->GetMacTEH();
    const SInt16 length = (**te).teLength;
    if (length <= 0) {
        return std::string();
    }
    CharsHandle text = TEGetText(te);
    return std::string(*text, std::size_t(length));
}

void CLogFilesDlg::DoSaveFile(PaneIDT inPaneID)
{
    UNavServicesDialogs::LFileDesignator designator;
    designator.SetFileType('TEXT');
    NavDialogOptions* options = designator.GetDialogOptions();
    options->dialogOptionFlags = kNavNoTypePopup;
    CopyCStringToPascal(inPaneID == pane_ErrorFilePath ? "Select Error File Name and Location"
                                                       : "Select Log File Name and Location",
                        options->windowTitle);
    Str255 defaultName;
    CopyCStringToPascal("", defaultName);
    if (!designator.AskDesignateFile(defaultName)) {
        return;
    }
    FSSpec spec;
    designator.GetFileSpec(spec);
    LStr255 path = GetFullPath(spec);
    SetDescriptorForPaneID(inPaneID, path);
    UseFieldColors(inPaneID);
    if (path.Length() == 0) {
        ShowPlainAlert(kAlertPathUnusable, kAlertPathUnusableDetail);
    }
}

LStr255 CLogFilesDlg::GetFullPath(FSSpec inSpec)
{
    LStr255 path;
    SInt16 length = 0;
    Handle fullPath = nil;
    FSpGetFullPath(&inSpec, &length, &fullPath);
    if (fullPath != nil) {
        // A longer path would name another file once cut: none rather than a wrong one.
        if (length > 0 && length <= 255) {
            path.Assign(*fullPath, length);
        }
        DisposeHandle(fullPath);
    }
    return path;
}

OSErr CLogFilesDlg::FSpGetFullPath(const FSSpec* inSpec, SInt16* outLength, Handle* outFullPath)
{
    *outLength = 0;
    *outFullPath = nil;
    FSSpec spec = *inSpec;
    Str255 name;
    std::memcpy(name, spec.name, spec.name[0] + 1);

    OSErr result = noErr;
    OSErr firstResult = noErr;
    Handle fullPath = nil;
    if (spec.parID == kVolumeParentID) {
        AppendColon(name);
        result = PtrToHand(name + 1, &fullPath, name[0]);
    } else {
        CInfoPBRec pb;
        std::memset(&pb, 0, sizeof pb);
        pb.hFileInfo.ioVRefNum = spec.vRefNum;
        pb.hFileInfo.ioDirID = spec.parID;
        pb.hFileInfo.ioFDirIndex = 0;
        Str255 lookedUp;  // the call may write into the name it is given
        std::memcpy(lookedUp, name, name[0] + 1);
        pb.hFileInfo.ioNamePtr = lookedUp;
        result = PBGetCatInfoSync(&pb);
        firstResult = result;
        if (result == noErr && (pb.hFileInfo.ioFlAttrib & kDirectoryAttribute) != 0) {
            AppendColon(name);
        }
        if (result == noErr || result == fnfErr) {
            result = PtrToHand(name + 1, &fullPath, name[0]);
            if (result == noErr) {
                SInt32 dirID = spec.parID;
                do {
                    Str255 dirName;
                    dirName[0] = 0;
                    CInfoPBRec dir;
                    std::memset(&dir, 0, sizeof dir);
                    dir.dirInfo.ioNamePtr = dirName;
                    dir.dirInfo.ioVRefNum = spec.vRefNum;
                    dir.dirInfo.ioDrDirID = dirID;
                    dir.dirInfo.ioFDirIndex = -1;
                    result = PBGetCatInfoSync(&dir);
                    if (result != noErr) {
                        break;
                    }
                    AppendColon(dirName);
                    Munger(fullPath, 0, nil, 0, dirName + 1, dirName[0]);
                    result = MemError();
                    if (result != noErr) {
                        break;
                    }
                    const SInt32 lookedUpID = dirID;
                    dirID = dir.dirInfo.ioDrParID;
                    if (lookedUpID == kRootDirID) {
                        break;
                    }
                } while (true);
            }
        }
    }

    if (result != noErr) {
        if (fullPath != nil) {
            DisposeHandle(fullPath);
        }
        return result;
    }
    const Size size = GetHandleSize(fullPath);
    if (size > 0x7FFF) {
        DisposeHandle(fullPath);
        return bdNamErr;
    }
    *outLength = SInt16(size);
    *outFullPath = fullPath;
    return firstResult;
}

void CLogFilesDlg::DrawSelf()
{
    LWindow::DrawSelf();
    const RGBColor grey = {0x7777, 0x7777, 0x7777};
    const RGBColor white = {0xFFFF, 0xFFFF, 0xFFFF};
    RGBForeColor(&grey);
    Rect logFrame = {72, 35, 93, 382};
    Rect errorFrame = {122, 35, 143, 382};
    FrameRect(&logFrame);
    FrameRect(&errorFrame);
    PenSize(2, 2);
    RGBForeColor(&white);
    MoveTo(35, 91);
    LineTo(380, 91);
    LineTo(380, 72);
    MoveTo(35, 141);
    LineTo(380, 141);
    LineTo(380, 122);
    RGBBackColor(&white);
}
