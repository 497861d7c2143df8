// The parameter base: points and their grips through evaluation, reset, transforms and stretching,
// definition values, grip visibility, per-insertion values and filing by graph format.
#include "../support/ParameterTestSupport.h"

#include "AssertionRecorder.h"

#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockProxyElementImpl.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "ge/OdGeMatrix3d.h"

#include <gtest/gtest.h>

using namespace graphtest;
using namespace paramtest;

namespace
{
/// A graph holding a distance parameter from (0,0,0) to (10,0,0) with a linear grip at each point.
struct DistanceFixture : ::testing::Test
{
    // Each grip starts at the defined position of the point with the same index and is linked to
    // that point by its element id, so point i owns grips[i] and grip 1 starts at (10,0,0).
    void SetUp() override
    {
        registerParameterClasses();
        graph = drawing.graph();
        parameter = make<DistanceParameter>();
        parameter->define(OdGePoint3d::kOrigin, OdGePoint3d(10, 0, 0));
        graph->AppendNode(parameter);
        for (unsigned int i = 0; i < 2; ++i)
        {
            grips[i] = CFxCustBlockLinearGrip::createObject();
            graph->AppendNode(grips[i]);
            grips[i]->SetDefindedPosition(parameter->GetDefinedPosition(i));
            parameter->SetGrip(i, grips[i]->GetElementId());
        }
    }

    Drawing drawing;
    CFxDbCustBlockGraphPtr graph;
    DistanceParameterPtr parameter;
    CFxCustBlockGripPtr grips[2];
};

// Builds a context from a null object id and 0; EndEvaluate and Reset below take it by pointer.
CFxDbCustBlockGraphEvaluationContext plainContext()
{
    return CFxDbCustBlockGraphEvaluationContext(OdDbObjectId(), 0);
}

/// The element written through its filed form and read back, for a graph of format major.minor.
CFxCustBlockElementPtr refiled(const CFxCustBlockElementPtr& element, int major, int minor)
{
    // A fresh graph has its format fields set directly on its implementation, so the proxy files
    // the element in that format. CreateProxyFromElement writes the element into its filed form,
    // and CreateElement reads a new element back from it.
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    CFxDbCustBlockGraphImpl::GetImpl(graph.get())->m_majorVersion = major;
    CFxDbCustBlockGraphImpl::GetImpl(graph.get())->m_minorVersion = minor;
    const CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(element, graph.get());
    return proxy->CreateElement(graph.get());
}
} // namespace

TEST_F(DistanceFixture, EvaluationCommitsTheUpdatedPositionsAndResetReturnsToTheDefinition)
{
    EXPECT_FALSE(parameter->NeedEvaluate());
    // The value 14 against the defined length 10 sets only point 1's updated position: the
    // effective offset is 14 - 10 = 4 along x, and the current position stays at 10 until the
    // evaluation is committed.
    ASSERT_TRUE(parameter->SetValue(0, OdResBuf::newRb(OdResBuf::kRtDouble, 14.0)));
    EXPECT_TRUE(parameter->NeedEvaluate());
    EXPECT_EQ(parameter->GetEffectiveOffset(1), OdGeVector3d(4, 0, 0));
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(10, 0, 0));

    CFxDbCustBlockGraphEvaluationContext context = plainContext();
    // EndEvaluate copies the updated position into the current one, both on the parameter and on
    // the linked grip. The defined position keeps 10, so the pending change is gone.
    EXPECT_TRUE(parameter->EndEvaluate(&context));
    EXPECT_FALSE(parameter->NeedEvaluate());
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(14, 0, 0));
    EXPECT_EQ(grips[1]->GetCurrentPosition(), OdGePoint3d(14, 0, 0));
    EXPECT_EQ(grips[1]->GetUpdatedPosition(), OdGePoint3d(14, 0, 0));
    EXPECT_EQ(parameter->GetDefinedPosition(1), OdGePoint3d(10, 0, 0));

    // Reset brings both the current and the updated positions back to the definition, and the grip
    // follows.
    EXPECT_TRUE(parameter->Reset(&context));
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(10, 0, 0));
    EXPECT_EQ(parameter->GetUpdatedPosition(1), OdGePoint3d(10, 0, 0));
    EXPECT_EQ(grips[1]->GetCurrentPosition(), OdGePoint3d(10, 0, 0));

    // The value equal to the present one is taken as it is.
    EXPECT_TRUE(parameter->SetValue(0, OdResBuf::newRb(OdResBuf::kRtDouble, 10.0 + 1e-11)));
    // 10 + 1e-11 lies within the tolerance of the present 10, so no change is pending.
    EXPECT_FALSE(parameter->NeedEvaluate());
    // Out of range points answer the origin and change nothing.
    parameter->SetUpdatedPosition(7, OdGePoint3d(1, 1, 1));
    EXPECT_EQ(parameter->GetUpdatedPosition(7), OdGePoint3d::kOrigin);
    // An index past the two points has no grip and answers id 0.
    EXPECT_EQ(parameter->GetGrip(7), 0);
}

