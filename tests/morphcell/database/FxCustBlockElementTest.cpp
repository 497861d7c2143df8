// Graph elements: symmetric connections and connection members, removal, names, visibility, open
// state through the owning graph, the base per-insertion value and default stretching.
#include "../support/GraphTestSupport.h"

#include "AssertionRecorder.h"
#include "CFxNumberFormatter.h"
#include "OdErrorMatchers.h"

#include "database/FxCustBlockElementIdConnection.h"
#include "ge/OdGeVector3d.h"

#include <gtest/gtest.h>

#include <memory>

using namespace graphtest;

namespace
{
// With bIn true only incoming connections are asked for; with false only outgoing ones.
OdArray<int> connections(const CFxCustBlockElement* element, bool bIn)
{
    OdArray<int> ids;
    element->GetConnections(ids, bIn, !bIn);
    return ids;
}

/// A parameter data object with one grip member, as parameter kinds hold them.
class MemberParameterImpl : public CFxCustBlockParameterImpl
{
public:
    // The override clears the grip member when its neighbour is removed.
    // ElementsHoldingMembersForgetARemovedNeighbour depends on this.
    void OnConnectionRemoved(int id) override { RemoveValueFrom(id, m_grip); }
    CFxCustBlockElementIdInConnection m_grip;
};

class MemberParameter : public TestParameter
{
public:
    MemberParameter() : TestParameter(new MemberParameterImpl) {}
    CFxCustBlockElementIdInConnection& grip()
    {
        // The static_cast holds because the constructor always hands a MemberParameterImpl to the
        // base.
        return static_cast<MemberParameterImpl*>(CFxCustBlockElementImpl::GetImpl(this))->m_grip;
    }
};

struct ElementTest : ::testing::Test
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    TestElementPtr a = make<TestElement>();
    TestElementPtr b = make<TestElement>();

    // Append order gives a id 1 and b id 2. The tests below use these literals.
    void SetUp() override
    {
        graph->AppendNode(a);
        graph->AppendNode(b);
    }
};
} // namespace

TEST_F(ElementTest, ConnectionsAreKeptSymmetricAndDuplicatesStayUntilRemovedOneByOne)
{
    // (false, true) makes an outgoing connection on a, and b gets the matching incoming one.
    // Adding it twice keeps two entries on each side.
    a->AddConnection(b->GetElementId(), false, true);
    a->AddConnection(b->GetElementId(), false, true);
    EXPECT_EQ(connections(a, false), (OdArray<int>{2, 2}));
    EXPECT_EQ(connections(b, true), (OdArray<int>{1, 1}));
    EXPECT_TRUE(b->HasConnection(1, true, false));
    EXPECT_FALSE(b->HasConnection(1, false, true));

    // One removal drops a single copy on each side, not every copy.
    a->RemoveConnection(2, false, true);
    EXPECT_EQ(connections(a, false), (OdArray<int>{2}));
    EXPECT_EQ(connections(b, true), (OdArray<int>{1}));

    // Adding from b's side gives b a second incoming 1, so asking for both directions returns
    // {1,1}.
    b->AddConnection(1, true, false);
    OdArray<int> all;
    b->GetConnections(all, true, true);
    EXPECT_EQ(all, (OdArray<int>{1, 1}));
}

TEST_F(ElementTest, ConnectingToAnUnknownIdOrTheNullIdChangesNothing)
{
    // 5 names no element in the graph and 0 is the null id, so neither call records anything.
    a->AddConnection(5, true, false);
    a->AddConnection(0, false, true);
    EXPECT_TRUE(connections(a, true).isEmpty());
    EXPECT_TRUE(connections(a, false).isEmpty());

    TestElementPtr free = make<TestElement>();
    // An element outside any graph cannot resolve id 1, so nothing is added.
    free->AddConnection(1, true, false);
    EXPECT_TRUE(connections(free, true).isEmpty());
}

TEST_F(ElementTest, RemovingAConnectionToAVanishedElementRemovesThisSideOnly)
{
    // The data-level call adds only this side, with no peer. This stands for a connection to an
    // element that is gone, and removal still clears it.
    CFxCustBlockElementImpl::GetImpl(a.get())->AddConnection(9, true);
    a->RemoveConnection(9, true, false);
    EXPECT_TRUE(connections(a, true).isEmpty());
}

TEST_F(ElementTest, BothOrNeitherDirectionIsReportedAndTheCallGoesOn)
{
    mctest::AssertionRecorder recorder;
    // Each call is reported with "bIn != bOut" but still goes on. Together they leave one incoming
    // and one outgoing entry to 2.
    a->AddConnection(2, true, true);
    a->AddConnection(2, false, false);
    EXPECT_EQ(recorder.expressions(), (std::vector<std::wstring>{L"bIn != bOut", L"bIn != bOut"}));
    EXPECT_EQ(connections(a, true), (OdArray<int>{2}));
    EXPECT_EQ(connections(a, false), (OdArray<int>{2}));
}

