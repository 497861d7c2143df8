// Filing of the block graph object: drawings saved and read back, elements of unknown classes kept
// byte for byte, graphs of other format versions written back unchanged and upgraded once changed,
// the settings element per version, the newer-version warning and the DXF form.
#include "../support/GraphTestSupport.h"

#include "AssertionRecorder.h"
#include "DxfRecord.h"

#include "FxCustBlockUtilsImpl.h"
#include "database/FxCustBlockProxyElement.h"
#include "database/FxCustBlockProxyElementImpl.h"
#include "database/FxCustBlockSettingsElement.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "db/OdDbBinaryFiler.h"
#include "io/OdFlatMemStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace graphtest;

namespace graphtest
{
/// An element class that a reader may not know.
class TransientElement : public Logged<CFxCustBlockElement>
{
    OD_RX_DECLARE_MEMBERS(TransientElement);
};
GRAPHTEST_RX_DEFINE_NAMED(TransientElement, CFxCustBlockElement, L"TransientElement")
} // namespace graphtest

namespace
{
CFxDbCustBlockGraphImpl* dataOf(CFxDbCustBlockGraph* graph)
{
    return CFxDbCustBlockGraphImpl::GetImpl(graph);
}

/// The graph object of a drawing read back from bytes (its only graph).
CFxDbCustBlockGraphPtr graphOf(const OdDbDatabasePtr& db, const OdDbObjectId& graphId,
                               OdDb::OpenMode mode = OdDb::kForRead)
{
    // Looks the graph up by handle, because an object id from the first drawing means nothing in a
    // database read back from bytes, while handles are kept when a drawing is saved and read.
    return CFxDbCustBlockGraph::cast(db->getOdDbObjectId(graphId.getHandle()).openObject(mode));
}

std::string dxfOf(const CFxDbCustBlockGraph* graph, OdDbDatabase* db)
{
    // Writes the graph's DXF fields as text through DxfRecord, so two DXF forms can be compared as
    // plain strings.
    return mctest::DxfRecord::of(graph, db).text();
}

OdResult readDxf(CFxDbCustBlockGraph* graph, const std::string& text, OdDbDatabase* db)
{
    // Feeds DXF text to the graph's reader and passes back its result code, which the tests
    // compare with eOk or eBadDxfSequence.
    return mctest::DxfRecord(text).readInto(graph, db);
}

/// A drawing whose graph holds a parameter driving an element through a grip, with a payload each.
struct FiledDrawing : Drawing
{
    FiledDrawing()
    {
        CFxDbCustBlockGraphPtr g = graph();
        TestParameterPtr parameter = make<TestParameter>();
        TestGripPtr grip = make<TestGrip>();
        TestElementPtr element = make<TestElement>();
        // Appended in this order, the parameter, grip and element take ids 1, 2 and 3, which the
        // tests below use to look nodes up by number.
        g->AppendNode(parameter);
        g->AppendNode(grip);
        g->AppendNode(element);
        parameter->payload = 11;
        element->payload = 33;
        // A soft pointer to the graph itself gives the filer a real id to write and translate
        // back, checked later by handle.
        element->softPointers = {graphId};
        parameter->AddConnection(grip->GetElementId(), true, false);
        // After reading, the element is expected to report this link as HasConnection(1, true,
        // false), the flags seen from its own side.
        parameter->AddConnection(element->GetElementId(), false, true);
        // The graph's own id is used as its block definition id, so a non-null id is filed and can
        // be compared by handle after reading.
        g->SetBlockDefinitionId(graphId);
    }
};
} // namespace

