#include "CIOTester.h"

#include "LDialogBox.h"
#include "LException.h"
#include "LMenuBar.h"
#include "LView.h"
#include "LWindow.h"
#include "UControlRegistry.h"
#include "UEnvironment.h"
#include "UMainThread.h"
#include "URegistrar.h"

#include "LAttachable.h"
#include "LBroadcaster.h"
#include "LPicture.h"
#include "LStdControl.h"
#include "LStdViews.h"
#include "LTextEditView.h"

#include "CIOTesterDlg.h"
#include "CLogFilesDlg.h"
#include "CPicture.h"
#include "CProgramInfoDlg.h"
#include "CScanVolumesDlg.h"
#include "CScroll.h"
#include "CSettingsDlg.h"
#include "CShutDownDlg.h"
#include "CSlider.h"
#include "DigiString.h"
#include "Graph.h"
#include "LColorEditView.h"
#include "LEditPopupMenu.h"
#include "LEditPopupView.h"

namespace {
const ResIDT layout_MainWindow = 2128;
const ResIDT layout_AboutWindow = 2132;
const PaneIDT pane_AboutButton = 5;
const ResIDT menu_AquaRemoved = 129;
}  // namespace

CIOTester::CIOTester()
{
    RegisterClasses();
    new UMainThread;  // starts the cooperative threads; lives until the process ends
    AddAttachment(new LYieldAttachment(-1));
    SetSleepTime(1);
    // DoQuit tests this pointer, so it must be nil until a window exists; a quit before then goes
    // to LApplication.
    mainWindow = nil;
}

CIOTester::~CIOTester() {}

// Binds each class to the four-character ID by which layouts name it. A new pane class needs its
// line here, because the constructor runs this before any window is built.
void CIOTester::RegisterClasses()
{
    RegisterClass_(LWindow, 'wind');
    UControlRegistry::RegisterClasses();
    RegisterClass_(LGroupBox, 'gbox');
    RegisterClass_(LCaption, 'capt');
    RegisterClass_(LEditField, 'edit');
    RegisterClass_(LStdButton, 'pbut');
    RegisterClass_(LButton, 'butn');
    RegisterClass_(LPicture, 'pict');
    RegisterClass_(LView, 'view');
    RegisterClass_(LStdPopupMenu, 'popm');
    RegisterClass_(LStdCheckBox, 'cbox');
    RegisterClass_(LRadioGroupView, 'rgpv');
    RegisterClass_(LTabGroup, 'tabg');
    RegisterClass_(LListBox, 'lbox');
    RegisterClass_(CIOTesterDlg, 'IOTD');
    RegisterClass_(CSettingsDlg, 'SetD');
    RegisterClass_(CLogFilesDlg, 'LogD');
    RegisterClass_(CProgramInfoDlg, 'InfD');
    RegisterClass_(CScanVolumesDlg, 'ScVD');
    RegisterClass_(CShutDownDlg, 'ShtD');
    RegisterClass_(DigiString, 'Digi');
    RegisterClass_(LEditPopupMenu, 'EPop');
    RegisterClass_(LEditPopupView, 'PopV');
    RegisterClass_(LColorEditView, 'EdtV');
    RegisterClass_(LBorderAttachment, 'brda');
    RegisterClass_(CScroll, 'Scrl');
    RegisterClass_(CSlider, 'Sldr');
    RegisterClass_(Graph, 'Grph');
    RegisterClass_(CPicture, 'LPic');
}

void CIOTester::Initialize()
{
    LApplication::Initialize();
    if (UEnvironment::HasFeature(env_HasAquaMenuLayout)) {
        // Both lookups are tested, so a missing menu bar or a menu that is already gone leaves
        // nothing to do.
        if (LMenuBar* menuBar = LMenuBar::GetCurrentMenuBar()) {
            if (MenuHandle menu = menuBar->FetchMenu(menu_AquaRemoved)) {
                menuBar->RemoveMenu(menu);
            }
        }
    }
}

void CIOTester::StartUp()
{
    ObeyCommand(cmd_OpenMainWindow, nil);
}

Boolean CIOTester::ObeyCommand(CommandT inCommand, void* ioParam)
{
    switch (inCommand) {
    case cmd_About: {
        LWindow* window = LWindow::CreateWindow(layout_AboutWindow, this);
        ThrowIfNil_(window);
        // The cast gives nil for a missing pane and for one that is not an LStdButton, so the
        // check below covers both.
        auto* button = dynamic_cast<LStdButton*>(window->FindPaneByID(pane_AboutButton));
        ThrowIfNil_(button);
        button->AddListener(this);
        return true;
    }
    case cmd_OpenMainWindow:
        InitializeWindow();
        return true;
    case cmd_QuitApp:
        // Without a parameter the quit goes through DoQuit and so through the main window; with
        // one it bypasses the window and reaches LApplication directly.
        if (ioParam == nil) {
            DoQuit(kAEAsk);
        } else {
            LApplication::DoQuit(kAEAsk);
        }
        return true;
    default:
        return LApplication::ObeyCommand(inCommand, ioParam);
    }
}

void CIOTester::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                  Str255 outName)
{
    if (inCommand == cmd_OpenMainWindow) {
        outEnabled = true;
        return;
    }
    LApplication::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

void CIOTester::DoQuit(SInt32 inSaveOption)
{
    // With a window recorded, the request ends in its DoClose and the application itself is not
    // told to quit here. The save option passed in is not used on either path.
    if (mainWindow != nil) {
        mainWindow->DoClose();
        return;
    }
    LApplication::DoQuit(kAEAsk);
}

CIOTesterDlg* CIOTester::InitializeWindow()
{
    if (!UEnvironment::HasFeature(env_HasThreadManager)) {
        DoQuit(kAEAsk);
    }
    LWindow* window = LWindow::CreateWindow(layout_MainWindow, this);
    // A window of another class turns the cast into nil, so the next line throws instead of
    // keeping a pointer of the wrong type.
    mainWindow = dynamic_cast<CIOTesterDlg*>(window);
    ThrowIfNil_(mainWindow);
    return mainWindow;
}

void CIOTester::ListenToMessage(MessageT, void*) {}
