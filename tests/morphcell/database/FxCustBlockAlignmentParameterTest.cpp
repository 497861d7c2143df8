// The alignment parameter: the direction it gives its alignment grip, its traits, transforms, the
// reset after a block redefinition and the filing of its type.
#include "../support/ParameterTestSupport.h"

#include "database/FxCustBlockAlignmentGrip.h"
#include "database/FxCustBlockAlignmentParameter.h"
#include "database/FxCustBlockProxyElement.h"

#include "ge/OdGeMatrix3d.h"

#include <gtest/gtest.h>

using namespace graphtest;
using namespace paramtest;

namespace
{
/// An alignment parameter with its alignment grip at point 0, in a graph.
struct AlignmentFixture : ::testing::Test
{
    // The grip is appended before being tied to point 0, so SetGrip refers to an element id the
    // graph already holds.
    void SetUp() override
    {
        registerParameterClasses();
        graph = drawing.graph();
        parameter = CFxCustBlockAlignmentParameter::createObject();
        graph->AppendNode(parameter);
        grip = CFxCustBlockAlignmentGrip::createObject();
        graph->AppendNode(grip);
        parameter->SetGrip(0, grip->GetElementId());
    }

    Drawing drawing;
    CFxDbCustBlockGraphPtr graph;
    CFxCustBlockAlignmentParameterPtr parameter;
    CFxCustBlockAlignmentGripPtr grip;
};
} // namespace

// Worked case: with points (0,0,0) and (2,0,0), the parallel type gives the grip (1,0,0), and
// perpendicular turns it to (0,1,0). A second point straight above the first along Z, or on the
// first, falls back to X.
TEST_F(AlignmentFixture, TheGripDirectionFollowsThePoints)
{
    const struct
    {
        const char* name;
        OdGePoint3d second;
        CFxCustBlockAlignmentParameter::AlignmentType type;
        OdGeVector3d direction;
    } cases[] = {
        {"along X, turned", {2, 0, 0}, CFxCustBlockAlignmentParameter::kAlignPerpendicular, {0, 1, 0}},
        {"along X", {2, 0, 0}, CFxCustBlockAlignmentParameter::kAlignParallel, {1, 0, 0}},
        {"along Z falls back to X, turned", {0, 0, 5}, CFxCustBlockAlignmentParameter::kAlignPerpendicular, {0, 1, 0}},
        {"along Z falls back to X", {0, 0, 5}, CFxCustBlockAlignmentParameter::kAlignParallel, {1, 0, 0}},
        {"on point 0 falls back to X", {0, 0, 0}, CFxCustBlockAlignmentParameter::kAlignParallel, {1, 0, 0}},
        {"a slanted direction is normalised", {3, 4, 0}, CFxCustBlockAlignmentParameter::kAlignParallel, {0.6, 0.8, 0}},
        {"any type but 1 is not turned", {3, 4, 0}, CFxCustBlockAlignmentParameter::AlignmentType(7), {0.6, 0.8, 0}},
    };
    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Type 7 is unknown and gives (0.6,0.8,0), the unit vector of (3,4,0), untouched: only the
        // perpendicular type turns the direction.
        parameter->SetAlignmentType(c.type);
        parameter->SetCurrentPosition(0, OdGePoint3d::kOrigin);
        parameter->SetCurrentPosition(1, c.second);
        // EndEvaluate is where the parameter pushes the computed direction to its grip.
        EXPECT_TRUE(parameter->EndEvaluate(&context));
        EXPECT_TRUE(grip->GetCurrentDirection().isEqualTo(c.direction)) << grip->GetCurrentDirection().x << ", "
                                                                       << grip->GetCurrentDirection().y;
    }
}

