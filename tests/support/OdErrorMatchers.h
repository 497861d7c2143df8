// Shared expectations on OdError: that a statement throws one with a given result code, and result
// codes printed by name in every failure message of the tests that include this header.
#pragma once

#include "base/OdError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

/// Prints a result code by name and number ("eInvalidIndex (28)") in test messages. gtest finds it
/// by argument-dependent lookup: OdResult lives in the global namespace.
void PrintTo(OdResult code, std::ostream* out);

namespace mctest
{
/// What call() ends with as a result code: the code of the OdError it throws, or eOk when it
/// returns. Any other exception passes through. For tests that go on by the outcome; to check it,
/// use EXPECT_OD_ERROR.
template <class Call> OdResult resultOf(Call&& call)
{
    try
    {
        call();
    }
    catch (const OdError& error)
    {
        return error.code();
    }
    return eOk;
}

/// The check behind EXPECT_OD_ERROR and ASSERT_OD_ERROR: whether resultOf(call) matches expected,
/// with the statement, the expected code and the actual one in the message when it does not.
::testing::AssertionResult checkOdResult(const char* statement, OdResult actual,
                                         const ::testing::Matcher<OdResult>& expected);
} // namespace mctest

/// Expects that statement throws an OdError whose code is code: an OdResult, or a gmock matcher of
/// one (::testing::AnyOf(eEndOfFile, eInvalidData)). eOk expects that statement returns normally,
/// for case tables where some rows fail and others do not. The statement runs exactly once;
/// exceptions other than OdError pass through and fail the test as gtest reports them. Further
/// text can be streamed in, as with EXPECT_EQ.
#define EXPECT_OD_ERROR(statement, code) MCTEST_OD_ERROR_(statement, code, ADD_FAILURE)
/// As EXPECT_OD_ERROR, but a failure ends the test function (as ASSERT_EQ does).
#define ASSERT_OD_ERROR(statement, code) MCTEST_OD_ERROR_(statement, code, GTEST_FAIL)

// The switch keeps an else that follows the macro from binding to its if (as gtest's own macros do).
#define MCTEST_OD_ERROR_(statement, code, onFailure)                                                         \
    switch (0)                                                                                               \
    case 0:                                                                                                  \
    default:                                                                                                 \
        if (const ::testing::AssertionResult mctest_od_result_ =                                             \
                ::mctest::checkOdResult(#statement, ::mctest::resultOf([&] { statement; }), (code)))         \
            ;                                                                                                \
        else                                                                                                 \
            onFailure() << mctest_od_result_.message()
