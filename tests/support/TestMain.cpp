// Test main shared by the sdk, host and module suites: any assertion report that a test does not
// collect with an AssertionRecorder fails that test.
#include "AssertionRecorder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    mctest::InstallFailingAssertSink();
    return RUN_ALL_TESTS();
}