TEST(GraphFiling, ADrawingReadBackHoldsTheSameGraph)
{
    FiledDrawing drawing;
    const std::vector<OdUInt8> bytes = savedBytes(drawing.db);
    OdDbDatabasePtr copy = reloaded(bytes);
    ASSERT_FALSE(copy.isNull());
    CFxDbCustBlockGraphPtr original = drawing.graph(OdDb::kForRead);
    CFxDbCustBlockGraphPtr graph = graphOf(copy, drawing.graphId);
    ASSERT_FALSE(graph.isNull());
    // The ids come back in the order they were appended.
    EXPECT_EQ(graph->GetAllNodeIds(), (OdArray<int>{1, 2, 3}));
    EXPECT_EQ(graph->GetGuid(), original->GetGuid());
    EXPECT_EQ(graph->GetBlockDefinitionId().getHandle(), drawing.graphId.getHandle());
    TestElementPtr element = TestElement::cast(graph->GetNode(3));
    ASSERT_FALSE(element.isNull());
    EXPECT_EQ(element->payload, 33);
    ASSERT_EQ(element->softPointers.size(), 1u);
    // Compared by handle because the read-back drawing has its own object ids.
    EXPECT_EQ(element->softPointers[0].getHandle(), drawing.graphId.getHandle());
    EXPECT_TRUE(element->HasConnection(1, true, false));
    EXPECT_EQ(TestParameter::cast(graph->GetNode(1))->payload, 11);
    // The name given to the element in the first drawing is the one filed and read, not one made
    // again on reading.
    EXPECT_EQ(element->GetName(), original->GetNode(3)->GetName());
    // Saving the read-back drawing gives the same bytes, so one read and write loses nothing.
    EXPECT_EQ(savedBytes(copy), bytes);
}

TEST(GraphFiling, AnElementOfAnUnknownClassSurvivesReadingAndWritingUnchanged)
{
    registerClasses();
    // The class is registered while the drawing is built and saved, so the element is written
    // under its own class name.
    TransientElement::rxInit();
    Drawing drawing;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        graph->AppendNode(make<TestElement>());
        OdSmartPtr<TransientElement> unknown = make<TransientElement>();
        unknown->payload = 77;
        // Two soft pointers, so the proxy can be checked to keep their count.
        unknown->softPointers = {drawing.graphId, drawing.graphId};
        graph->AppendNode(unknown);
        unknown->SetName(L"Mystery");
        unknown->AddConnection(1, true, false);
    }
    const std::vector<OdUInt8> bytes = savedBytes(drawing.db);
    // Unregistering before the read makes the reader meet a class name it cannot create.
    TransientElement::rxUninit();

    OdDbDatabasePtr withoutClass = reloaded(bytes);
    ASSERT_FALSE(withoutClass.isNull());
    {
        CFxDbCustBlockGraphPtr graph = graphOf(withoutClass, drawing.graphId);
        // Node 2 comes back as a proxy element that keeps the original class name, id, name,
        // connection and soft pointers.
        CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::cast(graph->GetNode(2));
        ASSERT_FALSE(proxy.isNull());
        EXPECT_EQ(proxy->GetOriginalClassName(), L"TransientElement");
        EXPECT_EQ(proxy->GetName(), L"Mystery");
        EXPECT_EQ(proxy->GetElementId(), 2);
        EXPECT_TRUE(proxy->HasConnection(1, true, false));
        EXPECT_EQ(proxy->GetSoftPointerIds().size(), 2u);
        // A proxy alone is enough to make the graph non-empty.
        EXPECT_FALSE(graph->IsEmpty());
    }
    // The proxy writes back the bytes it read, so the saved drawing equals the first one byte for
    // byte.
    EXPECT_EQ(savedBytes(withoutClass), bytes);

    TransientElement::rxInit();
    // With the class registered again, the bytes the proxy wrote turn back into a real
    // TransientElement with its payload.
    OdDbDatabasePtr withClass = reloaded(savedBytes(withoutClass));
    OdSmartPtr<TransientElement> back = TransientElement::cast(graphOf(withClass, drawing.graphId)->GetNode(2));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->payload, 77);
    // Unregistered again, so later tests do not find the class.
    TransientElement::rxUninit();
}

