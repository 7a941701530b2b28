/*
 * Builds windows from layout text and stands between the host's window and the tree of panes and
 * commanders. A layout is parsed, each record's class creates its object from a stream, and the
 * finished tree is shown. Host events are turned into event records and sent to the pane under the
 * mouse or to the window's target; drawing goes to a backing image that collects an invalid area
 * until UpdatePort. Closing only hides a window and queues it; deletion waits until
 * DeleteClosedWindows runs outside any modal loop. The window list, the closed list and the active
 * window are shared state that the destructor cleans up.
 */
#include "LWindow.h"

#include "Clocks.h"
#include "HostFiles.h"
#include "HostModal.h"
#include "LApplication.h"
#include "LException.h"
#include "LMenuBar.h"
#include "LStream.h"
#include "QDPorts.h"
#include "URegistrar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

std::vector<LWindow*>& Windows()
{
    static std::vector<LWindow*> windows;
    return windows;
}
// Windows waiting for deletion. They stay in Windows() as well until their destructor runs.
std::vector<LWindow*>& ClosedWindows()
{
    static std::vector<LWindow*> closed;
    return closed;
}
std::string& LayoutFolder()
{
    static std::string folder;
    return folder;
}
LWindow* sActiveWindow = nullptr;

bool EmptyRect(const Rect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

Rect UnionRects(const Rect& a, const Rect& b)
{
    // An empty rectangle must not take part: the cleared {0, 0, 0, 0} would stretch each union to
    // the port's origin. Otherwise {0, 0, 10, 10} and {5, 20, 15, 30} give {0, 0, 15, 30}, in the
    // order top, left, bottom, right.
    if (EmptyRect(a)) return b;
    if (EmptyRect(b)) return a;
    return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                std::max(a.right, b.right)};
}

// Builds the objects of one record's children into the view.
void BuildChildren(const SLayoutRecord& inRecord, const std::string& inSource, LView* inView, LCommander* inCommander,
                   LAttachable* inOwner);

// Has to run after the object's constructor, which does the reading. What is still unread then is
// an attribute the class doesn't know, such as a misspelled one, and only the first is reported.
void CheckAllRead(const LStream& inStream)
{
    const std::vector<std::string> unread = inStream.UnreadKeys();
    if (!unread.empty()) {
        throw LLayoutError(inStream.Where(unread.front().c_str()) + ": '" + unread.front() +
                           "' is not an attribute of this class");
    }
}

// Creates one record's object and then, through BuildChildren, the objects below it. An attachment
// goes to inOwner and ends the descent; a pane goes into inView. An error anywhere throws, and
// BuildWindow disposes of the window with what it holds.
void BuildObject(const SLayoutRecord& inRecord, const std::string& inSource, LView* inView, LCommander* inCommander,
                 LAttachable* inOwner)
{
    LStream stream(inRecord, inSource, inView, inCommander);
    ClassCreatorFunc creator = URegistrar::FindCreator(inRecord.classID);
    if (creator == nullptr) {
        // The class ID is four characters packed into 32 bits, the first in the highest byte:
        // 0x65646974 reads "edit".
        char id[5] = {char(inRecord.classID >> 24), char(inRecord.classID >> 16), char(inRecord.classID >> 8),
                      char(inRecord.classID), 0};
        throw LLayoutError(stream.Where() + ": class '" + id + "' is not registered");
    }
    SLayoutObject object = creator(&stream);
    if (object.attachment != nullptr) {
        if (inOwner == nullptr) {
            // No owner exists to take the attachment, so it is deleted before the throw.
            delete object.attachment;
            throw LLayoutError(stream.Where() + ": an attachment needs an object to attach to");
        }
        inOwner->AddAttachment(object.attachment, nullptr, true);
        CheckAllRead(stream);
        if (!inRecord.children.empty()) {
            throw LLayoutError(stream.Where() + ": an attachment holds no objects");
        }
        return;
    }
    LPane* pane = object.pane;
    if (pane == nullptr) {
        throw LLayoutError(stream.Where() + ": the class built nothing");
    }
    // A pane may already have entered the view while it was constructed from the stream; only one
    // that hasn't is put inside here.
    if (pane->GetSuperView() != inView && inView != nullptr) {
        pane->PutInside(inView, true);
    }
    CheckAllRead(stream);
    auto* view = dynamic_cast<LView*>(pane);
    if (!inRecord.children.empty() && view == nullptr) {
        throw LLayoutError(stream.Where() + ": only views hold other panes");
    }
    LCommander* commander = dynamic_cast<LCommander*>(pane);
    // Children answer to the nearest commander above them. Below a pane that is no commander,
    // inCommander is handed on unchanged, so a button in a plain view answers to whatever that
    // view's siblings answer to.
    BuildChildren(inRecord, inSource, view, commander != nullptr ? commander : inCommander, pane);
}

