// Graph audit: the element map, the cycling list, the id counter and version, the elements'
// connections, and the steps that go through the drawing's block storage (owner, registration,
// stored instance data, the block instances of the master block).
#include "../support/GraphTestSupport.h"

#include "database/FxDbCustBlockGraphImpl.h"
#include "database/FxDbCustBlockStorage.h"

#include "db/OdDbAuditInfo.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"

#include <gtest/gtest.h>

using namespace graphtest;

namespace
{
// Adds a block table record with the given name and returns its new id. The table is opened for
// write through a temporary pointer, which is released at the end of the statement.
OdDbObjectId addBlock(OdDbDatabase* db, const OdString& name)
{
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    return OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite))->add(record);
}

/// A drawing whose block "DOOR" is a master: its graph is owned by the storage.
struct AuditTest : ::testing::Test
{
    // The drawing is created anew for each test, so registrations and graphs from earlier tests do
    // not carry over.
    OdDbDatabasePtr db;
    // graphId is whatever the storage reports as the master graph of blockId right after
    // registration.
    OdDbObjectId blockId, graphId;

    void SetUp() override
    {
        // The classes are registered before the database exists so the custom graph and element
        // objects can be created in it. The call log is shared by all tests and is cleared so each
        // test sees only its own calls.
        registerClasses();
        calls().clear();
        db = OdDbDatabase::createObject();
        blockId = addBlock(db, L"DOOR");
        CFxDbCustBlockStoragePtr store = storage();
        // A null second id is passed, and the storage is expected to accept the block as a master
        // and give it a graph of its own.
        EXPECT_TRUE(store->AppendMasterBlock(blockId, OdDbObjectId()));
        store->GetMasterBlockGraphId(blockId, graphId);
    }

    // Each call opens the storage again, so no test keeps the storage open across an audit unless
    // it holds the returned pointer.
    CFxDbCustBlockStoragePtr storage() const
    {
        return CFxDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
    }

    CFxDbCustBlockGraphPtr graph(OdDb::OpenMode mode = OdDb::kForWrite) const
    {
        return CFxDbCustBlockGraph::cast(graphId.openObject(mode));
    }

    // The record itself is thrown away; only whether the storage holds one for the id matters.
    bool stored(const OdDbObjectId& id) const
    {
        OdResBufPtr data;
        return storage()->GetStoredCustomData(id, data);
    }

    // The fix flag decides whether the audit only counts errors or also repairs them. The info is
    // returned by value so its error and repair counters can be checked after the call.
    static OdDbAuditInfo audited(CFxDbCustBlockGraph* graph, bool fix)
    {
        OdDbAuditInfo info(fix);
        graph->audit(&info);
        return info;
    }
};
} // namespace

TEST_F(AuditTest, ACleanGraphHasNoErrorsAndItsRecordIsStoredWhenFixing)
{
    CFxDbCustBlockGraphPtr g = graph();
    g->AppendNode(make<TestElement>());
    // A read-only audit of a sound graph must neither report anything nor write the graph's values
    // to the storage.
    OdDbAuditInfo check = audited(g, false);
    EXPECT_EQ(check.numErrors(), 0);
    EXPECT_FALSE(stored(blockId));

    // Only the repairing audit stores the master's record. The logged reset of element 1 in mode 0
    // shows the elements were reset as part of writing it.
    OdDbAuditInfo fix = audited(g, true);
    EXPECT_EQ(fix.numErrors(), 0);
    EXPECT_TRUE(stored(blockId));
    EXPECT_NE(std::find(calls().begin(), calls().end(), "Reset 1 mode 0"), calls().end());
}

TEST_F(AuditTest, MapEntriesWithAWrongOrNoElementAreCountedAndFixed)
{
    CFxDbCustBlockGraphPtr g = graph();
    g->AppendNode(make<TestElement>());
    g->AppendNode(make<TestElement>());
    CFxDbCustBlockGraphImpl* data = CFxDbCustBlockGraphImpl::GetImpl(g.get());
    // Entry 2 now holds an element whose own id says 5: the first of two errors.
    CFxCustBlockElementImpl::GetImpl(data->m_nodes[2].get())->m_elementId = 5;
    // Indexing the map creates key 7 with a null element: the second error.
    data->m_nodes[7] = CFxCustBlockElementPtr();

    OdDbAuditInfo check = audited(g, false);
    EXPECT_EQ(check.numErrors(), 2);
    EXPECT_EQ(check.numFixes(), 0);
    // The repair drops key 7 and gives element 2 back the id of its key, leaving ids {1, 2}. A
    // later read-only audit then finds nothing.
    OdDbAuditInfo fix = audited(g, true);
    EXPECT_EQ(fix.numErrors(), 2);
    EXPECT_EQ(fix.numFixes(), 2);
    EXPECT_EQ(g->GetAllNodeIds(), (OdArray<int>{1, 2}));
    EXPECT_EQ(g->GetNode(2)->GetElementId(), 2);
    EXPECT_EQ(audited(g, false).numErrors(), 0);
}

