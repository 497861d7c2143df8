// The block graph object: id handout, moving elements between graphs, unique classes, emptiness,
// lookups, change records told to reactors on close, insertion-point cycling and parameter order.
#include "../support/GraphTestSupport.h"

#include "AssertionRecorder.h"

#include "database/FxCustBlockGraphReactor.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockSettingsElement.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "db/OdDbAuditInfo.h"

#include <gtest/gtest.h>

using namespace graphtest;

namespace
{
/// Records what a graph tells its reactors.
class RecordingGraphReactor : public CFxCustBlockGraphReactor
{
public:
    // Each callback adds one line with the event and element id, so a test can compare the whole
    // order at once.
    std::vector<std::string> events;

    void OnElementAppended(const CFxDbCustBlockGraph*, const CFxCustBlockElement* element) override
    {
        events.push_back("appended " + std::to_string(CFxCustBlockElementImpl::GetImpl(element)->m_elementId));
    }
    void OnElementRemoved(const CFxDbCustBlockGraph*, const int& elementId) override
    {
        // Removal passes only the id, which is recorded as it is.
        events.push_back("removed " + std::to_string(elementId));
    }
    void OnElementModified(const CFxDbCustBlockGraph*, const CFxCustBlockElement* element) override
    {
        events.push_back("modified " + std::to_string(CFxCustBlockElementImpl::GetImpl(element)->m_elementId));
    }
};

CFxDbCustBlockGraphImpl* dataOf(CFxDbCustBlockGraph* graph)
{
    return CFxDbCustBlockGraphImpl::GetImpl(graph);
}

int countSettingsElements(CFxDbCustBlockGraph* graph)
{
    // Counts settings elements by casting each node, so tests can check that calls creating one on
    // demand create only one.
    int count = 0;
    for (int id : graph->GetAllNodeIds())
        count += CFxCustBlockSettingsElement::cast(graph->GetNode(id)).isNull() ? 0 : 1;
    return count;
}
} // namespace

TEST(Graph, IdsAreHandedOutAscendingAndNotReusedUntilAuditLowersTheCounter)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i)
    {
        TestElementPtr element = make<TestElement>();
        // AppendNode returns true when the element is taken in.
        EXPECT_TRUE(graph->AppendNode(element));
        ids.push_back(element->GetElementId());
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(graph->GetAllNodeIds(), (OdArray<int>{1, 2, 3}));

    EXPECT_TRUE(graph->RemoveNode(3));
    // Removing an id that is no longer present returns false.
    EXPECT_FALSE(graph->RemoveNode(3));
    TestElementPtr fourth = make<TestElement>();
    graph->AppendNode(fourth);
    // Id 3 is not reused; the counter goes on to 4.
    EXPECT_EQ(fourth->GetElementId(), 4);

    graph->RemoveNode(4);
    OdDbAuditInfo audit(true);
    // With nodes 1 and 2 left, the audit lowers the counter, so the next id handed out is 3.
    graph->audit(&audit);
    TestElementPtr again = make<TestElement>();
    graph->AppendNode(again);
    EXPECT_EQ(again->GetElementId(), 3);
    // A null element is refused with false.
    EXPECT_FALSE(graph->AppendNode(CFxCustBlockElementPtr()));
}

TEST(Graph, IdsSkipTakenOnesAndStartAgainAtOnePastTheLargest)
{
    registerClasses();
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    TestElementPtr first = make<TestElement>();
    graph->AppendNode(first);
    // Puts the counter at the largest int value.
    dataOf(graph)->m_lastElementId = 0x7FFFFFFF;
    TestElementPtr wrapped = make<TestElement>();
    graph->AppendNode(wrapped);
    // Past the int maximum the id comes back down: with only id 1 in use, the new element gets 2.
    EXPECT_EQ(wrapped->GetElementId(), 2);
}

