// The linear parameter and its two-point base: the distance as a value from the start or about the
// middle, the direction's fallbacks, the effective offset along the line, grips that turn with the
// line, a parameter of zero length and filing of the base position. Drags: ParameterDragTest.
#include "../support/ActionTestSupport.h"

#include "database/FxCustBlock2PointParameterImpl.h"
#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockProxyElementImpl.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include <gtest/gtest.h>

using namespace actiontest;
using namespace graphtest;

namespace
{
/// A linear parameter from (0,0,0) to (10,0,0) with a linear grip on each point and an action.
struct LinearFixture : ::testing::Test
{
    void SetUp() override
    {
        // Only the end point is set here, so the start keeps its default position; every test
        // below starts from a line of length 10 along X.
        registerActionClasses();
        graph = drawing.graph();
        parameter = CFxCustBlockLinearParameter::createObject();
        graph->AppendNode(parameter);
        parameter->SetDefinedPosition(1, {10, 0, 0});
        // Each of the two points gets its own grip, placed on the point's defined position and
        // linked to the parameter by element id, so grip index equals point index.
        for (unsigned int i = 0; i < 2; ++i)
        {
            grips[i] = CFxCustBlockLinearGrip::createObject();
            graph->AppendNode(grips[i]);
            grips[i]->SetDefindedPosition(parameter->GetDefinedPosition(i));
            parameter->SetGrip(i, grips[i]->GetElementId());
        }
        // The stretch action is attached to the parameter with point index 1, the end point.
        appendAction<StretchAction>(graph, parameter, 1);
    }

    // Reads value 0 as a double and assumes the parameter returns a non-null value at index 0.
    double value() { return parameter->GetValue(0)->getDouble(); }
    // Runs only the parameter's end-of-evaluation step, with a context for a null object id, and
    // no Evaluate of the whole graph; the grip test uses it to see what the parameter passes to
    // its grips.
    void commit()
    {
        CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
        parameter->EndEvaluate(&context);
    }

    Drawing drawing;
    CFxDbCustBlockGraphPtr graph;
    CFxCustBlockLinearParameterPtr parameter;
    CFxCustBlockGripPtr grips[2];
};
} // namespace

TEST_F(LinearFixture, TheDistanceIsSetFromTheStartOrAboutTheMiddle)
{
    EXPECT_EQ(parameter->GetBaseName(), L"Linear");
    EXPECT_EQ(parameter->GetRequiredDefinitionPointCount(), 2u);
    EXPECT_EQ(parameter->GetValueInfo(0)->GetValueType(), CFxCustBlockParameterValueInfo::kDistance);
    EXPECT_EQ(parameter->GetValue(0)->restype(), OdResBuf::kRtDouble);

    // A negative distance is taken by its size: -12 puts the end 12 units from the start at
    // (0,0,0), that is at (12,0,0).
    ASSERT_TRUE(parameter->SetValue(0, OdResBuf::newRb(OdResBuf::kRtDouble, -12.0)));
    EXPECT_EQ(parameter->GetUpdatedPosition(1), OdGePoint3d(12, 0, 0)) << "the absolute value";
    // A DXF real code is accepted as well as the double code; an angle code, index 1 (the
    // parameter has a single value) and a null buffer are refused.
    EXPECT_TRUE(parameter->SetValue(0, OdResBuf::newRb(OdResBuf::kDxfReal, 8.0)));
    EXPECT_EQ(parameter->GetUpdatedPosition(1), OdGePoint3d(8, 0, 0));
    EXPECT_FALSE(parameter->SetValue(0, OdResBuf::newRb(OdResBuf::kRtAngle, 8.5)));
    EXPECT_FALSE(parameter->SetValue(1, OdResBuf::newRb(OdResBuf::kRtDouble, 8.5)));
    EXPECT_FALSE(parameter->SetValue(0, OdResBufPtr()));

    // About the middle, the new distance is split evenly on both sides of the current middle: the
    // line is (0,0)-(8,0) after the last set, so the middle is 4, and 20 gives 4-10=-6 and
    // 4+10=14.
    parameter->SetBasePosition(CFxCustBlockLinearParameter::kMiddle);
    ASSERT_TRUE(parameter->SetValue(0, OdResBuf::newRb(OdResBuf::kRtDouble, 20.0)));
    EXPECT_EQ(parameter->GetUpdatedPosition(0), OdGePoint3d(-6, 0, 0));
    EXPECT_EQ(parameter->GetUpdatedPosition(1), OdGePoint3d(14, 0, 0));
    EXPECT_EQ(value(), 20.0);
}

