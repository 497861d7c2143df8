// Graph evaluation: which elements run, the three passes and their modes, the constraint solve with
// the fixed paths and the evaluating-graph mark, the replay order by dependency and priority with
// cycles reported, and the per-insertion record written and read.
#include "../support/GraphTestSupport.h"

#include "AssertionRecorder.h"
#include "FxAssocNetworkUtils.h"

#include "FxCustBlockUtilsImpl.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "db/OdDbFullSubentPath.h"

#include <gtest/gtest.h>

using namespace graphtest;

namespace
{
using Calls = std::vector<std::string>;

/// An element that marks a sub-entity as fixed while it evaluates.
class FixingElement : public TestElement
{
public:
    // The path marked as fixed by each evaluation; the test sets it after the element is appended.
    OdDbFullSubentPath path;
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override
    {
        // The path is appended before the base evaluation runs, so it is collected during the
        // evaluate pass and before the solve that follows.
        GetBlockGraph()->AppendFixedPath(path);
        return TestElement::Evaluate(context);
    }
};

/// Stands in for the host's solver: answers as told and remembers what it was given.
struct SolverSpy
{
    // The value each solve returns; tests set it to false to see the solver's answer become the
    // result.
    bool answer = true;
    struct Call
    {
        OdDbDatabase* database;
        OdDbObjectId blockId;
        // Records only whether a constraint array was passed, not its contents.
        bool withConstraints;
        // Copied, because the array passed in is only borrowed for the duration of the call.
        OdArray<OdDbFullSubentPath> fixedPaths;
        // The graph the service reports as evaluating at the moment of the solve, or null when no
        // service exists.
        CFxDbCustBlockGraph* evaluating;
    };
    std::vector<Call> calls;
    CFxAssocNetworkUtils::Solver previous;

    SolverSpy()
    {
        // The lambda captures this, so each call is recorded in this spy. The solver it replaces
        // is kept so the destructor can put it back for later tests.
        previous = CFxAssocNetworkUtils::SetSolver([this](OdDbDatabase* database, const OdDbObjectId& blockId,
                                                          const OdArray<OdGeomConstraint*>* constraints,
                                                          const OdArray<OdDbFullSubentPath>* fixedPaths) {
            CFxCustBlockUtilsImpl* service = CFxCustBlockUtilsImpl::Get();
            calls.push_back({database, blockId, constraints != nullptr,
                             fixedPaths ? *fixedPaths : OdArray<OdDbFullSubentPath>(),
                             service ? service->GetEvaluatingGraph() : nullptr});
            return answer;
        });
    }
    ~SolverSpy() { CFxAssocNetworkUtils::SetSolver(previous); }
};

struct EvaluationTest : ::testing::Test
{
    // Members are built in declaration order: graph needs drawing, and service exists before the
    // solver spy is installed.
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    CFxCustBlockUtilsImpl service;
    SolverSpy solver;
    OdDbObjectId blockId = drawing.graphId; // any object of the drawing stands for the block

    void SetUp() override { calls().clear(); }