TEST(Graph, AppendingAnElementOfThisGraphChangesNothingAndAnotherGraphsElementMoves)
{
    Drawing source;
    Drawing target;
    TestElementPtr moving = make<TestElement>();
    TestElementPtr neighbour = make<TestElement>();
    {
        CFxDbCustBlockGraphPtr graph = source.graph();
        graph->AppendNode(neighbour);
        graph->AppendNode(moving);
        moving->AddConnection(neighbour->GetElementId(), true, false);
        // Appending an element that is already in this graph returns true and leaves its id at 2.
        EXPECT_TRUE(graph->AppendNode(moving));
        EXPECT_EQ(moving->GetElementId(), 2);
    }
    {
        CFxDbCustBlockGraphPtr graph = target.graph();
        graph->AppendNode(make<TestElement>());
        graph->AppendNode(make<TestElement>());
        graph->AppendNode(make<TestElement>());
        EXPECT_TRUE(graph->AppendNode(moving));
        // In the target the element gets the next free id, 4, after three elements.
        EXPECT_EQ(moving->GetElementId(), 4);
        EXPECT_EQ(moving->GetBlockGraphId(), target.graphId);
        OdArray<int> connections;
        moving->GetConnections(connections, true, true);
        EXPECT_TRUE(connections.isEmpty()) << "ids of the old graph name unrelated elements here";
    }
    CFxDbCustBlockGraphPtr old = source.graph(OdDb::kForRead);
    EXPECT_EQ(old->GetAllNodeIds(), (OdArray<int>{1}));
    OdArray<int> connections;
    neighbour->GetConnections(connections, true, true);
    // The neighbour's side of the link is removed from the source graph as well.
    EXPECT_TRUE(connections.isEmpty());
}

TEST(Graph, AnElementMovesBetweenGraphsOutsideADatabase)
{
    registerClasses();
    CFxDbCustBlockGraphPtr first = CFxDbCustBlockGraph::createObject();
    CFxDbCustBlockGraphPtr second = CFxDbCustBlockGraph::createObject();
    TestElementPtr element = make<TestElement>();
    first->AppendNode(element);
    EXPECT_TRUE(first->AppendNode(element));
    EXPECT_EQ(first->GetAllNodeIds().size(), 1u);
    second->AppendNode(element);
    // Appending to the second graph takes the element out of the first.
    EXPECT_TRUE(first->GetAllNodeIds().isEmpty());
    EXPECT_EQ(second->GetNode(1), element);
}

TEST(Graph, UniqueClassesCanBeAddedOnce)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    // A null class description is refused.
    EXPECT_FALSE(graph->CanNodeBeAdded(nullptr));
    EXPECT_TRUE(graph->CanNodeBeAdded(CFxCustBlockSettingsElement::desc()));
    graph->AppendNode(make<CFxCustBlockSettingsElement>());
    EXPECT_FALSE(graph->CanNodeBeAdded(CFxCustBlockSettingsElement::desc()));
    EXPECT_TRUE(graph->CanNodeBeAdded(TestElement::desc()));

    TestElementPtr unique = make<TestElement>();
    // Marks this TestElement instance as unique, so its class can only be added once.
    unique->behaviour.unique = true;
    graph->AppendNode(unique);
    EXPECT_FALSE(graph->CanNodeBeAdded(TestElement::desc()));
    // With a unique element present, asking for the base element class is refused too.
    EXPECT_FALSE(graph->CanNodeBeAdded(CFxCustBlockElement::desc()));
}

TEST(Graph, OnlyParametersAndProxiesMakeAGraphNonEmpty)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    EXPECT_TRUE(graph->IsEmpty());
    graph->AppendNode(make<TestElement>());
    graph->AppendNode(make<TestGrip>());
    graph->AppendNode(make<CFxCustBlockSettingsElement>());
    // Elements, grips and the settings element leave the graph empty.
    EXPECT_TRUE(graph->IsEmpty());
    graph->AppendNode(make<CFxCustBlockProxyElement>());
    EXPECT_FALSE(graph->IsEmpty());
    // Id 4 is the proxy appended above.
    graph->RemoveNode(4);
    graph->AppendNode(make<TestParameter>());
    EXPECT_FALSE(graph->IsEmpty());
}

