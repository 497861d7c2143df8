// The point and XY parameters: the position and its parts as values, the X and Y distances set on
// the end point's side, corners that follow the base and end points in every kind of position,
// grips shown by the point an action uses, and grip offsets mirrored with the rectangle. Drags:
// ParameterDragTest.
#include "../support/ActionTestSupport.h"

#include "AssertionRecorder.h"

#include "database/FxCustBlockPointParameter.h"
#include "database/FxCustBlockXYGrip.h"
#include "database/FxCustBlockXYParameter.h"

#include "ge/OdGe.h"
#include "ge/OdGeMatrix3d.h"

#include <gtest/gtest.h>

using namespace actiontest;
using namespace graphtest;

namespace
{
/// An XY parameter from base (0,0,0) to end (10,5,0) with an XY grip on every corner.
struct XYFixture : ::testing::Test
{
    // Base stays at the default origin and the end is (10,5,0). Grip i sits at point i and is
    // linked to it.
    void SetUp() override
    {
        registerActionClasses();
        graph = drawing.graph();
        parameter = CFxCustBlockXYParameter::createObject();
        graph->AppendNode(parameter);
        parameter->SetDefinedPosition(1, {10, 5, 0});
        for (unsigned int i = 0; i < 4; ++i)
        {
            grips[i] = CFxCustBlockXYGrip::createObject();
            graph->AppendNode(grips[i]);
            // Corners 2 and 3 are already derived from the base and end points: (10,0,0) and
            // (0,5,0).
            grips[i]->SetDefindedPosition(parameter->GetDefinedPosition(i));
            parameter->SetGrip(i, grips[i]->GetElementId());
        }
    }

    Drawing drawing;
    CFxDbCustBlockGraphPtr graph;
    CFxCustBlockXYParameterPtr parameter;
    CFxCustBlockGripPtr grips[4];
};

OdResBufPtr real(double value)
{
    return OdResBuf::newRb(OdResBuf::kRtDouble, value);
}
} // namespace

TEST(PointParameter, ThePositionAndItsPartsAreValues)
{
    registerActionClasses();
    CFxCustBlockPointParameterPtr point = CFxCustBlockPointParameter::createObject();
    EXPECT_EQ(point->GetBaseName(), L"Point");
    EXPECT_EQ(point->GetPointCount(), 1u);
    EXPECT_EQ(point->GetRequiredDefinitionPointCount(), 1u);
    // Three values: the position, then X and Y, which are children of value 0.
    ASSERT_EQ(point->GetValueInfoCount(), 3u);
    EXPECT_TRUE(point->GetValueInfo(1)->IsChild());
    EXPECT_EQ(point->GetValueInfo(2)->GetParent(), point->GetValueInfo(0));

    const struct
    {
        const char* name;
        unsigned int index;
        OdResBufPtr value;
        bool accepted;
        OdGePoint3d expected;
    } cases[] = {
        {"the position", 0, OdResBuf::newRb(OdResBuf::kRt3dPoint, OdGePoint3d(1, 2, 3)), true, {1, 2, 3}},
        {"X", 1, real(7), true, {7, 2, 3}},
        {"Y as a group-code real", 2, OdResBuf::newRb(OdResBuf::kDxfReal, -4.0), true, {7, -4, 3}},
        {"a real for the position", 0, real(7), false, {7, -4, 3}},
        {"a point for X", 1, OdResBuf::newRb(OdResBuf::kRt3dPoint, OdGePoint3d()), false, {7, -4, 3}},
        {"no fourth value", 3, real(7), false, {7, -4, 3}},
    };
    // Cases run in order, so each expected point carries the earlier accepted changes. A refused
    // value leaves the position as it was.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(point->SetValue(c.index, c.value), c.accepted);
        EXPECT_EQ(point->GetUpdatedPosition(0), c.expected);
    }
    EXPECT_EQ(point->GetValue(0)->getPoint3d(), OdGePoint3d(7, -4, 3));
    EXPECT_EQ(point->GetValue(1)->getDouble(), 7.0);
    EXPECT_EQ(point->GetValue(2)->getDouble(), -4.0);
    // A fourth value does not exist, so the result is null.
    EXPECT_TRUE(point->GetValue(3).isNull());
}

