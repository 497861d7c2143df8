// Result codes printed by name, and the check behind the OdError expectations.
#include "OdErrorMatchers.h"

#include <sstream>

void PrintTo(OdResult code, std::ostream* out)
{
    // OdError::name can answer null for a code it does not know. The number is printed either way,
    // as in "eInvalidIndex (28)".
    const char* name = OdError::name(code);
    *out << (name ? name : "unnamed code") << " (" << static_cast<int>(code) << ")";
}

namespace mctest
{
::testing::AssertionResult checkOdResult(const char* statement, OdResult actual,
                                         const ::testing::Matcher<OdResult>& expected)
{
    // A match carries no message. Only a mismatch builds the explanation below.
    if (expected.Matches(actual))
        return ::testing::AssertionSuccess();
    std::ostringstream message;
    message << "Result of: " << statement << "\nExpected: ";
    expected.DescribeTo(&message);
    message << "\n  Actual: " << ::testing::PrintToString(actual);
    // resultOf maps a normal return to eOk, so an eOk result means the statement did not throw at
    // all.
    if (actual == eOk)
        message << ", it returned normally";
    else
        message << ", it threw OdError \"" << OdError::description(actual) << "\"";
    return ::testing::AssertionFailure() << message.str();
}
} // namespace mctest