TEST(Graph, LookingUpAnUnknownIdIsReported)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    graph->AppendNode(make<TestElement>());
    EXPECT_FALSE(graph->GetNode(1).isNull());
    EXPECT_TRUE(graph->GetNode(0).isNull());
    EXPECT_TRUE(graph->HasNode(1));
    EXPECT_FALSE(graph->HasNode(2));
    // Only the failed lookup of id 2 below falls inside the recorder's lifetime.
    mctest::AssertionRecorder recorder;
    EXPECT_TRUE(graph->GetNode(2).isNull());
    // An unknown positive id raises one assertion with the expression "0".
    EXPECT_EQ(recorder.expressions(), (std::vector<std::wstring>{L"0"}));
}

TEST(Graph, ChangesAreToldToGraphReactorsOnCloseInRecordedOrder)
{
    Drawing drawing;
    OdSmartPtr<RecordingGraphReactor> reactor = OdRxObjectImpl<RecordingGraphReactor>::createObject();
    TestElementPtr kept = make<TestElement>();
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        graph->addReactor(reactor);
        graph->AppendNode(kept);
        graph->AppendNode(make<TestElement>());
        kept->SetName(L"Renamed");
        graph->RemoveNode(2);
        // Nothing is told while the graph is still open.
        EXPECT_TRUE(reactor->events.empty());
    }
    // Element 2 was appended and removed before the close, so only its removal is told.
    EXPECT_EQ(reactor->events, (std::vector<std::string>{"appended 1", "modified 1", "removed 2"}));

    reactor->events.clear();
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph(OdDb::kForRead);
        EXPECT_EQ(kept->GetName(), L"Renamed");
    }
    // Opening for read and closing tells nothing.
    EXPECT_TRUE(reactor->events.empty());

    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        graph->AppendNode(make<TestElement>());
        graph->RemoveNode(3); // an appended element gone before the close is not told as appended
        // Erasing the graph tells the removal of the element still in it, after removal 3.
        graph->erase();
    }
    EXPECT_EQ(reactor->events, (std::vector<std::string>{"removed 3", "removed 1"}));
}

TEST(Graph, ClosingAChangedGraphOfAnotherVersionUpgradesIt)
{
    Drawing drawing;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        graph->AppendNode(make<TestElement>());
    }
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        dataOf(graph)->m_majorVersion = 1;
        // Set through the implementation, which leaves no change record.
        dataOf(graph)->m_minorVersion = 3;
    }
    EXPECT_EQ(drawing.graph(OdDb::kForRead)->GetMinorVersion(), 3) << "no change record, no upgrade";
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        graph->GetNode(1)->SetName(L"Changed");
    }
    CFxDbCustBlockGraphPtr graph = drawing.graph(OdDb::kForRead);
    EXPECT_EQ(graph->GetMajorVersion(), 1);
    // The major version stays 1, and the minor one rises to 5.
    EXPECT_EQ(graph->GetMinorVersion(), 5);
}

TEST(Graph, TheCyclingListFollowsGripsAddedAndRemovedWhenItIsInUse)
{
    Drawing drawing;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        graph->AppendNode(make<TestGrip>());
        graph->AppendNode(make<TestGrip>());
        graph->AppendNode(make<TestElement>());
    }
    // The list holds the grips only, in id order.
    EXPECT_EQ(drawing.graph(OdDb::kForRead)->GetCyclingOrder(false), (OdArray<int>{1, 2}));
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        // Moves index 1 to index 0, making {2, 1}, and creates a settings element that takes id 4.
        graph->MoveCyclingOrder(1, 0);
    }
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        // So this grip gets id 5.
        graph->AppendNode(make<TestGrip>());
        graph->RemoveNode(2);
    }
    CFxDbCustBlockGraphPtr graph = drawing.graph(OdDb::kForRead);
    // Removing grip 2 drops it from {2, 1}, and grip 5 is added at the end.
    EXPECT_EQ(graph->GetCyclingOrder(false), (OdArray<int>{1, 5}));
}