void BuildChildren(const SLayoutRecord& inRecord, const std::string& inSource, LView* inView, LCommander* inCommander,
                   LAttachable* inOwner)
{
    for (const auto& child : inRecord.children) {
        BuildObject(*child, inSource, inView, inCommander, inOwner);
    }
}

// Builds the whole tree before finishing and showing it, so panes can find one another by ID while
// they finish.
LWindow* BuildWindow(const std::string& inText, const std::string& inSource, LCommander* inSuperCommander)
{
    const SLayout layout = ParseLayout(inText, inSource);
    if (layout.root->keyword != "window") {
        throw LLayoutError(inSource + ":" + std::to_string(layout.root->line) + ": a layout starts with 'window'");
    }
    LStream stream(*layout.root, inSource, nullptr, inSuperCommander);
    ClassCreatorFunc creator = URegistrar::FindCreator(layout.root->classID);
    if (creator == nullptr) {
        throw LLayoutError(stream.Where() + ": the window's class is not registered");
    }
    SLayoutObject object = creator(&stream);
    auto* window = dynamic_cast<LWindow*>(object.pane);
    if (window == nullptr) {
        // At most one of the two is expected to be set, and deleting a null pointer does nothing.
        delete object.pane;
        delete object.attachment;
        throw LLayoutError(stream.Where() + ": the class is not a window");
    }
    // From here the window owns what was built, so deleting it on failure releases the partial
    // tree. The exception then travels on to the caller.
    try {
        if (window->GetSuperCommander() != inSuperCommander) {
            window->SetSuperCommander(inSuperCommander);
        }
        CheckAllRead(stream);
        BuildChildren(*layout.root, inSource, window, window, window);
        window->FinishCreate();
        if (window->GetWindowInfo().initiallyVisible) {
            window->Show();
        }
    } catch (...) {
        delete window;
        throw;
    }
    return window;
}

LWindow* CreateFromText(bool inFound, const std::string& inText, const std::string& inSource,
                        LCommander* inSuperCommander)
{
    if (!inFound) {
        std::fprintf(stderr, "IOVantrel: layout %s not found\n", inSource.c_str());
        return nullptr;
    }
    try {
        // Only layout errors become a message and a null result; other exceptions pass through to
        // the caller.
        return BuildWindow(inText, inSource, inSuperCommander);
    } catch (const LLayoutError& error) {
        std::fprintf(stderr, "IOVantrel: %s\n", error.what());
        return nullptr;
    }
}

}  // namespace

// Creation.

LWindow* LWindow::CreateWindow(ResIDT inLayoutID, LCommander* inSuperCommander)
{
    // ID 128 gives "128.layout". The layout folder is tried first, the built-in resource second.
    const std::string name = std::to_string(inLayoutID) + ".layout";
    std::string text;
    if (!LayoutFolder().empty() && Host::ReadWholeFile(LayoutFolder() + "/" + name, text)) {
        // A file found in the folder is final: if its layout has an error the result is null,
        // without falling back to the resource.
        return CreateFromText(true, text, LayoutFolder() + "/" + name, inSuperCommander);
    }
    const std::string resource = ":/Resources/Layouts/" + name;
    const bool found = Host::ReadWholeFile(resource, text);
    return CreateFromText(found, text, resource, inSuperCommander);
}