TEST_F(DistanceFixture, TheDefinitionValueIsReadFromTheDefinedPositionsWithoutTouchingTheUpdatedOnes)
{
    // Both updated positions are moved off the x axis and point 1 is lengthened, yet the
    // definition value below is 10, the distance from (0,0,0) to (10,0,0).
    parameter->SetUpdatedPosition(1, OdGePoint3d(13, 2, 0));
    parameter->SetUpdatedPosition(0, OdGePoint3d(0, 2, 0));
    const OdResBufPtr definition = parameter->GetDefinitionValue(0);
    ASSERT_FALSE(definition.isNull());
    EXPECT_EQ(definition->getDouble(), 10.0);
    // Exactly as they were, not just within the tolerance.
    EXPECT_EQ(parameter->GetUpdatedPosition(0).y, 2.0);
    EXPECT_EQ(parameter->GetUpdatedPosition(1).x, 13.0);
    EXPECT_EQ(parameter->GetUpdatedPosition(1).y, 2.0);

    // Making 20 the definition value moves the definition of point 1 and of its grip.
    EXPECT_TRUE(parameter->SetDefinitionValue(0, OdResBuf::newRb(OdResBuf::kRtDouble, 20.0)));
    // Point 0 stays put and point 1 is placed 20 from it along x. The current position and grip
    // 1's defined position follow the new definition.
    EXPECT_EQ(parameter->GetDefinedPosition(1), OdGePoint3d(20, 0, 0));
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(20, 0, 0));
    EXPECT_EQ(grips[1]->GetDefindedPosition(), OdGePoint3d(20, 0, 0));
    EXPECT_EQ(parameter->GetDefinitionValue(0)->getDouble(), 20.0);
}

TEST_F(DistanceFixture, MovingADefinedPointKeepsItsGripWhereItWasDrawn)
{
    // Grip 1 is drawn 3 units above its point, so it is displayed at (10,3,0).
    grips[1]->SetDefinitionOffset(OdGeVector3d(0, 3, 0));
    // Moving point 1 by +2 in x takes the same 2 off the grip offset, giving (-2,3,0); 12 - 2 = 10
    // keeps the displayed grip at (10,3,0).
    parameter->SetDefinedPosition(1, OdGePoint3d(12, 0, 0));
    EXPECT_EQ(grips[1]->GetDefindedPosition(), OdGePoint3d(12, 0, 0));
    EXPECT_EQ(grips[1]->GetDefinitionOffset(), OdGeVector3d(-2, 3, 0));
    EXPECT_EQ(grips[1]->GetDisplayPosition(), OdGePoint3d(10, 3, 0));

    // A grip without an offset just follows.
    parameter->SetDefinedPosition(0, OdGePoint3d(1, 0, 0));
    EXPECT_EQ(grips[0]->GetDefinitionOffset(), OdGeVector3d());
    EXPECT_EQ(grips[0]->GetCurrentPosition(), OdGePoint3d(1, 0, 0));
}

TEST_F(DistanceFixture, AGripIsShownWhereDraggingItDrivesAnAction)
{
    // With no action connected, no grip is shown and the parameter is not valid.
    EXPECT_FALSE(parameter->IsGripVisible(0, false));
    EXPECT_FALSE(parameter->IsValid());

    // connectAction ties a new action to point 0, which makes point 0's grip the only visible one.
    const PointActionPtr action = connectAction(graph, parameter, 0);
    EXPECT_TRUE(parameter->IsGripVisible(0, true));
    EXPECT_FALSE(parameter->IsGripVisible(1, true)) << "no action uses point 1";
    EXPECT_TRUE(grips[0]->IsVisible());
    EXPECT_FALSE(grips[1]->IsVisible());
    EXPECT_EQ(parameter->GetConnectedActions(), (OdArray<int>{action->GetElementId()}));
    EXPECT_TRUE(parameter->IsValid());
    EXPECT_FALSE(parameter->IsValidParameter()) << "point 1 has a grip nobody can use";

    // Moving the action to point 1 moves the visible grip with it.
    action->SetParameterPointIndex(1);
    EXPECT_FALSE(parameter->IsGripVisible(0, true));
    EXPECT_TRUE(parameter->IsGripVisible(1, true));

    // An action that is no longer tied to a single point makes point 0's grip visible again, and
    // the parameter then counts as a valid one.
    action->tiedToPoint = false;
    EXPECT_TRUE(parameter->IsGripVisible(0, true));
    EXPECT_TRUE(parameter->IsValidParameter());

    // The second argument decides whether the parameter's own visibility is consulted: with true
    // the hidden parameter hides its grip, with false it does not.
    parameter->SetVisible(false);
    EXPECT_FALSE(parameter->IsGripVisible(0, true));
    EXPECT_TRUE(parameter->IsGripVisible(0, false));

    // Removing a grip clears its point.
    graph->RemoveNode(grips[0]->GetElementId());
    EXPECT_EQ(parameter->GetGrip(0), 0);
    EXPECT_FALSE(parameter->IsGripVisible(0, false));
}

