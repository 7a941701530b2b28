// The application object: registers the layout classes, starts the cooperative threads,
// yields once per event-loop pass, builds the main test window on start-up and routes
// every quit request to it.
#pragma once

#include "LApplication.h"
#include "LListener.h"

class CIOTesterDlg;

enum : CommandT { cmd_OpenMainWindow = 2, cmd_QuitApp = 1000 };

class CIOTester : public LApplication, public LListener {
public:
    CIOTester();
    virtual ~CIOTester();

    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    void DoQuit(SInt32 inSaveOption) override;
    void StartUp() override;
    void Initialize() override;
    void ListenToMessage(MessageT inMessage, void* ioParam) override;

    CIOTesterDlg* InitializeWindow();
    CIOTesterDlg* GetMainWindow() const { return mainWindow; }

protected:
    void RegisterClasses();

    CIOTesterDlg* mainWindow;
};