    // The priority is set before the element is appended. Elements get ids in the order they are
    // added, so the first element added is 1, the second 2, and so on.
    template <class T> OdSmartPtr<T> add(CFxCustBlockElement::Priority priority = CFxCustBlockElement::kPriorityNormal)
    {
        OdSmartPtr<T> element = make<T>();
        element->behaviour.priority = priority;
        graph->AppendNode(element);
        return element;
    }
    static void connect(CFxCustBlockElement* from, CFxCustBlockElement* to)
    {
        // The tests use this as a link from `from` to `to`: `to` depends on `from` and is ordered
        // after it.
        from->AddConnection(to->GetElementId(), false, true);
    }
    /// The calls of one kind ("Begin", "End", ...), in order.
    static Calls callsOf(const std::string& kind)
    {
        Calls matching;
        for (const std::string& call : calls())
        {
            // The prefix check includes the trailing space. For example, "Begin" matches "Begin 3
            // mode 4" on its first six characters, but would not match a longer kind that merely
            // starts with "Begin".
            if (call.compare(0, kind.size() + 1, kind + " ") == 0)
                matching.push_back(call);
        }
        return matching;
    }
};

// Turns a result-buffer chain into short tags so whole records can be compared. Text becomes
// "VERSION" or "text", integers and booleans their value, and reals "r" followed by their integer
// part; any other type becomes "?".
std::vector<std::string> describe(const OdResBuf* chain)
{
    std::vector<std::string> values;
    for (OdResBufPtr value(chain); !value.isNull(); value = value->next())
    {
        switch (value->restype())
        {
        case OdResBuf::kDxfText:
            values.push_back(value->getString() == L"VERSION" ? "VERSION" : "text");
            break;
        case OdResBuf::kDxfInt32:
            values.push_back(std::to_string(value->getInt32()));
            break;
        case OdResBuf::kDxfBool:
            values.push_back(value->getBool() ? "true" : "false");
            break;
        case OdResBuf::kDxfReal:
            values.push_back("r" + std::to_string(static_cast<int>(value->getDouble())));
            break;
        default:
            values.push_back("?");
        }
    }
    return values;
}

OdResBufPtr chainOf(std::initializer_list<OdResBufPtr> values)
{
    // The chain starts empty, and each value is appended through the same helper the graph code
    // uses.
    OdResBufPtr head;
    for (const OdResBufPtr& value : values)
        FxCustBlockResBuf::AppendChain(head, value);
    return head;
}

OdResBufPtr integer(int value)
{
    // The cast makes sure the 32-bit integer form of the buffer is built.
    return OdResBuf::newRb(OdResBuf::kDxfInt32, static_cast<OdInt32>(value));
}
} // namespace

TEST_F(EvaluationTest, WithNothingToEvaluateOnlyTheSolverRunsAndItsAnswerIsTheResult)
{
    add<TestElement>();
    solver.answer = false;
    // No element is flagged for evaluation, so no element call is logged. The third argument still
    // leads to exactly one solve, made without constraints while the graph is marked as
    // evaluating. The mark is cleared after the solve.
    EXPECT_FALSE(graph->Evaluate(blockId, true, true));
    EXPECT_TRUE(calls().empty());
    ASSERT_EQ(solver.calls.size(), 1u);
    EXPECT_EQ(solver.calls[0].database, drawing.db.get());
    EXPECT_EQ(solver.calls[0].blockId, blockId);
    EXPECT_FALSE(solver.calls[0].withConstraints);
    EXPECT_EQ(solver.calls[0].evaluating, graph.get());
    EXPECT_EQ(service.GetEvaluatingGraph(), nullptr);

    // With both flags off nothing runs, no solve happens and the result is true.
    EXPECT_TRUE(graph->Evaluate(blockId, false, false));
    EXPECT_EQ(solver.calls.size(), 1u);
}

TEST_F(EvaluationTest, AChangedParameterAndItsActionsRunInThreePassesParameterFirst)
{
    TestElementPtr unrelated = add<TestElement>();
    TestElementPtr firstAction = add<TestElement>();
    TestParameterPtr parameter = add<TestParameter>();
    TestElementPtr secondAction = add<TestElement>();
    // Ids are: unrelated 1, firstAction 2, parameter 3, secondAction 4. Only the changed parameter
    // and its two actions run, with the parameter first.
    connect(parameter, firstAction);
    connect(parameter, secondAction);
    parameter->behaviour.needEvaluate = true;
    unrelated->behaviour.needEvaluate = false;

    EXPECT_TRUE(graph->Evaluate(blockId, true, false));
    // Each pass finishes for all three elements before the next pass starts. A true second
    // argument gives mode 4.
    EXPECT_EQ(calls(), (Calls{"Begin 3 mode 4", "Begin 2 mode 4", "Begin 4 mode 4", "Evaluate 3 mode 4",
                              "Evaluate 2 mode 4", "Evaluate 4 mode 4", "End 3 mode 4", "End 2 mode 4",
                              "End 4 mode 4"}));
    calls().clear();
    parameter->behaviour.needEvaluate = true;
    graph->Evaluate(blockId, false, false);
    // With the second argument false, the same order runs in mode 0.
    EXPECT_EQ(callsOf("Begin"), (Calls{"Begin 3 mode 0", "Begin 2 mode 0", "Begin 4 mode 0"}));
}

