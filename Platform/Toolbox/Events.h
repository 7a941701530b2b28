// Event records as the class library and the program read them.
//
// A key-down event carries the character code in the low byte of its message and the
// key code in the next byte; modifiers carry cmdKey for the Control key of a PC keyboard
// (Command-key shortcuts of the program map to Ctrl on Linux).
#pragma once

#include "MacTypes.h"

typedef UInt16 EventKind;
typedef UInt16 EventModifiers;

enum : EventKind {
    nullEvent = 0,
    mouseDown = 1,
    mouseUp = 2,
    keyDown = 3,
    keyUp = 4,
    autoKey = 5,
    updateEvt = 6,
    activateEvt = 8,
    osEvt = 15,
    kHighLevelEvent = 23
};

enum : UInt32 { charCodeMask = 0x000000FF, keyCodeMask = 0x0000FF00 };

enum : EventModifiers {
    activeFlag = 0x0001,
    btnState = 0x0080,
    cmdKey = 0x0100,
    shiftKey = 0x0200,
    alphaLock = 0x0400,
    optionKey = 0x0800,
    controlKey = 0x1000
};

// Character codes of the special keys (low byte of a key event's message).
enum : UInt8 {
    kHomeCharCode = 0x01,
    kEnterCharCode = 0x03,
    kEndCharCode = 0x04,
    kHelpCharCode = 0x05,
    kBackspaceCharCode = 0x08,
    kTabCharCode = 0x09,
    kPageUpCharCode = 0x0B,
    kPageDownCharCode = 0x0C,
    kReturnCharCode = 0x0D,
    kFunctionKeyCharCode = 0x10,
    kEscapeCharCode = 0x1B,
    kClearCharCode = 0x1B,
    kLeftArrowCharCode = 0x1C,
    kRightArrowCharCode = 0x1D,
    kUpArrowCharCode = 0x1E,
    kDownArrowCharCode = 0x1F,
    kSpaceCharCode = 0x20,
    kDeleteCharCode = 0x7F
};

// Key codes (second byte of a key event's message) where the character code is ambiguous.
enum : UInt8 {
    vkey_Return = 0x24,
    vkey_Tab = 0x30,
    vkey_Escape = 0x35,
    vkey_Clear = 0x47,
    vkey_Enter = 0x4C,
    vkey_Period = 0x2F,
    vkey_Home = 0x73,
    vkey_PageUp = 0x74,
    vkey_FwdDelete = 0x75,
    vkey_End = 0x77,
    vkey_PageDown = 0x79,
    vkey_Left = 0x7B,
    vkey_Right = 0x7C,
    vkey_Down = 0x7D,
    vkey_Up = 0x7E,
    vkey_Backspace = 0x33
};

struct EventRecord {
    EventKind what = nullEvent;
    UInt32 message = 0;
    UInt32 when = 0;       // ticks
    Point where = {0, 0};  // global coordinates
    EventModifiers modifiers = 0;
};

// Builds a key-down record from a character code, key code and modifiers.
inline EventRecord MakeKeyEvent(UInt8 inCharCode, UInt8 inKeyCode, EventModifiers inModifiers = 0,
                                EventKind inKind = keyDown)
{
    EventRecord event;
    event.what = inKind;
    event.message = UInt32(inCharCode) | (UInt32(inKeyCode) << 8);
    event.modifiers = inModifiers;
    return event;
}