LWindow* LWindow::CreateWindowFromFile(const std::string& inPath, LCommander* inSuperCommander)
{
    std::string text;
    const bool found = Host::ReadWholeFile(inPath, text);
    return CreateFromText(found, text, inPath, inSuperCommander);
}

void LWindow::SetLayoutFolder(const std::string& inFolder)
{
    LayoutFolder() = inFolder;
}

const std::string& LWindow::GetLayoutFolder()
{
    return LayoutFolder();
}

LWindow::LWindow()
{
    InitWindow();
}

LWindow::LWindow(const SWindowInfo& inWindowInfo, LCommander* inSuperCommander)
    : LCommander(inSuperCommander), mInfo(inWindowInfo)
{
    InitWindow();
}

LWindow::LWindow(LStream* inStream) : LCommander(inStream != nullptr ? inStream->GetSuperCommander() : nullptr)
{
    // Attributes that the layout leaves out keep the defaults given here. With a null stream the
    // window gets the defaults of mInfo.
    if (inStream != nullptr) {
        mPaneID = inStream->GetPaneID();
        mInfo.title = inStream->ReadText("title", "");
        mInfo.bounds = inStream->ReadRect("bounds", mInfo.bounds);
        mInfo.modal = inStream->ReadBool("modal", false);
        mInfo.closeBox = inStream->ReadBool("closebox", true);
        mInfo.resizable = inStream->ReadBool("resizable", false);
        mInfo.menuBar = inStream->ReadBool("menubar", false);
        mInfo.centered = inStream->ReadBool("centered", false);
        mInfo.initiallyVisible = inStream->ReadBool("visible", true);
        mInfo.defaultButton = inStream->ReadLong("default", 0);
        mInfo.cancelButton = inStream->ReadLong("cancel", 0);
        mInfo.backColor = inStream->ReadColor("backcolor", mInfo.backColor);
        mUserCon = inStream->ReadLong("usercon", 0);
    }
    // Comes last because it takes size, title, style and colour from mInfo.
    InitWindow();
}

// Shared by the constructors. The frame size has to be set before the backing image is made, and
// the host window must exist before it is given a size or a backing.
void LWindow::InitWindow()
{
    mFrameLocation = {0, 0};
    // The frame lies at the port's origin whatever the screen position: bounds from left 60 to 360
    // and top 40 to 240 give 300 by 200.
    mFrameSize = {SInt16(mInfo.bounds.right - mInfo.bounds.left), SInt16(mInfo.bounds.bottom - mInfo.bounds.top)};
    mFrameBinding = {true, true, true, true};
    mVisible = false;  // shown by CreateWindow or Show
    mActive = false;
    mBackColor = mInfo.backColor;
    mHasColors = true;
    mHost = Host::Window::Make(*this, Host::WindowStyle{mInfo.title, bool(mInfo.closeBox), bool(mInfo.modal)});
    if (mInfo.menuBar) {
        if (LMenuBar* menuBar = LMenuBar::GetCurrentMenuBar()) mHost->InstallMenuBar(menuBar->GetHostMenus());
    }
    mHost->SetContentSize(mFrameSize.width, mFrameSize.height, mInfo.resizable);
    mHost->MoveContentTo(mInfo.bounds.left, mInfo.bounds.top);
    MakeBackingImage();
    // Registered last, since a constructor that throws never reaches its destructor and would
    // leave a dead pointer in the list.
    Windows().push_back(this);
}

