/*
 * Links commanders into a tree and sends commands, keys, menu status and quit requests through it.
 * Commands, keys and status queries climb from a commander to its super, while AttemptQuit goes
 * down to the subs first. A static target, shared by all commanders, marks where the keyboard
 * focus is, and each window also remembers a target of its own. Destruction has to repair both,
 * along with the links in the tree.
 */
#include "LCommander.h"

#include "LWindow.h"

#include <algorithm>

LCommander* LCommander::sTarget = nullptr;
LCommander* LCommander::sTopCommander = nullptr;

LCommander::LCommander() = default;

LCommander::LCommander(LCommander* inSuper)
{
    SetSuperCommander(inSuper);
}

LCommander::~LCommander()
{
    // Sub-commanders go first; each takes itself out of our list.
    while (!mSubCommanders.empty()) {
        LCommander* sub = mSubCommanders.back();
        delete sub;
        if (!mSubCommanders.empty() && mSubCommanders.back() == sub) {
            mSubCommanders.pop_back();  // a sub that did not unlink itself
        }
    }
    // The target moves up to the super-commander, or to nil without one. This is a plain
    // assignment: neither DontBeTarget nor BeTarget is called.
    if (sTarget == this) {
        sTarget = mSuperCommander;
    }
    // Windows that remember this commander would otherwise keep a dangling pointer. A window that
    // is its own target is left alone.
    for (LWindow* window : LWindow::GetWindowList()) {
        if (window->GetWindowTarget() == this && static_cast<LCommander*>(window) != this) {
            window->SetWindowTarget(mSuperCommander);
        }
    }
    // This unlinking is what lets the loop in the super-commander's destructor move on to its next
    // sub.
    if (mSuperCommander != nullptr) {
        mSuperCommander->RemoveSubCommander(this);
        mSuperCommander = nullptr;
    }
    if (sTopCommander == this) {
        sTopCommander = nullptr;
    }
}

void LCommander::SetSuperCommander(LCommander* inSuper)
{
    // Setting the same super again returns early, which keeps the commander's place among its
    // siblings; a real move puts it at the end of the new list.
    if (inSuper == mSuperCommander) {
        return;
    }
    if (mSuperCommander != nullptr) {
        mSuperCommander->RemoveSubCommander(this);
    }
    mSuperCommander = inSuper;
    if (inSuper != nullptr) {
        inSuper->AddSubCommander(this);
    }
}

void LCommander::AddSubCommander(LCommander* inSub)
{
    mSubCommanders.push_back(inSub);
}

void LCommander::RemoveSubCommander(LCommander* inSub)
{
    auto it = std::find(mSubCommanders.begin(), mSubCommanders.end(), inSub);
    if (it != mSubCommanders.end()) {
        mSubCommanders.erase(it);
    }
}

Boolean LCommander::ProcessCommand(CommandT inCommand, void* ioParam)
{
    return ObeyCommand(inCommand, ioParam);
}

Boolean LCommander::ObeyCommand(CommandT inCommand, void* ioParam)
{
    if (mSuperCommander != nullptr) {
        return mSuperCommander->ProcessCommand(inCommand, ioParam);
    }
    return false;
}

void LCommander::ProcessCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                      Str255 outName)
{
    FindCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
}

void LCommander::FindCommandStatus(CommandT inCommand, Boolean& outEnabled, Boolean& outUsesMark, UInt16& outMark,
                                   Str255 outName)
{
    if (mSuperCommander != nullptr) {
        mSuperCommander->ProcessCommandStatus(inCommand, outEnabled, outUsesMark, outMark, outName);
    } else {
        // Only the enabled flag is written at the top of the chain; mark and name stay as the
        // caller set them.
        outEnabled = false;
    }
}

Boolean LCommander::ProcessKeyPress(const EventRecord& inKeyEvent)
{
    return HandleKeyPress(inKeyEvent);
}

Boolean LCommander::HandleKeyPress(const EventRecord& inKeyEvent)
{
    if (mSuperCommander != nullptr) {
        return mSuperCommander->ProcessKeyPress(inKeyEvent);
    }
    return false;
}

Boolean LCommander::AttemptQuit(SInt32 inSaveOption)
{
    // Ask from a copy: a commander may delete sub-commanders while agreeing.
    const std::vector<LCommander*> subs = mSubCommanders;
    for (LCommander* sub : subs) {
        if (std::find(mSubCommanders.begin(), mSubCommanders.end(), sub) == mSubCommanders.end()) {
            continue;
        }
        // The first refusal stops the asking. Subs asked earlier are not told, so whatever they
        // did while agreeing, such as closing, stands. This commander itself is asked last, after
        // all its subs.
        if (!AllowSubRemoval(sub) || !sub->AttemptQuit(inSaveOption)) {
            return false;
        }
    }
    return AttemptQuitSelf(inSaveOption);
}

Boolean LCommander::AllowSubRemoval(LCommander*)
{
    return true;
}

Boolean LCommander::AttemptQuitSelf(SInt32)
{
    return true;
}

Boolean LCommander::SwitchTarget(LCommander* inNewTarget)
{
    if (inNewTarget == sTarget) {
        return true;
    }
    LCommander* old = sTarget;
    // Set before the notifications, so GetTarget already gives the new target inside DontBeTarget
    // and BeTarget. The window's remembered target is likewise updated before BeTarget runs.
    sTarget = inNewTarget;
    if (old != nullptr) {
        old->DontBeTarget();
    }
    if (inNewTarget != nullptr) {
        if (LWindow* window = inNewTarget->GetContainingWindow()) {
            window->SetWindowTarget(inNewTarget);
        }
        inNewTarget->BeTarget();
    }
    return true;
}

Boolean LCommander::IsOnDuty() const
{
    // Climbs from the target, not from this commander; with no target the answer is false.
    for (const LCommander* c = sTarget; c != nullptr; c = c->mSuperCommander) {
        if (c == this) {
            return true;
        }
    }
    return false;
}

LWindow* LCommander::GetContainingWindow() const
{
    // The walk starts at this commander, so a window finds itself.
    for (const LCommander* c = this; c != nullptr; c = c->mSuperCommander) {
        if (auto* window = dynamic_cast<const LWindow*>(c)) {
            return const_cast<LWindow*>(window);
        }
    }
    return nullptr;
}

void LCommander::BeTarget() {}

void LCommander::DontBeTarget() {}
