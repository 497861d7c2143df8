// The shared OdError expectations: what passes, what fails, and that a failure names the codes.
#include "OdErrorMatchers.h"

#include <gtest/gtest-spi.h>

namespace
{
// Throwing from a named function keeps each tested statement an ordinary call that the failure
// message can quote.
void throwCode(OdResult code)
{
    throw OdError(code);
}
} // namespace

TEST(OdErrorMatchers, PassWhenTheStatementEndsWithTheExpectedCode)
{
    EXPECT_OD_ERROR(throwCode(eInvalidIndex), eInvalidIndex);
    EXPECT_OD_ERROR(throw OdError_NotThatKindOfClass(), eNotThatKindOfClass);
    EXPECT_OD_ERROR(throwCode(eEndOfFile), ::testing::AnyOf(eEndOfFile, eInvalidData));
    // eOk as the expected code means the statement must return without throwing.
    EXPECT_OD_ERROR((void)0, eOk) << "eOk stands for a statement that returns";
    ASSERT_OD_ERROR(throwCode(eWasErased), eWasErased);
}

TEST(OdErrorMatchers, FailuresNameTheStatementAndBothCodes)
{
    // Each lambda captures nothing, so it converts to the plain function pointer run.
    const struct
    {
        const char* what;
        void (*run)();
        const char* message;
    } cases[] = {
        {"another code", [] { EXPECT_OD_ERROR(throwCode(eNotRegistered), eInvalidIndex); },
         "Result of: throwCode(eNotRegistered)\nExpected: is equal to eInvalidIndex (28)\n"
         "  Actual: eNotRegistered (255), it threw OdError \"class not registered\""},
        {"no error", [] { EXPECT_OD_ERROR((void)0, eWasErased); },
         "Expected: is equal to eWasErased (40)\n  Actual: eOk (0), it returned normally"},
        {"an error where none was expected", [] { EXPECT_OD_ERROR(throwCode(eInvalidInput), eOk); },
         "Actual: eInvalidInput (5), it threw OdError \"invalid input\""},
        {"none of a matcher's codes",
         [] { EXPECT_OD_ERROR(throwCode(eInvalidInput), ::testing::AnyOf(eEndOfFile, eInvalidData)); },
         "Expected: (is equal to eEndOfFile (50)) or (is equal to eInvalidData (53))"},
        {"streamed text", [] { EXPECT_OD_ERROR((void)0, eInvalidData) << "row 7"; }, "row 7"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The case passes only if run() reports exactly one nonfatal failure whose message
        // contains this text, so it pins down both codes, their numbers and the thrown
        // description.
        EXPECT_NONFATAL_FAILURE(c.run(), c.message);
    }
}

TEST(OdErrorMatchers, AssertEndsTheTestFunction)
{
    // Static because the statement given to EXPECT_FATAL_FAILURE may not use local non-static
    // variables; the lambda reads it without a capture.
    static bool continued = false;
    EXPECT_FATAL_FAILURE(
        []
        {
            ASSERT_OD_ERROR((void)0, eInvalidIndex);
            // Reached only if the failed ASSERT_OD_ERROR did not return from the lambda.
            continued = true;
        }(),
        "Expected: is equal to eInvalidIndex (28)");
    EXPECT_FALSE(continued);
}

TEST(OdErrorMatchers, TheStatementRunsOnceAndOtherExceptionsPassThrough)
{
    int runs = 0;
    // The statement has a side effect, so a macro that evaluated it twice would leave runs at 2.
    EXPECT_OD_ERROR(++runs; throwCode(eInvalidInput), eInvalidInput);
    EXPECT_EQ(runs, 1);
    // resultOf lets exceptions other than OdError out unchanged and gives eOk for a callable that
    // returns.
    EXPECT_THROW(mctest::resultOf([] { throw std::runtime_error("other"); }), std::runtime_error);
    EXPECT_EQ(mctest::resultOf([] {}), eOk);
}

TEST(OdErrorMatchers, ResultCodesPrintByName)
{
    EXPECT_EQ(::testing::PrintToString(eNotOpenForWrite), "eNotOpenForWrite (11)");
    // 7 has no enumerator name, so the printer falls back to the number alone.
    EXPECT_EQ(::testing::PrintToString(static_cast<OdResult>(7)), "unnamed code (7)");
}