TEST(GraphFiling, AGraphOfAnotherVersionIsWrittenBackUnchangedUntilItIsChanged)
{
    FiledDrawing drawing;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        // Set through the implementation, which leaves no change record, so the drawing is saved
        // as a minor version 3 graph.
        dataOf(graph)->m_minorVersion = 3;
    }
    const std::vector<OdUInt8> bytes = savedBytes(drawing.db);
    OdDbDatabasePtr copy = reloaded(bytes);
    ASSERT_FALSE(copy.isNull());
    {
        CFxDbCustBlockGraphPtr graph = graphOf(copy, drawing.graphId);
        EXPECT_EQ(graph->GetMinorVersion(), 3);
        // The elements keep their read form: what they would write now does not matter.
        TestElement::cast(graph->GetNode(3))->payload = 1000;
    }
    // Equality with the first bytes shows that an unchanged graph of another version is written
    // from its read form.
    EXPECT_EQ(savedBytes(copy), bytes);
    {
        CFxDbCustBlockGraphPtr graph = graphOf(copy, drawing.graphId, OdDb::kForWrite);
        // Renaming through a graph opened for write leaves a change record, so closing it upgrades
        // the graph to minor version 5.
        graph->GetNode(1)->SetName(L"Changed");
    }
    EXPECT_EQ(graphOf(copy, drawing.graphId)->GetMinorVersion(), 5);
    OdDbDatabasePtr upgraded = reloaded(savedBytes(copy));
    CFxDbCustBlockGraphPtr graph = graphOf(upgraded, drawing.graphId);
    EXPECT_EQ(graph->GetMinorVersion(), 5);
    // Once upgraded, the element is written from its live state, so the payload of 1000 set
    // earlier now reaches the file.
    EXPECT_EQ(TestElement::cast(graph->GetNode(3))->payload, 1000);
    EXPECT_EQ(graph->GetNode(1)->GetName(), L"Changed");
}

TEST(GraphFiling, AnOldGraphWithACyclingListGetsASettingsElementAndTheCurrentVersion)
{
    Drawing drawing;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        graph->AppendNode(make<TestGrip>());
        graph->AppendNode(make<TestGrip>());
        dataOf(graph)->m_majorVersion = 0;
        dataOf(graph)->m_minorVersion = 4;
        // Makes the graph look like a version 0.4 graph that holds the cycling list itself, with
        // no settings element.
        dataOf(graph)->m_cyclingList = {2, 1};
    }
    OdDbDatabasePtr copy = reloaded(savedBytes(drawing.db));
    ASSERT_FALSE(copy.isNull());
    {
        CFxDbCustBlockGraphPtr graph = graphOf(copy, drawing.graphId);
        // Reading upgrades the graph to version 1.5.
        EXPECT_EQ(graph->GetMajorVersion(), 1);
        EXPECT_EQ(graph->GetMinorVersion(), 5);
        EXPECT_EQ(graph->GetCyclingOrder(false), (OdArray<int>{2, 1}));
        // A settings element is created to hold the list, taking id 3 after the two grips.
        EXPECT_FALSE(CFxCustBlockSettingsElement::cast(graph->GetNode(3)).isNull());
    }
    OdDbDatabasePtr again = reloaded(savedBytes(copy));
    // The list survives a second save and read, now that it sits in the settings element.
    EXPECT_EQ(graphOf(again, drawing.graphId)->GetCyclingOrder(false), (OdArray<int>{2, 1}));
}

TEST(GraphFiling, AnOldGraphsOwnCyclingListIsTheOneItHoldsWhateverASettingsElementSays)
{
    Drawing drawing;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        graph->AppendNode(make<TestGrip>());
        graph->AppendNode(make<TestGrip>());
        // The settings element is appended while the graph is still at the current version.
        graph->AppendNode(make<CFxCustBlockSettingsElement>());
    }
    OdStaticRxObject<OdMemoryStream> written;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        dataOf(graph)->m_majorVersion = 0;
        dataOf(graph)->m_minorVersion = 4;
        dataOf(graph)->m_cyclingList = {2, 1};
        // A copy filer writes the fields into memory only, without saving the drawing.
        OdStaticRxObject<OdDbBinaryFiler> out(&written, OdDb::kCopyFiler, drawing.db);
        // Writes a version 0.4 graph that has both a settings element and its own list.
        graph->dwgOutFields(&out);
    }
    // The settings element says 2, 1; the graph's own list, filed last, is made to say 1, 2.
    std::vector<OdUInt8> bytes(written.data(), written.data() + written.size());
    const OdUInt8 ownList[] = {1, 0, 0, 0, 2, 0, 0, 0};
    // Overwrites exactly the final eight bytes, so the test relies on the graph's own list being
    // the last thing dwgOutFields writes and on that list holding two entries.
    std::copy(std::begin(ownList), std::end(ownList), bytes.end() - 8);

    CFxDbCustBlockGraphPtr read = CFxDbCustBlockGraph::createObject();
    OdStaticRxObject<OdFlatMemStream> in(bytes.data(), bytes.size());
    OdStaticRxObject<OdDbBinaryFiler> filer(&in, OdDb::kCopyFiler, drawing.db);
    ASSERT_EQ(read->dwgInFields(&filer), eOk);
    // The list read from the graph's own field wins over the one the settings element held.
    EXPECT_EQ(read->GetCyclingOrder(false), (OdArray<int>{1, 2}));
}