TEST_F(XYFixture, TheDistancesAreSetOnTheSideWhereTheEndPointLies)
{
    EXPECT_EQ(parameter->GetBaseName(), L"XY");
    EXPECT_EQ(parameter->GetRequiredDefinitionPointCount(), 2u);
    // The distances from base to end: 10 in X, 5 in Y.
    EXPECT_EQ(parameter->GetValue(0)->getDouble(), 10.0);
    EXPECT_EQ(parameter->GetValue(1)->getDouble(), 5.0);

    // The end moves to the negative side, yet the X distance still reads 10.
    parameter->SetUpdatedPosition(1, {-10, -5, 0});
    EXPECT_EQ(parameter->GetValue(0)->getDouble(), 10.0) << "distances are not negative";
    ASSERT_TRUE(parameter->SetValue(0, real(5)));
    ASSERT_TRUE(parameter->SetValue(1, real(2)));
    // New distances keep the end on its side: 5 and 2 become (-5,-2). Corner 2 is (end.x, base.y)
    // and corner 3 is (base.x, end.y).
    EXPECT_EQ(parameter->GetUpdatedPosition(1), OdGePoint3d(-5, -2, 0));
    EXPECT_EQ(parameter->GetUpdatedPosition(2), OdGePoint3d(-5, 0, 0));
    EXPECT_EQ(parameter->GetUpdatedPosition(3), OdGePoint3d(0, -2, 0));
    EXPECT_FALSE(parameter->SetValue(0, OdResBuf::newRb(OdResBuf::kDxfReal, 5.0))) << "only a 5001 real";
    // There is no value at index 2; the XY parameter has only two.
    EXPECT_FALSE(parameter->SetValue(2, real(5)));
}

TEST_F(XYFixture, CornersFollowTheBaseAndEndPointsInEveryKindOfPosition)
{
    EXPECT_EQ(parameter->GetDefinedPosition(2), OdGePoint3d(10, 0, 0));
    EXPECT_EQ(parameter->GetDefinedPosition(3), OdGePoint3d(0, 5, 0));

    // Corner 2 gives the end point its X, corner 3 its Y; the corners' grips move along.
    parameter->SetDefinedPosition(2, {12, 7, 0});
    // Corner 2 at (12,7) passes only its x to the end point, giving (12,5). Corner 2 itself keeps
    // the base's y of 0, so the 7 is dropped.
    EXPECT_EQ(parameter->GetDefinedPosition(1), OdGePoint3d(12, 5, 0));
    EXPECT_EQ(parameter->GetDefinedPosition(2), OdGePoint3d(12, 0, 0));
    EXPECT_EQ(grips[1]->GetDefindedPosition(), OdGePoint3d(12, 5, 0));
    EXPECT_EQ(grips[2]->GetDefindedPosition(), OdGePoint3d(12, 0, 0));
    // The current position follows the defined one.
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(12, 5, 0));

    parameter->SetCurrentPosition(3, {-1, 9, 0});
    // Corner 3 at (-1,9) gives the end the y 9, and corner 3 snaps back to the base's x of 0.
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(12, 9, 0));
    EXPECT_EQ(parameter->GetCurrentPosition(3), OdGePoint3d(0, 9, 0));
    // The updated corner 2 follows the current end point's x.
    EXPECT_EQ(parameter->GetUpdatedPosition(2), OdGePoint3d(12, 0, 0));

    parameter->SetUpdatedPosition(0, {2, 1, 0});
    // Moving the base to (2,1) rebuilds both corners: (12,1) and (2,9).
    EXPECT_EQ(parameter->GetUpdatedPosition(2), OdGePoint3d(12, 1, 0));
    EXPECT_EQ(parameter->GetUpdatedPosition(3), OdGePoint3d(2, 9, 0));

    // A turn moves the points; the updated corners are rebuilt axis-aligned from points 0 and 1.
    parameter->Transform(OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis), false);
    const OdGePoint3d base = parameter->GetUpdatedPosition(0);
    const OdGePoint3d end = parameter->GetUpdatedPosition(1);
    EXPECT_TRUE(parameter->GetUpdatedPosition(2).isEqualTo({end.x, base.y, base.z}));
    EXPECT_TRUE(parameter->GetUpdatedPosition(3).isEqualTo({base.x, end.y, base.z}));

    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    // Reset with an empty context returns the updated points to their defined places, so corner 3
    // is (0,5) again.
    parameter->Reset(&context);
    EXPECT_EQ(parameter->GetUpdatedPosition(3), OdGePoint3d(0, 5, 0));
}

