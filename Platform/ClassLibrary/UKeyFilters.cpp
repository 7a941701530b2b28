/*
 * Classes a key from its codes alone, without state. Command is tested first, so shortcuts never
 * count as text.
 */
#include "UKeyFilters.h"

namespace UKeyFilters {

EKeyStatus PrintingCharField(UInt8 charCode, UInt8 keyCode, bool commandDown)
{
    if (commandDown) {
        return keyStatus_PassUp;
    }
    switch (charCode) {
    case char_Backspace:
        return keyStatus_TEDelete;
    case char_LeftArrow:
    case char_RightArrow:
    case char_UpArrow:
    case char_DownArrow:
        return keyStatus_TECursor;
    case char_FwdDelete:
    case char_Home:
    case char_End:
    case char_PageUp:
    case char_PageDown:
        return keyStatus_ExtraEdit;
    case char_Clear:
        return keyCode == keyCode_Clear ? keyStatus_ExtraEdit : keyStatus_PassUp;
    default:
        // Forward delete, 0x7F, was taken above, so 0x20 to 0x7E and 0x80 to 0xFF count as input.
        return charCode >= char_FirstPrinting ? keyStatus_Input : keyStatus_PassUp;
    }
}

}  // namespace UKeyFilters