TEST(GraphFiling, TheSettingsElementFilesWhatTheGraphVersionHolds)
{
    const struct
    {
        // Minor version the graph is given before it is saved.
        int minor;
        bool orderMap;
        // Whether that version's settings element files the current visibility parameter; when it
        // does not, the value reads back as 0.
        bool visibility;
    } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}, {5, true, true}};
    for (const auto& c : cases)
    {
        // Labels any failure with the minor version of the case.
        SCOPED_TRACE(c.minor);
        Drawing drawing;
        {
            CFxDbCustBlockGraphPtr graph = drawing.graph();
            graph->AppendNode(make<CFxCustBlockSettingsElement>());
        }
        {
            // Set apart from the append: a graph closed with change records is upgraded.
            CFxDbCustBlockGraphPtr graph = drawing.graph();
            // Set through the implementation in a separate open, so no change record upgrades the
            // graph before it is saved.
            CFxDbCustBlockGraphImpl* data = dataOf(graph);
            data->m_minorVersion = c.minor;
            data->m_cyclingList = {7, 8};
            data->m_parameterOrder = {{3, 2}, {1, 1}};
            data->m_currentVisibilityParameter = 9;
        }
        // The order map is filled from the parameters when a graph is written: none here.
        const std::vector<OdUInt8> bytes = savedBytes(drawing.db);
        OdDbDatabasePtr copy = reloaded(bytes);
        ASSERT_FALSE(copy.isNull());
        CFxDbCustBlockGraphImpl* data = dataOf(graphOf(copy, drawing.graphId));
        // The cycling list comes back for every version in the table, minor 1 included.
        EXPECT_EQ(data->m_cyclingList, (OdArray<int>{7, 8}));
        EXPECT_TRUE(data->m_parameterOrder.empty());
        EXPECT_EQ(data->m_currentVisibilityParameter, c.visibility ? 9 : 0);
        // Each version's graph is written back byte for byte as it was read.
        EXPECT_EQ(savedBytes(copy), bytes);
    }
}

TEST(GraphFiling, ASettingsElementThatCannotReadItsBytesLeavesTheGraphsValuesAlone)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    graph->AppendNode(make<CFxCustBlockSettingsElement>());
    CFxDbCustBlockGraphImpl* data = dataOf(graph);
    data->m_cyclingList = {7, 8};
    // Builds a proxy from the settings element's filed bytes, captured while the list is {7, 8}.
    CFxCustBlockProxyElementPtr proxy = CFxCustBlockProxyElement::CreateProxyFromElement(graph->GetNode(1), graph);
    // The count and the first id of the list, but not the second one.
    auto* proxyData = static_cast<CFxCustBlockProxyElementImpl*>(CFxCustBlockElementImpl::GetImpl(proxy.get()));
    // The element rebuilt from these bytes runs out of data partway through the list.
    proxyData->m_data.resize(8);

    data->m_cyclingList = {1, 2, 3};
    // New values are set after the proxy was made, so any partly read value would overwrite them
    // and show up below.
    data->m_currentVisibilityParameter = 4;
    // Rebuilding fails and returns a null element.
    EXPECT_TRUE(proxy->CreateElement(graph).isNull());
    EXPECT_EQ(data->m_cyclingList, (OdArray<int>{1, 2, 3}));
    // Neither the list nor the visibility parameter is touched by the failed read.
    EXPECT_EQ(data->m_currentVisibilityParameter, 4);
}

