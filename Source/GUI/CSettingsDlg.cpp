/*
 * Carries a test record into the window's controls and back. FinishCreateSelf puts in default
 * texts, fills the menus and then shows testParams; SaveSettings goes the other way, checking all
 * the entries before it writes the first of them to the record. The flag customWindow says which
 * layout is up and so which fields are checked and stored, while a presetID of -1 marks a custom
 * record. Changes to the log files take a separate path: they act on outputMgr at once and do not
 * wait for the OK button.
 */
#include "CSettingsDlg.h"

#include "PlainAlert.h"

#include "COutputMgr.h"
#include "IOTestParameterCollectionMgr.h"
#include "LColorEditView.h"
#include "LEditPopupMenu.h"
#include "LEditPopupView.h"
#include "LException.h"
#include "LStdControl.h"
#include "UReanimator.h"
#include "VolumeIterator.h"

#include "Dialogs.h"
#include "Menus.h"
#include "TextUtils.h"

#include <cctype>
#include <climits>
#include <string>

namespace {

// Names the resource that links the window's controls to ListenToMessage.
const ResIDT RidL_SettingsControls = 129;
const ResIDT PPob_LogFilesWindow = 2134;
const ResIDT STR_Settings = 200;
const SInt16 str_SettingsAlert = 22;
const SInt16 str_PathTooLong = 41;
const SInt16 str_LogFileNotOpened = 48;
const SInt16 str_ErrorFileNotOpened = 49;

// What a start accepts: a path of at most 255 bytes, and a transfer size whose bytes
// fit the engine's 32-bit transfer length.
const std::size_t maxPathBytes = 255;
// The division gives 2097151 KB, which is 2147482624 bytes; one KB more would be 2147483648, one
// past the largest signed 32-bit value.
const SInt32 maxTransferSizeKB = 0x7FFFFFFF / 1024;

// Combo fields of the window.
const PaneIDT pane_Preset = 100;
const PaneIDT pane_DrivePath = 200;
const PaneIDT pane_Duration = 300;
const PaneIDT pane_AccessMethod = 400;
const PaneIDT pane_ReadWriteMethod = 500;
const PaneIDT pane_TransferSize = 600;
const PaneIDT pane_TransferRate = 700;
const PaneIDT pane_FileSizeLimit = 800;

// Check boxes.
const PaneIDT pane_PathIsVarnex = 1;
const PaneIDT pane_FlagPane3 = 3;
const PaneIDT pane_Loop = 4;
const PaneIDT pane_SharedFile = 5;
const PaneIDT pane_FlagPane21 = 21;
const PaneIDT pane_NoCache = 22;

// Buttons.
const PaneIDT pane_LogFilesButton = 12;
const PaneIDT pane_ToggleCustomButton = 13;

// Text fields of the log-files window.
const PaneIDT pane_LogFilePath = 8;
const PaneIDT pane_ErrorFilePath = 9;

const SInt16 customSectionHeight = 220;
// Items 1 to 8 of the rate menu are the fixed rates from 128 to 32768 KB/s that ShowCustomSettings
// selects; this item follows them.
const SInt16 rateItemUnlimited = 9;

// STR# 200 items that name the pop-up items of panes 400 and 500, in item order.
const SInt16 protocolItemTexts[] = {12, 5, 28, 29};
// Positions count here too, since SaveSettings stores the chosen item less one as rwMethod.
const SInt16 readWriteItemTexts[] = {6, 11, 7};

// The number at the start of a text, read as atoi reads it (leading white space, an
// optional sign, the digits up to the first other character, 0 without any), but held
// to the range of a 32-bit integer instead of overflowing.
SInt32 LeadingNumber(ConstStringPtr inText)
{
    // A Pascal string keeps its length in byte 0 and has no terminator to rely on, so each loop
    // below tests against end.
    const unsigned char* p = inText + 1;
    const unsigned char* end = p + inText[0];
    while (p < end && std::isspace(*p)) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    while (p < end && std::isdigit(*p)) {
        // Once the value exceeds INT_MAX further digits are skipped without being added, so it
        // stays far inside the range of long long. "99999999999" stops growing at 9999999999 and
        // comes back as 2147483647.
        if (value <= INT_MAX) {
            value = value * 10 + (*p - '0');
        }
        ++p;
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return SInt32(value);
}

bool IsUnlimited(ConstStringPtr inText)
{
    static const char unlimited[] = "unlimited";
    // Both lengths are passed because neither text is compared up to a terminator; sizeof counts
    // the closing zero byte, hence the - 1. The whole field has to match, so "unlimited KB" does
    // not count as unlimited.
    return CompareText(inText + 1, unlimited, inText[0], SInt16(sizeof unlimited - 1), nil) == 0;
}

}  // namespace

// The opener supplies outputMgr later. Setting it does not by itself enable the log-files button;
// that happens at the next ShowTestParametersInControls.
CSettingsDlg::CSettingsDlg(LStream* inStream)
    : LDialogBox(inStream), outputMgr(nil), customWindow(false), logFilesDlg(nil)
{
}

CSettingsDlg::~CSettingsDlg() = default;

// ---------------------------------------------------------------------------------------
// The combo fields

LEditPopupView& CSettingsDlg::Combo(PaneIDT inPaneID)
{
    // Throws when the pane is absent or of another type, so callers can use the reference without
    // a test of their own.
    auto* combo = dynamic_cast<LEditPopupView*>(FindPaneByID(inPaneID));
    ThrowIfNil_(combo);
    return *combo;
}

LStdPopupMenu& CSettingsDlg::Popup(PaneIDT inComboID)
{
    // Every combo holds its menu under the same pane ID, so the search has to start inside the
    // combo and not at the window. Field works the same way.
    auto* popup = dynamic_cast<LStdPopupMenu*>(Combo(inComboID).FindPaneByID(pane_EditPopupMenu));
    ThrowIfNil_(popup);
    return *popup;
}

LColorEditView& CSettingsDlg::Field(PaneIDT inComboID)
{
    auto* field = dynamic_cast<LColorEditView*>(Combo(inComboID).FindPaneByID(pane_EditPopupField));
    ThrowIfNil_(field);
    return *field;
}

CString CSettingsDlg::FieldText(PaneIDT inComboID)
{
    // A Str255 holds at most 255 bytes. That is enough for numbers and preset names; SaveSettings
    // reads the path through WholeText instead.
    Str255 text;
    Combo(inComboID).GetDescriptorForPaneID(pane_EditPopupField, text);
    CString result;
    result.Assign(text);
    return result;
}

void CSettingsDlg::SetFieldText(PaneIDT inComboID, const char* inText)
{
    Combo(inComboID).SetDescriptorForPaneID(pane_EditPopupField, LStr255(inText));
}

void CSettingsDlg::SetFieldValue(PaneIDT inComboID, SInt32 inValue)
{
    Combo(inComboID).SetValueForPaneID(pane_EditPopupField, inValue);
}

void CSettingsDlg::SyncFromField(PaneIDT inComboID)
{
    // The message is sent from the field itself, after code rather than typing has changed its
    // text.
    Field(inComboID).BroadcastMessage(msg_EditPopupSync);
}

void CSettingsDlg::SetFieldTextIfEmpty(PaneIDT inComboID, const char* inText)
{
    // A text that the layout already supplied is kept, and then no sync message is sent either.
    if (FieldText(inComboID).Length() == 0) {
        SetFieldText(inComboID, inText);
        SyncFromField(inComboID);
    }
}

// ---------------------------------------------------------------------------------------
// Building

void CSettingsDlg::FinishCreateSelf()
{
    // The plain window's finishing: the default and cancel buttons get no marking, while
    // Return, Enter, Escape and Command-period still click them.
    LWindow::FinishCreateSelf();
    PopulateAllLists();
    UReanimator::LinkListenerToControls(this, this, RidL_SettingsControls);
    PopulateDriveList();
    PopulateProtocolList();
    PopulateReadWriteChoices();
    // Comes last because it writes the record over the default preset, path and duration that
    // PopulateAllLists put in, and selects items in menus that have to be filled by then.
    ShowTestParametersInControls(true);
    EnableLogFilesButton();
}

void CSettingsDlg::PopulateAllLists()
{
    // The preset is picked from the menu, not typed. The access method and read-write method
    // fields are disabled below for the same use.
    Field(pane_Preset).Disable();
    SetFieldText(pane_Preset, "Tier-A Reads (~ 4 MB/second)");
    SyncFromField(pane_Preset);

    SetFieldText(pane_DrivePath, "MacintoshHD:");
    SyncFromField(pane_DrivePath);

    SetFieldText(pane_Duration, "2");
    SyncFromField(pane_Duration);

    Field(pane_AccessMethod).Disable();
    SetFieldTextIfEmpty(pane_AccessMethod, "Automatically Select");

    Field(pane_ReadWriteMethod).Disable();
    SetFieldTextIfEmpty(pane_ReadWriteMethod, "Reads Only");

    SetFieldTextIfEmpty(pane_TransferSize, "1024");
    SetFieldTextIfEmpty(pane_TransferRate, "4096 (4 MB / s)");
    SetFieldTextIfEmpty(pane_FileSizeLimit, "100");
}

void CSettingsDlg::PopulateDriveList()
{
    LStdPopupMenu& popup = Popup(pane_DrivePath);
    MenuHandle menu = popup.GetMacMenuH();
    VolumeIterator volume;
    const VolumeIterator end;
    // Both iterators are constructed alike, so the first increment has to come before the first
    // comparison with end.
    for (++volume; !(volume == end); ++volume) {
        LStr255 item(volume.VolumeName());
        // The colon turns a volume name into the path of its top folder: "Data" becomes "Data:".
        item.Append(':');
        AppendMenu(menu, item);
        // Every item of the menu can be chosen, the layout's own as well as the volumes.
        popup.SetMaxValue(CountMenuItems(menu));
    }
}

void CSettingsDlg::PopulateProtocolList()
{
    MenuHandle menu = Popup(pane_AccessMethod).GetMacMenuH();
    SInt16 item = 1;
    for (SInt16 text : protocolItemTexts) {
        // This renames items that the menu already has and adds none, so the layout's menu needs
        // as many items as the table has entries.
        SetMenuItemText(menu, item++, LStr255(STR_Settings, text));
    }
}

void CSettingsDlg::PopulateReadWriteChoices()
{
    MenuHandle menu = Popup(pane_ReadWriteMethod).GetMacMenuH();
    SInt16 item = 1;
    for (SInt16 text : readWriteItemTexts) {
        SetMenuItemText(menu, item++, LStr255(STR_Settings, text));
    }
}

// ---------------------------------------------------------------------------------------
// The record into the controls

void CSettingsDlg::ShowTestParametersInControls(bool inAll)
{
    // Done on the window's own copy before any control is set, so the controls show the normalized
    // record.
    IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(testParams);
    if (inAll) {
        SetFieldText(pane_Preset, testParams.testName.GetChars());
        Popup(pane_Preset).BroadcastMessage(msg_EditPopupSync);
        SetFieldValue(pane_Duration, testParams.durationMinutes);
        SetFieldText(pane_DrivePath, testParams.drivePath.GetChars());
        SetValueForPaneID(pane_Loop, testParams.loop ? 1 : 0);
        SetValueForPaneID(pane_PathIsVarnex, testParams.pathIsVarnex ? 1 : 0);
        SetValueForPaneID(pane_FlagPane3, testParams.flagPane3 ? 1 : 0);
    }
    // Fills the custom controls only; the switch to the taller layout is left to
    // AdjustSettingWindow.
    if (testParams.presetID == -1) {
        ShowCustomSettings();
    }
    EnableLogFilesButton();
}

void CSettingsDlg::ShowCustomSettings()
{
    LEditPopupView& rate = Combo(pane_TransferRate);
    // A rate that has a menu item is set through the menu, 1024 by item 3 for example. Any other
    // rate, such as 5000, is written into the field as a number, and -1 sets both the word and its
    // item.
    switch (testParams.rateKBps) {
    case -1:
        SetFieldText(pane_TransferRate, "unlimited");
        rate.SetValueForPaneID(pane_EditPopupMenu, rateItemUnlimited);
        break;
    case 128:
        // Through another item, so the pop-up reports item 1 even when it showed it.
        rate.SetValueForPaneID(pane_EditPopupMenu, 2);
        rate.SetValueForPaneID(pane_EditPopupMenu, 1);
        break;
    case 384:
        rate.SetValueForPaneID(pane_EditPopupMenu, 2);
        break;
    case 1024:
        rate.SetValueForPaneID(pane_EditPopupMenu, 3);
        break;
    case 3072:
        rate.SetValueForPaneID(pane_EditPopupMenu, 4);
        break;
    case 4096:
        rate.SetValueForPaneID(pane_EditPopupMenu, 5);
        break;
    case 8192:
        rate.SetValueForPaneID(pane_EditPopupMenu, 6);
        break;
    case 16384:
        rate.SetValueForPaneID(pane_EditPopupMenu, 7);
        break;
    case 32768:
        rate.SetValueForPaneID(pane_EditPopupMenu, 8);
        break;
    default:
        SetFieldValue(pane_TransferRate, testParams.rateKBps);
        break;
    }

    SetFieldValue(pane_TransferSize, testParams.transferSizeKB);
    SetFieldValue(pane_FileSizeLimit, testParams.maxFileSizeMB);

    SetValueForPaneID(pane_SharedFile, testParams.sharedFile ? 1 : 0);
    SetValueForPaneID(pane_FlagPane21, testParams.flagPane21 ? 1 : 0);
    SetValueForPaneID(pane_NoCache, testParams.noCache ? 1 : 0);

    // The record counts methods from 0 and the menu counts items from 1; SaveSettings takes the 1
    // off again. The text is then set explicitly, with the automatic choice standing for any value
    // not listed.
    Combo(pane_AccessMethod).SetValueForPaneID(pane_EditPopupMenu, testParams.accessAPI + 1);
    switch (testParams.accessAPI) {
    case IOTestParameters::kMacFileAPI:
        SetFieldText(pane_AccessMethod, "MAC File API");
        break;
    case IOTestParameters::kSelfTest:
        SetFieldText(pane_AccessMethod, "Self-Test");
        break;
    case IOTestParameters::kPosixAPI:
        SetFieldText(pane_AccessMethod, "Posix-Test");
        break;
    default:
        SetFieldText(pane_AccessMethod, "Automatically Select");
        break;
    }

    // Same shift by one as for the access method; values other than the two named cases show the
    // sequential text.
    Combo(pane_ReadWriteMethod).SetValueForPaneID(pane_EditPopupMenu, testParams.rwMethod + 1);
    switch (testParams.rwMethod) {
    case IOTestParameters::kWritesOnly:
        SetFieldText(pane_ReadWriteMethod, "Writes Only");
        break;
    case IOTestParameters::kReadsOnly:
        SetFieldText(pane_ReadWriteMethod, "Reads Only");
        break;
    default:
        SetFieldText(pane_ReadWriteMethod, "Writes, then Reads (Sequentially)");
        break;
    }
}

void CSettingsDlg::EnableLogFilesButton()
{
    // A layout without this button is accepted, unlike a missing combo, which throws.
    if (LPane* button = FindPaneByID(pane_LogFilesButton)) {
        if (outputMgr != nil) {
            button->Enable();
        } else {
            button->Disable();
        }
    }
}

// ---------------------------------------------------------------------------------------
// The controls into the record

bool CSettingsDlg::SaveSettings()
{
    // Failures are collected, so that one alert can name every wrong entry instead of one per
    // attempt.
    std::string errors = "Errors found in settings were as follows: ";
    bool failed = false;
    auto fail = [&](const char* inText) {
        errors += inText;
        failed = true;
    };

    // Text after the digits is ignored: "2 min" gives 2, while "abc" gives 0 and fails the check
    // below.
    const SInt32 duration = LeadingNumber(FieldText(pane_Duration));
    if (duration < 1) {
        fail("Duration must be at least 1 Minute.  ");
    }
    // The path is read whole: a typed path longer than a path can be is refused, never cut.
    std::string typedPath = CLogFilesDlg::WholeText(&Field(pane_DrivePath));
    // For a path of spaces only, the search returns npos and the erase empties the string. The
    // next line then adds 1 to npos, which wraps to 0, and erasing from 0 in an empty string is
    // harmless.
    typedPath.erase(0, typedPath.find_first_not_of(' '));
    typedPath.erase(typedPath.find_last_not_of(' ') + 1);
    // Measured after trimming, so surrounding spaces do not count toward the limit. This refusal
    // has an alert of its own and returns at once.
    if (typedPath.size() > maxPathBytes) {
        ShowPlainAlert(LStr255(STR_Settings, str_SettingsAlert), LStr255(STR_Settings, str_PathTooLong));
        return false;
    }
    CString path;
    path.Assign(typedPath.data(), SInt32(typedPath.size()));
    if (path.Length() == 0) {
        fail("Path for testing must not be empty.  ");
    }

    SInt32 size = 0;
    SInt32 rate = 0;
    SInt32 fileSize = 0;
    bool unlimited = false;
    // In the standard layout the custom fields are neither checked nor stored, so a leftover entry
    // there cannot block the save.
    if (customWindow) {
        size = LeadingNumber(FieldText(pane_TransferSize));
        if (size < 1) {
            fail("Transfer size must be at least 1 KB.  ");
        } else if (size > maxTransferSizeKB) {
            fail("Transfer size must be at most 2097151 KB.  ");
        }
        // The default "4096 (4 MB / s)" reads as 4096. The word "unlimited" reads as 0, which is
        // why it is tested separately before the minimum of 2 is applied.
        const CString rateText = FieldText(pane_TransferRate);
        rate = LeadingNumber(rateText);
        unlimited = IsUnlimited(rateText);
        if (rate < 2 && !unlimited) {
            fail("Transfer rate must be at least 2 KB/s.  ");
        }
        fileSize = LeadingNumber(FieldText(pane_FileSizeLimit));
        if (fileSize < 1) {
            fail("File size limit must be at least 1 MB.  ");
        }
    }

    // Up to here testParams has not been touched, so a refused save leaves the old record whole.
    if (failed) {
        ShowPlainAlert(LStr255(STR_Settings, str_SettingsAlert), LStr255(errors.c_str()));
        return false;
    }

    if (!customWindow) {
        // Menu item 1 becomes preset 0, which keeps -1 free to mean a custom test.
        testParams.presetID = Combo(pane_Preset).GetValueForPaneID(pane_EditPopupMenu) - 1;
        testParams.testName = FieldText(pane_Preset);
    } else {
        testParams.presetID = -1;
    }
    // Has to follow the setting of presetID and precede the lines below, so that the user's
    // entries are stored last and replace whatever normalizing put in those members.
    IOTestParameterCollectionMgr::GetSingleton()->NormalizeStandardParameters(testParams);
    testParams.durationMinutes = duration;
    testParams.SetPathValue(path.GetChars());
    testParams.loop = GetValueForPaneID(pane_Loop) != 0;
    testParams.pathIsVarnex = GetValueForPaneID(pane_PathIsVarnex) != 0;

    if (customWindow) {
        testParams.accessAPI = Combo(pane_AccessMethod).GetValueForPaneID(pane_EditPopupMenu) - 1;
        testParams.rwMethod = Combo(pane_ReadWriteMethod).GetValueForPaneID(pane_EditPopupMenu) - 1;
        testParams.transferSizeKB = size;
        // The -1 is the value that ShowCustomSettings turns back into the word "unlimited". In
        // this case ratePopupIndex keeps its earlier value.
        if (unlimited) {
            testParams.rateKBps = -1;
        } else {
            testParams.ratePopupIndex = Combo(pane_TransferRate).GetValueForPaneID(pane_EditPopupMenu) - 1;
            testParams.rateKBps = rate;
        }
        testParams.maxFileSizeMB = fileSize;
        testParams.sharedFile = GetValueForPaneID(pane_SharedFile) != 0;
        testParams.flagPane21 = GetValueForPaneID(pane_FlagPane21) != 0;
        testParams.noCache = GetValueForPaneID(pane_NoCache) != 0;
        testParams.flagPane3 = GetValueForPaneID(pane_FlagPane3) != 0;
    }

    // Sent only when the record is complete. The window is still open at this point, as
    // ListenToMessage closes it after the return, so the receiver can read testParams from it.
    ProcessCommand(cmd_SettingsChanged, nil);
    return true;
}

// ---------------------------------------------------------------------------------------
// Layouts

void CSettingsDlg::AdjustSettingWindow()
{
    Rect bounds;
    GetGlobalBounds(bounds);
    LPane* toggle = FindPaneByID(pane_ToggleCustomButton);
    ThrowIfNil_(toggle);
    LStdPopupMenu& presetPopup = Popup(pane_Preset);
    LColorEditView& presetField = Field(pane_Preset);

    if (!customWindow) {
        // Only the bottom edge moves, and the other branch takes off the same amount: a bottom of
        // 400 goes to 620 and back to 400.
        bounds.bottom = SInt16(bounds.bottom + customSectionHeight);
        toggle->SetDescriptor(LStr255("<<<Standard Test"));
        DoSetBounds(bounds);
        customWindow = true;
        // A custom test belongs to no preset, so the menu is blocked and the field shows "Custom"
        // for as long as this layout is up.
        presetPopup.Disable();
        SetFieldText(pane_Preset, "Custom");
        presetField.Disable();
    } else {
        bounds.bottom = SInt16(bounds.bottom - customSectionHeight);
        toggle->SetDescriptor(LStr255("Custom Test>>>"));
        DoSetBounds(bounds);
        presetPopup.Enable();
        // A custom record has no menu item of its own, so the first preset is chosen on the way
        // back to the standard layout.
        if (testParams.presetID == -1) {
            presetPopup.SetValue(1);
        }
        // Sent explicitly because the menu's value may not have changed, while the field still
        // reads "Custom" from the earlier switch.
        presetPopup.BroadcastValueMessage();
        customWindow = false;
    }
    // Has to come after customWindow is updated, since AdjustTabOrder reads it.
    AdjustTabOrder();
}

void CSettingsDlg::AdjustTabOrder()
{
    // Only the typed custom fields are switched. The access method and read-write method fields
    // stay disabled, as PopulateAllLists left them.
    for (PaneIDT combo : {pane_TransferSize, pane_TransferRate, pane_FileSizeLimit}) {
        if (customWindow) {
            Field(combo).Enable();
        } else {
            Field(combo).Disable();
        }
    }
}

// ---------------------------------------------------------------------------------------
// Messages and commands

void CSettingsDlg::ListenToMessage(MessageT inMessage, void*)
{
    switch (inMessage) {
    case msg_SettingsOK:
        // When the save is refused the window stays open with the entries as typed, ready to be
        // corrected.
        if (SaveSettings()) {
            DoClose();
        }
        break;
    case msg_SettingsCancel:
        DoClose();
        break;
    case msg_SettingsLogFiles:
        OpenLogFilesWindow();
        break;
    case msg_SettingsToggleCustom:
        AdjustSettingWindow();
        break;
    default:
        break;
    }
}

Boolean CSettingsDlg::ObeyCommand(CommandT inCommand, void* ioParam)
{
    // Returning true ends the command here; all others go on to the base class.
    if (inCommand == cmd_LogFilesChanged) {
        ReopenLogFiles();
        return true;
    }
    return LDialogBox::ObeyCommand(inCommand, ioParam);
}

LWindow* CSettingsDlg::LiveLogFilesDlg() const
{
    if (logFilesDlg == nil) {
        return nil;
    }
    // The user may have closed the log-files window, leaving logFilesDlg pointing at a deleted
    // object. The stored pointer is therefore only compared with the live sub-commanders and never
    // followed until a match is found.
    for (LCommander* sub : GetSubCommanders()) {
        if (dynamic_cast<LWindow*>(sub) == logFilesDlg) {
            return logFilesDlg;
        }
    }
    return nil;
}

void CSettingsDlg::OpenLogFilesWindow()
{
    if (outputMgr == nil) {
        return;
    }
    // One log-files window at a time, so its paths are the ones that come back.
    if (LWindow* open = LiveLogFilesDlg()) {
        open->Select();
        return;
    }
    // Passing this window as the commander puts the new one among the sub-commanders that
    // LiveLogFilesDlg searches, and lets its command 3000 arrive in ObeyCommand.
    logFilesDlg = LWindow::CreateWindow(PPob_LogFilesWindow, this);
    ThrowIfNil_(logFilesDlg);
    logFilesDlg->SetDescriptorForPaneID(pane_ErrorFilePath, LStr255(outputMgr->GetErrFilePath()));
    logFilesDlg->SetDescriptorForPaneID(pane_LogFilePath, LStr255(outputMgr->GetOutFilePath()));
}

void CSettingsDlg::ReopenLogFiles()
{
    LWindow* logFiles = LiveLogFilesDlg();
    // The new paths exist only in the log-files window's fields, so without that window there is
    // nothing to read and the open files are left as they are.
    if (outputMgr == nil || logFiles == nil) {
        return;
    }
    // One buffer serves both reads, so each path is assigned to its own CString before the next
    // read overwrites it.
    Str255 text;
    CString errorFilePath;
    errorFilePath.Assign(logFiles->GetDescriptorForPaneID(pane_ErrorFilePath, text));
    CString logFilePath;
    logFilePath.Assign(logFiles->GetDescriptorForPaneID(pane_LogFilePath, text));

    // The old files are closed before either new path is set, so a path may name a file that was
    // in use until now.
    outputMgr->CloseFiles();
    // An empty path opens nothing. A file that cannot be opened stays closed and would
    // lose every line: the user is told which one, and this window stays open.
    const bool noErrorFile = errorFilePath.IsEmpty();
    // With an empty path the call is still made, with "", and its result is ignored, so that
    // choosing no file raises no alert. The log file below is handled alike, and a failure of one
    // does not keep the other from being opened.
    if (!outputMgr->SetErrorFile(noErrorFile ? "" : errorFilePath.GetChars()) && !noErrorFile) {
        ShowPlainAlert(LStr255(STR_Settings, str_ErrorFileNotOpened), errorFilePath.GetUChars());
    }
    const bool noLogFile = logFilePath.IsEmpty();
    if (!outputMgr->SetOutputFile(noLogFile ? "" : logFilePath.GetChars()) && !noLogFile) {
        ShowPlainAlert(LStr255(STR_Settings, str_LogFileNotOpened), logFilePath.GetUChars());
    }
}