TEST_F(AlignmentFixture, TraitsTransformsAndRedefinition)
{
    // Three points, no extra point count, and one point needed for the definition.
    EXPECT_EQ(parameter->GetPointCount(), 3u);
    EXPECT_EQ(parameter->GetMaxPointCount(), 0u);
    EXPECT_EQ(parameter->GetRequiredDefinitionPointCount(), 1u);
    EXPECT_EQ(parameter->GetValueInfoCount(), 0u);
    EXPECT_EQ(parameter->GetName(), L"Alignment1");
    EXPECT_TRUE(parameter->IsValid());
    EXPECT_FALSE(parameter->IsOrderSupported());
    EXPECT_EQ(parameter->GetAlignmentType(), CFxCustBlockAlignmentParameter::kAlignPerpendicular);
    EXPECT_TRUE(grip->IsFixed());
    // Shown without any action; hidden with the parameter.
    EXPECT_TRUE(parameter->IsGripVisible(0, true));
    parameter->SetVisible(false);
    EXPECT_FALSE(parameter->IsGripVisible(0, true));
    // Passing false for the second argument leaves the grip visible even with the parameter
    // hidden.
    EXPECT_TRUE(parameter->IsGripVisible(0, false));

    // Moved points do not ask for evaluation: the parameter only follows.
    parameter->SetUpdatedPosition(1, OdGePoint3d(4, 0, 0));
    // An updated point alone does not mark the parameter for evaluation.
    EXPECT_FALSE(parameter->NeedEvaluate());

    // Both positions move, whatever is asked.
    parameter->SetCurrentPosition(1, OdGePoint3d(4, 0, 0));
    // The flag passed is true, yet both the updated and the current positions move by +1 in Y.
    EXPECT_TRUE(parameter->Transform(OdGeMatrix3d::translation(OdGeVector3d(0, 1, 0)), true));
    EXPECT_EQ(parameter->GetUpdatedPosition(1), OdGePoint3d(4, 1, 0));
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(4, 1, 0));

    // A replay after a block redefinition starts from the definition again.
    parameter->SetDefinedPosition(1, OdGePoint3d(2, 0, 0));
    parameter->SetCurrentPosition(1, OdGePoint3d(8, 0, 0));
    CFxDbCustBlockGraphEvaluationContext ordinary(OdDbObjectId(), 0);
    parameter->Evaluate(&ordinary);
    // An ordinary evaluation keeps the current point at (8,0,0). The kAfterBlockRedefine
    // evaluation resets it to the defined (2,0,0).
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(8, 0, 0));
    CFxDbCustBlockGraphEvaluationContext replay(OdDbObjectId(), CFxDbCustBlockGraphEvaluationContext::kAfterBlockRedefine);
    parameter->Evaluate(&replay);
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(2, 0, 0));
    parameter->SetCurrentPosition(1, OdGePoint3d(8, 0, 0));
    // Preparing for a load resets the updated position to the definition as well.
    parameter->ComposeInstanceForLoad();
    EXPECT_EQ(parameter->GetUpdatedPosition(1), OdGePoint3d(2, 0, 0));
}

TEST_F(AlignmentFixture, FilingKeepsTheTypeAndTheDirectionReturnsOnCommit)
{
    parameter->SetAlignmentType(CFxCustBlockAlignmentParameter::kAlignParallel);
    // Point 1 straight above point 0 along Y, so the parallel type gives the direction (0,1,0).
    parameter->SetDefinedPosition(1, OdGePoint3d(0, 3, 0));
    const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(parameter, graph);
    const CFxCustBlockAlignmentParameterPtr back = CFxCustBlockAlignmentParameter::cast(proxy->CreateElement(graph));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->GetAlignmentType(), CFxCustBlockAlignmentParameter::kAlignParallel);
    EXPECT_EQ(back->GetDefinedPosition(1), OdGePoint3d(0, 3, 0));
    // The link to the grip survives filing, along with the type and the defined point.
    EXPECT_EQ(back->GetGrip(0), grip->GetElementId());

    // The grip's direction is not part of the definition: committing the insertion's values gives
    // it back from the points.
    grip->SetCurrentDirection(OdGeVector3d());
    ASSERT_TRUE(graph->LoadInstance(graph->SaveInstance(nullptr), nullptr));
    EXPECT_TRUE(grip->GetCurrentDirection().isEqualTo(OdGeVector3d(0, 1, 0)));
}
