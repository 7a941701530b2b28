// The settings window: the next test's settings record, edited on the window's own copy.
//
// One window, two layouts: the standard layout (preset, path, duration, loop and shared-
// storage flags) and the custom layout, the same window 220 pixels taller, which uncovers
// the custom section (access method, read-write method, transfer size, rate, file size
// limit and further flags). A valid record goes back to the opener by cmd_SettingsChanged;
// the log-files window's new paths (cmd_LogFilesChanged) reopen the log files at once.
#pragma once

#include "CLogFilesDlg.h"
#include "IOTestParameters.h"
#include "LDialogBox.h"

class COutputMgr;
class LEditPopupView;
class LStdPopupMenu;
class LColorEditView;

enum : CommandT { cmd_SettingsChanged = 2000 };

enum : MessageT {
    msg_SettingsOK = 132,
    msg_SettingsCancel = 133,
    msg_SettingsLogFiles = 134,
    msg_SettingsToggleCustom = 135
};

class CSettingsDlg : public LDialogBox {
public:
    enum { class_ID = 'SetD' };

    explicit CSettingsDlg(LStream* inStream);
    ~CSettingsDlg() override;

    void FinishCreateSelf() override;
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    // Validates the entries; saves them and sends cmd_SettingsChanged, or shows what is wrong.
    bool SaveSettings();
    // The record into the controls (false: only the custom part and the log-files button).
    void ShowTestParametersInControls(bool inAll);
    void ShowCustomSettings();
    void PopulateAllLists();
    void PopulateDriveList();
    void PopulateProtocolList();
    void PopulateReadWriteChoices();
    // Switches between the standard and the custom layout.
    void AdjustSettingWindow();
    // The custom text fields take typing in the custom layout only.
    void AdjustTabOrder();
    bool bGetCustomWindow() const { return customWindow; }
    void vSetCustomWindow(bool inCustom) { customWindow = inCustom; }

    IOTestParameters testParams;
    COutputMgr* outputMgr;

protected:
    bool customWindow;
    // The log-files window opened last; checked against the live sub-windows before use.
    LWindow* logFilesDlg;

private:
    LEditPopupView& Combo(PaneIDT inPaneID);
    LStdPopupMenu& Popup(PaneIDT inComboID);
    LColorEditView& Field(PaneIDT inComboID);
    // The text of a combo's field as GetDescriptorForPaneID reads it.
    CString FieldText(PaneIDT inComboID);
    void SetFieldText(PaneIDT inComboID, const char* inText);
    void SetFieldValue(PaneIDT inComboID, SInt32 inValue);
    void SyncFromField(PaneIDT inComboID);
    void SetFieldTextIfEmpty(PaneIDT inComboID, const char* inText);
    void EnableLogFilesButton();
    void OpenLogFilesWindow();
    void ReopenLogFiles();
    LWindow* LiveLogFilesDlg() const;
};