TEST_F(EvaluationTest, SelectionTakesEverythingDownstreamOnceAndSkipsVanishedTargets)
{
    TestElementPtr a = add<TestElement>();
    TestElementPtr b = add<TestElement>();
    TestElementPtr c = add<TestElement>();
    TestElementPtr d = add<TestElement>();
    // Ids are a 1, b 2, c 3, d 4. The flagged elements 1 and 4 come first; then c is reached from
    // a and b from d. The b and c cycle adds nothing twice, and the missing target 42 is skipped.
    connect(d, b);
    connect(b, c);
    connect(c, b);
    connect(a, c);
    CFxCustBlockElementImpl::GetImpl(b.get())->AddConnection(42, false);
    d->behaviour.needEvaluate = true;
    a->behaviour.needEvaluate = true;
    graph->Evaluate(blockId, false, false);
    EXPECT_EQ(callsOf("Begin"), (Calls{"Begin 1 mode 0", "Begin 4 mode 0", "Begin 3 mode 0", "Begin 2 mode 0"}));
}

TEST_F(EvaluationTest, FixedPathsReachTheSolverAndLastOneEvaluation)
{
    OdSmartPtr<FixingElement> fixing = OdRxObjectImpl<FixingElement>::createObject();
    graph->AppendNode(fixing);
    // The path is an edge sub-entity, index 3, of the object standing in for the block.
    fixing->path = OdDbFullSubentPath(blockId, OdDb::kEdgeSubentType, 3);
    fixing->behaviour.needEvaluate = true;
    // The first solve gets the path and the second gets none, so fixed paths are not carried from
    // one evaluation into the next.
    graph->Evaluate(blockId, false, true);
    graph->Evaluate(blockId, false, true);
    ASSERT_EQ(solver.calls.size(), 2u);
    EXPECT_EQ(solver.calls[0].fixedPaths, (OdArray<OdDbFullSubentPath>{fixing->path}));
    EXPECT_TRUE(solver.calls[1].fixedPaths.isEmpty());
}

TEST_F(EvaluationTest, ResetTellsEveryElementWhetherToLeaveTheBlockAlone)
{
    add<TestElement>();
    add<TestParameter>();
    // Every element is reset in id order. True gives mode 1 and false gives mode 0.
    graph->Reset(blockId, true);
    graph->Reset(blockId, false);
    EXPECT_EQ(calls(), (Calls{"Reset 1 mode 1", "Reset 2 mode 1", "Reset 1 mode 0", "Reset 2 mode 0"}));
}

