// Graph audit: the element map, the cycling list, the id counter and version, the elements'
// connections, and the steps that go through the block storage (owner, stored instance data, the
// insertions of the master block), driven here through a storage link of the test's own.
#include "../support/GraphTestSupport.h"

#include "database/FxDbCustBlockGraphImpl.h"
#include "database/FxDbCustBlockGraphStorageLink.h"

#include "db/OdDbAuditInfo.h"

#include <gtest/gtest.h>

#include <map>

using namespace graphtest;

namespace
{
/// A storage as the audit sees it: which object is the storage, the records it keeps per block
/// and the block instances of the master.
class FakeStorage : public CFxDbCustBlockGraphStorageLink
{
public:
    OdDbObjectId storageId;
    std::map<OdDbObjectId, OdResBufPtr> records;
    OdArray<OdDbObjectId> insertions;
    std::vector<OdDbObjectId> stored;

    FakeStorage() { m_previous = Set(this); }
    ~FakeStorage() override { Set(m_previous); }

    bool IsStorage(const OdDbObjectId& objectId) const override { return objectId == storageId && !objectId.isNull(); }
    bool GetCustomData(const OdDbObjectId&, const OdDbObjectId& blockId, OdResBufPtr& data) const override
    {
        const auto found = records.find(blockId);
        if (found == records.end())
            return false;
        data = found->second;
        return true;
    }
    bool SetCustomData(const OdDbObjectId&, const OdDbObjectId& blockId, const OdResBufPtr& data) override
    {
        records[blockId] = data;
        stored.push_back(blockId);
        return true;
    }
    bool GetAllBlockInstancesForMasterBlock(const OdDbObjectId&, const OdDbObjectId&,
                                            OdArray<OdDbObjectId>& blockIds) const override
    {
        blockIds = insertions;
        return true;
    }

private:
    CFxDbCustBlockGraphStorageLink* m_previous = nullptr;
};

/// A drawing whose graph is owned by a storage and describes a block (other objects stand in for
/// both).
struct AuditTest : ::testing::Test
{
    OdDbDatabasePtr db;
    OdDbObjectId storageId, blockId, graphId;
    FakeStorage storage;

    void SetUp() override
    {
        registerClasses();
        calls().clear();
        db = OdDbDatabase::createObject();
        storageId = db->addOdDbObject(CFxDbCustBlockGraph::createObject());
        blockId = db->addOdDbObject(CFxDbCustBlockGraph::createObject());
        graphId = db->addOdDbObject(CFxDbCustBlockGraph::createObject(), storageId);
        storage.storageId = storageId;
        CFxDbCustBlockGraphPtr g = graph();
        g->SetBlockDefinitionId(blockId);
    }

    CFxDbCustBlockGraphPtr graph(OdDb::OpenMode mode = OdDb::kForWrite) const
    {
        return CFxDbCustBlockGraph::cast(graphId.openObject(mode));
    }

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
    OdDbAuditInfo check = audited(g, false);
    EXPECT_EQ(check.numErrors(), 0);
    EXPECT_TRUE(storage.stored.empty());