TEST(GraphFiling, TheOrderMapOfAVersionTwoGraphSetsTheParameterOrders)
{
    Drawing drawing;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        graph->AppendNode(make<TestParameter>());
        graph->AppendNode(make<TestParameter>());
        graph->AppendNode(make<CFxCustBlockSettingsElement>());
        TestParameter::cast(graph->GetNode(1))->SetOrder(2);
        TestParameter::cast(graph->GetNode(2))->SetOrder(1);
    }
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        dataOf(graph)->m_majorVersion = 2;
        // Set through the implementation after the orders, so the graph is saved as version 2.0
        // without an upgrade.
        dataOf(graph)->m_minorVersion = 0;
    }
    OdDbDatabasePtr copy = reloaded(savedBytes(drawing.db));
    CFxDbCustBlockGraphPtr graph = graphOf(copy, drawing.graphId);
    // The test parameter does not file its order: it comes from the settings element's map.
    EXPECT_EQ(TestParameter::cast(graph->GetNode(1))->GetOrder(), 2);
    EXPECT_EQ(TestParameter::cast(graph->GetNode(2))->GetOrder(), 1);
    // The map read back is keyed by element id with each parameter's order as value: element 1 has
    // order 2 and element 2 has order 1.
    EXPECT_EQ((dataOf(graph)->m_parameterOrder), (std::map<int, int>{{1, 2}, {2, 1}}));
}

TEST(GraphFiling, AStoredLastIdBelowOneReadsBackAsOne)
{
    Drawing drawing;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        dataOf(graph)->m_lastElementId = 0;
    }
    OdDbDatabasePtr copy = reloaded(savedBytes(drawing.db));
    // A stored counter of 0 is raised to 1 on reading.
    EXPECT_EQ(dataOf(graphOf(copy, drawing.graphId))->m_lastElementId, 1);
}

TEST(GraphFiling, ADrawingWithAGraphOfANewerVersionIsFlaggedForAWarning)
{
    Drawing drawing;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        // Minor version 6 is above the 5 that a new graph gets.
        dataOf(graph)->m_minorVersion = 6;
    }
    const std::vector<OdUInt8> bytes = savedBytes(drawing.db);
    {
        OdDbDatabasePtr withoutService = reloaded(bytes);
        // Without the utilities service, a drawing holding a newer graph still reads.
        EXPECT_FALSE(withoutService.isNull());
    }
    CFxCustBlockUtilsImpl service;
    OdDbDatabasePtr copy = reloaded(bytes);
    // With the service created before the read, it reports 1 for that drawing.
    EXPECT_EQ(service.GetWarning(copy.get()), 1u);
    // A copy made in memory is no drawing being opened.
    CFxDbCustBlockGraphPtr clone = CFxDbCustBlockGraph::cast(drawing.graph(OdDb::kForRead)->clone());
    // The drawing the clone came from reports 0.
    EXPECT_EQ(service.GetWarning(drawing.db.get()), 0u);
    // The clone keeps minor version 6 rather than being changed to the current one.
    EXPECT_EQ(clone->GetMinorVersion(), 6);
}

TEST(GraphFiling, AClonedGraphCarriesEveryElementAndKeepsItsDatabase)
{
    FiledDrawing drawing;
    CFxDbCustBlockGraphPtr original = drawing.graph(OdDb::kForRead);
    CFxDbCustBlockGraphPtr clone = CFxDbCustBlockGraph::cast(original->clone());
    ASSERT_FALSE(clone.isNull());
    // The clone is not resident in the database, but still refers to it.
    EXPECT_FALSE(clone->isDBRO());
    EXPECT_EQ(clone->database(), drawing.db.get());
    EXPECT_EQ(clone->GetAllNodeIds(), original->GetAllNodeIds());
    EXPECT_EQ(clone->GetGuid(), original->GetGuid());
    EXPECT_EQ(TestElement::cast(clone->GetNode(3))->payload, 33);
    // The clone's elements are new objects, not shared with the original.
    EXPECT_NE(clone->GetNode(3), original->GetNode(3));
}

TEST(GraphFiling, HostileElementRecordsAreRefusedOrDropped)
{
    FiledDrawing drawing;
    {
        CFxDbCustBlockGraphPtr graph = drawing.graph();
        // Three elements claiming ids 1, 0 and -4: only the first is kept.
        CFxCustBlockElementImpl::GetImpl(graph->GetNode(2).get())->m_elementId = 0;
        // Element ids are forced through the implementation, past the checks of the public
        // methods.
        CFxCustBlockElementImpl::GetImpl(graph->GetNode(3).get())->m_elementId = -4;
    }
    OdDbDatabasePtr copy = reloaded(savedBytes(drawing.db));
    ASSERT_FALSE(copy.isNull());
    // The drawing still reads, with only element 1 kept.
    EXPECT_EQ(graphOf(copy, drawing.graphId)->GetAllNodeIds(), (OdArray<int>{1}));
}

