// The rotation parameter: the angle between its arms about the normal, the rule that keeps the
// angle point on the circle, the normal under mirrors and chains, grips shown whatever point an
// action uses, grip offsets that turn, degenerate normals and arms, filing of the defined angle
// direction by format and the normal in per-insertion values. Drags: ParameterDragTest.
#include "../support/ActionTestSupport.h"

#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockRotationGrip.h"
#include "database/FxCustBlockRotationParameter.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "ge/OdGe.h"
#include "ge/OdGeMatrix3d.h"
#include "ge/OdGePlane.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace actiontest;
using namespace graphtest;

namespace
{
/// A rotation parameter about (0,0,0) with its base-angle point at (10,0,0) and its angle point at
/// (0,10,0), a rotation grip on each point.
struct RotationFixture : ::testing::Test
{
    // No action is appended here; the grip test appends its own, so grip visibility can be checked
    // both before and after.
    void SetUp() override
    {
        registerActionClasses();
        graph = drawing.graph();
        parameter = CFxCustBlockRotationParameter::createObject();
        graph->AppendNode(parameter);
        // Point 0 stays at the origin. The base arm then runs along X and the angle arm along Y, a
        // quarter turn apart, so the angle starts at π/2.
        parameter->SetDefinedPosition(1, {10, 0, 0});
        parameter->SetDefinedPosition(2, {0, 10, 0});
        for (unsigned int i = 0; i < 3; ++i)
        {
            grips[i] = CFxCustBlockRotationGrip::createObject();
            graph->AppendNode(grips[i]);
            // Each grip starts at its point's defined position, and SetGrip ties point i to that
            // grip by element id.
            grips[i]->SetDefindedPosition(parameter->GetDefinedPosition(i));
            parameter->SetGrip(i, grips[i]->GetElementId());
        }
    }

    double angle() { return parameter->GetValue(0)->getDouble(); }
    void commit()
    {
        CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
        parameter->EndEvaluate(&context);
    }

    Drawing drawing;
    CFxDbCustBlockGraphPtr graph;
    CFxCustBlockRotationParameterPtr parameter;
    CFxCustBlockGripPtr grips[3];
};

OdResBufPtr angleValue(double value)
{
    return OdResBuf::newRb(OdResBuf::kRtAngle, value);
}
} // namespace

