/*
 * Lets the user name the log file and the error file, by typing or through a save dialog, and
 * hands both paths on when OK is pressed. Browsing writes the full path into a field and remembers
 * it as chosen. OK reads both fields, turns down paths that are too long or name one file, and
 * asks before a file with contents is replaced. Only then are both paths stored, the change
 * command sent and the window closed; a refusal leaves it open with the stored paths unchanged.
 */
#include "CLogFilesDlg.h"

#include "PlainAlert.h"

#include "COutputMgr.h"

#include "Dialogs.h"
#include "FilePaths.h"
#include "LStream.h"
#include "LTextEditView.h"
#include "MemoryHandles.h"
#include "PosixFiles.h"
#include "QuickDraw.h"
#include "TextEdit.h"
#include "TextUtils.h"
#include "UNavServicesDialogs.h"
#include "UReanimator.h"

#include <cstring>
#include <optional>

namespace {

// Items of string list 200.
const int kAlertPathUnusable = 40;
const int kAlertPathUnusableDetail = 41;
const int kAlertSameFile = 42;
const int kAlertSameFileDetail = 43;
const int kAlertReplaceLogFile = 44;
const int kAlertReplaceErrorFile = 45;
const int kAlertReplaceDetail = 46;
const int kReplaceButton = 47;

const std::size_t kMaxPathBytes = 255;

const SInt32 kVolumeParentID = 1;  // an FSSpec with this parent names a volume
const SInt32 kRootDirID = 2;
const SInt8 kDirectoryAttribute = 0x10;

// Appends ":" to a counted name (a name of 255 bytes stays as it is: that fails later).
void AppendColon(Str255 ioName)
{
    if (ioName[0] < 255) {
        // The length byte grows first and then names the new last place: a name of 4 gets length 5
        // and the colon at index 5.
        ioName[++ioName[0]] = ':';
    }
}

// What tells two log paths apart: the device and inode of the file where it exists (a
// link and its target are one file), else its resolved parent folder and its name. A
// path that cannot be mapped stands for itself.
std::string FileIdentity(const char* inPath)
{
    struct stat status;
    if (posix::stat(inPath, &status) == 0) {
        return "file " + std::to_string(status.st_dev) + " " + std::to_string(status.st_ino);
    }
    const std::optional<std::string> path = FilePaths::ToPOSIX(inPath);
    if (!path) {
        return std::string("text ") + inPath;
    }
    const std::size_t slash = path->find_last_of('/');
    std::string parent;
    // The slash stays with the parent, so that /x.log has the parent / and not an empty one.
    if (slash != std::string::npos && FilePaths::Resolve(path->substr(0, slash + 1), parent)) {
        return "name " + parent + "/" + path->substr(slash + 1);
    }
    return "name " + *path;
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
        // Measured on the whole text, since the Str255 read below cannot hold more than 255 bytes
        // and a cut path could name another file.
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
        // The tests stop at the first that fails: two equal paths bring no question about
        // replacing, and a refusal for the log file spares the question for the error file.
        if (RefuseSameFile(logPath, errorPath) || !MayReplace(pane_LogFilePath, logPath) ||
            !MayReplace(pane_ErrorFilePath, errorPath)) {
            break;
        }
        // Both paths change together and before the command goes out, so its handler finds the new
        // pair. Closing comes last, because it can destroy the window.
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
// accept the same file for both logs. The files are compared by what they are, not by how
// their paths are spelled: "Home:x.log", its POSIX path and a link to it are one file.
bool CLogFilesDlg::RefuseSameFile(const CString& inLogPath, const CString& inErrorPath)
{
    // An empty path names no file, so two empty fields are not the same file.
    if (inLogPath.IsEmpty() || inErrorPath.IsEmpty()) {
        return false;
    }
    CString logPath(inLogPath);
    CString errorPath(inErrorPath);
    const bool same = std::strcmp(logPath.GetChars(), errorPath.GetChars()) == 0 ||
                      FileIdentity(logPath.GetChars()) == FileIdentity(errorPath.GetChars());
    if (same) {
        ShowPlainAlert(kAlertSameFile, kAlertSameFileDetail);
    }
    return same;
}

std::string& CLogFilesDlg::ChosenPath(PaneIDT inPaneID)
{
    return inPaneID == pane_ErrorFilePath ? chosenErrorPath : chosenLogPath;
}

// No question comes for an empty path, for the path just picked in the save dialog, which asks
// about replacing by itself, or for a file where HoldsOtherContents is false. The picked path must
// match exactly: once edited in the field, it is tested like a typed one.
bool CLogFilesDlg::MayReplace(PaneIDT inPaneID, CString& inPath)
{
    if (inPath.IsEmpty() || ChosenPath(inPaneID) == inPath.GetChars() ||
        !COutputMgr::HoldsOtherContents(inPath.GetChars())) {
        return true;
    }
    CString message;
    CString explanation;
    CString replace;
    message.LoadString(inPaneID == pane_ErrorFilePath ? kAlertReplaceErrorFile : kAlertReplaceLogFile);
    explanation.LoadString(kAlertReplaceDetail);
    replace.LoadString(kReplaceButton);
    return AskBeforeLoss(message.GetUChars(), explanation.GetUChars(), replace.GetUChars());
}

// Reads the field's TextEdit record, which can hold more than the 255 bytes of a descriptor. A
// pane that is missing or of another type gives an empty string.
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
    CopyCStringToPascal(
        inPaneID == pane_ErrorFilePath ? "Select Error File Name and Location" : "Select Log File Name and Location",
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
    // Remembered for MayReplace. If no path could be built, the field and the remembered path are
    // both empty and the alert follows.
    ChosenPath(inPaneID).assign(path.TextPtr(), path.Length());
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
    // The result is not looked at: a file still to be created gives fnfErr along with a good path.
    // The handle tells whether there is a path, and it is disposed of here.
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

// Builds the path from its end: starting with the name, it puts each parent folder in front up to
// the root, whose name is the volume's. For x.log in folder Logs on Home that is x.log,
// Logs:x.log, Home:Logs:x.log. On noErr or fnfErr the caller owns the handle; on other errors it
// is nil.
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
                    // An index of -1 looks up the folder by its ID alone and writes its name to
                    // dirName.
                    dir.dirInfo.ioFDirIndex = -1;
                    result = PBGetCatInfoSync(&dir);
                    if (result != noErr) {
                        break;
                    }
                    AppendColon(dirName);
                    // With no target text and a length of 0, Munger inserts at the front; it
                    // reports lack of memory through MemError.
                    Munger(fullPath, 0, nil, 0, dirName + 1, dirName[0]);
                    result = MemError();
                    if (result != noErr) {
                        break;
                    }
                    // Kept because dirID moves to the parent before the test, and the root's own
                    // name must still go in.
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
    // outLength is a signed 16-bit number, so 32767 is the longest path it can give.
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
    // White goes over the bottom and right edges, leaving the grey on top and left. The 2 by 2 pen
    // hangs below and right of its point, so y 91 covers rows 91 and 92, the last inside a bottom
    // of 93.
    RGBForeColor(&white);
    MoveTo(35, 91);
    LineTo(380, 91);
    LineTo(380, 72);
    MoveTo(35, 141);
    LineTo(380, 141);
    LineTo(380, 122);
    RGBBackColor(&white);
}
