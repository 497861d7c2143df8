// The polar parameter: distance and angle as values, the frame the angle is measured in under
// rotations, mirrors and chains, definition values read in the definition's frame, grip offsets,
// degenerate frames and arms, and the frame in per-insertion values. Drags: ParameterDragTest.
#include "../support/ActionTestSupport.h"

#include "database/FxCustBlockPolarGrip.h"
#include "database/FxCustBlockPolarParameter.h"

#include "ge/OdGe.h"
#include "ge/OdGeMatrix3d.h"
#include "ge/OdGePlane.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace actiontest;
using namespace graphtest;

namespace
{
/// A polar parameter from (0,0,0) to (10,0,0) with a polar grip on each point and an action.
struct PolarFixture : ::testing::Test
{
    void SetUp() override
    {
        registerActionClasses();
        graph = drawing.graph();
        parameter = CFxCustBlockPolarParameter::createObject();
        graph->AppendNode(parameter);
        parameter->SetDefinedPosition(1, {10, 0, 0});
        for (unsigned int i = 0; i < 2; ++i)
        {
            grips[i] = CFxCustBlockPolarGrip::createObject();
            graph->AppendNode(grips[i]);
            grips[i]->SetDefindedPosition(parameter->GetDefinedPosition(i));
            parameter->SetGrip(i, grips[i]->GetElementId());
        }
        appendAction<StretchAction>(graph, parameter, 1);
    }

    double distance() { return parameter->GetValue(0)->getDouble(); }
    double angle() { return parameter->GetValue(1)->getDouble(); }
    void commit()
    {
        CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
        parameter->EndEvaluate(&context);
    }

    Drawing drawing;
    CFxDbCustBlockGraphPtr graph;
    CFxCustBlockPolarParameterPtr parameter;
    CFxCustBlockGripPtr grips[2];
};

OdResBufPtr angleValue(double value)
{
    return OdResBuf::newRb(OdResBuf::kRtAngle, value);
}
} // namespace

TEST_F(PolarFixture, TheArmTakesALengthAndAnAngle)
{
    EXPECT_EQ(parameter->GetBaseName(), L"Polar");
    ASSERT_EQ(parameter->GetValueInfoCount(), 2u);
    EXPECT_EQ(parameter->GetValueInfo(0)->GetValueType(), CFxCustBlockParameterValueInfo::kDistance);
    EXPECT_EQ(parameter->GetValueInfo(1)->GetValueType(), CFxCustBlockParameterValueInfo::kAngle);
    EXPECT_EQ(parameter->GetValue(1)->restype(), OdResBuf::kRtAngle);

    ASSERT_TRUE(parameter->SetValue(1, angleValue(OdaPI2)));
    EXPECT_TRUE(parameter->GetUpdatedPosition(1).isEqualTo({0, 10, 0}));
    ASSERT_TRUE(parameter->SetValue(0, OdResBuf::newRb(OdResBuf::kRtDouble, -4.0)));
    EXPECT_TRUE(parameter->GetUpdatedPosition(1).isEqualTo({0, 4, 0}));
    // Every real code goes for the angle, only reals for the distance.
    EXPECT_TRUE(parameter->SetValue(1, OdResBuf::newRb(OdResBuf::kDxfAngle, OdaPI)));
    EXPECT_NEAR(angle(), OdaPI, 1e-12);
    EXPECT_FALSE(parameter->SetValue(0, angleValue(3.0)));
    EXPECT_FALSE(parameter->SetValue(2, angleValue(3.0)));
}

TEST_F(PolarFixture, TheAngleKeepsItsSenseUnderTurnsAndMirrors)
{
    parameter->SetValue(1, angleValue(0.5));
    commit();
    ASSERT_NEAR(angle(), 0.5, 1e-12);

    // A turn of the block turns the reference with the arm: the angle stays.
    parameter->Transform(OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis), false);
    EXPECT_NEAR(angle(), 0.5, 1e-12);
    // A mirror reflects the arm and the reference and reverses the normal: the angle stays too.
    parameter->Transform(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis)), false);
    EXPECT_NEAR(angle(), 0.5, 1e-12);
    commit();
    EXPECT_EQ(parameter->GetCurrentNormal(), -OdGeVector3d::kZAxis);
    // Typed again, the angle turns the arm in the mirrored sense.
    ASSERT_TRUE(parameter->SetValue(1, angleValue(0.0)));
    const OdGeVector3d arm = parameter->GetUpdatedPosition(1) - parameter->GetUpdatedPosition(0);
    EXPECT_TRUE(arm.normal().isEqualTo(parameter->GetCurrentReferenceVector().normal(), OdGeTol(1e-9)));

    // Reset brings the definition's frame back.
    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    parameter->Reset(&context);
    EXPECT_EQ(parameter->GetCurrentNormal(), OdGeVector3d::kZAxis);
    EXPECT_EQ(parameter->GetCurrentReferenceVector(), OdGeVector3d::kXAxis);
    EXPECT_EQ(parameter->GetDefinedNormal(), OdGeVector3d::kZAxis);
    EXPECT_EQ(parameter->GetDefinedReferenceVector(), OdGeVector3d::kXAxis);
}