TEST(Graph, MovingACyclingEntryPastTheEndMovesItToTheEnd)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    for (int i = 0; i < 3; ++i)
        graph->AppendNode(make<TestGrip>());
    // A target index past the end moves entry 1 to the back: {2, 3, 1}.
    graph->MoveCyclingOrder(0, 99);
    EXPECT_EQ(graph->GetCyclingOrder(false), (OdArray<int>{2, 3, 1}));
    // Reordering creates a settings element.
    EXPECT_EQ(countSettingsElements(graph), 1);
    graph->MoveCyclingOrder(2, 0);
    EXPECT_EQ(graph->GetCyclingOrder(false), (OdArray<int>{1, 2, 3}));
    // A source index past the end throws OdError_InvalidIndex.
    EXPECT_THROW(graph->MoveCyclingOrder(7, 0), OdError_InvalidIndex);
    // The failed call creates no second settings element.
    EXPECT_EQ(countSettingsElements(graph), 1);
}

TEST(Graph, CyclingOrderAndPointsKeepEnabledGripsAndMergeAlignmentPositions)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    const struct
    {
        bool alignment;
        OdGePoint3d position;
        bool enabled;
    } grips[] = {
        {false, {1, 0, 0}, true}, // 1
        {true, {2, 0, 0}, true},  // 2
        {false, {2, 0, 0}, true}, // 3: at the alignment grip's place
        {true, {2, 0, 0}, true},  // 4: a second alignment grip at the same place
        {false, {5, 0, 0}, false}, // 5: not cycled
        {false, {6, 0, 0}, true}, // 6
    };
    for (const auto& g : grips)
    {
        // Alignment grips come from makeAlignmentGrip, the others are test grips.
        CFxCustBlockGripPtr grip = g.alignment ? makeAlignmentGrip() : CFxCustBlockGripPtr(make<TestGrip>());
        ASSERT_FALSE(grip.isNull());
        graph->AppendNode(grip);
        grip->SetUpdatedPosition(g.position);
        grip->SetInsertionPointCyclingEnabled(g.enabled);
    }
    graph->AppendNode(make<TestElement>());
    graph->MoveCyclingOrder(2, 0); // 3, 1, 2, 4, 5, 6
    // Passing true drops grip 5, whose cycling is turned off.
    EXPECT_EQ(graph->GetCyclingOrder(true), (OdArray<int>{3, 1, 2, 4, 6}));

    // Pre-filled with 99 to show that the ids are replaced, not added to.
    OdArray<int> ids{99};
    const OdArray<OdGePoint3d> points = graph->GetCyclingPoints(&ids);
    // The list starts with id 0 at the origin; grips 3, 2 and 4 share the point (2, 0, 0), so they
    // appear once, under alignment grip 2, at the place of grip 3, the first of them in the order.
    EXPECT_EQ(ids, (OdArray<int>{0, 2, 1, 6}));
    EXPECT_EQ(points, (OdArray<OdGePoint3d>{{0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {6, 0, 0}}));
    // The id array may be null; the points are still returned.
    EXPECT_EQ(graph->GetCyclingPoints(nullptr).size(), 4u);
}