TEST(GraphFiling, TheDxfFormRoundTrips)
{
    FiledDrawing drawing;
    CFxDbCustBlockGraphPtr original = drawing.graph(OdDb::kForRead);
    const std::string text = dxfOf(original, drawing.db);
    // The class marker appears in the text.
    EXPECT_NE(text.find("FxDbCustBlockGraph"), std::string::npos);

    CFxDbCustBlockGraphPtr copy = CFxDbCustBlockGraph::createObject();
    ASSERT_EQ(readDxf(copy, text, drawing.db), eOk);
    EXPECT_EQ(copy->GetAllNodeIds(), (OdArray<int>{1, 2, 3}));
    EXPECT_EQ(copy->GetGuid(), original->GetGuid());
    // Compared as ids directly, because the copy is read into the same database.
    EXPECT_EQ(copy->GetBlockDefinitionId(), drawing.graphId);
    EXPECT_EQ(TestElement::cast(copy->GetNode(3))->payload, 33);
    EXPECT_EQ(TestElement::cast(copy->GetNode(3))->softPointers, (OdArray<OdDbObjectId>{drawing.graphId}));
    // Writing the copy gives exactly the first text.
    EXPECT_EQ(dxfOf(copy, drawing.db), text);
}

TEST(GraphFiling, AWrongDxfGroupCodeAnswers69AndAMissingMarkerIsReported)
{
    FiledDrawing drawing;
    const std::string text = dxfOf(drawing.graph(OdDb::kForRead), drawing.db);
    // The subclass marker, group code 100, followed by the class name.
    const std::string marker = "100\nFxDbCustBlockGraph\n";
    const std::size_t markerAt = text.find(marker);
    ASSERT_NE(markerAt, std::string::npos);

    std::string wrongCode = text;
    // Replaces the three characters after the marker, the group code of the next field, with "
    // 91".
    wrongCode.replace(markerAt + marker.size(), 3, " 91");
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    EXPECT_EQ(readDxf(graph, wrongCode, drawing.db), eBadDxfSequence);

    // Cuts the text before its last subclass marker, so the reader runs out of groups.
    const std::string truncated = text.substr(0, text.rfind("100\n"));
    EXPECT_EQ(readDxf(graph, truncated, drawing.db), eBadDxfSequence);

    std::string withoutMarker = text;
    withoutMarker.erase(markerAt, marker.size());
    // The recorder collects assertion expressions raised while it exists.
    mctest::AssertionRecorder recorder;
    EXPECT_EQ(readDxf(graph, withoutMarker, drawing.db), eOk);
    // Reading without the marker still succeeds but raises one assertion with the expression "0".
    EXPECT_EQ(recorder.expressions(), (std::vector<std::wstring>{L"0"}));
    EXPECT_EQ(graph->GetAllNodeIds(), (OdArray<int>{1, 2, 3}));
}

TEST(GraphFiling, AnOldDxfGraphWithoutGuidGetsAFreshOne)
{
    Drawing drawing;
    CFxDbCustBlockGraphPtr graph = drawing.graph();
    dataOf(graph)->m_majorVersion = 0;
    dataOf(graph)->m_minorVersion = 1;
    const std::string text = dxfOf(graph, drawing.db);
    // The DXF form of a version 0.1 graph holds no guid.
    EXPECT_EQ(text.find(graph->GetGuid().toUtf8()), std::string::npos);
    CFxDbCustBlockGraphPtr copy = CFxDbCustBlockGraph::createObject();
    const OdString before = copy->GetGuid();
    ASSERT_EQ(readDxf(copy, text, drawing.db), eOk);
    // Reading makes a new guid, different from both the one the copy had and the first graph's.
    EXPECT_NE(copy->GetGuid(), before);
    EXPECT_NE(copy->GetGuid(), graph->GetGuid());
    // DXF reading keeps minor version 1 instead of upgrading it.
    EXPECT_EQ(copy->GetMinorVersion(), 1);
}