TEST_F(XYFixture, AGripIsShownUnlessItIsOppositeThePointAnActionUses)
{
    // With no action on the parameter, grip 0 is hidden.
    EXPECT_FALSE(parameter->IsGripVisible(0, false)) << "no action";
    StretchActionPtr action = appendAction<StretchAction>(graph, parameter, 1);
    const struct
    {
        unsigned int actionPoint;
        bool visible[4];
    } cases[] = {
        {0, {true, false, true, true}},
        {1, {false, true, true, true}},
        {2, {true, true, true, false}},
        {3, {true, true, false, true}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.actionPoint);
        action->SetParameterPointIndex(c.actionPoint);
        for (unsigned int grip = 0; grip < 4; ++grip)
            EXPECT_EQ(parameter->IsGripVisible(grip, true), c.visible[grip]) << "grip " << grip;
    }
    // There is no grip 4.
    EXPECT_FALSE(parameter->IsGripVisible(4, false));

    // A point index beyond the corners is reported and shows only its own (missing) grip.
    action->SetParameterPointIndex(6);
    {
        mctest::AssertionRecorder recorder;
        EXPECT_FALSE(parameter->IsGripVisible(0, false));
        EXPECT_EQ(recorder.reports().size(), 1u);
    }
    // With the parameter invisible, grip 2 is hidden when the second argument is true and shown
    // when it is false.
    parameter->SetVisible(false);
    action->SetParameterPointIndex(1);
    EXPECT_FALSE(parameter->IsGripVisible(2, true));
    EXPECT_TRUE(parameter->IsGripVisible(2, false));
}

TEST_F(XYFixture, GripOffsetsAreMirroredWithTheRectangle)
{
    grips[1]->SetDefinitionOffset({1, 1, 0});
    grips[3]->SetDefinitionOffset({-1, 2, 0});
    // The end goes to negative x, so the rectangle is mirrored in X.
    parameter->SetUpdatedPosition(1, {-10, 5, 0});
    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    // EndEvaluate mirrors the definition offsets: grip 1's (1,1) becomes (-1,1) and grip 3's
    // (-1,2) becomes (1,2).
    parameter->EndEvaluate(&context);
    EXPECT_EQ(grips[1]->GetCurrentOffset(), OdGeVector3d(-1, 1, 0));
    EXPECT_EQ(grips[3]->GetCurrentOffset(), OdGeVector3d(1, 2, 0));
    // Grip 3's position stays at corner 3, (base.x, end.y) = (0,5).
    EXPECT_EQ(grips[3]->GetCurrentPosition(), OdGePoint3d(0, 5, 0));
    parameter->SetUpdatedPosition(1, {-10, -5, 0});
    parameter->EndEvaluate(&context);
    // With both axes flipped, grip 1's offset (1,1) becomes (-1,-1).
    EXPECT_EQ(grips[1]->GetCurrentOffset(), OdGeVector3d(-1, -1, 0));
}
