// What the dialog tests share: the classes their layouts name, a presenter that answers
// save dialogs and records alerts, and a commander that records what reaches it.
#pragma once

#include "CLogFilesDlg.h"
#include "CProgramInfoDlg.h"
#include "CScanVolumesDlg.h"
#include "CShutDownDlg.h"
#include "Dialogs.h"
#include "HostApp.h"
#include "HostDialogs.h"
#include "LCommander.h"
#include "LControl.h"
#include "LPicture.h"
#include "LStdControl.h"
#include "LStdViews.h"
#include "LTextEditView.h"
#include "LWindow.h"
#include "UControlRegistry.h"
#include "URegistrar.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Each test support header keeps its helpers in a namespace of its own, so two helpers of
// the same name in one test program stay two classes.
namespace DialogTestSupport {

inline void RegisterDialogClasses()
{
    Host::EnsureApplication();
    RegisterClass_(LWindow, FOUR_CHAR_CODE("wind"));
    UControlRegistry::RegisterClasses();
    RegisterClass_(LCaption, LCaption::class_ID);
    RegisterClass_(LEditField, LEditField::class_ID);
    RegisterClass_(LStdButton, LStdButton::class_ID);
    RegisterClass_(LPicture, LPicture::class_ID);
    RegisterClass_(CLogFilesDlg, CLogFilesDlg::class_ID);
    RegisterClass_(CProgramInfoDlg, CProgramInfoDlg::class_ID);
    RegisterClass_(CScanVolumesDlg, CScanVolumesDlg::class_ID);
    RegisterClass_(CShutDownDlg, CShutDownDlg::class_ID);
}

// Stands in for the person at the save dialog and the alerts.
class DialogAnswers : public Host::DialogPresenter {
public:
    DialogAnswers() { previous_ = Host::SetDialogPresenter(this); }
    ~DialogAnswers() override { Host::SetDialogPresenter(previous_); }

    SInt16 PresentAlert(const Host::AlertRequest& request) override
    {
        alerts.push_back(request);
        return alertAnswer;
    }
    std::optional<std::string> PresentSave(const Host::SaveRequest& request) override
    {
        saves.push_back(request);
        return saveAnswer;
    }

    std::optional<std::string> saveAnswer;  // nothing: the user cancels
    SInt16 alertAnswer = kAlertStdAlertOKButton;
    std::vector<Host::AlertRequest> alerts;
    std::vector<Host::SaveRequest> saves;

private:
    Host::DialogPresenter* previous_ = nullptr;
};

// The commander above a window under test: records every command and runs a check at
// the moment it arrives.
class RecordingCommander : public LCommander {
public:
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override
    {
        commands.push_back(inCommand);
        params.push_back(ioParam);
        if (onCommand) onCommand(inCommand, ioParam);
        return true;
    }
    std::vector<CommandT> commands;
    std::vector<void*> params;
    std::function<void(CommandT, void*)> onCommand;
};

inline void Click(LWindow* inWindow, PaneIDT inButton)
{
    auto* control = dynamic_cast<LControl*>(inWindow->FindPaneByID(inButton));
    ASSERT_NE(control, nullptr) << inButton;
    control->SimulateHotSpotClick(1);
}

inline std::string PaneText(LWindow* inWindow, PaneIDT inPane)
{
    Str255 text;
    inWindow->GetDescriptorForPaneID(inPane, text);
    return std::string(reinterpret_cast<const char*>(text) + 1, text[0]);
}

inline bool IsOpen(LWindow* inWindow)
{
    for (LWindow* w : LWindow::GetWindowList()) {
        if (w == inWindow) return true;
    }
    return false;
}

}  // namespace DialogTestSupport

using namespace DialogTestSupport;