TEST_F(ElementTest, ConnectionMembersConnectAndDisconnectThroughTheirOwner)
{
    CFxCustBlockElementIdInConnection member;
    // Setting through an owner connects a to 2 as incoming and gives b the outgoing side.
    member.Set(a.get(), 2);
    EXPECT_EQ(member.Get(), 2);
    EXPECT_EQ(connections(a, true), (OdArray<int>{2}));
    EXPECT_EQ(connections(b, false), (OdArray<int>{1}));

    TestElementPtr c = make<TestElement>();
    graph->AppendNode(c);
    // Setting a new id disconnects the old neighbour b before connecting c.
    member.Set(a.get(), 3);
    EXPECT_EQ(connections(a, true), (OdArray<int>{3}));
    EXPECT_TRUE(connections(b, false).isEmpty());

    member.Reset(a.get());
    EXPECT_EQ(member.Get(), 0);
    EXPECT_TRUE(connections(a, true).isEmpty());

    // Without an owner the id is only stored, and no connection is made.
    member.Set(nullptr, 7);
    EXPECT_EQ(member.Get(), 7);
    EXPECT_TRUE(connections(a, true).isEmpty());
}

TEST(ElementConnectionMember, EqualityComparesIdAndDirection)
{
    EXPECT_EQ(CFxCustBlockElementIdInConnection(3), CFxCustBlockElementIdInConnection(3));
    EXPECT_NE(CFxCustBlockElementIdInConnection(3), CFxCustBlockElementIdInConnection(4));
    // An in-member and an out-member with the same id compare unequal.
    EXPECT_NE(CFxCustBlockElementIdInConnection(3), CFxCustBlockElementIdOutConnection(3));
    CFxCustBlockElementIdOutConnection copy(5);
    CFxCustBlockElementIdOutConnection other;
    other = copy;
    EXPECT_EQ(other.Get(), 5);
}

TEST_F(ElementTest, RemovedElementsClearTheMembersNamingThemAndLeaveNoDanglingIds)
{
    TestElementPtr grip = make<TestElement>();
    graph->AppendNode(grip);
    CFxCustBlockElementIdInConnection member;
    member.Set(a.get(), grip->GetElementId());
    a->AddConnection(b->GetElementId(), false, true);

    // Removal resets the element's id to 0 and drops its graph. It also clears both sides of every
    // connection it had: the member's link to grip and its outgoing link to b.
    graph->RemoveNode(a->GetElementId());
    EXPECT_EQ(a->GetElementId(), 0);
    EXPECT_TRUE(a->GetBlockGraph().isNull());
    EXPECT_TRUE(connections(a, true).isEmpty());
    EXPECT_TRUE(connections(a, false).isEmpty());
    EXPECT_TRUE(connections(grip, false).isEmpty());
    EXPECT_TRUE(connections(b, true).isEmpty());
}

TEST_F(ElementTest, ElementsHoldingMembersForgetARemovedNeighbour)
{
    OdSmartPtr<MemberParameter> parameter = OdRxObjectImpl<MemberParameter>::createObject();
    TestElementPtr grip = make<TestElement>();
    graph->AppendNode(parameter);
    graph->AppendNode(grip);
    parameter->grip().Set(parameter.get(), grip->GetElementId());
    ASSERT_EQ(connections(grip, false), (OdArray<int>{parameter->GetElementId()}));

    // Removing grip triggers MemberParameterImpl::OnConnectionRemoved, which sets the member back
    // to 0.
    graph->RemoveNode(grip->GetElementId());
    EXPECT_EQ(parameter->grip().Get(), 0);
    EXPECT_TRUE(connections(parameter, true).isEmpty());
}

TEST_F(ElementTest, GeneratedNamesTakeTheFirstFreeNumberAfterTheBaseName)
{
    TestParameterPtr first = make<TestParameter>();
    TestParameterPtr second = make<TestParameter>();
    graph->AppendNode(first);
    graph->AppendNode(second);
    // Appended parameters take the base name with the first free number, starting at 1.
    EXPECT_EQ(first->GetName(), L"Linear1");
    EXPECT_EQ(second->GetName(), L"Linear2");

    TestParameterPtr third = make<TestParameter>();
    // third is not appended, so generating a name reserves nothing. Once first is renamed, 1 is
    // free again.
    EXPECT_EQ(third->GenerateName(graph.get()), L"Linear3");
    first->SetName(L"Width");
    EXPECT_EQ(third->GenerateName(graph.get()), L"Linear1");
    EXPECT_EQ(third->GenerateName(drawing.graphId), L"Linear1");

    // Only names the number formatter could have written count as taken.
    first->SetName(L"Linear01");
    // "Linear01" is not how the formatter writes 1, and the bare "Linear" carries no number, so
    // neither takes 1.
    EXPECT_EQ(third->GenerateName(graph.get()), L"Linear1");
    second->SetName(L"Linear");
    EXPECT_EQ(third->GenerateName(graph.get()), L"Linear1");
}

