// The assertion reporter delivers to the installed sink and returns to the caller.
#include "AssertionRecorder.h"

#include <gtest/gtest.h>

TEST(FxAssertReporter, DeliversReportsToTheRecorderAndReturns)
{
    mctest::AssertionRecorder recorder;
    bool continued = false;
    // The condition is false, so a report is made. Execution still reaches the next line, which
    // shows the reporter returns instead of aborting.
    FX_ASSERT(1 + 1 == 3);
    continued = true;
    // A direct call with file, line and expression makes the second report.
    NimbarAssertFuncW(L"Database/FxCustBlockAction", 42, L"bIn != bOut");
    ASSERT_TRUE(continued);
    ASSERT_EQ(recorder.reports().size(), 2u);
    EXPECT_EQ(recorder.reports()[0].expression, L"1 + 1 == 3");
    EXPECT_EQ(recorder.reports()[1].file, L"Database/FxCustBlockAction");
    EXPECT_EQ(recorder.reports()[1].line, 42);
    // expressions() lists the reported expressions in order, so back() is the latest one.
    EXPECT_EQ(recorder.expressions().back(), L"bIn != bOut");
}

TEST(FxAssertReporter, PassingConditionReportsNothing)
{
    mctest::AssertionRecorder recorder;
    FX_ASSERT(2 > 1);
    // A true condition leaves the recorder empty.
    EXPECT_TRUE(recorder.reports().empty());
}
