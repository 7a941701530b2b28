/*
 * Checks how PrintingCharField sorts a key press into text input, deletion, cursor movement, other
 * editing keys, or keys passed up. Character code, key code and the command key flag together
 * decide the result.
 */
#include "UKeyFilters.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
    UInt8 charCode;
    UInt8 keyCode;
    EKeyStatus expected;
};

TEST(UKeyFilters, PrintingCharFieldClassesEveryCharacterCode)
{
    // The character code alone is not enough: 0x1B is an editing key with key code 0x47 but is
    // passed up with 0x35.
    const KeyCase cases[] = {
        {0x08, 0x33, keyStatus_TEDelete},  {0x1C, 0x7B, keyStatus_TECursor},  {0x1D, 0x7C, keyStatus_TECursor},
        {0x1E, 0x7E, keyStatus_TECursor},  {0x1F, 0x7D, keyStatus_TECursor},  {0x7F, 0x75, keyStatus_ExtraEdit},
        {0x01, 0x73, keyStatus_ExtraEdit}, {0x04, 0x77, keyStatus_ExtraEdit}, {0x0B, 0x74, keyStatus_ExtraEdit},
        {0x0C, 0x79, keyStatus_ExtraEdit}, {0x1B, 0x47, keyStatus_ExtraEdit},  // the clear key
        {0x1B, 0x35, keyStatus_PassUp},                                        // escape
        {0x09, 0x30, keyStatus_PassUp},    {0x0D, 0x24, keyStatus_PassUp},    {0x03, 0x4C, keyStatus_PassUp},
        {0x00, 0x00, keyStatus_PassUp},    {0x10, 0x00, keyStatus_PassUp},    {0x20, 0x31, keyStatus_Input},
        {'a', 0x00, keyStatus_Input},      {0x7E, 0x00, keyStatus_Input},     {0x80, 0x00, keyStatus_Input},
        {0xFF, 0x00, keyStatus_Input},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(UKeyFilters::PrintingCharField(c.charCode, c.keyCode, false), c.expected)
            << "char 0x" << std::hex << int(c.charCode) << " key 0x" << int(c.keyCode);
    }
}

TEST(UKeyFilters, CommandKeyPassesEveryKeyUp)
{
    // One character from each class that the table above does not pass up, so the flag must
    // override every one of them.
    for (UInt8 c : {UInt8('a'), UInt8(0x08), UInt8(0x1E), UInt8(0x7F)}) {
        EXPECT_EQ(UKeyFilters::PrintingCharField(c, 0, true), keyStatus_PassUp);
    }
}

}  // namespace