LWindow::~LWindow()
{
    // Sub-commanders and panes go while every part of the window still stands.
    while (!GetSubCommanders().empty()) {
        LCommander* sub = GetSubCommanders().back();
        // The loop relies on each commander leaving the list as it is deleted.
        delete sub;
    }
    // Done here and not left to the base class, whose destructor runs only after the port and the
    // host window are gone.
    DeleteAllSubPanes();
    auto& windows = Windows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    auto& closed = ClosedWindows();
    closed.erase(std::remove(closed.begin(), closed.end(), this), closed.end());
    if (sActiveWindow == this) sActiveWindow = nullptr;
    // The target must not outlive its object, so it passes to the super commander.
    if (LCommander::GetTarget() == this) {
        LCommander::SwitchTarget(GetSuperCommander());
    }
    if (mPort != nullptr) {
        GrafPtr current = nullptr;
        GetPort(&current);
        // Without this the current port would point at memory freed by the next line.
        if (current == mPort) SetPort(nullptr);
        DisposeSurfacePort(mPort);
        mPort = nullptr;
    }
    // The host frees its widgets once the event being handled (perhaps the close box's) is over.
    mHost.reset();
}

void LWindow::MakeBackingImage()
{
    // Rounded to a whole number and at least 1: a ratio of 1.25 gives 1, and 1.5 gives 2.
    mPixelRatio = std::max(1, int(std::lround(Host::ScreenPixelRatio())));
    const RGBColor& b = mInfo.backColor;
    // Keeps the high byte of each 16-bit channel, packed as red, green, blue: 0xFFFF, 0x8000, 0
    // becomes 0xFF8000.
    const Host::PixelColor fill =
        (Host::PixelColor(b.red >> 8) << 16) | (Host::PixelColor(b.green >> 8) << 8) | Host::PixelColor(b.blue >> 8);
    auto surface = mHost->NewBacking(mFrameSize.width, mFrameSize.height, mPixelRatio, fill);
    if (mPort == nullptr) {
        mPort = NewSurfacePort(std::move(surface), mPixelRatio);
    } else {
        // The port record is kept and only its surface replaced, so mPort stays the same across a
        // resize.
        RetargetSurfacePort(mPort, std::move(surface), mPixelRatio);
    }
    // The new surface holds nothing but the fill colour, so everything has to be drawn again.
    mInvalid = Rect{0, 0, mFrameSize.height, mFrameSize.width};
}

void LWindow::FinishCreateSelf() {}

void LWindow::DrawSelf()
{
    Rect frame;
    CalcLocalFrameRect(frame);
    EraseRect(&frame);
}

void LWindow::Show()
{
    if (mVisible) {
        // The window counts as visible but the host isn't showing it: bring it back without
        // centring, invalidating or selecting it again.
        if (!mHost->IsShown()) mHost->Show();
        return;
    }
    if (mInfo.centered) mHost->Centre();
    LView::Show();
    mHost->Show();
    InvalPortRect(Rect{0, 0, mFrameSize.height, mFrameSize.width});
    Select();
}

void LWindow::Hide()
{
    LView::Hide();
    mHost->Hide();
    if (sActiveWindow == this) {
        Deactivate();
        sActiveWindow = nullptr;
    }
}

Boolean LWindow::IsVisibleOnScreen() const
{
    return mVisible && mHost->IsShown();
}

void LWindow::Select()
{
    mHost->Raise();
    // Head-less platforms may not report activation: activate here as well.
    Activate();
}

void LWindow::ActivateSelf()
{
    // Runs while sActiveWindow still names the old window. Set first, the pointer would name this
    // one and the old window would never be told.
    if (sActiveWindow != nullptr && sActiveWindow != this) {
        sActiveWindow->Deactivate();
    }
    sActiveWindow = this;
    // Keys and menu commands go to the commander this window last had as its target, or to the
    // window itself.
    LCommander::SwitchTarget(GetWindowTarget());
}

void LWindow::DeactivateSelf()
{
    // Checked because another window may have become active in the meantime and must keep its
    // place.
    if (sActiveWindow == this) sActiveWindow = nullptr;
}

// Closing, commands, keys.

void LWindow::DoClose()
{
    // A second call has no effect, so the window enters the closed list only once.
    if (mClosing) return;
    mClosing = true;
    Hide();
    // The target leaves a window that is going away, whether it is the window itself or a
    // commander inside it.
    if (LCommander::IsOnDuty() || (LCommander::GetTarget() && LCommander::GetTarget()->GetContainingWindow() == this)) {
        LCommander::SwitchTarget(GetSuperCommander());
    }
    // The object stays alive for now, so callers further up, perhaps a button in this very window,
    // can still return through it.
    ClosedWindows().push_back(this);
}