TEST_F(EvaluationTest, AReplayRunsChangedElementsByPriorityThenDependencyThenSettlesEverything)
{
    TestElementPtr move = add<TestElement>();
    TestElementPtr array = add<TestElement>(CFxCustBlockElement::kPriorityArray);
    TestParameterPtr basePoint = add<TestParameter>(CFxCustBlockElement::kPriorityBasePoint);
    TestParameterPtr parameter = add<TestParameter>();
    TestElementPtr driven = add<TestElement>();
    // Ids are: move 1, array 2, basePoint 3, parameter 4, driven 5. Priority puts the base point
    // first, then the array, then the parameter followed by its driven element, and the plain move
    // last.
    connect(parameter, driven);
    move->behaviour.needEvaluate = true;
    array->behaviour.needEvaluate = true;
    basePoint->behaviour.needEvaluate = true;
    parameter->behaviour.needEvaluate = true;

    // Ten begins are expected: five in the mode 3 replay pass and five in the mode 1 settling
    // pass, both in the same order.
    graph->EvaluateFromBlockDefinition(blockId, true, true);
    const Calls begins = callsOf("Begin");
    ASSERT_EQ(begins.size(), 10u);
    EXPECT_EQ(Calls(begins.begin(), begins.begin() + 5),
              (Calls{"Begin 3 mode 3", "Begin 2 mode 3", "Begin 4 mode 3", "Begin 5 mode 3", "Begin 1 mode 3"}));
    // Parameters apply their values in the settling pass only.
    const Calls evaluations = callsOf("Evaluate");
    EXPECT_EQ(Calls(evaluations.begin(), evaluations.begin() + 3),
              (Calls{"Evaluate 2 mode 3", "Evaluate 5 mode 3", "Evaluate 1 mode 3"}));
    EXPECT_EQ(Calls(begins.begin() + 5, begins.end()),
              (Calls{"Begin 3 mode 1", "Begin 2 mode 1", "Begin 4 mode 1", "Begin 5 mode 1", "Begin 1 mode 1"}));
    // The first solve runs without the evaluating mark and the settling solve runs with it.
    ASSERT_EQ(solver.calls.size(), 2u);
    EXPECT_EQ(solver.calls[0].evaluating, nullptr);
    EXPECT_EQ(solver.calls[1].evaluating, graph.get());

    calls().clear();
    // Even with both flags off the replay still solves, making three solves in all, and the base
    // point still comes first.
    graph->EvaluateFromBlockDefinition(blockId, false, false);
    EXPECT_EQ(solver.calls.size(), 3u);
    EXPECT_EQ(callsOf("Begin").front(), "Begin 3 mode 0");
}

TEST_F(EvaluationTest, ACycleIsReportedOnceAndBothElementsAreStillReplayed)
{
    TestElementPtr a = add<TestElement>();
    TestElementPtr b = add<TestElement>();
    connect(a, b);
    connect(b, a);
    a->behaviour.needEvaluate = true;
    mctest::AssertionRecorder recorder;
    graph->EvaluateFromBlockDefinition(blockId, false, false);
    // The a and b cycle is asserted once. Both elements still evaluate, first in mode 2 and then
    // in mode 0.
    EXPECT_EQ(recorder.expressions(), (std::vector<std::wstring>{L"!!!Cycle dependency!!!"}));
    EXPECT_EQ(callsOf("Evaluate"), (Calls{"Evaluate 1 mode 2", "Evaluate 2 mode 2", "Evaluate 1 mode 0",
                                          "Evaluate 2 mode 0"}));
}

TEST_F(EvaluationTest, DependencyOrderSkipsSuppressedConnectionsGripsAndReportsDanglingOnes)
{
    TestElementPtr late = add<TestElement>();
    TestElementPtr early = add<TestElement>();
    TestGripPtr grip = add<TestGrip>();
    TestElementPtr suppressor = add<TestElement>();
    // Ids are: late 1, early 2, grip 3, suppressor 4. Because early suppresses its link to 4, the
    // only dependency left between them is 4 before 2. The grip's links do not count, and late's
    // link to 42 is the single dangling report. This gives the order 4, 3, 2, 1.
    connect(early, late);
    connect(grip, early);
    connect(late, grip); // grips are no dependency: no cycle through the grip
    connect(suppressor, early);
    connect(early, suppressor);
    early->behaviour.suppressed = {suppressor->GetElementId()};
    CFxCustBlockElementImpl::GetImpl(late.get())->AddConnection(42, false);

    mctest::AssertionRecorder recorder;
    graph->EvaluateFromBlockDefinition(blockId, false, false);
    EXPECT_EQ(recorder.expressions(), (std::vector<std::wstring>{L"!!!Element was not removed properly!!!"}));
    EXPECT_EQ(callsOf("Begin"), (Calls{"Begin 4 mode 0", "Begin 3 mode 0", "Begin 2 mode 0", "Begin 1 mode 0"}));
}

TEST_F(EvaluationTest, LongChainsAreOrderedFromProducerToConsumer)
{
    std::vector<TestElementPtr> chain;
    // A chain of 2000 links checks that ordering over great depth still starts at the producer and
    // ends at the consumer.
    for (int i = 0; i < 2000; ++i)
    {
        chain.push_back(add<TestElement>());
        if (i > 0)
            connect(chain[static_cast<std::size_t>(i - 1)], chain.back());
    }
    graph->EvaluateFromBlockDefinition(blockId, false, false);
    const Calls begins = callsOf("Begin");
    ASSERT_EQ(begins.size(), 2000u);
    EXPECT_EQ(begins.front(), "Begin 1 mode 0");
    EXPECT_EQ(begins.back(), "Begin 2000 mode 0");
}