TEST_F(RotationFixture, TheAngleTurnsTheAnglePointFromTheBaseArm)
{
    EXPECT_EQ(parameter->GetBaseName(), L"Rotation");
    EXPECT_EQ(parameter->GetMaxPointCount(), 1u);
    EXPECT_EQ(parameter->GetRequiredDefinitionPointCount(), 3u);
    EXPECT_NEAR(angle(), OdaPI2, 1e-12);
    EXPECT_EQ(parameter->GetValue(0)->restype(), OdResBuf::kRtAngle);

    // The angle is measured from the base arm (10,0,0) about +Z. 0 puts the angle point on that
    // arm, π gives (-10,0,0), and both 1.5π and -π/2 give (0,-10,0). Angle, real, DXF angle and
    // DXF real codes are all accepted.
    const struct
    {
        const char* name;
        OdResBufPtr value;
        OdGePoint3d expected;
    } cases[] = {
        {"zero: on the base arm", angleValue(0.0), {10, 0, 0}},
        {"a half turn as a real", OdResBuf::newRb(OdResBuf::kRtDouble, OdaPI), {-10, 0, 0}},
        {"as a group-code angle", OdResBuf::newRb(OdResBuf::kDxfAngle, 1.5 * OdaPI), {0, -10, 0}},
        {"negative", OdResBuf::newRb(OdResBuf::kDxfReal, -OdaPI2), {0, -10, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(parameter->SetValue(0, c.value));
        EXPECT_TRUE(parameter->GetUpdatedPosition(2).isEqualTo(c.expected, OdGeTol(1e-9)));
    }
    // Index 1 is not a value, and a 3D point is not a real, so both are refused.
    EXPECT_FALSE(parameter->SetValue(1, angleValue(1.0)));
    EXPECT_FALSE(parameter->SetValue(0, OdResBuf::newRb(OdResBuf::kRt3dPoint, OdGePoint3d())));
}

TEST_F(RotationFixture, ThePointsKeepTheAnglePointOnTheCircleThroughTheBaseAnglePoint)
{
    // (-20,0,0) lies at twice the radius of 10, so the angle point is pulled back along its
    // direction to (-10,0,0).
    parameter->SetUpdatedPosition(2, {-20, 0, 0});
    EXPECT_EQ(parameter->GetUpdatedPosition(2), OdGePoint3d(-10, 0, 0)) << "twice the radius: back on it";
    // The base-angle point at (5,0,0) sets the radius to 5, so the angle point is scaled along its
    // direction to (-5,0,0).
    parameter->SetUpdatedPosition(1, {5, 0, 0});
    EXPECT_EQ(parameter->GetUpdatedPosition(2), OdGePoint3d(-5, 0, 0)) << "a new radius";
    // Moving the base point by (1,1,0) shifts the other two by the same vector: (5,0,0) becomes
    // (6,1,0) and (-5,0,0) becomes (-4,1,0).
    parameter->SetUpdatedPosition(0, {1, 1, 0});
    EXPECT_EQ(parameter->GetUpdatedPosition(1), OdGePoint3d(6, 1, 0)) << "the base point carries the others";
    EXPECT_EQ(parameter->GetUpdatedPosition(2), OdGePoint3d(-4, 1, 0));

    // The same rule holds for the definition, whose grips move along.
    parameter->SetDefinedPosition(0, {2, 0, 0});
    EXPECT_EQ(parameter->GetDefinedPosition(2), OdGePoint3d(2, 10, 0));
    EXPECT_EQ(grips[2]->GetDefindedPosition(), OdGePoint3d(2, 10, 0));
    EXPECT_EQ(parameter->GetCurrentPosition(2), OdGePoint3d(2, 10, 0));
    // (2,20,0) lies 20 from the base point (2,0,0) while the radius is 10, so the point is pulled
    // back to (2,10,0).
    parameter->SetDefinedPosition(2, {2, 20, 0});
    EXPECT_EQ(parameter->GetDefinedPosition(2), OdGePoint3d(2, 10, 0));
}

TEST_F(RotationFixture, AMirrorReversesTheNormalSoTheAngleKeepsItsSense)
{
    const OdGeMatrix3d mirror = OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis));
    parameter->Transform(mirror, false);
    // Mirroring across the YZ plane flips both the updated and the current normal to -Z, so the
    // angle, measured about it, stays π/2.
    EXPECT_EQ(parameter->GetUpdatedNormal(), -OdGeVector3d::kZAxis);
    EXPECT_EQ(parameter->GetCurrentNormal(), -OdGeVector3d::kZAxis);
    EXPECT_NEAR(angle(), OdaPI2, 1e-12);
    // A turn leaves the normal.
    parameter->Transform(OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis), false);
    EXPECT_EQ(parameter->GetUpdatedNormal(), -OdGeVector3d::kZAxis);

    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    parameter->Reset(&context);
    parameter->SetChain(true);
    // With chain set, the transform reaches the updated normal but leaves the current one.
    parameter->Transform(mirror, false);
    EXPECT_EQ(parameter->GetCurrentNormal(), OdGeVector3d::kZAxis) << "chained: the current normal stays";
    EXPECT_EQ(parameter->GetUpdatedNormal(), -OdGeVector3d::kZAxis);
    parameter->Reset(&context);
    // With the redefinition flag, the mirror leaves the updated normal at +Z.
    parameter->Transform(mirror, true);
    EXPECT_EQ(parameter->GetUpdatedNormal(), OdGeVector3d::kZAxis) << "after a redefinition the updated one stays";

    // Definition values are read about the Z axis, whatever the updated normal.
    parameter->Reset(&context);
    parameter->Transform(mirror, false);
    EXPECT_NEAR(parameter->GetDefinitionValue(0)->getDouble(), OdaPI2, 1e-12);
    EXPECT_EQ(parameter->GetUpdatedNormal(), -OdGeVector3d::kZAxis);
}

