// The widget tests' main: one offscreen QApplication for the whole run.
#include <gtest/gtest.h>

#include "tests/support/programfixture.h"

int main(int argc, char** argv)
{
    // The help tests read the help file from the source tree unless told otherwise.
    if (qEnvironmentVariableIsEmpty("KESTREL_HELP_DIR")) qputenv("KESTREL_HELP_DIR", KESTREL_RESOURCES_DIR);
    TestApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
