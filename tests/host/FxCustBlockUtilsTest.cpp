// The block service slot of the host: installing, replacing and removing the service.
#include "FxCustBlockUtils.h"

#include <gtest/gtest.h>

namespace
{
// Only SetWarning is overridden. Every other member answers with the base behaviour that the
// second test checks.
class Service : public CFxCustBlockUtils
{
public:
    // Bits are ORed in, so repeated warnings accumulate. For example, 1 and then 2 leave 3.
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
        // Set returns the service it replaces.
        EXPECT_EQ(CFxCustBlockUtils::Set(&second), &first);
        CFxCustBlockUtils::Get()->SetWarning(nullptr, 1);
        EXPECT_EQ(second.warnings, 1u);
    }
    // When the installed service is destroyed, the slot is emptied. It does not go back to the one
    // installed before.
    EXPECT_EQ(CFxCustBlockUtils::Get(), nullptr);
    CFxCustBlockUtils::Set(&first);
    // Set(nullptr) empties the slot and returns the last service. This keeps the slot from
    // pointing at a local once the test ends.
    EXPECT_EQ(CFxCustBlockUtils::Set(nullptr), &first);
}

TEST(CustBlockUtils, TheBaseAnswersAsAHostWithoutCustomizableBlocks)
{
    Service service;
    const OdDbObjectId none;
    OdArray<OdGePoint3d> points;
    OdArray<unsigned long> ids;
    EXPECT_FALSE(service.IsBEDITActive(nullptr));
    EXPECT_TRUE(service.CreateBlockInstance(none, nullptr).isNull());
    EXPECT_FALSE(service.IsCustomBlock(none, false));
    EXPECT_FALSE(service.ResetBlock(none, none));
    EXPECT_FALSE(service.RemoveBlockReferenceCustomization(none));
    EXPECT_EQ(service.GetVisibilityStateCount(none), 0);
    EXPECT_EQ(service.GetCurrentVisibilityElementIndex(none), -1);
    EXPECT_FALSE(service.GetCyclePoints(none, points, ids));
    // The base refuses no command inside the editor.
    EXPECT_FALSE(service.AlertCommandIsNotAllowedInsideEditor(nullptr, L"SAVE"));
    // No block editor exists, so a command that needs one is refused.
    EXPECT_TRUE(service.AlertCommandIsAllowedInsideEditorOnly(nullptr, L"BPARAMETER", false));
    // The base answers with its fixed kTestModeResult constant, yet still reports test mode as
    // off.
    EXPECT_EQ(service.OpenTestMode(nullptr), CFxCustBlockUtils::kTestModeResult);
    EXPECT_FALSE(service.IsTestMode(nullptr));
    // Writing warnings for a null database must return normally.
    service.WriteWarnings(nullptr);
}