TEST_F(EvaluationTest, TheRecordListsEachElementWithItsValueCount)
{
    TestElementPtr first = add<TestElement>();
    TestElementPtr second = add<TestElement>();
    second->behaviour.instanceValues = {5, 6};
    second->SetVisible(false);
    const OdResBufPtr record = graph->SaveInstance(nullptr);
    // After the guid text come the element count 2, then each element's id, its value count and
    // its values. Element 1 has 1 value (its visibility) and element 2 has 3 (its visibility plus
    // 5 and 6). The record ends with the version entries.
    EXPECT_EQ(describe(record), (std::vector<std::string>{"text", "2", "1", "1", "true", "2", "3", "false", "r5",
                                                          "r6", "VERSION", "105"}));
    EXPECT_EQ(record->getString(), graph->GetGuid());
    // Saving element 2 as hidden does not affect the first element's visibility.
    EXPECT_TRUE(first->IsVisible());
}

TEST_F(EvaluationTest, ElementsWithoutValuesAreNotListed)
{
    class Silent : public TestElement
    {
    public:
        // An element that returns no record is left out, so the count is 1 and only id 2 appears.
        OdResBufPtr SaveInstance(CFxDbCustBlockGraphInstanceContext*) const override { return OdResBufPtr(); }
    };
    graph->AppendNode(OdRxObjectImpl<Silent>::createObject());
    add<TestElement>();
    EXPECT_EQ(describe(graph->SaveInstance(nullptr)),
              (std::vector<std::string>{"text", "1", "2", "1", "true", "VERSION", "105"}));
}

TEST_F(EvaluationTest, AnElementReadingFewerValuesThanItWroteDoesNotShiftTheNextOne)
{
    TestElementPtr first = add<TestElement>();
    TestElementPtr second = add<TestElement>();
    first->behaviour.instanceValues = {1, 2};
    second->behaviour.instanceValues = {3};
    const OdResBufPtr record = graph->SaveInstance(nullptr);
    // Element 1 reads none of the two values it wrote. The stored count lets the loader skip both,
    // so element 2 still reads 3.
    first->behaviour.readCount = 0;
    EXPECT_TRUE(graph->LoadInstance(record, nullptr));
    EXPECT_TRUE(first->behaviour.loadedValues.empty());
    EXPECT_EQ(second->behaviour.loadedValues, (std::vector<double>{3}));
}

TEST_F(EvaluationTest, ValuesOfARemovedElementAreSkipped)
{
    TestElementPtr first = add<TestElement>();
    TestElementPtr second = add<TestElement>();
    second->behaviour.instanceValues = {8};
    const OdResBufPtr record = graph->SaveInstance(nullptr);
    // The entry for removed id 1 no longer matches any element, and its values are skipped, so
    // element 2 still gets 8.
    graph->RemoveNode(first->GetElementId());
    EXPECT_TRUE(graph->LoadInstance(record, nullptr));
    EXPECT_EQ(second->behaviour.loadedValues, (std::vector<double>{8}));
}

