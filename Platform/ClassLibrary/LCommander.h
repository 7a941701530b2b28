// The command chain.
//
// Every commander has at most one super-commander; the application is the top of the
// chain. ProcessCommand hands a command to ObeyCommand, whose default passes it on to the
// super-commander, so an unhandled command climbs to the application. Menu enabling asks
// FindCommandStatus the same way. Keys go to the keyboard target (one per window) and climb
// the chain while HandleKeyPress does not handle them. Deleting a commander deletes its
// sub-commanders first.
#pragma once

#include "Events.h"
#include "LAttachable.h"
#include "MacTypes.h"

#include <vector>

// Commands of the class library.
enum : CommandT {
    cmd_Nothing = 0,
    cmd_About = 1,
    cmd_New = 2,
    cmd_Open = 3,
    cmd_Close = 4,
    cmd_Save = 5,
    cmd_SaveAs = 6,
    cmd_Revert = 7,
    cmd_PageSetup = 8,
    cmd_Print = 9,
    cmd_Quit = 10,
    cmd_Undo = 11,
    cmd_Cut = 12,
    cmd_Copy = 13,
    cmd_Paste = 14,
    cmd_Clear = 15,
    cmd_SelectAll = 16
};

// Save options of a quit or close request.
enum : SInt32 { kAEAsk = 'ask ', kAEYes = 'yes ', kAENo = 'no  ' };

class LWindow;

class LCommander : public virtual LAttachable {
public:
    LCommander();
    explicit LCommander(LCommander* inSuper);
    virtual ~LCommander();

    LCommander* GetSuperCommander() const { return mSuperCommander; }
    virtual void SetSuperCommander(LCommander* inSuper);
    const std::vector<LCommander*>& GetSubCommanders() const { return mSubCommanders; }

    // Hands the command to ObeyCommand; true when some commander handled it.
    Boolean ProcessCommand(CommandT inCommand, void* ioParam = nil);
    // Handles the command or passes it to the super-commander (the default).
    virtual Boolean ObeyCommand(CommandT inCommand, void* ioParam);

    void ProcessCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                              Str255 outName);
    // Default: ask the super-commander; at the top of the chain every command is disabled.
    virtual void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                   Str255 outName);

    // Hands a key to HandleKeyPress; true when some commander handled it.
    Boolean ProcessKeyPress(const EventRecord& inKeyEvent);
    // Handles the key or passes it to the super-commander (the default).
    virtual Boolean HandleKeyPress(const EventRecord& inKeyEvent);

    // Quitting: true when this commander and every sub-commander agree.
    virtual Boolean AttemptQuit(SInt32 inSaveOption);
    // Whether this commander agrees to be removed while the application quits (default yes).
    virtual Boolean AllowSubRemoval(LCommander* inSub);
    virtual Boolean AttemptQuitSelf(SInt32 inSaveOption);

    // The keyboard target: the commander that keys and menu commands reach first. Each
    // window remembers the target inside it; the target in force is that of the active
    // window (or the application when no window is active).
    static LCommander* GetTarget() { return sTarget; }
    static Boolean SwitchTarget(LCommander* inNewTarget);
    Boolean IsTarget() const { return sTarget == this; }
    // True for the target and every commander above it in its chain.
    Boolean IsOnDuty() const;
    // The window whose commander tree holds this commander (nil for the application).
    LWindow* GetContainingWindow() const;

    // The top of every chain (the application); nil before it exists.
    static LCommander* GetTopCommander() { return sTopCommander; }

protected:
    virtual void BeTarget();
    virtual void DontBeTarget();
    static void SetTopCommander(LCommander* inTop) { sTopCommander = inTop; }

private:
    void AddSubCommander(LCommander* inSub);
    void RemoveSubCommander(LCommander* inSub);

    LCommander* mSuperCommander = nullptr;
    std::vector<LCommander*> mSubCommanders;
    static LCommander* sTarget;
    static LCommander* sTopCommander;
};
