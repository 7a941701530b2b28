#include <gtest/gtest.h>

#include <cstdlib>

// GUI tests run head-less unless the caller chose a platform (for example Xvfb's).
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
