// The graph's index of element names: counts, the first free generated number as names come and
// go, and the index kept in step with the elements on every path that changes them (appending,
// renaming, removing, moving, reading, copying, undo and abort).
#include "../support/GraphTestSupport.h"

#include "AssertionRecorder.h"

#include "database/FxDbCustBlockGraphImpl.h"
#include "database/FxDbCustBlockGraphNameIndex.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

using namespace graphtest;

namespace
{
const CFxDbCustBlockGraphNameIndex& indexOf(const CFxDbCustBlockGraph* graph)
{
    return CFxDbCustBlockGraphImpl::GetImpl(graph)->Names();
}

/// The names of the graph's elements as a pass over them sees them.
std::map<OdString, std::size_t> scannedNames(const CFxDbCustBlockGraph* graph)
{
    std::map<OdString, std::size_t> names;
    for (const auto& node : CFxDbCustBlockGraphImpl::GetImpl(graph)->m_nodes)
        ++names[CFxCustBlockElementImpl::GetImpl(node.second.get())->m_name];
    return names;
}

/// Whether the index says what a pass over the elements says about every name in probes and every
/// name the graph holds, and the generated name is the first free one.
::testing::AssertionResult inStep(const CFxDbCustBlockGraph* graph, std::set<OdString>& probes)
{
    const std::map<OdString, std::size_t> scanned = scannedNames(graph);
    for (const auto& entry : scanned)
        probes.insert(entry.first);
    for (const OdString& name : probes)
    {
        const auto found = scanned.find(name);
        const std::size_t expected = found == scanned.end() ? 0 : found->second;
        if (indexOf(graph).Count(name) != expected)
            return ::testing::AssertionFailure() << "\"" << name.toUtf8() << "\" counted "
                                                 << indexOf(graph).Count(name) << " times, carried " << expected;
    }
    int number = 1;
    while (scanned.count(OdString(L"Linear" + std::to_wstring(number))) != 0)
        ++number;
    const OdString generated = make<TestParameter>()->GenerateName(graph);
    if (generated != OdString(L"Linear" + std::to_wstring(number)))
        return ::testing::AssertionFailure() << "generated " << generated.toUtf8() << ", first free is Linear" << number;
    return ::testing::AssertionSuccess();
}

/// The element of graph with that name.
CFxCustBlockElementPtr named(const CFxDbCustBlockGraph* graph, const OdString& name)
{
    for (const auto& node : CFxDbCustBlockGraphImpl::GetImpl(graph)->m_nodes)
    {
        if (CFxCustBlockElementImpl::GetImpl(node.second.get())->m_name == name)
            return node.second;
    }
    return CFxCustBlockElementPtr();
}
} // namespace

TEST(GraphNameIndex, TheFirstFreeNumberFollowsNamesThatComeAndGo)
{
    enum Step
    {
        kAdd,
        kRemove,
        kAsk,
    };
    const struct
    {
        Step step;
        const wchar_t* name; ///< added or removed; the base asked for
        OdInt64 expected;    ///< the first free number after the base
    } steps[] = {
        {kAsk, L"Linear", 1},
        {kAdd, L"Linear1", 0},     {kAdd, L"Linear2", 0},   {kAdd, L"Linear3", 0},
        {kAsk, L"Linear", 4},
        {kRemove, L"Linear2", 0},  {kAsk, L"Linear", 2},    // a freed number comes back first
        {kAdd, L"Linear2", 0},     {kAsk, L"Linear", 4},    // and is skipped once it is taken again
        {kAdd, L"Linear12", 0},    {kAsk, L"Linear1", 1},   // "Linear11" is free
        {kAdd, L"Linear11", 0},    {kAsk, L"Linear1", 3},
        {kRemove, L"Linear11", 0}, {kAsk, L"Linear1", 1},   // freed for the base it belongs to
        {kAsk, L"Linear", 4},                               // and not for the other one
        {kAdd, L"Linear01", 0},    {kRemove, L"Linear1", 0}, {kRemove, L"Linear01", 0},
        {kAsk, L"Linear", 1},                               // "Linear01" is not number 1
        {kAdd, L"Linear1", 0},     {kAdd, L"Linear1", 0},   {kRemove, L"Linear1", 0},
        {kAsk, L"Linear", 4},                               // still carried once
    };
    CFxDbCustBlockGraphNameIndex names;
    int row = 0;
    for (const auto& s : steps)
    {
        SCOPED_TRACE("step " + std::to_string(++row));
        if (s.step == kAdd)
            names.Add(s.name);
        else if (s.step == kRemove)
            names.Remove(s.name);
        else
            EXPECT_EQ(names.FirstFreePlainNumber(s.name), s.expected);
    }
    EXPECT_EQ(names.Count(L"Linear1"), 1u);
    EXPECT_EQ(names.Count(L"Linear11"), 0u);

    mctest::AssertionRecorder recorder;
    names.Remove(L"Width");
    EXPECT_EQ(recorder.expressions(), (std::vector<std::wstring>{L"known"})) << "a name nobody carried";
    names.Clear();
    EXPECT_EQ(names.Count(L"Linear1"), 0u);
    EXPECT_EQ(names.FirstFreePlainNumber(L"Linear"), 1);
}