TEST_F(ElementTest, GeneratedNamesSkipEveryNumberTheFormatterWroteAndNothingElse)
{
    /// Writes numbers in brackets, as a host with its own number format might.
    class BracketFormatter : public CFxNumberFormatter
    {
    public:
        CFxString FormatInteger(OdInt64 value) const override
        {
            // Wraps the default digits in brackets, so 2 becomes "(2)".
            return CFxString(L"(" + CFxNumberFormatter::FormatInteger(value).str() + L")");
        }
    };
    const struct
    {
        const char* title;
        bool brackets;
        std::vector<const wchar_t*> names;
        const wchar_t* expected;
    } cases[] = {
        {"a gap", false, {L"Linear1", L"Linear3", L"Linear2x"}, L"Linear2"},
        {"numbers too large to be next",
         false,
         {L"Linear1", L"Linear99999999999999999999", L"Linear-2"},
         L"Linear2"},
        {"names of another formatter", false, {L"Linear(1)", L"Linear+1", L"Linear 1"}, L"Linear1"},
        {"the installed formatter's names", true, {L"Linear(1)", L"Linear2", L"Linear(3)"}, L"Linear(2)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        Drawing other;
        CFxDbCustBlockGraphPtr g = other.graph();
        // Install returns the formatter it replaces. It is put back at the end of each case so
        // that later cases and tests are not affected.
        const std::shared_ptr<CFxNumberFormatter> previous = CFxNumberFormatter::Install(
            other.db, c.brackets ? std::make_shared<BracketFormatter>() : nullptr);
        for (const wchar_t* name : c.names)
        {
            TestParameterPtr parameter = make<TestParameter>();
            parameter->SetName(name);
            g->AppendNode(parameter);
            // These names are all distinct, so appending keeps them unchanged.
            ASSERT_EQ(parameter->GetName(), OdString(name));
        }
        TestParameterPtr next = make<TestParameter>();
        g->AppendNode(next);
        EXPECT_EQ(next->GetName(), OdString(c.expected));
        CFxNumberFormatter::Install(other.db, previous);
    }
}

TEST_F(ElementTest, GeneratingANameWithoutAGraphIsReported)
{
    mctest::AssertionRecorder recorder;
    // A null graph yields an empty name and one reported assertion, whose expression text is "0".
    EXPECT_TRUE(a->GenerateName(static_cast<const CFxDbCustBlockGraph*>(nullptr)).isEmpty());
    EXPECT_EQ(recorder.expressions(), (std::vector<std::wstring>{L"0"}));
}

TEST_F(ElementTest, ValidNamesAreNonEmptyAndNotCarriedByAnotherElement)
{
    const OdString own = a->GetName();
    EXPECT_TRUE(CFxCustBlockElement::ValidateName(own, graph.get(), a.get()));
    // With no element, or another element, as the owner, a's own name counts as taken.
    EXPECT_FALSE(CFxCustBlockElement::ValidateName(own, graph.get(), nullptr));
    EXPECT_FALSE(CFxCustBlockElement::ValidateName(own, graph.get(), b.get()));
    EXPECT_FALSE(CFxCustBlockElement::ValidateName(OdString(), graph.get(), a.get()));
    // A null graph has no names, so any non-empty name is valid.
    EXPECT_TRUE(CFxCustBlockElement::ValidateName(own, static_cast<const CFxDbCustBlockGraph*>(nullptr), nullptr));
    // The id overload finds the name with its last letter changed to be free.
    EXPECT_TRUE(CFxCustBlockElement::ValidateName(own.left(own.getLength() - 1) + L"x", drawing.graphId, nullptr));
    EXPECT_NE(a->GetName(), b->GetName());
}

TEST_F(ElementTest, AppendingGivesAnElementWhoseNameIsTakenAFreshName)
{
    TestElementPtr copy = make<TestElement>();
    copy->SetName(a->GetName());
    graph->AppendNode(copy);
    EXPECT_NE(copy->GetName(), a->GetName());
    EXPECT_FALSE(copy->GetName().isEmpty());
}

TEST(ElementOpenState, ChangesNeedTheGraphOpenForWriteAndSameValuesMarkNothing)
{
    Drawing drawing;
    TestElementPtr element = make<TestElement>();
    element->behaviour.alwaysVisible = true;
    TestElementPtr plain = make<TestElement>();
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        graph->AppendNode(element);
        graph->AppendNode(plain);
    }
    {
        // Elements reach their data through the owning graph, so its open mode decides what may
        // change.
        CFxDbCustBlockGraphPtr graph = drawing.graph(OdDb::kForRead);
        EXPECT_NO_THROW(element->GetName());
        ASSERT_OD_ERROR(plain->SetName(L"Other"), eNotOpenForWrite)
            << "renaming through a graph open for read";
        // Setting the same name makes no change, so it needs no write access and does not throw.
        EXPECT_NO_THROW(plain->SetName(plain->GetName()));
        // An always-visible element ignores hiding, so this neither throws nor changes visibility.
        EXPECT_NO_THROW(element->SetVisible(false));
        EXPECT_TRUE(element->IsVisible());
        EXPECT_THROW(plain->SetVisible(false), OdError);
        // None of the calls above marked the graph as modified.
        EXPECT_FALSE(graph->isModified());
    }
    // The graph is closed once its pointer leaves scope, so even reading the name fails.
    EXPECT_THROW(plain->GetName(), OdError);
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        plain->SetVisible(false);
        EXPECT_FALSE(plain->IsVisible());
        EXPECT_TRUE(graph->isModified());
    }
}