TEST_F(AuditTest, WithoutItsBlockTheElementMapIsNotChecked)
{
    CFxDbCustBlockGraphPtr g = graph();
    g->AppendNode(make<TestElement>());
    // With the block record erased, the id mismatch set on the next line goes unreported, because
    // the map check needs the block.
    OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite))->erase();
    CFxCustBlockElementImpl::GetImpl(g->GetNode(1).get())->m_elementId = 5;
    EXPECT_EQ(audited(g, false).numErrors(), 0);
}

TEST_F(AuditTest, TheCyclingListIsOneErrorFixedByDroppingStraysAndAddingMissingGrips)
{
    CFxDbCustBlockGraphPtr g = graph();
    for (int i = 0; i < 3; ++i)
        g->AppendNode(make<TestGrip>());
    g->AppendNode(make<TestElement>());
    // Ids 1 to 3 are grips, 4 is a plain element and 9 does not exist. The repair keeps 3 and 1 in
    // their order, drops 4 and 9, and appends the missing grip 2, giving {3, 1, 2}. The whole list
    // counts as one error.
    CFxDbCustBlockGraphImpl::GetImpl(g.get())->m_cyclingList = {3, 4, 9, 1};
    OdDbAuditInfo fix = audited(g, true);
    EXPECT_EQ(fix.numErrors(), 1);
    EXPECT_EQ(fix.numFixes(), 1);
    EXPECT_EQ(g->GetCyclingOrder(false), (OdArray<int>{3, 1, 2}));
}

TEST_F(AuditTest, FixingLowersTheIdCounterAndUpgradesTheVersion)
{
    CFxDbCustBlockGraphPtr g = graph();
    for (int i = 0; i < 4; ++i)
        g->AppendNode(make<TestElement>());
    // Removing ids 4 and 3 leaves 1 and 2, but the counter still says 4.
    g->RemoveNode(4);
    g->RemoveNode(3);
    CFxDbCustBlockGraphImpl::GetImpl(g.get())->m_minorVersion = 2;
    // A read-only audit leaves both the counter and the version as they were. The repairing audit
    // lowers the counter to 2, the highest id left, and raises the version from 2 to 5.
    audited(g, false);
    EXPECT_EQ(CFxDbCustBlockGraphImpl::GetImpl(g.get())->m_lastElementId, 4);
    EXPECT_EQ(g->GetMinorVersion(), 2);
    audited(g, true);
    EXPECT_EQ(CFxDbCustBlockGraphImpl::GetImpl(g.get())->m_lastElementId, 2);
    EXPECT_EQ(g->GetMinorVersion(), 5);
}

TEST_F(AuditTest, ElementConnectionsWithoutTheirOtherSideAreFixed)
{
    CFxDbCustBlockGraphPtr g = graph();
    TestElementPtr a = make<TestElement>();
    TestElementPtr b = make<TestElement>();
    a->behaviour.alwaysVisible = true;
    g->AppendNode(a);
    g->AppendNode(b);
    CFxCustBlockElementImpl* impl = CFxCustBlockElementImpl::GetImpl(a.get());
    // Id 9 does not exist, and b (id 2) has no connection back to a. The hidden flag contradicts
    // a's always-visible behaviour.
    impl->m_inConnections = {9, 2};
    impl->m_bVisible = false;

    // Only the two connections are counted. The read-only audit leaves visibility alone, while the
    // repair clears both connections and makes a visible again without counting that as a further
    // repair.
    OdDbAuditInfo check = audited(g, false);
    EXPECT_EQ(check.numErrors(), 2);
    EXPECT_FALSE(impl->m_bVisible);
    OdDbAuditInfo fix = audited(g, true);
    EXPECT_EQ(fix.numErrors(), 2);
    EXPECT_EQ(fix.numFixes(), 2);
    EXPECT_TRUE(impl->m_inConnections.isEmpty());
    EXPECT_TRUE(impl->m_bVisible);
}

TEST_F(AuditTest, AGraphOutsideTheStorageIsAnErrorAndErasedWhenFixing)
{
    CFxDbCustBlockGraphPtr g = graph();
    // The graph is now owned by the block record instead of the storage. That is one error, and
    // the repair erases the graph and stores nothing for the block.
    g->setOwnerId(blockId);
    EXPECT_EQ(audited(g, false).numErrors(), 1);
    EXPECT_FALSE(g->isErased());
    OdDbAuditInfo fix = audited(g, true);
    EXPECT_EQ(fix.numFixes(), 1);
    EXPECT_TRUE(g->isErased());
    EXPECT_FALSE(stored(blockId));
}

TEST_F(AuditTest, TheStoredRecordOfTheMasterIsLoaded)
{
    CFxDbCustBlockGraphPtr g = graph();
    TestElementPtr element = make<TestElement>();
    element->behaviour.instanceValues = {6};
    g->AppendNode(element);
    // The record holding the value 6 is stored for the master. The element is then emptied and
    // told to read one value, so the audit's load is the only way it can get 6 back.
    storage()->SetCustomData(blockId, g->SaveInstance(nullptr));
    element->behaviour.instanceValues = {};
    element->behaviour.readCount = 1;
    audited(g, false);
    EXPECT_EQ(element->behaviour.loadedValues, (std::vector<double>{6}));
    // The logged end call for element 1 in mode 0 shows the loaded values were committed.
    EXPECT_NE(std::find(calls().begin(), calls().end(), "End 1 mode 0"), calls().end());
}

