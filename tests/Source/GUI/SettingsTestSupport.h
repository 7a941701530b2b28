// What the combo-field and settings-window tests share: the classes the layouts name, a
// super-commander that records what reaches it, an alert presenter that records alerts,
// and key and text helpers.
#pragma once

#include "CSettingsDlg.h"
#include "HostApp.h"
#include "HostDialogs.h"
#include "LColorEditView.h"
#include "LCommander.h"
#include "LEditPopupMenu.h"
#include "LEditPopupView.h"
#include "LStdControl.h"
#include "LStdViews.h"
#include "LTextEditView.h"
#include "LWindow.h"
#include "TextEdit.h"
#include "UControlRegistry.h"
#include "UKeyFilters.h"
#include "URegistrar.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Each test support header keeps its helpers in a namespace of its own, so two helpers of
// the same name in one test program stay two classes.
namespace SettingsTestSupport {

inline void RegisterSettingsClasses()
{
    Host::EnsureApplication();
    RegisterClass_(LWindow, 'wind');
    UControlRegistry::RegisterClasses();
    RegisterClass_(LGroupBox, 'gbox');
    RegisterClass_(LCaption, 'capt');
    RegisterClass_(LEditField, 'edit');
    RegisterClass_(LStdButton, 'pbut');
    RegisterClass_(LStdPopupMenu, 'popm');
    RegisterClass_(LStdCheckBox, 'cbox');
    RegisterClass_(CSettingsDlg, 'SetD');
    RegisterClass_(LEditPopupMenu, 'EPop');
    RegisterClass_(LEditPopupView, 'PopV');
    RegisterClass_(LColorEditView, 'EdtV');
}

// The top of a test's command chain: records the commands and keys that climb to it.
class RecordingCommander : public LCommander {
public:
    Boolean ObeyCommand(CommandT inCommand, void*) override
    {
        commands.push_back(inCommand);
        if (onCommand) onCommand(inCommand);
        return true;
    }
    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override
    {
        keys.push_back(UInt8(inKeyEvent.message & charCodeMask));
        return true;
    }
    std::vector<CommandT> commands;
    std::vector<UInt8> keys;
    std::function<void(CommandT)> onCommand;
};

// Records every alert instead of showing it; answers OK.
class RecordingPresenter : public Host::DialogPresenter {
public:
    RecordingPresenter() { previous = Host::SetDialogPresenter(this); }
    ~RecordingPresenter() override { Host::SetDialogPresenter(previous); }
    SInt16 PresentAlert(const Host::AlertRequest& inRequest) override
    {
        alerts.push_back(inRequest);
        return 1;
    }
    std::optional<std::string> PresentSave(const Host::SaveRequest&) override { return std::nullopt; }
    std::vector<Host::AlertRequest> alerts;

private:
    Host::DialogPresenter* previous = nullptr;
};

inline std::string Text(ConstStringPtr inText)
{
    return std::string(reinterpret_cast<const char*>(inText + 1), inText[0]);
}

inline void TypeKey(LCommander& inTarget, UInt8 inChar, UInt8 inKeyCode = 0, EventModifiers inModifiers = 0)
{
    inTarget.ProcessKeyPress(MakeKeyEvent(inChar, inKeyCode, inModifiers));
}

inline void TypeText(LCommander& inTarget, const std::string& inText)
{
    for (char c : inText) TypeKey(inTarget, UInt8(c));
}

// The text of a combo's field and the pop-up's tick, as the settings window reads them.
inline std::string FieldText(LEditPopupView& inCombo)
{
    Str255 text;
    return Text(inCombo.GetDescriptorForPaneID(pane_EditPopupField, text));
}
inline void SetFieldText(LEditPopupView& inCombo, const std::string& inText)
{
    Str255 text;
    text[0] = UInt8(inText.size());
    inText.copy(reinterpret_cast<char*>(text + 1), inText.size());
    inCombo.SetDescriptorForPaneID(pane_EditPopupField, text);
}
inline SInt32 Tick(LEditPopupView& inCombo)
{
    return inCombo.GetValueForPaneID(pane_EditPopupMenu);
}
inline LStdPopupMenu& PopupOf(LEditPopupView& inCombo)
{
    return *dynamic_cast<LStdPopupMenu*>(inCombo.FindPaneByID(pane_EditPopupMenu));
}
inline LColorEditView& FieldOf(LEditPopupView& inCombo)
{
    return *dynamic_cast<LColorEditView*>(inCombo.FindPaneByID(pane_EditPopupField));
}
inline std::string ItemText(LEditPopupView& inCombo, SInt16 inItem)
{
    Str255 text;
    GetMenuItemText(PopupOf(inCombo).GetMacMenuH(), inItem, text);
    return Text(text);
}

}  // namespace SettingsTestSupport

using namespace SettingsTestSupport;
