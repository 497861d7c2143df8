// The block service slot of the host: installing, replacing and removing the service.
#include "FxCustBlockUtils.h"

#include <gtest/gtest.h>

namespace
{
class Service : public CFxCustBlockUtils
{
public:
    void SetWarning(OdDbDatabase*, unsigned int bits) override { warnings |= bits; }
    unsigned int warnings = 0;
};
} // namespace

TEST(CustBlockUtils, TheSlotHoldsOneServiceAndForgetsOneThatGoesAway)
{
    EXPECT_EQ(CFxCustBlockUtils::Get(), nullptr);
    Service first;
    {
        Service second;
        EXPECT_EQ(CFxCustBlockUtils::Set(&first), nullptr);
        EXPECT_EQ(CFxCustBlockUtils::Set(&second), &first);
        CFxCustBlockUtils::Get()->SetWarning(nullptr, 1);
        EXPECT_EQ(second.warnings, 1u);
    }
    EXPECT_EQ(CFxCustBlockUtils::Get(), nullptr);
    CFxCustBlockUtils::Set(&first);
    EXPECT_EQ(CFxCustBlockUtils::Set(nullptr), &first);
}