TEST_F(LinearFixture, TheDirectionFallsBackFromUpdatedToCurrentToDefinedToTheXAxis)
{
    CFxCustBlock2PointParameterImpl* data = CFxCustBlock2PointParameterImpl::GetImpl(parameter.get());
    const OdGeVector3d x = OdGeVector3d::kXAxis;
    EXPECT_EQ(data->GetDirection(CFxCustBlock2PointParameterImpl::kUpdated), x);
    // Updated start and end now coincide, so the direction is taken from the current positions
    // instead.
    parameter->SetUpdatedPosition(1, {0, 0, 0});
    EXPECT_EQ(data->GetDirection(CFxCustBlock2PointParameterImpl::kUpdated), x) << "from the current positions";
    // With current positions coinciding too, the defined line (0,0)-(10,0) gives the direction.
    parameter->SetCurrentPosition(1, {0, 0, 0});
    parameter->SetCurrentPosition(0, {0, 0, 0});
    EXPECT_EQ(data->GetDirection(CFxCustBlock2PointParameterImpl::kUpdated), x) << "from the defined positions";
    // A defined end at (0,5,0) makes the defined line vertical, so both the updated and the
    // defined direction fall back to the Y axis.
    parameter->SetDefinedPosition(1, {0, 5, 0});
    parameter->SetUpdatedPosition(1, {0, 0, 0});
    parameter->SetCurrentPosition(1, {0, 0, 0});
    EXPECT_EQ(data->GetDirection(CFxCustBlock2PointParameterImpl::kUpdated), OdGeVector3d::kYAxis);
    EXPECT_EQ(data->GetDirection(CFxCustBlock2PointParameterImpl::kDefined), OdGeVector3d::kYAxis);
    // When the defined points coincide as well, the direction ends at the X axis and the defined
    // distance is zero.
    parameter->SetDefinedPosition(1, {0, 0, 0});
    EXPECT_EQ(data->GetDirection(CFxCustBlock2PointParameterImpl::kCurrent), x) << "all coincide";
    EXPECT_EQ(data->GetDistance(CFxCustBlock2PointParameterImpl::kDefined), 0.0);
}

TEST_F(LinearFixture, TheEffectiveOffsetLiesAlongTheCurrentLine)
{
    // The move from the defined end (10,0,0) to (13,4,0) is (3,4,0); only its part along the
    // current line, the X axis, counts, giving (3,0,0). The unmoved start has no offset.
    parameter->SetUpdatedPosition(1, {13, 4, 0});
    EXPECT_EQ(parameter->GetEffectiveOffset(1), OdGeVector3d(3, 0, 0));
    EXPECT_EQ(parameter->GetEffectiveOffset(0), OdGeVector3d());
}

TEST_F(LinearFixture, GripsPointAwayFromEachOtherAndTheirOffsetsTurnWithTheLine)
{
    // The offset is defined while the line runs along +X; turning the line to +Y turns (0,1,0) a
    // quarter turn to (-1,0,0), and the display position becomes the end (0,10,0) plus that
    // offset.
    grips[1]->SetDefinitionOffset({0, 1, 0});
    parameter->SetUpdatedPosition(1, {0, 10, 0});
    commit();
    EXPECT_EQ(grips[0]->GetCurrentDirection(), OdGeVector3d(0, -1, 0));
    EXPECT_EQ(grips[1]->GetCurrentDirection(), OdGeVector3d(0, 1, 0));
    EXPECT_TRUE(grips[1]->GetCurrentOffset().isEqualTo({-1, 0, 0}, OdGeTol(1e-12)));
    EXPECT_EQ(grips[0]->GetCurrentOffset(), OdGeVector3d()) << "a grip without an offset keeps none";
    EXPECT_TRUE(grips[1]->GetDisplayPosition().isEqualTo({-1, 10, 0}, OdGeTol(1e-12)));
}

TEST_F(LinearFixture, AParameterOfZeroLengthRefusesDragsAndStaysFinite)
{
    // Start and end both at the origin: a grip drag has no line to project onto, so the end, the
    // value and the grip all stay at the origin.
    parameter->SetDefinedPosition(1, {0, 0, 0});
    grips[1]->SetUpdatedPosition({5, 0, 0});
    graph->Evaluate(OdDbObjectId(), false, false);
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(0, 0, 0));
    EXPECT_EQ(value(), 0.0);
    EXPECT_EQ(grips[1]->GetCurrentPosition(), OdGePoint3d(0, 0, 0));
    // Typed, the distance still takes: along the X axis.
    ASSERT_TRUE(parameter->SetValue(0, OdResBuf::newRb(OdResBuf::kRtDouble, 4.0)));
    EXPECT_EQ(parameter->GetUpdatedPosition(1), OdGePoint3d(4, 0, 0));
}

TEST_F(LinearFixture, FilingKeepsTheBasePositionAndTheValueSet)
{
    parameter->SetBasePosition(CFxCustBlockLinearParameter::kMiddle);
    // The increment is set on value 0 so the value set can be checked after the round trip through
    // the proxy.
    parameter->GetValueInfoForModify(0)->SetIncrement(2.5, parameter);
    const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(parameter, graph);
    const CFxCustBlockLinearParameterPtr back = CFxCustBlockLinearParameter::cast(proxy->CreateElement(graph));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->GetBasePosition(), CFxCustBlockLinearParameter::kMiddle);
    EXPECT_EQ(back->GetDefinedPosition(1), OdGePoint3d(10, 0, 0));
    // The grip link is filed by element id, so the rebuilt parameter points at the same grip.
    EXPECT_EQ(back->GetGrip(1), grips[1]->GetElementId());
    double increment = 0;
    EXPECT_TRUE(back->GetValueInfo(0)->GetIncrement(increment));
    EXPECT_EQ(increment, 2.5);
    // The data ends with the base position; cut short, the parameter stays in its filed form.
    CFxCustBlockProxyElementImpl* data =
        static_cast<CFxCustBlockProxyElementImpl*>(CFxCustBlockElementImpl::GetImpl(proxy.get()));
    // Dropping the last two bytes removes the filed base position, and CreateElement then returns
    // null.
    data->m_data.resize(data->m_data.size() - 2);
    EXPECT_TRUE(proxy->CreateElement(graph).isNull());
}
