// Result codes keep the numeric values the drawing contract relies on, and have names and descriptions.
#include "base/OdError.h"

#include <gtest/gtest.h>

TEST(OdError, NamedErrorsCarryTheContractCodes)
{
    const struct
    {
        OdResult code;
        int value;
    } cases[] = {{eNullObjectPointer, 20}, {eNullObjectId, 21}, {eInvalidIndex, 28}, {eNotThatKindOfClass, 63},
                 {eBadDxfSequence, 69},    {eNotRegistered, 255}, {eOutOfRange, 311}, {eAlreadyRegistered, 315},
                 {eGripOpFailure, 318}};
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(c.code), c.value);
    EXPECT_EQ(OdError_InvalidIndex().code(), eInvalidIndex);
    EXPECT_EQ(OdError_NotThatKindOfClass().code(), eNotThatKindOfClass);
    EXPECT_STREQ(OdError(eBadDxfSequence).what(), "bad DXF sequence");
}

TEST(OdError, CodesHaveTheirEnumeratorNames)
{
    EXPECT_STREQ(OdError::name(eOk), "eOk");
    EXPECT_STREQ(OdError::name(eInvalidIndex), "eInvalidIndex");
    EXPECT_STREQ(OdError::name(eGripOpFailure), "eGripOpFailure");
    // A value the enumeration does not name has no name and the description every such value gets.
    EXPECT_EQ(OdError::name(static_cast<OdResult>(7)), nullptr);
    EXPECT_STREQ(OdError::description(static_cast<OdResult>(7)), "unknown error");
}
