// Small pane, button and dialog classes for the window and pane tests.
#pragma once

#include "LBroadcaster.h"
#include "LDialogBox.h"
#include "LStream.h"
#include "LView.h"
#include "QuickDraw.h"
#include "URegistrar.h"

#include <functional>
#include <string>
#include <vector>

// A pane that logs its drawing and clicks and paints its frame in one colour.
class TestPane : public LPane {
public:
    // The log is borrowed and must outlive the pane. With a null log the pane still paints and
    // counts.
    explicit TestPane(const SPaneInfo& info, std::vector<std::string>* log = nullptr, std::string name = "")
        : LPane(info), mLog(log), mName(std::move(name))
    {
    }
    // Used when a layout builds the pane; there is no log then, so its colour and counter are what
    // can be checked.
    explicit TestPane(LStream* stream) : LPane(stream) {}
    ~TestPane() override
    {
        // Tells a test that the pane is gone without touching the pane. The flag belongs to the
        // test and must outlive it.
        if (mDestroyed) *mDestroyed = true;
    }
    void DrawSelf() override
    {
        ++drawCount;
        if (mLog) mLog->push_back("draw " + mName);
        // Fills the whole frame, so a pixel just inside it shows the colour and one just outside
        // shows whether drawing was clipped.
        Rect frame;
        CalcLocalFrameRect(frame);
        RGBForeColor(&color);
        PaintRect(&frame);
    }
    void ClickSelf(const SMouseDownEvent&) override
    {
        if (mLog) mLog->push_back("click " + mName);
    }
    void EventMouseUp(const EventRecord&) override
    {
        if (mLog) mLog->push_back("up " + mName);
    }
    int drawCount = 0;
    RGBColor color = {0xFFFF, 0, 0};
    bool* mDestroyed = nullptr;

private:
    std::vector<std::string>* mLog = nullptr;
    std::string mName;
};

// A view that logs its drawing.
class TestView : public LView {
public:
    TestView(const SPaneInfo& info, std::vector<std::string>* log, std::string name)
        : LView(info, SViewInfo()), mLog(log), mName(std::move(name))
    {
    }
    void DrawSelf() override
    {
        if (mLog) mLog->push_back("draw " + mName);
    }

private:
    std::vector<std::string>* mLog;
    std::string mName;
};

// A button: broadcasts its message when clicked (by the mouse or a dialog key).
class TestButton : public LPane, public LBroadcaster {
public:
    // The layout's "message" attribute sets what the button sends, 0 when it is absent.
    explicit TestButton(LStream* stream) : LPane(stream), mMessage(stream->ReadLong("message", 0)) {}
    void SimulateHotSpotClick(SInt16) override
    {
        // Counted before the broadcast, because a listener may delete the window and this button
        // with it. Nothing here touches the button after BroadcastMessage returns.
        ++clicks;
        BroadcastMessage(mMessage, this);
    }
    // The hot spot number is ignored; mouse and keys share this one path, so clicks counts both.
    void ClickSelf(const SMouseDownEvent&) override { SimulateHotSpotClick(10); }
    // Only remembers the call, which lets a test see whether the window asked for the marking.
    void SetDefaultButtonMarking(Boolean isDefault) override { markedDefault = isDefault; }
    int clicks = 0;
    bool markedDefault = false;

private:
    MessageT mMessage;
};

// A dialog whose message handling a test supplies.
class TestDialog : public LDialogBox {
public:
    explicit TestDialog(LStream* stream) : LDialogBox(stream) {}
    ~TestDialog() override
    {
        if (destroyed) *destroyed = true;
    }
    void ListenToMessage(MessageT message, void* param) override
    {
        // Stored before the hook, which may delete the dialog. The base class isn't called, so a
        // message closes this dialog only if the hook does so.
        messages.push_back(message);
        if (onMessage) onMessage(message, param);
    }
    std::vector<MessageT> messages;
    std::function<void(MessageT, void*)> onMessage;
    bool* destroyed = nullptr;
};

// Must run before a layout is read, because layouts name their classes by these codes.
inline void RegisterTestClasses()
{
    RegisterClass_(LWindow, 'wind');
    RegisterClass_(LView, 'view');
    RegisterClass_(TestDialog, 'Tdlg');
    RegisterClass_(TestButton, 'Tbut');
    RegisterClass_(TestPane, 'Tpnt');
}

// Left and top are relative to the super view; a null super view makes a root. Fields not set here
// keep their defaults.
inline SPaneInfo PaneInfo(PaneIDT id, SInt32 left, SInt32 top, SInt16 width, SInt16 height, LView* super)
{
    SPaneInfo info;
    info.paneID = id;
    info.left = left;
    info.top = top;
    info.width = width;
    info.height = height;
    info.superView = super;
    return info;
}