TEST(ElementInstanceData, TheBaseValueIsTheVisibleFlagReadFromAnyIntegerType)
{
    registerClasses();
    TestElementPtr element = make<TestElement>();
    // With no context, the saved record is a single boolean: the visible flag.
    OdResBufPtr saved = element->SaveInstance(nullptr);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved->restype(), OdResBuf::kDxfBool);
    EXPECT_TRUE(saved->getBool());
    EXPECT_TRUE(saved->next().isNull());

    // An Int16 zero is read as not visible. The cursor moves one item on and leaves the real in
    // place.
    OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kDxfInt16, static_cast<OdInt16>(0));
    chain->setNext(OdResBuf::newRb(OdResBuf::kDxfReal, 2.5).get());
    OdResBufPtr cursor = chain;
    EXPECT_TRUE(element->LoadInstance(cursor, nullptr));
    EXPECT_FALSE(element->IsVisible());
    EXPECT_EQ(cursor, chain->next());

    OdResBufPtr text = OdResBuf::newRb(OdResBuf::kDxfText, OdString(L"x"));
    OdResBufPtr untouched = text;
    // A text item is not an integer, so loading fails and the cursor is left where it was.
    EXPECT_FALSE(element->LoadInstance(untouched, nullptr));
    EXPECT_EQ(untouched, text);
    OdResBufPtr empty;
    EXPECT_FALSE(element->LoadInstance(empty, nullptr));
}

TEST(ElementStretching, NothingToMoveAnswersTrueWithoutTransforming)
{
    registerClasses();
    TestElementPtr element = make<TestElement>();
    // Empty indices or a zero offset return true without calling Transform. A non-zero offset
    // leads to exactly one call.
    EXPECT_TRUE(element->StretchPoints(OdArray<int>(), OdGeVector3d(1, 0, 0), false));
    EXPECT_TRUE(element->StretchPoints(OdArray<int>{0}, OdGeVector3d(0, 0, 0), false));
    EXPECT_EQ(element->behaviour.transformCalls, 0);
    EXPECT_TRUE(element->StretchPoints(OdArray<int>{0}, OdGeVector3d(0, 2, 0), false));
    EXPECT_EQ(element->behaviour.transformCalls, 1);
}

TEST(ElementDefaults, BaseAnswersOfTheVirtualInterface)
{
    registerClasses();
    // The base class is created directly, so its default answers are checked without any
    // overrides.
    OdSmartPtr<CFxCustBlockElement> element = OdRxObjectImpl<CFxCustBlockElement>::createObject();
    EXPECT_EQ(element->GetBaseName(), L"Element");
    EXPECT_EQ(element->GetPriority(), CFxCustBlockElement::kPriorityNormal);
    EXPECT_FALSE(element->IsProxy());
    EXPECT_FALSE(element->IsUnique());
    EXPECT_FALSE(element->NeedEvaluate());
    EXPECT_FALSE(element->IsValid());
    EXPECT_TRUE(element->IsVisible());
    EXPECT_TRUE(element->GetStretchPoints().isEmpty());
    EXPECT_TRUE(CFxCustBlockElement::IsNullId(0));
    EXPECT_FALSE(CFxCustBlockElement::IsNullId(1));
    EXPECT_TRUE(element->GetBlockGraphId().isNull());
    EXPECT_EQ(element->isA(), CFxCustBlockElement::desc());
    EXPECT_EQ(CFxCustBlockElement::desc()->myParent(), OdRxObject::desc());
}