    OdDbAuditInfo fix = audited(g, true);
    EXPECT_EQ(fix.numErrors(), 0);
    EXPECT_EQ(storage.stored, (std::vector<OdDbObjectId>{blockId}));
    EXPECT_NE(std::find(calls().begin(), calls().end(), "Reset 1 mode 0"), calls().end());
}

TEST_F(AuditTest, MapEntriesWithAWrongOrNoElementAreCountedAndFixed)
{
    CFxDbCustBlockGraphPtr g = graph();
    g->AppendNode(make<TestElement>());
    g->AppendNode(make<TestElement>());
    CFxDbCustBlockGraphImpl* data = CFxDbCustBlockGraphImpl::GetImpl(g.get());
    CFxCustBlockElementImpl::GetImpl(data->m_nodes[2].get())->m_elementId = 5;
    data->m_nodes[7] = CFxCustBlockElementPtr();

    OdDbAuditInfo check = audited(g, false);
    EXPECT_EQ(check.numErrors(), 2);
    EXPECT_EQ(check.numFixes(), 0);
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
    g->SetBlockDefinitionId(OdDbObjectId());
    CFxCustBlockElementImpl::GetImpl(g->GetNode(1).get())->m_elementId = 5;
    EXPECT_EQ(audited(g, false).numErrors(), 0);
}

TEST_F(AuditTest, TheCyclingListIsOneErrorFixedByDroppingStraysAndAddingMissingGrips)
{
    CFxDbCustBlockGraphPtr g = graph();
    for (int i = 0; i < 3; ++i)
        g->AppendNode(make<TestGrip>());
    g->AppendNode(make<TestElement>());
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
    g->RemoveNode(4);
    g->RemoveNode(3);
    CFxDbCustBlockGraphImpl::GetImpl(g.get())->m_minorVersion = 2;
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
    impl->m_inConnections = {9, 2};
    impl->m_bVisible = false;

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
    g->setOwnerId(blockId);
    EXPECT_EQ(audited(g, false).numErrors(), 1);
    EXPECT_FALSE(g->isErased());
    OdDbAuditInfo fix = audited(g, true);
    EXPECT_EQ(fix.numFixes(), 1);
    EXPECT_TRUE(g->isErased());
    EXPECT_TRUE(storage.stored.empty());
}

TEST_F(AuditTest, TheStoredRecordOfTheMasterIsLoaded)
{
    CFxDbCustBlockGraphPtr g = graph();
    TestElementPtr element = make<TestElement>();
    element->behaviour.instanceValues = {6};
    g->AppendNode(element);
    storage.records[blockId] = g->SaveInstance(nullptr);
    element->behaviour.instanceValues = {};
    element->behaviour.readCount = 1;
    audited(g, false);
    EXPECT_EQ(element->behaviour.loadedValues, (std::vector<double>{6}));
    EXPECT_NE(std::find(calls().begin(), calls().end(), "End 1 mode 0"), calls().end());
}

TEST_F(AuditTest, InsertionsAreCheckedUntilOneFailsToLoadOrAddsErrors)
{
    CFxDbCustBlockGraphPtr g = graph();
    TestElementPtr element = make<TestElement>();
    g->AppendNode(element);
    const OdDbObjectId good = db->addOdDbObject(CFxDbCustBlockGraph::createObject());
    const OdDbObjectId bad = db->addOdDbObject(CFxDbCustBlockGraph::createObject());
    const OdDbObjectId never = db->addOdDbObject(CFxDbCustBlockGraph::createObject());
    storage.insertions = {good, bad, never};
    storage.records[good] = g->SaveInstance(nullptr);
    storage.records[bad] = OdResBuf::newRb(OdResBuf::kDxfReal, 1.0);
    storage.records[never] = g->SaveInstance(nullptr);

    calls().clear();
    OdDbAuditInfo fix = audited(g, true);
    EXPECT_EQ(fix.numErrors(), 1) << "the record that does not load";
    // Two copies were reset to the block without touching its entities before loading.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "Reset 1 mode 1"), 2);

    // An audit that found errors of its own does not walk the insertions.
    CFxDbCustBlockGraphImpl::GetImpl(g.get())->m_cyclingList = {9};
    calls().clear();
    OdDbAuditInfo again = audited(g, true);
    EXPECT_EQ(again.numErrors(), 1);
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "Reset 1 mode 1"), 0);
}

TEST_F(AuditTest, WithoutAStorageLinkTheStorageStepsAreReportedAsNotRun)
{
    CFxDbCustBlockGraphStorageLink* installed = CFxDbCustBlockGraphStorageLink::Set(nullptr);
    CFxDbCustBlockGraphPtr g = graph();
    g->setOwnerId(blockId);
    OdDbAuditInfo fix = audited(g, true);
    CFxDbCustBlockGraphStorageLink::Set(installed);
    EXPECT_FALSE(g->isErased());
    ASSERT_EQ(fix.messages().size(), 1u);
    EXPECT_NE(fix.messages()[0].find(L"block storage not available"), -1);
}

TEST(GraphAudit, AGraphOutsideADatabaseIsNotAudited)
{
    registerClasses();
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    CFxDbCustBlockGraphImpl::GetImpl(graph.get())->m_cyclingList = {3};
    OdDbAuditInfo info(true);
    graph->audit(&info);
    EXPECT_EQ(info.numErrors(), 0);
    EXPECT_EQ(graph->GetCyclingOrder(false), (OdArray<int>{3}));
}
