// Key filters: how a text field classes a typed key before acting on it.
#pragma once

#include "MacTypes.h"

enum EKeyStatus {
    keyStatus_Input,      // a character to type
    keyStatus_TEDelete,   // delete backward
    keyStatus_TECursor,   // an arrow key
    keyStatus_ExtraEdit,  // forward delete, home, end, page up, page down, clear
    keyStatus_Reject,     // refused
    keyStatus_PassUp      // for the next commander up the chain
};

// Character and key codes the filters and fields name.
enum : UInt8 {
    char_Enter = 0x03,
    char_Home = 0x01,
    char_End = 0x04,
    char_Backspace = 0x08,
    char_Tab = 0x09,
    char_PageUp = 0x0B,
    char_PageDown = 0x0C,
    char_Return = 0x0D,
    char_Escape = 0x1B,
    char_Clear = 0x1B,
    char_LeftArrow = 0x1C,
    char_RightArrow = 0x1D,
    char_UpArrow = 0x1E,
    char_DownArrow = 0x1F,
    char_FwdDelete = 0x7F,
    char_FirstPrinting = 0x20,
};
enum : UInt8 { keyCode_Clear = 0x47 };

namespace UKeyFilters {

// The printing-character filter of text fields. With the Command key down every key is
// passed up; otherwise it is classed by its character code (and, for 0x1B, its key code:
// the clear key is an edit key, escape is passed up).
EKeyStatus PrintingCharField(UInt8 charCode, UInt8 keyCode, bool commandDown);

}  // namespace UKeyFilters