TEST_F(EvaluationTest, LoadingCommitsTheValuesUnlessTheyAreToBeReplayed)
{
    TestParameterPtr parameter = add<TestParameter>();
    parameter->behaviour.instanceValues = {4};
    const OdResBufPtr record = graph->SaveInstance(nullptr);

    // Mode 0 commits at once: the parameter no longer needs evaluation, ends in mode 0 and is not
    // composed.
    CFxDbCustBlockGraphInstanceContext ordinary(drawing.db, 0);
    EXPECT_TRUE(graph->LoadInstance(record, &ordinary));
    EXPECT_FALSE(parameter->NeedEvaluate());
    EXPECT_EQ(callsOf("End"), (Calls{"End 1 mode 0"}));
    EXPECT_TRUE(callsOf("Compose").empty());

    calls().clear();
    // Mode 7 composes the values instead and leaves the parameter flagged for the replay.
    CFxDbCustBlockGraphInstanceContext replay(drawing.db, 7);
    EXPECT_TRUE(graph->LoadInstance(record, &replay));
    EXPECT_TRUE(parameter->NeedEvaluate());
    EXPECT_EQ(calls(), (Calls{"Compose 1"}));

    calls().clear();
    CFxDbCustBlockGraphInstanceContext beforeRedefinition(drawing.db, 5);
    // Saving with mode 5 decomposes the parameter before writing.
    graph->SaveInstance(&beforeRedefinition);
    EXPECT_EQ(calls(), (Calls{"Decompose 1"}));
}

TEST_F(EvaluationTest, MalformedRecordsAnswerFalseAndRefusalsAreReported)
{
    TestElementPtr first = add<TestElement>();
    TestElementPtr second = add<TestElement>();
    // Each case must fail. A null chain fails, as does text followed by a real with no count, a
    // count of 2 with only one element, a negative value count, and text where an id belongs.
    const struct
    {
        const char* name;
        OdResBufPtr record;
    } cases[] = {
        {"empty", OdResBufPtr()},
        {"no count", chainOf({OdResBuf::newRb(OdResBuf::kDxfText, OdString(L"{x}")), OdResBuf::newRb(40, 1.0)})},
        {"shorter than announced", chainOf({integer(2), integer(1), integer(1), OdResBuf::newRb(290, true)})},
        {"negative length", chainOf({integer(1), integer(1), integer(-1), OdResBuf::newRb(290, true)})},
        {"text for an id", chainOf({integer(1), OdResBuf::newRb(1, OdString(L"1")), integer(1)})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(graph->LoadInstance(c.record, nullptr));
    }

    // The first element refuses its values. The load is reported twice and answers false, yet the
    // second element still gets 9, so loading goes on past a refusal.
    first->behaviour.refuseInstance = true;
    second->behaviour.instanceValues = {9};
    const OdResBufPtr record = graph->SaveInstance(nullptr);
    mctest::AssertionRecorder recorder;
    EXPECT_FALSE(graph->LoadInstance(record, nullptr));
    EXPECT_EQ(recorder.expressions(), (std::vector<std::wstring>{L"bResult", L"bResult"}));
    EXPECT_EQ(second->behaviour.loadedValues, (std::vector<double>{9}));
}

TEST(EvaluationContexts, ModeBitsAnswerTheirQuestions)
{
    // Mode 7 answers all three questions true, and assignment carries the mode over. Mode 4 alone
    // does not ignore the block's entities.
    const CFxDbCustBlockGraphEvaluationContext evaluation(OdDbObjectId(), 7);
    EXPECT_TRUE(evaluation.IgnoreBlockEntities());
    EXPECT_TRUE(evaluation.IsAfterBlockRedefine());
    EXPECT_TRUE(evaluation.ModifyBlockReferences());
    CFxDbCustBlockGraphEvaluationContext copy(OdDbObjectId(), 0);
    copy = evaluation;
    EXPECT_EQ(copy.GetMode(), 7);
    EXPECT_FALSE(CFxDbCustBlockGraphEvaluationContext(OdDbObjectId(), 4).IgnoreBlockEntities());

    // Mode 5 needs no object ids, is not for evaluation and requires composing. Mode 0 needs
    // object ids, and mode 2 is for evaluation.
    const CFxDbCustBlockGraphInstanceContext save(nullptr, 5);
    EXPECT_FALSE(save.IsObjectIdRequired());
    EXPECT_FALSE(save.IsForEvaluate());
    EXPECT_TRUE(save.IsComposingRequired());
    const CFxDbCustBlockGraphInstanceContext ordinary(nullptr, 0);
    EXPECT_TRUE(ordinary.IsObjectIdRequired());
    EXPECT_TRUE(CFxDbCustBlockGraphInstanceContext(nullptr, 2).IsForEvaluate());
}