TEST(Graph, SyncingParameterOrderRenumbersAroundTheOneThatChanged)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    std::vector<TestParameterPtr> parameters;
    for (int i = 0; i < 3; ++i)
    {
        parameters.push_back(make<TestParameter>());
        graph->AppendNode(parameters.back());
    }
    graph->SyncParametersOrder(1);
    for (const TestParameterPtr& parameter : parameters)
        EXPECT_EQ(parameter->GetOrder(), 0) << "nothing ordered, nothing changes";

    const struct
    {
        const char* name;
        int orders[3];
        int given;
        int expected[3];
    } cases[] = {
        {"asks for the first place", {1, 2, 1}, 3, {2, 3, 1}},
        {"asks for the last place", {3, 1, 2}, 1, {3, 1, 2}},
        {"asks for a place past the end", {1, 2, 9}, 3, {1, 2, 3}},
        {"asks for no place", {2, 1, 0}, 3, {3, 2, 1}},
        {"ties keep id order", {1, 1, 1}, 1, {1, 2, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 3; ++i)
            parameters[static_cast<std::size_t>(i)]->SetOrder(c.orders[i]);
        // The id given is the parameter whose order changed; for orders {1, 2, 1} with id 3,
        // parameter 3 keeps place 1 and the others move up: 1 becomes 2 and 2 becomes 3.
        graph->SyncParametersOrder(c.given);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(parameters[static_cast<std::size_t>(i)]->GetOrder(), c.expected[i]) << "parameter " << i + 1;
    }
}

TEST(Graph, VisibilityParametersComeFirstAmongEqualOrders)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    TestParameterPtr plain = make<TestParameter>();
    CFxCustBlockParameterPtr visibility = makeVisibilityParameter();
    ASSERT_FALSE(visibility.isNull());
    TestParameterPtr changed = make<TestParameter>();
    graph->AppendNode(plain);
    graph->AppendNode(visibility);
    graph->AppendNode(changed);
    plain->SetOrder(2);
    visibility->SetOrder(2);
    changed->SetOrder(1);
    // Between plain and visibility, tied at order 2, the visibility parameter keeps 2 and the
    // plain one moves to 3.
    graph->SyncParametersOrder(changed->GetElementId());
    EXPECT_EQ(changed->GetOrder(), 1);
    EXPECT_EQ(visibility->GetOrder(), 2);
    EXPECT_EQ(plain->GetOrder(), 3);
}

TEST(Graph, SettingTheVisibilityParameterNeedsWriteAccessAndASettingsElement)
{
    Drawing drawing;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph(OdDb::kForRead);
        EXPECT_THROW(graph->SetCurrentVisibilityParameter(3), OdError);
        // Both setters throw on a graph opened only for read.
        EXPECT_THROW(graph->SetBlockDefinitionId(OdDbObjectId()), OdError);
    }
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    graph->SetCurrentVisibilityParameter(3);
    // The second call replaces the first value.
    graph->SetCurrentVisibilityParameter(4);
    EXPECT_EQ(graph->GetCurrentVisibilityParameter(), 4);
    // The two calls share a single settings element.
    EXPECT_EQ(countSettingsElements(graph), 1);
    graph->SetBlockDefinitionId(drawing.graphId);
    EXPECT_EQ(graph->GetBlockDefinitionId(), drawing.graphId);
}

TEST(Graph, ANewGraphHasTheCurrentVersionAndAFreshGuid)
{
    registerClasses();
    CFxDbCustBlockGraphPtr first = CFxDbCustBlockGraph::createObject();
    CFxDbCustBlockGraphPtr second = CFxDbCustBlockGraph::createObject();
    EXPECT_EQ(first->GetMajorVersion(), 1);
    EXPECT_EQ(first->GetMinorVersion(), 5);
    // 38 characters, starting with a brace: a GUID in its braced text form.
    EXPECT_EQ(first->GetGuid().getLength(), 38);
    EXPECT_EQ(first->GetGuid()[0], L'{');
    EXPECT_NE(first->GetGuid(), second->GetGuid());
    // The class is registered under the name the DXF marker uses.
    EXPECT_EQ(CFxDbCustBlockGraph::desc()->name(), L"FxDbCustBlockGraph");
}
