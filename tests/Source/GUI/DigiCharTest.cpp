#include <gtest/gtest.h>

#include <string>

#include "DigiChar.h"

namespace {

// The segments a code lights, as the letters t ul ur m ll lr b.
std::string Lit(long code)
{
    static const char* kNames[7] = {"t", "ul", "ur", "m", "ll", "lr", "b"};
    std::string out;
    for (int i = 0; i < 7; ++i)
        if (DigiChar::Lights(code, i))
            out += std::string(out.empty() ? "" : " ") + kNames[i];
    return out;
}

}  // namespace

TEST(DigiChar, GlyphTableLightsTheNamedSegments)
{
    const char* digits[10] = {
        "t ul ur ll lr b", "ur lr",          "t ur m ll b",   "t ur m lr b", "ul ur m lr",
        "t ul m lr b",     "t ul m ll lr b", "t ur lr",       "t ul ur m ll lr b",
        "t ul ur m lr b",
    };
    for (int d = 0; d <= 9; ++d)
        EXPECT_EQ(Lit(DigiChar::DigitCode(d)), digits[d]) << d;

    EXPECT_EQ(Lit(DigiChar::GlyphCode('-')), "m");
    EXPECT_EQ(Lit(DigiChar::GlyphCode('F')), "t ul m ll");
    EXPECT_EQ(Lit(DigiChar::GlyphCode('L')), "ul ll b");
    EXPECT_EQ(Lit(DigiChar::GlyphCode('O')), Lit(DigiChar::DigitCode(0)));
    EXPECT_EQ(Lit(DigiChar::GlyphCode('P')), "t ul ur m ll");
    EXPECT_EQ(Lit(DigiChar::kAllSegments), "t ul ur m ll lr b");

    EXPECT_EQ(DigiChar::DigitCode(10), 0);
    EXPECT_EQ(DigiChar::DigitCode(-1), 0);
    EXPECT_EQ(DigiChar::GlyphCode('E'), 0);
    EXPECT_FALSE(DigiChar::Lights(91111111, 7));
}