TEST_F(RotationFixture, GripsShowWhileAnyActionFollowsAndTheirOffsetsTurn)
{
    // Before any action is appended, grip 2 reports hidden. A stretch on point 0 then shows all
    // three grips, and hiding the parameter hides them again.
    EXPECT_FALSE(parameter->IsGripVisible(2, false));
    StretchActionPtr action = appendAction<StretchAction>(graph, parameter, 0);
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_TRUE(parameter->IsGripVisible(i, true)) << i;
    parameter->SetVisible(false);
    EXPECT_FALSE(parameter->IsGripVisible(2, true));

    // The grip offset (0,2,0) turns with the arm. After a half turn it becomes (-2,0,0), and the
    // grip shows at the angle point (-10,0,0) plus the offset, which is (-12,0,0).
    grips[2]->SetDefinitionOffset({0, 2, 0});
    parameter->SetValue(0, angleValue(OdaPI));
    commit();
    EXPECT_TRUE(grips[2]->GetCurrentOffset().isEqualTo({-2, 0, 0}, OdGeTol(1e-12)));
    EXPECT_TRUE(grips[2]->GetDisplayPosition().isEqualTo({-12, 0, 0}, OdGeTol(1e-9)));
}

TEST_F(RotationFixture, WithoutANormalOrABaseArmNothingTurns)
{
    // A zero normal leaves no plane to measure in. The angle reads 0, a typed angle is refused,
    // and dragging grip 2 leaves the current angle point at (0,10,0) and finite.
    parameter->SetCurrentNormal(OdGeVector3d());
    EXPECT_EQ(angle(), 0.0);
    EXPECT_FALSE(parameter->SetValue(0, angleValue(1.0)));
    EXPECT_EQ(parameter->GetUpdatedPosition(2), OdGePoint3d(0, 10, 0));
    grips[2]->SetUpdatedPosition({-10, 0, 0});
    graph->Evaluate(OdDbObjectId(), false, false);
    EXPECT_EQ(parameter->GetCurrentPosition(2), OdGePoint3d(0, 10, 0)) << "the block stays as it was";
    EXPECT_TRUE(parameter->GetCurrentPosition(2).isFinite());

    // With the normal back, a base arm of zero length, with the base-angle point on the base
    // point, again reads 0 and refuses a typed angle.
    parameter->SetCurrentNormal(OdGeVector3d::kZAxis);
    parameter->SetUpdatedPosition(1, {0, 0, 0});
    EXPECT_EQ(angle(), 0.0);
    EXPECT_FALSE(parameter->SetValue(0, angleValue(1.0)));
}

TEST_F(RotationFixture, TheDefinedAngleDirectionIsFiledFromFormatFiveOn)
{
    // A true flag survives only where it is filed; an element read back without it reports false,
    // as the 0.4 case shows.
    parameter->SetDefinedAngleDirection(true);
    // The lambda builds a graph with only its format numbers set and uses it both to make the
    // proxy and to rebuild from it, so filing runs in that format.
    const auto back = [this](int major, int minor) {
        CFxDbCustBlockGraphPtr format = CFxDbCustBlockGraph::createObject();
        CFxDbCustBlockGraphImpl::GetImpl(format.get())->m_majorVersion = major;
        CFxDbCustBlockGraphImpl::GetImpl(format.get())->m_minorVersion = minor;
        const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(parameter, format.get());
        return CFxCustBlockRotationParameter::cast(proxy->CreateElement(format.get()));
    };
    const struct
    {
        int major;
        int minor;
        bool expected;
    } cases[] = {{1, 5, true}, {0, 5, true}, {0, 4, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.minor);
        const CFxCustBlockRotationParameterPtr read = back(c.major, c.minor);
        ASSERT_FALSE(read.isNull());
        EXPECT_EQ(read->GetDefinedAngleDirection(), c.expected);
        EXPECT_EQ(read->GetDefinedPosition(2), OdGePoint3d(0, 10, 0));
    }

    CFxDbCustBlockGraphInstanceContext instance(drawing.db, 0);
    // Scaling by -1 on all three axes has a negative determinant, and the copy loaded from the
    // record reports the normal reversed to -Z.
    parameter->Transform(OdGeMatrix3d::scaling(-1.0), false);
    const OdResBufPtr saved = parameter->SaveInstance(&instance);
    // A visible flag, nine reals for the three points and three for the normal.
    EXPECT_EQ(FxCustBlockResBuf::Count(saved.get()), 1u + 9u + 3u);
    CFxCustBlockRotationParameterPtr copy = CFxCustBlockRotationParameter::createObject();
    OdResBufPtr chain = saved;
    ASSERT_TRUE(copy->LoadInstance(chain, &instance));
    EXPECT_EQ(copy->GetUpdatedNormal(), -OdGeVector3d::kZAxis);
}
