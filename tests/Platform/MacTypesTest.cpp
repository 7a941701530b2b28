/*
 * Checks that four-character codes put their first letter in the highest byte, and that a Str255
 * has room for a length byte plus 255 bytes.
 */
#include <gtest/gtest.h>

#include "MacTypes.h"

TEST(MacTypes, FourCharCodesMatchTheProgramsLiterals)
{
    EXPECT_EQ(FOUR_CHAR_CODE("nilP"), FourCharCode('nilP'));
    EXPECT_EQ(FOUR_CHAR_CODE("ask "), 0x61736B20u);
    EXPECT_EQ(sizeof(Str255), 256u);
}