TEST(GraphNameIndex, TheIndexFollowsTheElementsOnEveryPath)
{
    Drawing drawing;
    Drawing other;
    OdDbDatabasePtr readBack;
    std::set<OdString> probes;
    const struct
    {
        const char* title;
        /// Changes the drawing's graph and answers the graph to look at afterwards.
        std::function<CFxDbCustBlockGraphPtr()> change;
    } paths[] = {
        {"appending",
         [&] {
             CFxDbCustBlockGraphPtr graph = drawing.graph();
             for (int i = 0; i < 4; ++i)
                 graph->AppendNode(make<TestParameter>());
             graph->AppendNode(make<TestElement>());
             return graph;
         }},
        {"renaming",
         [&] {
             CFxDbCustBlockGraphPtr graph = drawing.graph();
             named(graph, L"Linear2")->SetName(L"Width");
             named(graph, L"Linear3")->SetName(L"Linear1"); // two elements carry it now
             return graph;
         }},
        {"removing",
         [&] {
             CFxDbCustBlockGraphPtr graph = drawing.graph();
             graph->RemoveNode(named(graph, L"Width")->GetElementId());
             return graph;
         }},
        {"moving an element to another graph",
         [&] {
             CFxDbCustBlockGraphPtr graph = drawing.graph();
             CFxDbCustBlockGraphPtr target = other.graph();
             target->AppendNode(named(graph, L"Linear4"));
             std::set<OdString> targetProbes = probes;
             EXPECT_TRUE(inStep(target, targetProbes)) << "the graph it went to";
             return graph;
         }},
        {"undoing a rename, a removal and an append",
         [&] {
             drawing.db->startUndoRecord();
             {
                 CFxDbCustBlockGraphPtr graph = drawing.graph();
                 named(graph, L"Element1")->SetName(L"Linear2");
                 graph->RemoveNode(named(graph, L"Linear1")->GetElementId());
                 graph->AppendNode(make<TestParameter>());
             }
             drawing.db->undo();
             return drawing.graph();
         }},
        {"aborting a transaction",
         [&] {
             drawing.db->startTransaction();
             {
                 CFxDbCustBlockGraphPtr graph = drawing.graph();
                 named(graph, L"Element1")->SetName(L"Linear5");
                 graph->AppendNode(make<TestParameter>());
             }
             drawing.db->abortTransaction();
             return drawing.graph();
         }},
        {"reading the drawing back",
         [&] {
             readBack = reloaded(savedBytes(drawing.db));
             return CFxDbCustBlockGraph::cast(readBack->getOdDbObjectId(drawing.graphId.getHandle()).openObject());
         }},
        {"renaming and appending in a graph read back before any name was asked for",
         [&] {
             CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(
                 readBack->getOdDbObjectId(drawing.graphId.getHandle()).openObject(OdDb::kForWrite));
             named(graph, L"Element1")->SetName(L"Linear7");
             graph->AppendNode(make<TestParameter>());
             return graph;
         }},
        {"copying the graph", [&] { return CFxDbCustBlockGraph::cast(drawing.graph()->clone()); }},
    };
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.title);
        const CFxDbCustBlockGraphPtr graph = path.change();
        ASSERT_FALSE(graph.isNull());
        EXPECT_TRUE(inStep(graph, probes));
    }
}
