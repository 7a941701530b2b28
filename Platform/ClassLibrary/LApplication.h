// The application object: top of the command chain and owner of the event loop.
//
// Run calls Initialize, sends the open-application event (StartUp), then runs passes of
// ProcessNextEvent until the state is quitting. One pass: the event message (msg_Event) to
// the application's attachments, so a yield attachment lets the other cooperative threads
// run once; then the host's events are waited for and dispatched, the wait lasting at most
// the sleep time (ticks), less when a sleeping thread is due sooner, zero when a thread is
// ready; then the update of every window with an invalid area; then the deletion of the
// windows closed during the pass. While a modal dialog is up no pass runs. An LException
// (or any std::exception) that escapes an event is caught and dropped without a message.
// After the loop the cooperative scheduler is shut down: no other thread runs again.
//
// Quitting: the Quit command (cmd_Quit), the host's quit requests (the session's, the
// platform's quit event) and SIGTERM, SIGINT and SIGHUP (the terminal closing) all reach
// the virtual DoQuit(kAEAsk).
// LApplication::DoQuit asks every sub-commander (AttemptQuit) and, when all agree, sets
// the state to quitting. Closing the last window does not quit.
#pragma once

#include "HostApp.h"
#include "LCommander.h"

#include <memory>

class LMenuBar;

enum EProgramState { programState_StartingUp = 0, programState_ProcessingEvents = 1, programState_Quitting = 2 };

class LApplication : public LCommander, private Host::ApplicationClient {
public:
    LApplication();
    virtual ~LApplication();  // deletes every window still open (its sub-commanders)

    virtual void Run();
    virtual void Initialize();
    // The application was opened without documents.
    virtual void StartUp();
    virtual void DoQuit(SInt32 inSaveOption);
    virtual void ProcessNextEvent();
    virtual void ShowAboutBox() {}

    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;

    EProgramState GetState() const { return mState; }
    void SetState(EProgramState inState) { mState = inState; }
    // The longest wait of a pass, in ticks (1/60 s).
    void SetSleepTime(UInt32 inTicks) { mSleepTime = inTicks; }
    UInt32 GetSleepTime() const { return mSleepTime; }
    // The wait the next pass would make, in microseconds on the layer's clock.
    SInt64 CalcEventWait() const;

    LMenuBar* GetMenuBar() const { return mMenuBar.get(); }
    static LApplication* GetApplication() { return sApplication; }

    // Host quit requests (signals, session) arrive here; they call DoQuit(kAEAsk).
    void HostQuitRequest();
    // Application brought to the front / sent to the back: Resume/Suspend of every window.
    void HostResume();
    void HostSuspend();

protected:
    EProgramState mState = programState_StartingUp;
    UInt32 mSleepTime = 6;

private:
    void EventPass();
    std::unique_ptr<LMenuBar> mMenuBar;
    void QuitRequested() override { HostQuitRequest(); }
    void ActiveChanged(bool inActive) override;
    std::unique_ptr<Host::EventPump> mPump;
    static LApplication* sApplication;
};

// Runs a call from the host into the program: an exception is caught and dropped, as the
// event loop drops it. Every host callback into program code goes through it.
template <class F> inline void HostCallback(F&& inCall) noexcept
{
    try {
        inCall();
    } catch (...) {
    }
}
