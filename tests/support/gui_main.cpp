// The widget tests' main: one offscreen QApplication for the whole run.
#include <gtest/gtest.h>

#include "tests/support/programfixture.h"

int main(int argc, char** argv)
{
    TestApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
