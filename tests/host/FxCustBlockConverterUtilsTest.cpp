// The block converter slot of the host: installing, replacing and removing the converter, and the
// lookup a converter need not answer.
#include "FxCustBlockConverterUtils.h"

#include <gtest/gtest.h>

namespace
{
class Converter : public CFxCustBlockConverterUtils
{
public:
    void RemoveCompatibilityData(const OdDbObjectId&) override { ++removals; }
    int removals = 0;
};
} // namespace

TEST(CustBlockConverterUtils, TheSlotHoldsOneConverterAndForgetsOneThatGoesAway)
{
    EXPECT_EQ(CFxCustBlockConverterUtils::Get(), nullptr);
    Converter first;
    {
        Converter second;
        EXPECT_EQ(CFxCustBlockConverterUtils::Set(&first), nullptr);
        EXPECT_EQ(CFxCustBlockConverterUtils::Set(&second), &first);
        CFxCustBlockConverterUtils::Get()->RemoveCompatibilityData(OdDbObjectId());
        EXPECT_EQ(second.removals, 1);
    }
    EXPECT_EQ(CFxCustBlockConverterUtils::Get(), nullptr);
    EXPECT_TRUE(first.GetDynBlockId(OdDbObjectId()).isNull());
}