TEST_F(DistanceFixture, TransformsMoveThePointsAndPlaceTheGrips)
{
    parameter->SetUpdatedPosition(1, OdGePoint3d(12, 0, 0));
    const OdGeMatrix3d shift = OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0));
    // Each case sets the chain flag and the current-only flag and gives the expected current and
    // updated position of point 1 after a +5 shift in y.
    const struct
    {
        const char* name;
        bool chain;
        bool currentOnly;
        OdGePoint3d current;
        OdGePoint3d updated;
    } cases[] = {
        {"both positions", false, false, {10, 5, 0}, {12, 5, 0}},
        {"current only", false, true, {10, 5, 0}, {12, 0, 0}},
        {"a chained parameter keeps its current position", true, false, {10, 0, 0}, {12, 5, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Positions are set again for each case because the previous case moved them.
        parameter->SetChain(c.chain);
        parameter->SetCurrentPosition(1, OdGePoint3d(10, 0, 0));
        parameter->SetUpdatedPosition(1, OdGePoint3d(12, 0, 0));
        grips[1]->SetCurrentPosition(OdGePoint3d(12, 0, 0));
        // In every case grip 1 moves from (12,0,0) to (12,5,0) and the defined position is left
        // alone. Only the two point positions depend on the flags.
        EXPECT_TRUE(parameter->Transform(shift, c.currentOnly));
        EXPECT_EQ(parameter->GetCurrentPosition(1), c.current);
        EXPECT_EQ(parameter->GetUpdatedPosition(1), c.updated);
        EXPECT_EQ(parameter->GetDefinedPosition(1), OdGePoint3d(10, 0, 0));
        EXPECT_EQ(grips[1]->GetCurrentPosition(), OdGePoint3d(12, 5, 0));
    }
}

TEST_F(DistanceFixture, StretchingMovesTheListedPointsOnly)
{
    const OdGeVector3d offset(3, 0, 0);
    // Indices 5 and -1 name no point and are skipped. Point 1 moves from 10 to 13 in both its
    // current and its updated position, and point 0 stays at the origin.
    EXPECT_TRUE(parameter->StretchPoints({1, 5, -1}, offset, false));
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(13, 0, 0));
    EXPECT_EQ(parameter->GetUpdatedPosition(1), OdGePoint3d(13, 0, 0));
    EXPECT_EQ(parameter->GetCurrentPosition(0), OdGePoint3d::kOrigin);

    // With the third argument true only the current position moves (13 to 16), and the updated one
    // stays at 13.
    EXPECT_TRUE(parameter->StretchPoints({1}, offset, true));
    EXPECT_EQ(parameter->GetCurrentPosition(1), OdGePoint3d(16, 0, 0));
    EXPECT_EQ(parameter->GetUpdatedPosition(1), OdGePoint3d(13, 0, 0));

    // Every point: the whole parameter moves.
    EXPECT_TRUE(parameter->StretchPoints({0, 1}, offset, false));
    EXPECT_EQ(parameter->GetCurrentPosition(0), OdGePoint3d(3, 0, 0));
    EXPECT_EQ(parameter->GetUpdatedPosition(0), OdGePoint3d(3, 0, 0));
    // (3,0,0) is point 0 moved by 3, and (16,0,0) equals point 1's updated 13 moved by 3.
    EXPECT_EQ(parameter->GetStretchPoints(), (OdArray<OdGePoint3d>{{3, 0, 0}, {16, 0, 0}}));
}