TEST_F(PolarFixture, AChainedParameterKeepsItsCurrentFrameAndARedefinitionItsUpdatedOne)
{
    const OdGeMatrix3d mirror = OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis));
    parameter->SetChain(true);
    parameter->Transform(mirror, false);
    EXPECT_EQ(parameter->GetCurrentNormal(), OdGeVector3d::kZAxis) << "chained: the current frame stays";
    commit();
    EXPECT_EQ(parameter->GetCurrentNormal(), -OdGeVector3d::kZAxis) << "the updated one did not";

    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    parameter->Reset(&context);
    parameter->SetChain(false);
    parameter->Transform(mirror, true);
    EXPECT_EQ(parameter->GetCurrentNormal(), -OdGeVector3d::kZAxis) << "after a redefinition the current frame moves";
    parameter->Reset(&context);
    EXPECT_EQ(parameter->GetCurrentNormal(), OdGeVector3d::kZAxis);
}

TEST_F(PolarFixture, DefinitionValuesAreReadInTheDefinitionsFrame)
{
    parameter->Transform(OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis), false);
    ASSERT_NEAR(angle(), 0.0, 1e-12);
    EXPECT_NEAR(parameter->GetDefinitionValue(1)->getDouble(), 0.0, 1e-12);
    parameter->SetUpdatedPosition(1, {-10, 0, 0});
    ASSERT_NEAR(angle(), OdaPI2, 1e-12) << "the updated arm, measured from the turned reference";
    EXPECT_NEAR(parameter->GetDefinitionValue(1)->getDouble(), 0.0, 1e-12);
    EXPECT_NEAR(angle(), OdaPI2, 1e-12) << "the updated frame is back";

    ASSERT_TRUE(parameter->SetDefinitionValue(1, angleValue(OdaPI2)));
    EXPECT_TRUE(parameter->GetDefinedPosition(1).isEqualTo({0, 10, 0}));
    EXPECT_EQ(parameter->GetCurrentReferenceVector(), OdGeVector3d::kXAxis) << "a new definition, the definition's frame";
}

TEST_F(PolarFixture, AGripOffsetDrivesTheArmByTheChangeAtTheGrip)
{
    // The grip is drawn 2 beyond the end point; dragging it a quarter turn about the base point
    // turns the arm a quarter and keeps its length.
    grips[1]->SetDefinitionOffset({2, 0, 0});
    grips[1]->SetUpdatedPosition(OdGePoint3d(0, 12, 0) - grips[1]->GetCurrentOffset());
    graph->Evaluate(OdDbObjectId(), false, false);
    EXPECT_NEAR(angle(), OdaPI2, 1e-9);
    EXPECT_NEAR(distance(), 10, 1e-9);
    EXPECT_EQ(grips[1]->GetCurrentDirection(), OdGeVector3d()) << "polar grips carry no direction";
}

TEST_F(PolarFixture, WithoutAFrameOrAnArmNothingTurns)
{
    // A frame collapsed by a transform of zero scale: no direction to measure from.
    parameter->Transform(OdGeMatrix3d::scaling(0.0), false);
    commit();
    EXPECT_EQ(angle(), 0.0);
    const OdGePoint3d end = parameter->GetUpdatedPosition(1);
    EXPECT_FALSE(parameter->SetValue(1, angleValue(1.0)));
    EXPECT_EQ(parameter->GetUpdatedPosition(1), end);

    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    parameter->Reset(&context);

    // An arm of zero length measures 0 and can still be given a length and an angle.
    parameter->SetDefinedPosition(1, {0, 0, 0});
    EXPECT_EQ(distance(), 0.0);
    EXPECT_EQ(angle(), 0.0);
    grips[1]->SetUpdatedPosition({0, 3, 0});
    graph->Evaluate(OdDbObjectId(), false, false);
    EXPECT_TRUE(parameter->GetCurrentPosition(1).isEqualTo({0, 3, 0}, OdGeTol(1e-9)));
}

TEST_F(PolarFixture, PerInsertionValuesCarryTheFrame)
{
    parameter->Transform(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis)), false);
    commit();
    CFxDbCustBlockGraphInstanceContext instance(drawing.db, 0);
    const OdResBufPtr saved = parameter->SaveInstance(&instance);
    // Visible flag, two points, the reference and the normal.
    EXPECT_EQ(FxCustBlockResBuf::Count(saved.get()), 1u + 6u + 3u + 3u);

    CFxCustBlockPolarParameterPtr copy = CFxCustBlockPolarParameter::createObject();
    copy->SetDefinedPosition(1, {10, 0, 0});
    OdResBufPtr chain = saved;
    ASSERT_TRUE(copy->LoadInstance(chain, &instance));
    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    copy->EndEvaluate(&context);
    EXPECT_EQ(copy->GetCurrentNormal(), -OdGeVector3d::kZAxis);
    EXPECT_EQ(copy->GetCurrentReferenceVector(), -OdGeVector3d::kXAxis);

    // A record without the frame, or with one that is not finite, is refused.
    OdResBufPtr shortRecord = parameter->SaveInstance(&instance);
    OdResBufPtr last = shortRecord;
    for (int i = 0; i < 9; ++i)
        last = last->next();
    last->setNext(nullptr);
    chain = shortRecord;
    EXPECT_FALSE(copy->LoadInstance(chain, &instance));
    OdResBufPtr broken = parameter->SaveInstance(&instance);
    last = broken;
    for (int i = 0; i < 10; ++i)
        last = last->next();
    last->setDouble(std::nan(""));
    chain = broken;
    EXPECT_FALSE(copy->LoadInstance(chain, &instance));
}
