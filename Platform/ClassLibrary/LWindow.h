// A window: the top view of a pane tree and a commander.
//
// CreateWindow builds a window from its layout resource (Resources/Layouts/<id>.layout, see
// LayoutFormat.md): the window's own class ID and record first, then its panes, each by
// its registered class ID; then FinishCreate (sub-panes first, the window last) and, when
// the layout says so, the window is shown. Each window owns a backing image (the screen's
// device pixel ratio rounded to a whole number) with a QuickDraw port; panes draw into it
// from any cooperative thread and the host's paint only copies it to the screen.
//
// Keys reaching a window's host go to the window's keyboard target and climb the command
// chain; the window itself answers the dialog keys: Return and Enter click the layout's
// default button, Escape and Ctrl+. its cancel button. The close box sends cmd_Close.
// DoClose hides the window at once and deletes it at the end of the current event (so a
// control that broadcast the close message is never touched after its deletion).
#pragma once

#include "HostWindow.h"
#include "LCommander.h"
#include "LView.h"

#include <memory>
#include <string>
#include <vector>

class LStream;

// The window's attributes from its layout.
struct SWindowInfo {
    std::string title;
    Rect bounds = {60, 60, 260, 460};  // content rectangle, global coordinates
    Boolean modal = false;             // application-modal
    Boolean closeBox = true;
    Boolean resizable = false;
    Boolean menuBar = false;   // the window carries the application's menu bar
    Boolean centered = false;  // centred on the screen when first shown
    Boolean initiallyVisible = true;
    PaneIDT defaultButton = 0;
    PaneIDT cancelButton = 0;
    RGBColor backColor = {0xEEEE, 0xEEEE, 0xEEEE};
};

class LWindow : public LView, public LCommander, private Host::WindowClient {
public:
    // Builds the window of the layout with the given super-commander. Nil when the layout
    // resource does not exist or cannot be read (the reason goes to standard error); an
    // exception of a pane's constructor or finishing passes on (what was built is freed).
    static LWindow* CreateWindow(ResIDT inLayoutID, LCommander* inSuperCommander);
    // The same from a layout file at a path (tests, tools).
    static LWindow* CreateWindowFromFile(const std::string& inPath, LCommander* inSuperCommander);
    // Where layouts (<id>.layout) and listener lists (<id>.ridl) are looked up before the
    // application's resources; empty for none. Tests point it at their own folder.
    static void SetLayoutFolder(const std::string& inFolder);
    static const std::string& GetLayoutFolder();

    LWindow();
    LWindow(const SWindowInfo& inWindowInfo, LCommander* inSuperCommander);
    // Reads the window's record (title, bounds, kind, close box, default and cancel
    // buttons); sizes the frame from the bounds.
    explicit LWindow(LStream* inStream);
    virtual ~LWindow();

    // The window as a pane: its frame is its content, at (0, 0) of its port.
    void FinishCreateSelf() override;
    void DrawSelf() override;
    void Show() override;
    void Hide() override;
    Boolean IsVisibleOnScreen() const;
    void Select();  // brings it to the front and activates it

    // Closing and commands.
    virtual void DoClose();
    virtual void AttemptClose() { DoClose(); }
    Boolean ObeyCommand(CommandT inCommand, void* ioParam) override;
    void FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                           Str255 outName) override;
    Boolean HandleKeyPress(const EventRecord& inKeyEvent) override;
    // A key from the host: a menu item's key equivalent (Ctrl and the key) gives its
    // command to the window's target when the chain enables it; any other key goes to the
    // target and up the chain.
    Boolean DispatchKey(const EventRecord& inKeyEvent);

    // Application suspend and resume (the application brought to the front).
    virtual void Resume();
    virtual void Suspend();

    // Bounds: the content rectangle in global coordinates.
    void GetGlobalBounds(Rect& outBounds) const;
    virtual void DoSetBounds(const Rect& inBounds);
    void MoveWindowTo(SInt16 inLeft, SInt16 inTop);
    void SetDescriptor(ConstStringPtr inDescriptor) override;
    StringPtr GetDescriptor(Str255 outDescriptor) const override;

    // Default and cancel buttons of the layout (pane IDs; 0 for none).
    PaneIDT GetDefaultButtonID() const { return mInfo.defaultButton; }
    PaneIDT GetCancelButtonID() const { return mInfo.cancelButton; }
    void SetDefaultButtonID(PaneIDT inID) { mInfo.defaultButton = inID; }
    void SetCancelButtonID(PaneIDT inID) { mInfo.cancelButton = inID; }
    const SWindowInfo& GetWindowInfo() const { return mInfo; }

    // The keyboard target inside this window (the window itself when none is set).
    LCommander* GetWindowTarget() const;
    void SetWindowTarget(LCommander* inTarget);

    // Drawing and updates. The invalid area gathers Refresh calls; UpdatePort draws it
    // (the window, then every pane in it, clipped to that area).
    GrafPtr GetWindowPort() const { return mPort; }
    void InvalPortRect(const Rect& inRect);
    Boolean HasInvalidArea() const;
    void UpdatePort();
    // Panes clip their drawing to this while an update runs (otherwise the whole port).
    Boolean GetUpdateClip(Rect& outClip) const;
    // Asks the host to copy the backing image to the screen.
    void ShowImage();
    // The backing image's pixel ratio (a whole number).
    int GetPixelRatio() const { return mPixelRatio; }

    // Mouse routing from the host: the pane that took the mouse-down gets the mouse-up.
    void DispatchMouseDown(const EventRecord& inEvent, Point inPortPoint);
    void DispatchMouseUp(const EventRecord& inEvent);

    // The host's window (panes' widgets lie in its content).
    Host::Window& GetHostWindow() const { return *mHost; }

    // Every window of the application, oldest first; the front window.
    static const std::vector<LWindow*>& GetWindowList();
    static LWindow* FetchWindowObject(const Host::Window* inHostWindow);
    static LWindow* GetActiveWindow();
    // Deletes the windows closed by DoClose; the event loop calls it after each event. While
    // a nested host loop runs (a control tracking, a pop-up menu, a dialog), it waits for
    // the outer pass, so no window is deleted under code that is still using it.
    static void DeleteClosedWindows();
    // Draws the invalid area of every window (the update events of one pass).
    static void UpdateAllWindows();

    // A pane inside the window is going away: forget it for clicks and targets.
    void PaneDeleted(LPane* inPane);

protected:
    void ActivateSelf() override;
    void DeactivateSelf() override;
    void FrameChanged() override;

private:
    // The host's events.
    void MouseDown(const Host::MouseClick& inClick) override;
    void MouseUp(const Host::MouseClick& inClick) override;
    bool Key(const Host::KeyStroke& inStroke) override;
    void Activated(bool inActive) override;
    void CloseRequested() override;
    void MenuCommand(std::int32_t inCommand) override;
    Host::CommandState MenuStatus(std::int32_t inCommand) override;
    void AfterEvent() override;

    void InitWindow();
    void MakeBackingImage();
    void ClickDefaultOrCancel(PaneIDT inButtonID);

    SWindowInfo mInfo;
    std::unique_ptr<Host::Window> mHost;
    GrafPtr mPort = nullptr;
    int mPixelRatio = 1;
    Rect mInvalid = {0, 0, 0, 0};
    Boolean mUpdating = false;
    Rect mUpdateClip = {0, 0, 0, 0};
    LCommander* mWindowTarget = nullptr;
    LPane* mMouseDownPane = nullptr;
    Boolean mClosing = false;
};