TEST_F(AuditTest, InsertionsAreCheckedUntilOneFailsToLoadOrAddsErrors)
{
    CFxDbCustBlockGraphPtr g = graph();
    TestElementPtr element = make<TestElement>();
    g->AppendNode(element);
    const OdDbObjectId good = addBlock(db, L"*U");
    const OdDbObjectId bad = addBlock(db, L"*U");
    const OdDbObjectId never = addBlock(db, L"*U");
    CFxDbCustBlockStoragePtr store = storage();
    // Insertions good and never get a loadable record, and bad gets a lone real that cannot be
    // read as a record.
    store->SetCustomData(blockId, good, g->SaveInstance(nullptr));
    store->SetCustomData(blockId, bad, OdResBuf::newRb(OdResBuf::kDxfReal, 1.0));
    store->SetCustomData(blockId, never, g->SaveInstance(nullptr));
    // This test's pointer to the storage is released before the audit opens the storage itself.
    store.release();

    calls().clear();
    OdDbAuditInfo fix = audited(g, true);
    // Only good and bad were reset in mode 1. The walk stops at bad, so never is not reached.
    EXPECT_EQ(fix.numErrors(), 1) << "the record that does not load";
    // Two copies were reset to the block without touching its entities before loading.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "Reset 1 mode 1"), 2);

    // An audit that found errors of its own does not walk the insertions.
    CFxDbCustBlockGraphImpl::GetImpl(g.get())->m_cyclingList = {9};
    // The stray cycling entry 9 gives the audit one error of its own, so no insertion is reset at
    // all.
    calls().clear();
    OdDbAuditInfo again = audited(g, true);
    EXPECT_EQ(again.numErrors(), 1);
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "Reset 1 mode 1"), 0);
}

TEST_F(AuditTest, AGraphTheStorageLostIsRegisteredAgainForItsBlock)
{
    storage()->RemoveBlock(blockId, false);
    // RemoveBlock erased the master's graph: a graph of the storage that no entry names.
    const OdDbObjectId lostId = db->addOdDbObject(CFxDbCustBlockGraph::createObject(), storage()->objectId());
    CFxDbCustBlockGraphPtr lost = CFxDbCustBlockGraph::cast(lostId.openObject(OdDb::kForWrite));
    lost->SetBlockDefinitionId(blockId);
    // A read-only audit reports the unregistered graph and leaves the storage without a master for
    // the block. The repair registers this graph, and a further audit finds it sound.
    EXPECT_EQ(audited(lost, false).numErrors(), 1);
    EXPECT_FALSE(storage()->IsBlockMaster(blockId));

    OdDbAuditInfo fix = audited(lost, true);
    EXPECT_EQ(fix.numErrors(), 1);
    EXPECT_EQ(fix.numFixes(), 1);
    OdDbObjectId registered;
    EXPECT_TRUE(storage()->GetMasterBlockGraphId(blockId, registered));
    EXPECT_EQ(registered, lostId);
    EXPECT_EQ(audited(lost, true).numErrors(), 0);
}

TEST_F(AuditTest, ASecondGraphForAMasterIsReportedAndKept)
{
    // The block already has its graph from SetUp, so this one is a second graph for the same
    // master.
    const OdDbObjectId strayId = db->addOdDbObject(CFxDbCustBlockGraph::createObject(), storage()->objectId());
    CFxDbCustBlockGraphPtr stray = CFxDbCustBlockGraph::cast(strayId.openObject(OdDb::kForWrite));
    stray->SetBlockDefinitionId(blockId);
    // The duplicate is reported but not repaired: it stays in the drawing, the registration still
    // names graphId, and none of its values are stored for the master.
    OdDbAuditInfo fix = audited(stray, true);
    EXPECT_EQ(fix.numErrors(), 1);
    EXPECT_EQ(fix.numFixes(), 0);
    EXPECT_FALSE(stray->isErased());
    OdDbObjectId registered;
    storage()->GetMasterBlockGraphId(blockId, registered);
    EXPECT_EQ(registered, graphId);
    EXPECT_FALSE(stored(blockId)) << "the stray graph's values are not stored for the master";
}

TEST(GraphAudit, AGraphOutsideADatabaseIsNotAudited)
{
    registerClasses();
    // The graph was never added to a database, so the audit reports nothing and leaves the stray
    // cycling entry 3 untouched.
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    CFxDbCustBlockGraphImpl::GetImpl(graph.get())->m_cyclingList = {3};
    OdDbAuditInfo info(true);
    graph->audit(&info);
    EXPECT_EQ(info.numErrors(), 0);
    EXPECT_EQ(graph->GetCyclingOrder(false), (OdArray<int>{3}));
}