TEST_F(DistanceFixture, PerInsertionValuesAreTheCurrentPositionsLoadedAsUpdatedOnes)
{
    // SaveInstance files this current position, 14, for point 1; the saved chain then counts 7
    // entries.
    parameter->SetCurrentPosition(1, OdGePoint3d(14, 0, 0));
    CFxDbCustBlockGraphInstanceContext context(drawing.db, 0);
    const OdResBufPtr saved = parameter->SaveInstance(&context);
    EXPECT_EQ(FxCustBlockResBuf::Count(saved.get()), 7u);

    DistanceParameterPtr copy = make<DistanceParameter>();
    copy->define(OdGePoint3d::kOrigin, OdGePoint3d(10, 0, 0));
    OdResBufPtr chain = saved;
    // LoadInstance consumes the whole chain, leaving it null. The saved current position arrives
    // as the copy's updated position, so an evaluation is pending.
    ASSERT_TRUE(copy->LoadInstance(chain, &context));
    EXPECT_TRUE(chain.isNull());
    EXPECT_EQ(copy->GetUpdatedPosition(1), OdGePoint3d(14, 0, 0));
    EXPECT_TRUE(copy->NeedEvaluate()) << "loaded values are changes until committed";

    // One point value (5009) is taken as well; a text is not.
    OdResBufPtr points;
    // The chain is a bool, one 3D point and a text. The load answers false, yet the point read
    // before the text has already set point 0's updated position.
    FxCustBlockResBuf::AppendBool(points, true);
    FxCustBlockResBuf::AppendChain(points, OdResBuf::newRb(OdResBuf::kRt3dPoint, OdGePoint3d(1, 2, 3)));
    FxCustBlockResBuf::AppendChain(points, OdResBuf::newRb(OdResBuf::kDxfText, OdString(L"x")));
    chain = points;
    EXPECT_FALSE(copy->LoadInstance(chain, &context));
    EXPECT_EQ(copy->GetUpdatedPosition(0), OdGePoint3d(1, 2, 3));
}

TEST_F(DistanceFixture, FilingKeepsPointsGripsAndValueSetsByGraphFormat)
{
    // Non-default values for the icon position, the chain flag, the property visibility and the
    // increment, so that the refiled copy shows each one was filed.
    parameter->SetActivityIconPosition(OdGePoint3d(4, 4, 0));
    parameter->SetChain(true);
    parameter->SetPropertyVisible(false);
    parameter->GetValueInfoForModify(0)->SetIncrement(2.5, parameter);

    const auto back = [this](int major, int minor) {
        return DistanceParameter::cast(refiled(parameter, major, minor));
    };
    // Format 1.5 keeps the grip id, the positions, the icon, the flags, the value name and the
    // increment of 2.5.
    const DistanceParameterPtr current = back(1, 5);
    ASSERT_FALSE(current.isNull());
    EXPECT_EQ(current->GetGrip(1), grips[1]->GetElementId());
    EXPECT_EQ(current->GetDefinedPosition(1), OdGePoint3d(10, 0, 0));
    EXPECT_EQ(current->GetCurrentPosition(1), OdGePoint3d(10, 0, 0));
    EXPECT_EQ(current->GetActivityIconPosition(), OdGePoint3d(4, 4, 0));
    EXPECT_TRUE(current->IsChain());
    EXPECT_FALSE(current->IsPropertyVisible());
    EXPECT_EQ(current->GetValueInfo(0)->GetName(), parameter->GetValueInfo(0)->GetName());
    double increment = 0;
    ASSERT_TRUE(current->GetValueInfo(0)->GetIncrement(increment));
    EXPECT_EQ(increment, 2.5);

    // Format 0.0 had no activity icon: it is taken from point 0. Only format 1.1 files the order.
    parameter->SetDefinedPosition(0, OdGePoint3d(1, 1, 0));
    // In format 0.0 the icon position is read back as point 0's defined position, (1,1,0).
    EXPECT_EQ(back(0, 0)->GetActivityIconPosition(), OdGePoint3d(1, 1, 0));
    parameter->SetOrder(3);
    EXPECT_EQ(back(1, 1)->GetOrder(), 3);
    // Filed as format 1.5 the order comes back as 0, not 3.
    EXPECT_EQ(back(1, 5)->GetOrder(), 0);

    // A description that refuses its data leaves the element in its filed form.
    CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(parameter, graph);
    // The proxy's implementation holds the filed bytes in m_data, which lets the test overwrite
    // one field in place.
    CFxCustBlockProxyElementImpl* data =
        static_cast<CFxCustBlockProxyElementImpl*>(CFxCustBlockElementImpl::GetImpl(proxy.get()));
    // The limit type follows the two points (Int32 grip id, three doubles each).
    const std::size_t limitAt = 2 * (4 + 24);
    // 9 is not a limit type the description accepts, so CreateElement answers a null element.
    data->m_data[limitAt] = 9;
    EXPECT_TRUE(proxy->CreateElement(graph).isNull());
}
