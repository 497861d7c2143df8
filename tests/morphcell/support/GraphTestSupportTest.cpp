// The graph test helpers give way to the module: once it registers the classes the graph recognises
// by name, the helpers register no stand-in of that name and hand out the module's classes.
#include "GraphTestSupport.h"

#include "database/FxCustBlockAlignmentGrip.h"
#include "database/FxCustBlockVisibilityParameter.h"

#include <gtest/gtest.h>

using namespace graphtest;

TEST(GraphTestSupport, TheModulesOwnClassesOfTheRecognisedNamesAreUsedInsteadOfStandIns)
{
    // The module registers its classes first (its alignment grip and visibility parameter among
    // them).
    FxCustBlockClasses::RegisterAll();
    ASSERT_NO_THROW(registerClasses()) << "a stand-in must not take a name the module holds";
    EXPECT_EQ(TestVisibilityParameter::desc(), nullptr);
    EXPECT_EQ(TestAlignmentGrip::desc(), nullptr);

    const CFxCustBlockParameterPtr visibility = makeVisibilityParameter();
    ASSERT_FALSE(visibility.isNull());
    EXPECT_EQ(visibility->isA(), CFxCustBlockVisibilityParameter::desc());
    const CFxCustBlockGripPtr alignment = makeAlignmentGrip();
    ASSERT_FALSE(alignment.isNull());
    EXPECT_EQ(alignment->isA(), CFxCustBlockAlignmentGrip::desc());

    // The graph recognises the module's classes as it recognised the stand-ins.
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    TestParameterPtr plain = make<TestParameter>();
    graph->AppendNode(plain);
    graph->AppendNode(visibility);
    plain->SetOrder(1);
    visibility->SetOrder(1);
    graph->SyncParametersOrder(0);
    EXPECT_EQ(visibility->GetOrder(), 1);
    EXPECT_EQ(plain->GetOrder(), 2);

    TestGripPtr grip = make<TestGrip>();
    graph->AppendNode(grip);
    graph->AppendNode(alignment);
    grip->SetUpdatedPosition({3, 0, 0});
    alignment->SetUpdatedPosition({3, 0, 0});
    OdArray<int> ids;
    graph->GetCyclingPoints(&ids);
    EXPECT_EQ(ids, (OdArray<int>{0, alignment->GetElementId()}));
}