void LWindow::DeleteClosedWindows()
{
    if (Host::ModalActive()) {
        return;  // a nested loop (tracking, a menu, a dialog) runs: the outer pass deletes them
    }
    auto& closed = ClosedWindows();
    while (!closed.empty()) {
        LWindow* window = closed.front();
        // Taken out before the deletion. The destructor removes itself from the list too, and so
        // do other windows that go with it, so front() names a live window on each pass.
        closed.erase(closed.begin());
        delete window;  // may delete other closed windows (its sub-commanders) too
    }
}

Boolean LWindow::ObeyCommand(CommandT inCommand, void* ioParam)
{
    if (inCommand == cmd_Close) {
        AttemptClose();
        return true;
    }
    return LCommander::ObeyCommand(inCommand, ioParam);
}

void LWindow::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                Str255 outName)
{
    if (inCommand == cmd_Close) {
        outEnabled = mInfo.closeBox;
        return;
    }
    LCommander::FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

void LWindow::ClickDefaultOrCancel(PaneIDT inButtonID)
{
    LPane* button = FindPaneByID(inButtonID);
    // The search begins with the window, so an ID equal to the window's own would return the
    // window itself; that is no button.
    if (button != nullptr && button != this && button->IsVisible() && button->IsEnabled()) {
        button->SimulateHotSpotClick(10);
    }
}

Boolean LWindow::HandleKeyPress(const EventRecord& inKeyEvent)
{
    const UInt8 charCode = UInt8(inKeyEvent.message & charCodeMask);
    const UInt8 keyCode = UInt8((inKeyEvent.message & keyCodeMask) >> 8);
    const bool isDefaultKey = charCode == kReturnCharCode || charCode == kEnterCharCode;
    // The Clear key gives the same character code as Escape, and the key code tells them apart.
    // Command-period cancels as well.
    const bool isCancelKey = (charCode == kEscapeCharCode && keyCode != vkey_Clear) ||
                             (charCode == '.' && (inKeyEvent.modifiers & cmdKey) != 0);
    if (isDefaultKey && mInfo.defaultButton != 0 && FindPaneByID(mInfo.defaultButton) != nullptr) {
        // The key counts as handled even when the button is hidden or disabled. It then does
        // nothing and is not passed up the chain.
        ClickDefaultOrCancel(mInfo.defaultButton);
        return true;
    }
    if (isCancelKey && mInfo.cancelButton != 0 && FindPaneByID(mInfo.cancelButton) != nullptr) {
        ClickDefaultOrCancel(mInfo.cancelButton);
        return true;
    }
    return LCommander::HandleKeyPress(inKeyEvent);
}

Boolean LWindow::DispatchKey(const EventRecord& inKeyEvent)
{
    LCommander* target = GetWindowTarget();
    // A menu item's key equivalent: its command goes to the target when the chain enables it
    // now (a disabled item's key does nothing).
    LMenuBar* menuBar = LMenuBar::GetCurrentMenuBar();
    // Only a stroke with the command key can name a menu item; without a menu bar each key goes on
    // as an ordinary key press.
    const CommandT command = (inKeyEvent.modifiers & cmdKey) != 0 && menuBar != nullptr
                                 ? menuBar->FindKeyCommand(UInt8(inKeyEvent.message & charCodeMask))
                                 : cmd_Nothing;
    if (command != cmd_Nothing) {
        Boolean enabled = false, usesMark = false;
        UInt16 mark = 0;
        Str255 name;
        name[0] = 0;
        target->ProcessCommandStatus(command, enabled, usesMark, mark, name);
        if (enabled) {
            target->ProcessCommand(command, nullptr);
        }
        // Returned for a disabled item too, which keeps its key from being typed into the target.
        return true;
    }
    return target->ProcessKeyPress(inKeyEvent);
}

LCommander* LWindow::GetWindowTarget() const
{
    // A null mWindowTarget stands for the window itself, and the cast is needed because this
    // method is const.
    return mWindowTarget != nullptr ? mWindowTarget : const_cast<LWindow*>(this);
}

void LWindow::SetWindowTarget(LCommander* inTarget)
{
    // The window is stored as null, so GetWindowTarget has one form for it. A commander that
    // belongs to another window, or to none, is refused in the same way.
    mWindowTarget = (inTarget == static_cast<LCommander*>(this)) ? nullptr : inTarget;
    if (mWindowTarget != nullptr && mWindowTarget->GetContainingWindow() != this) {
        mWindowTarget = nullptr;
    }
}

void LWindow::Resume() {}

void LWindow::Suspend() {}

// Bounds.

void LWindow::GetGlobalBounds(Rect& outBounds) const
{
    int h = 0, v = 0;
    // The origin is asked of the host, since mInfo.bounds changes only in DoSetBounds and doesn't
    // follow a window moved on the screen.
    mHost->GetContentOrigin(h, v);
    outBounds.left = SInt16(h);
    outBounds.top = SInt16(v);
    outBounds.right = SInt16(h + mFrameSize.width);
    outBounds.bottom = SInt16(v + mFrameSize.height);
}

void LWindow::DoSetBounds(const Rect& inBounds)
{
    // An inverted or empty rectangle still gives one pixel each way, so the backing image never
    // gets a zero size.
    const SInt16 width = SInt16(std::max(1, inBounds.right - inBounds.left));
    const SInt16 height = SInt16(std::max(1, inBounds.bottom - inBounds.top));
    if (width != mFrameSize.width || height != mFrameSize.height) {
        const SInt16 dw = SInt16(width - mFrameSize.width);
        const SInt16 dh = SInt16(height - mFrameSize.height);
        // Goes first because MakeBackingImage reads the new frame size. From 300 by 200 to 320 by
        // 180 the deltas are 20 and -20. No refresh is asked for, as the new image is invalid as a
        // whole.
        LView::ResizeFrameBy(dw, dh, false);
        mHost->SetContentSize(width, height, mInfo.resizable);
        MakeBackingImage();
    }
    MoveWindowTo(inBounds.left, inBounds.top);
    mInfo.bounds = inBounds;
}

void LWindow::MoveWindowTo(SInt16 inLeft, SInt16 inTop)
{
    mHost->MoveContentTo(inLeft, inTop);
}

void LWindow::FrameChanged() {}

void LWindow::SetDescriptor(ConstStringPtr inDescriptor)
{
    // The first byte of the counted string is its length and the characters follow.
    mInfo.title.assign(reinterpret_cast<const char*>(inDescriptor + 1), inDescriptor[0]);
    mHost->SetTitle(mInfo.title);
}

StringPtr LWindow::GetDescriptor(Str255 outDescriptor) const
{
    // The length has to fit in one byte, so a longer title is cut at 255.
    const size_t len = std::min<size_t>(mInfo.title.size(), 255);
    outDescriptor[0] = UInt8(len);
    std::memcpy(outDescriptor + 1, mInfo.title.data(), len);
    return outDescriptor;
}

// Updates and drawing.

void LWindow::InvalPortRect(const Rect& inRect)
{
    // Clips to the frame before adding to the pending area. In a 300 by 200 window, left -5 to
    // right 320 becomes 0 to 300, while 310 to 320 becomes empty and is dropped.
    Rect clipped = inRect;
    clipped.top = std::max<SInt16>(clipped.top, 0);
    clipped.left = std::max<SInt16>(clipped.left, 0);
    clipped.bottom = std::min<SInt16>(clipped.bottom, mFrameSize.height);
    clipped.right = std::min<SInt16>(clipped.right, mFrameSize.width);
    if (!EmptyRect(clipped)) {
        mInvalid = UnionRects(mInvalid, clipped);
    }
}

Boolean LWindow::HasInvalidArea() const
{
    return !EmptyRect(mInvalid);
}

Boolean LWindow::GetUpdateClip(Rect& outClip) const
{
    // A clip exists only while UpdatePort draws; at other times outClip is left untouched.
    if (!mUpdating) return false;
    outClip = mUpdateClip;
    return true;
}

void LWindow::UpdatePort()
{
    // A hidden window keeps its invalid area for later, and a call made from within the drawing
    // returns at once.
    if (!HasInvalidArea() || !IsVisible() || mUpdating) {
        return;
    }
    mUpdateClip = mInvalid;
    // Cleared before drawing, so an area invalidated by the drawing code itself survives for the
    // next pass.
    mInvalid = Rect{0, 0, 0, 0};
    mUpdating = true;
    try {
        Draw(nil);
    } catch (...) {
        // A flag left set would make each later update return without drawing.
        mUpdating = false;
        throw;
    }
    mUpdating = false;
}

void LWindow::ShowImage()
{
    mHost->ShowBacking();
}

void LWindow::UpdateAllWindows()
{
    // Drawing may create or delete windows. The copy keeps the walk valid, and the search skips a
    // window that has gone meanwhile.
    const std::vector<LWindow*> windows = Windows();
    for (LWindow* window : windows) {
        if (std::find(Windows().begin(), Windows().end(), window) != Windows().end()) {
            window->UpdatePort();
        }
    }
}

// Mouse routing.

void LWindow::DispatchMouseDown(const EventRecord& inEvent, Point inPortPoint)
{
    if (sActiveWindow != this) {
        Select();
    }
    // Remembered before the click is handled, so the mouse-up reaches this pane wherever the
    // button is released. PaneDeleted clears it if the pane goes first.
    mMouseDownPane = FindDeepSubPaneContaining(inPortPoint.h, inPortPoint.v);
    SMouseDownEvent mouseDown;
    mouseDown.wherePort = inPortPoint;
    mouseDown.whereLocal = inPortPoint;
    mouseDown.macEvent = inEvent;
    mouseDown.delaySelect = false;
    Click(mouseDown);
}

void LWindow::DispatchMouseUp(const EventRecord& inEvent)
{
    LPane* pane = mMouseDownPane;
    // Cleared before the call, so a second mouse-up without a press finds no pane.
    mMouseDownPane = nullptr;
    if (pane != nullptr) {
        pane->EventMouseUp(inEvent);
    }
}

void LWindow::PaneDeleted(LPane* inPane)
{
    if (mMouseDownPane == inPane) mMouseDownPane = nullptr;
}

// The host's events.

namespace {

EventModifiers ModifiersFromHost(std::uint16_t inModifiers)
{
    EventModifiers m = 0;
    if (inModifiers & Host::kModCommand) m |= cmdKey;
    if (inModifiers & Host::kModShift) m |= shiftKey;
    if (inModifiers & Host::kModOption) m |= optionKey;
    if (inModifiers & Host::kModControl) m |= controlKey;
    return m;
}

// The key-down record of a stroke: the character code in the low byte, the key code in the
// next.
EventRecord KeyRecord(const Host::KeyStroke& inStroke)
{
    struct Codes {
        UInt8 charCode;
        UInt8 keyCode;
    };
    using K = Host::NamedKey;
    // An ordinary character keeps its own code, with key code 0; a named key replaces both below.
    Codes codes{inStroke.character, 0};
    switch (inStroke.key) {
    case K::None:
        break;
    case K::Return:
        codes = {kReturnCharCode, vkey_Return};
        break;
    case K::Enter:
        codes = {kEnterCharCode, vkey_Enter};
        break;
    case K::Escape:
        codes = {kEscapeCharCode, vkey_Escape};
        break;
    case K::Clear:
        codes = {kClearCharCode, vkey_Clear};
        break;
    case K::Tab:
        codes = {kTabCharCode, vkey_Tab};
        break;
    case K::Backspace:
        codes = {kBackspaceCharCode, vkey_Backspace};
        break;
    case K::Delete:
        codes = {kDeleteCharCode, vkey_FwdDelete};
        break;
    case K::Left:
        codes = {kLeftArrowCharCode, vkey_Left};
        break;
    case K::Right:
        codes = {kRightArrowCharCode, vkey_Right};
        break;
    case K::Up:
        codes = {kUpArrowCharCode, vkey_Up};
        break;
    case K::Down:
        codes = {kDownArrowCharCode, vkey_Down};
        break;
    case K::Home:
        codes = {kHomeCharCode, vkey_Home};
        break;
    case K::End:
        codes = {kEndCharCode, vkey_End};
        break;
    case K::PageUp:
        codes = {kPageUpCharCode, vkey_PageUp};
        break;
    case K::PageDown:
        codes = {kPageDownCharCode, vkey_PageDown};
        break;
    case K::Period:
        codes = {UInt8('.'), vkey_Period};
        break;
    }
    return MakeKeyEvent(codes.charCode, codes.keyCode, ModifiersFromHost(inStroke.modifiers),
                        inStroke.autoRepeat ? autoKey : keyDown);
}

EventRecord MouseRecord(EventKind inKind, const Host::MouseClick& inClick)
{
    EventRecord event;
    event.what = inKind;
    event.when = TickCount();
    // Point takes the vertical coordinate first.
    event.where = Point{SInt16(inClick.globalV), SInt16(inClick.globalH)};
    event.modifiers = ModifiersFromHost(inClick.modifiers);
    return event;
}

// The commander that the menu bar's commands go to.
LCommander* MenuTarget()
{
    // With no target set, commands start at the top commander.
    LCommander* target = LCommander::GetTarget();
    return target != nullptr ? target : LCommander::GetTopCommander();
}

}  // namespace

void LWindow::MouseDown(const Host::MouseClick& inClick)
{
    DispatchMouseDown(MouseRecord(mouseDown, inClick), Point{SInt16(inClick.localV), SInt16(inClick.localH)});
}

void LWindow::MouseUp(const Host::MouseClick& inClick)
{
    DispatchMouseUp(MouseRecord(mouseUp, inClick));
}

bool LWindow::Key(const Host::KeyStroke& inStroke)
{
    return DispatchKey(KeyRecord(inStroke));
}

void LWindow::Activated(bool inActive)
{
    if (inActive) {
        Activate();
    } else {
        Deactivate();
    }
}

void LWindow::CloseRequested()
{
    // The close box sends the close command.
    if (mInfo.closeBox) ProcessCommand(cmd_Close, nullptr);
}

void LWindow::MenuCommand(std::int32_t inCommand)
{
    LCommander* target = MenuTarget();
    if (target != nullptr && inCommand != cmd_Nothing) target->ProcessCommand(inCommand, nullptr);
}

Host::CommandState LWindow::MenuStatus(std::int32_t inCommand)
{
    // Returned as constructed when there is no commander to ask or no command.
    Host::CommandState state;
    LCommander* target = MenuTarget();
    if (target == nullptr || inCommand == cmd_Nothing) return state;
    Boolean enabled = false, usesMark = false;
    UInt16 mark = 0;
    Str255 name;
    // An empty counted string, so the name stays empty if no commander fills it in.
    name[0] = 0;
    target->ProcessCommandStatus(inCommand, enabled, usesMark, mark, name);
    state.enabled = enabled;
    state.usesMark = usesMark;
    state.marked = mark != 0;
    state.name.assign(reinterpret_cast<const char*>(name + 1), name[0]);
    return state;
}

void LWindow::AfterEvent()
{
    DeleteClosedWindows();
}

const std::vector<LWindow*>& LWindow::GetWindowList()
{
    return Windows();
}

LWindow* LWindow::FetchWindowObject(const Host::Window* inHostWindow)
{
    for (LWindow* window : Windows()) {
        // Matched by host window, so a null argument finds nothing as long as each listed window
        // has its host.
        if (window->mHost.get() == inHostWindow) {
            return window;
        }
    }
    return nullptr;
}

LWindow* LWindow::GetActiveWindow()
{
    return sActiveWindow;
}
