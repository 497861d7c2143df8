// The block storage: the storage of a drawing, block instances made on the first change of a
// reference and shared after, the rebuild of every block instance after a master changed, removal,
// swapped block identities, copied masters and the compatibility data of another application.
#include "../support/StorageTestSupport.h"

#include "database/FxDbCustBlockStorageImpl.h"

#include "AssertionRecorder.h"
#include "FxCustBlockConverterUtils.h"
#include "FxSystemServices.h"

#include "db/OdDbDictionary.h"
#include "db/OdDbIdMapping.h"
#include "db/OdDbXrecord.h"
#include "rx/OdRxEvent.h"
#include "rx/OdRxEventReactor.h"

#include <QString>

#include <gtest/gtest.h>

using namespace storagetest;

namespace
{
// Returns whatever id sits under the storage key, null when there is none, without checking the
// object's class; the tests use it to see whether anything was created.
OdDbObjectId namedStorageId(OdDbDatabase* db)
{
    return open<OdDbDictionary>(db->getNamedObjectsDictionaryId())->getAt(CFxDbCustBlockStorage::kDictionaryKey);
}

/// Records the alerts of the host while it lives.
struct RecordedAlerts
{
    // Members initialize in declaration order: the services exist before Set installs them, and
    // previous keeps the host's former services for the destructor to put back.
    CFxSystemServices services;
    CFxSystemServices* previous = CFxSystemServices::Set(&services);
    ~RecordedAlerts() { CFxSystemServices::Set(previous); }

    // Converts the recorded alerts to std::string so they can be compared with literal texts.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> result;
        for (const CFxString& text : services.GetRecordedAlerts())
            result.push_back(text.ToQString().toStdString());
        return result;
    }
};
} // namespace

TEST(BlockStorage, ADrawingGetsItsStorageOnlyWhenAskedToMakeOne)
{
    registerStorageClasses();
    // A null database gives null storage even when asked to make one.
    EXPECT_TRUE(CFxDbCustBlockStorage::GetStorage(nullptr, OdDb::kForRead, true).isNull());
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    const OdDbObjectId blockId = addBlock(db, L"PLAIN");
    EXPECT_TRUE(CFxDbCustBlockStorage::GetStorage(db, OdDb::kForRead, false).isNull());
    // Without storage a plain block cannot be updated, and the call gives false instead of making
    // storage.
    EXPECT_FALSE(CFxDbCustBlockStorage::UpdateBlockInstances(blockId, nullptr, false));
    CFxDbCustBlockStorage::RemoveBlockCustomization(blockId, true, false);
    EXPECT_TRUE(namedStorageId(db).isNull()) << "operations on a drawing without storage make none";

    CFxDbCustBlockStoragePtr made = CFxDbCustBlockStorage::GetStorage(db, OdDb::kForRead, true);
    ASSERT_FALSE(made.isNull());
    // The storage just made is returned opened as asked (here for read), not left open for write.
    EXPECT_FALSE(made->isWriteEnabled());
    EXPECT_EQ(namedStorageId(db), made->objectId());
    // A second request with create true finds the existing storage instead of adding another.
    EXPECT_EQ(CFxDbCustBlockStorage::GetStorage(db, OdDb::kForRead, true)->objectId(), made->objectId());
}

TEST(BlockStorage, AnotherObjectUnderTheKeyIsNeitherTakenNorReplaced)
{
    registerStorageClasses();
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    // An Xrecord is put under the storage's own key before any storage exists.
    const OdDbObjectId other = open<OdDbDictionary>(db->getNamedObjectsDictionaryId(), OdDb::kForWrite)
                                   ->setAt(CFxDbCustBlockStorage::kDictionaryKey, OdDbXrecordPtr(OdDbXrecord::createObject()));
    // Asked for write with create true, GetStorage still gives null and leaves the foreign object
    // where it is.
    EXPECT_TRUE(CFxDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true).isNull());
    EXPECT_EQ(namedStorageId(db), other) << "it may be a storage this build cannot read";
}

TEST(BlockStorage, AMasterAnswersItsGraphAndDefaultValues)
{
    DoorDrawing drawing;
    CFxDbCustBlockStoragePtr store = drawing.storage(OdDb::kForRead);
    EXPECT_TRUE(store->IsBlockMaster(drawing.doorId));
    // True for the master, so the first change of a reference placed on it has to make a block
    // instance.
    EXPECT_TRUE(store->IsNewBlockInstanceRequired(drawing.doorId));
    EXPECT_EQ(drawing.graph(OdDb::kForRead)->ownerId(), store->objectId());
    EXPECT_EQ(drawing.graph(OdDb::kForRead)->GetBlockDefinitionId(), drawing.doorId);
    OdResBufPtr stored;
    // A master has no stored values of its own, yet GetCustomData still gives a value set, the
    // defaults, and the stored length is the default 10.
    EXPECT_FALSE(store->GetStoredCustomData(drawing.doorId, stored));
    OdResBufPtr defaults;
    ASSERT_TRUE(store->GetCustomData(drawing.doorId, defaults));
    EXPECT_EQ(drawing.storedLength(drawing.doorId), 10.0);
    OdDbObjectId masterId;
    // The leaf is an entity, not a block, so the storage finds no master for it.
    EXPECT_FALSE(store->GetMasterBlockId(drawing.leafId, masterId)) << "an entity is no block of the storage";
}

TEST(BlockStorage, ABlockInstanceIsMadeOnTheFirstChangeAndReusedAfter)
{
    DoorDrawing drawing;
    const OdDbObjectId reference = drawing.insert(drawing.doorId);
    drawing.setLength(reference, 12.0);

    const OdDbObjectId instanceId = drawing.blockOf(reference);
    // The first change moves the reference off the master onto a new anonymous block.
    ASSERT_NE(instanceId, drawing.doorId);
    EXPECT_TRUE(open<OdDbBlockTableRecord>(instanceId)->isAnonymous());
    EXPECT_EQ(leafLength(instanceId), 12.0);
    EXPECT_EQ(leafLength(drawing.doorId), 10.0) << "the master keeps its geometry";
    EXPECT_EQ(drawing.storedLength(instanceId), 12.0);
    EXPECT_EQ(entitiesOf(instanceId).size(), 2u);

    CFxDbCustBlockStoragePtr store = drawing.storage(OdDb::kForRead);
    OdDbObjectId masterId, graphId;
    ASSERT_TRUE(store->GetMasterBlockId(instanceId, masterId));
    EXPECT_EQ(masterId, drawing.doorId);
    ASSERT_TRUE(store->GetMasterBlockGraphId(instanceId, graphId));
    EXPECT_EQ(graphId, drawing.graphId);
    // Only one reference uses the instance, so later changes may edit it in place.
    EXPECT_FALSE(store->IsNewBlockInstanceRequired(instanceId)) << "one reference owns its block instance";

    // The purge preventor points at the master, so the master cannot be purged while it is used.
    const OdDbDictionaryPtr extension =
        open<OdDbDictionary>(open<OdDbBlockTableRecord>(instanceId)->extensionDictionary());
    ASSERT_FALSE(extension.isNull());
    const OdDbXrecordPtr preventor = open<OdDbXrecord>(extension->getAt(CFxDbCustBlockStorage::kPurgePreventorKey));
    ASSERT_FALSE(preventor.isNull());
    const OdResBufPtr pointer = preventor->rbChain(drawing.db);
    ASSERT_FALSE(pointer.isNull());
    EXPECT_EQ(pointer->restype(), OdResBuf::kDxfHardPointerId);
    EXPECT_EQ(pointer->getObjectId(), drawing.doorId);
    EXPECT_TRUE(pointer->next().isNull());
    // The storage pointer is released here so it no longer holds the storage open while the next
    // change runs.
    store.release();

    drawing.setLength(reference, 15.0);
    EXPECT_EQ(drawing.blockOf(reference), instanceId) << "the second change reuses the block instance";
    EXPECT_EQ(leafLength(instanceId), 15.0);
    EXPECT_EQ(drawing.storedLength(instanceId), 15.0);
}

TEST(BlockStorage, ASharedBlockInstanceIsCopiedForTheReferenceThatChanges)
{
    DoorDrawing drawing;
    const OdDbObjectId first = drawing.insert(drawing.doorId);
    drawing.setLength(first, 12.0);
    const OdDbObjectId shared = drawing.blockOf(first);
    // A copy of the first reference shares its block instance.
    const OdDbObjectId second = drawing.insert(shared, OdGePoint3d(20, 0, 0));
    EXPECT_TRUE(drawing.storage(OdDb::kForRead)->IsNewBlockInstanceRequired(shared));

    // Changing the second reference copies the shared instance for it; the first keeps the old
    // instance with length 12.
    drawing.setLength(second, 7.0);
    const OdDbObjectId own = drawing.blockOf(second);
    EXPECT_NE(own, shared);
    EXPECT_EQ(drawing.blockOf(first), shared);
    EXPECT_EQ(leafLength(shared), 12.0);
    EXPECT_EQ(leafLength(own), 7.0);
    EXPECT_EQ(drawing.storedLength(shared), 12.0);
    EXPECT_EQ(drawing.storedLength(own), 7.0);
    OdArray<OdDbObjectId> instances;
    ASSERT_TRUE(drawing.storage(OdDb::kForRead)->GetAllBlockInstancesForMasterBlock(drawing.doorId, instances));
    // shared was made before own, so handle order lists it first.
    EXPECT_EQ(instances, (OdArray<OdDbObjectId>{shared, own})) << "in handle order";
}

namespace
{
/// A door drawing with three block instances: two in use (one by two references) and one unused.
struct RebuildDrawing : DoorDrawing
{
    OdDbObjectId wide, narrow, narrowCopy;
    OdDbObjectId wideBlock, narrowBlock, unusedBlock;

    RebuildDrawing()
    {
        wide = insert(doorId);
        narrow = insert(doorId, OdGePoint3d(20, 0, 0));
        // This reference is changed so it gets a block instance, then erased below, leaving an
        // instance in storage that no reference uses.
        const OdDbObjectId unused = insert(doorId, OdGePoint3d(40, 0, 0));
        setLength(wide, 14.0);
        setLength(narrow, 6.0);
        setLength(unused, 3.0);
        wideBlock = blockOf(wide);
        narrowBlock = blockOf(narrow);
        unusedBlock = blockOf(unused);
        // Placed on the narrow block instance, so narrow and narrowCopy share it.
        narrowCopy = insert(narrowBlock, OdGePoint3d(60, 0, 0));
        open<OdDbBlockReference>(unused, OdDb::kForWrite)->erase();
    }

    /// The master changes: its handle circle moves.
    void moveHandle() const
    {
        open<OdDbCircle>(handleId, OdDb::kForWrite)->setCenter(OdGePoint3d(8, 0.5, 0));
    }

    // Gives the center of the first circle among the block's entities, or (-1, -1, -1) when the
    // block has none.
    static OdGePoint3d handleCenter(const OdDbObjectId& blockId)
    {
        for (const OdDbObjectId& id : entitiesOf(blockId))
            if (const OdDbCirclePtr circle = open<OdDbCircle>(id))
                return circle->center();
        return OdGePoint3d(-1, -1, -1);
    }
};
} // namespace

TEST(BlockStorage, UpdatingBlockInstancesRebuildsTheUsedOnesAndErasesTheRest)
{
    RebuildDrawing drawing;
    // The master is changed before the update so the rebuilt blocks can be told from the old ones
    // by the circle's center.
    drawing.moveHandle();
    RecordedAlerts alerts;
    ASSERT_TRUE(CFxDbCustBlockStorage::UpdateBlockInstances(drawing.doorId, nullptr, false));

    // All three old block instances are erased, the unused one too; the used ones get new blocks.
    EXPECT_TRUE(drawing.unusedBlock.isErased());
    EXPECT_TRUE(drawing.wideBlock.isErased());
    EXPECT_TRUE(drawing.narrowBlock.isErased());
    const OdDbObjectId wide = drawing.blockOf(drawing.wide);
    const OdDbObjectId narrow = drawing.blockOf(drawing.narrow);
    EXPECT_EQ(drawing.blockOf(drawing.narrowCopy), narrow) << "references that shared a block instance still do";
    for (const OdDbObjectId& block : {wide, narrow})
    {
        EXPECT_TRUE(open<OdDbBlockTableRecord>(block)->isAnonymous());
        EXPECT_EQ(RebuildDrawing::handleCenter(block), OdGePoint3d(8, 0.5, 0)) << "made from the changed master";
    }
    EXPECT_EQ(leafLength(wide), 14.0) << "its values replayed";
    EXPECT_EQ(leafLength(narrow), 6.0);
    EXPECT_EQ(drawing.storedLength(wide), 14.0);
    EXPECT_EQ(drawing.storedLength(narrow), 6.0);
    OdArray<OdDbObjectId> instances;
    drawing.storage(OdDb::kForRead)->GetAllBlockInstancesForMasterBlock(drawing.doorId, instances);
    // Two: wide's and the one narrow and narrowCopy share. The unused instance is not rebuilt.
    EXPECT_EQ(instances.size(), 2u);
    EXPECT_TRUE(alerts.texts().empty()) << "nothing was reset";
}

TEST(BlockStorage, ValuesTheChangedMasterCannotTakeAreResetAndTheResetReferencesCounted)
{
    RebuildDrawing drawing;
    // The master's element changes its record format: stored values no longer load.
    LengthElement::cast(drawing.graph()->GetNode(drawing.lengthId))->format = 2;
    RecordedAlerts alerts;
    mctest::AssertionRecorder refusedValues; // the graph reports each record it cannot load
    ASSERT_TRUE(CFxDbCustBlockStorage::UpdateBlockInstances(drawing.doorId, nullptr, false));
    EXPECT_FALSE(refusedValues.reports().empty());

    for (const OdDbObjectId& reference : {drawing.wide, drawing.narrow, drawing.narrowCopy})
    {
        EXPECT_EQ(leafLength(drawing.blockOf(reference)), 10.0) << "the master's defaults";
        EXPECT_EQ(drawing.storedLength(drawing.blockOf(reference)), 10.0);
    }
    // Three resets for two rebuilt blocks: the count is of references (wide, narrow and
    // narrowCopy), and the unused instance, with no reference, is not counted.
    EXPECT_EQ(alerts.texts(),
              std::vector<std::string>{"Number of reset blocks due to incompatible changes: 3."});

    // Rebuilt once more, the values stored after the reset load: nothing more is reset.
    alerts.services.ClearRecordedAlerts();
    // The values stored after the reset were written under the new format, so they load and
    // nothing more is reset.
    ASSERT_TRUE(CFxDbCustBlockStorage::UpdateBlockInstances(drawing.doorId, nullptr, false));
    EXPECT_TRUE(alerts.texts().empty());
}

TEST(BlockStorage, UpdatingTakesTheListedBlockInstancesOrAllButThem)
{
    const struct
    {
        const char* name;
        bool exclude;
        bool wideRebuilt;
        bool narrowRebuilt;
    } cases[] = {{"only the listed", false, true, false}, {"all but the listed", true, false, true}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        RebuildDrawing drawing;
        drawing.moveHandle();
        const OdArray<OdDbObjectId> listed{drawing.wideBlock};
        ASSERT_TRUE(CFxDbCustBlockStorage::UpdateBlockInstances(drawing.doorId, &listed, row.exclude));
        EXPECT_EQ(drawing.blockOf(drawing.wide) != drawing.wideBlock, row.wideRebuilt);
        EXPECT_EQ(drawing.blockOf(drawing.narrow) != drawing.narrowBlock, row.narrowRebuilt);
        EXPECT_EQ(drawing.unusedBlock.isErased(), row.exclude) << "the unused one is taken only by exclusion";
    }
}

TEST(BlockStorage, UpdatingAsksForAMaster)
{
    RebuildDrawing drawing;
    // A block instance is not a master, so the call gives false and leaves the instance untouched.
    EXPECT_FALSE(CFxDbCustBlockStorage::UpdateBlockInstances(drawing.wideBlock, nullptr, false));
    EXPECT_FALSE(drawing.wideBlock.isErased());
}

TEST(BlockStorage, RemovingABlockInstancePointsItsReferencesAtTheMaster)
{
    RebuildDrawing drawing;
    CFxDbCustBlockStoragePtr store = drawing.storage();
    // Both references that shared the narrow instance move back to the master.
    ASSERT_TRUE(store->RemoveBlock(drawing.narrowBlock, true));
    EXPECT_EQ(drawing.blockOf(drawing.narrow), drawing.doorId);
    EXPECT_EQ(drawing.blockOf(drawing.narrowCopy), drawing.doorId);
    EXPECT_FALSE(store->IsBlockCustomizable(drawing.narrowBlock));
    EXPECT_FALSE(drawing.narrowBlock.isErased()) << "the storage takes out its entry, not the block";
    // The entry is gone after the first removal, so a second one finds nothing and gives false.
    EXPECT_FALSE(store->RemoveBlock(drawing.narrowBlock, true));
}

TEST(BlockStorage, RemovingAMasterTakesItsBlockInstancesAndGraph)
{
    RebuildDrawing drawing;
    CFxDbCustBlockStoragePtr store = drawing.storage();
    // Removing the master erases its graph and leaves no entry at all, so its block instances'
    // entries go with it.
    ASSERT_TRUE(store->RemoveBlock(drawing.doorId, true));
    EXPECT_TRUE(drawing.graphId.isErased());
    EXPECT_TRUE(store->GetAllBlocks().isEmpty());
    EXPECT_EQ(drawing.blockOf(drawing.wide), drawing.doorId);
    EXPECT_EQ(drawing.blockOf(drawing.narrow), drawing.doorId);
}

TEST(BlockStorage, TheMastersStoredValuesAreErasedThroughAnyOfItsBlocks)
{
    RebuildDrawing drawing;
    CFxDbCustBlockStoragePtr store = drawing.storage();
    CFxDbCustBlockGraphInstanceContext context(drawing.db, 0);
    // Stores values on the master saved from its own graph, so the master then has a values record
    // to erase.
    ASSERT_TRUE(store->SetCustomData(drawing.doorId, drawing.graph(OdDb::kForRead)->SaveInstance(&context)));
    OdResBufPtr values;
    ASSERT_TRUE(store->GetStoredCustomData(drawing.doorId, values));
    const OdDbObjectId record = CFxDbCustBlockStorageImpl::GetImpl(store.get())->Find(drawing.doorId)->m_customDataId;

    // Called with a block instance, the master is found through it and only the master's record is
    // erased.
    ASSERT_TRUE(store->EraseMasterCustomData(drawing.wideBlock));
    EXPECT_TRUE(record.isErased());
    EXPECT_FALSE(store->GetStoredCustomData(drawing.doorId, values));
    EXPECT_TRUE(store->GetStoredCustomData(drawing.wideBlock, values)) << "the block instance keeps its own";
    // True even with no record left; only a block unknown to the storage, such as the leaf entity,
    // gives false.
    EXPECT_TRUE(store->EraseMasterCustomData(drawing.doorId)) << "nothing left to erase";
    EXPECT_FALSE(store->EraseMasterCustomData(drawing.leafId));
}

TEST(BlockStorage, AppendingAnotherGraphToAMasterErasesTheOldOneAndMovesItsInstances)
{
    RebuildDrawing drawing;
    const OdDbObjectId newGraphId = drawing.db->addOdDbObject(CFxDbCustBlockGraph::createObject());
    CFxDbCustBlockStoragePtr store = drawing.storage();
    // The master already has a graph, so appending another replaces it; the old graph is erased.
    ASSERT_TRUE(store->AppendMasterBlock(drawing.doorId, newGraphId));
    EXPECT_TRUE(drawing.graphId.isErased());
    OdDbObjectId graphId;
    // The block instance now reports the new graph as its master's graph, and the new graph is
    // owned by the storage and bound to the master.
    ASSERT_TRUE(store->GetMasterBlockGraphId(drawing.wideBlock, graphId));
    EXPECT_EQ(graphId, newGraphId);
    EXPECT_EQ(open<CFxDbCustBlockGraph>(newGraphId)->ownerId(), store->objectId());
    EXPECT_EQ(open<CFxDbCustBlockGraph>(newGraphId)->GetBlockDefinitionId(), drawing.doorId);
}

TEST(BlockStorage, AnErasedBlockLeavesAtTheNextCleanUp)
{
    RebuildDrawing drawing;
    // The reference goes first, then its block instance, so the block holds no live reference when
    // it is erased.
    open<OdDbBlockReference>(drawing.wide, OdDb::kForWrite)->erase();
    open<OdDbBlockTableRecord>(drawing.wideBlock, OdDb::kForWrite)->erase();
    CFxDbCustBlockStoragePtr store = drawing.storage();
    // Erasing a block leaves its entry in place; CleanUp removes it and keeps the live entries.
    EXPECT_TRUE(store->IsBlockCustomizable(drawing.wideBlock));
    store->CleanUp();
    EXPECT_FALSE(store->IsBlockCustomizable(drawing.wideBlock));
    EXPECT_TRUE(store->IsBlockCustomizable(drawing.narrowBlock));
}

TEST(BlockStorage, SwappingWithAPlainBlockMovesTheMasterToIt)
{
    RebuildDrawing drawing;
    const OdDbObjectId working = addBlock(drawing.db, L"DOOR_WORK");
    CFxDbCustBlockStoragePtr store = drawing.storage();
    // The master's entry, with its graph and block instances, moves to the plain block, and the
    // door block is no longer customizable.
    store->SwapBlockIds(drawing.doorId, working);

    EXPECT_FALSE(store->IsBlockCustomizable(drawing.doorId));
    EXPECT_TRUE(store->IsBlockMaster(working));
    OdDbObjectId graphId, masterId;
    ASSERT_TRUE(store->GetMasterBlockGraphId(working, graphId));
    EXPECT_EQ(graphId, drawing.graphId);
    EXPECT_EQ(drawing.graph(OdDb::kForRead)->GetBlockDefinitionId(), working);
    ASSERT_TRUE(store->GetMasterBlockId(drawing.wideBlock, masterId));
    EXPECT_EQ(masterId, working) << "the block instances follow their master";
    // The entry takes the name of the block it now belongs to.
    EXPECT_EQ(CFxDbCustBlockStorageImpl::GetImpl(store.get())->Find(working)->m_name, L"DOOR_WORK");
}

TEST(BlockStorage, SwappingTwoMastersExchangesTheirEntries)
{
    RebuildDrawing drawing;
    const OdDbObjectId window = addBlock(drawing.db, L"WINDOW");
    CFxDbCustBlockStoragePtr store = drawing.storage();
    // Appended with a null graph id, the window still gets a graph of its own, read back below.
    ASSERT_TRUE(store->AppendMasterBlock(window, OdDbObjectId()));
    OdDbObjectId windowGraph;
    store->GetMasterBlockGraphId(window, windowGraph);
    // Both blocks are masters, so their entries trade places: each graph is bound to the other
    // block, and each name stays with its block.
    store->SwapBlockIds(drawing.doorId, window);

    OdDbObjectId graphId;
    store->GetMasterBlockGraphId(window, graphId);
    EXPECT_EQ(graphId, drawing.graphId);
    store->GetMasterBlockGraphId(drawing.doorId, graphId);
    EXPECT_EQ(graphId, windowGraph);
    EXPECT_EQ(open<CFxDbCustBlockGraph>(windowGraph)->GetBlockDefinitionId(), drawing.doorId);
    EXPECT_EQ(drawing.graph(OdDb::kForRead)->GetBlockDefinitionId(), window);
    const CFxDbCustBlockStorageImpl* data = CFxDbCustBlockStorageImpl::GetImpl(store.get());
    EXPECT_EQ(data->Find(window)->m_name, L"WINDOW");
    EXPECT_EQ(data->Find(drawing.doorId)->m_name, L"DOOR");
}

TEST(BlockStorage, SwappingABlockInstanceIsRefused)
{
    RebuildDrawing drawing;
    const OdDbObjectId plain = addBlock(drawing.db, L"PLAIN");
    mctest::AssertionRecorder assertions;
    // Swapping a block instance raises one assertion and changes neither block.
    drawing.storage()->SwapBlockIds(drawing.wideBlock, plain);
    EXPECT_EQ(assertions.reports().size(), 1u);
    EXPECT_TRUE(drawing.storage(OdDb::kForRead)->IsBlockCustomizable(drawing.wideBlock));
    EXPECT_FALSE(drawing.storage(OdDb::kForRead)->IsBlockCustomizable(plain));
}

TEST(BlockStorage, ACopiedBlockTableRecordIsAPlainAnonymousBlock)
{
    RebuildDrawing drawing;
    OdDbIdMappingPtr mapping;
    // The copy is an anonymous block outside the storage, holding the instance's geometry with
    // length 14.
    const OdDbObjectId copy = CFxDbCustBlockStorage::CopyBlockTableRecord(drawing.wideBlock, mapping);
    ASSERT_FALSE(copy.isNull());
    EXPECT_TRUE(open<OdDbBlockTableRecord>(copy)->isAnonymous());
    EXPECT_EQ(leafLength(copy), 14.0);
    EXPECT_FALSE(drawing.storage(OdDb::kForRead)->IsBlockCustomizable(copy));
    OdDbIdPair leaf(entitiesOf(drawing.wideBlock)[0]);
    // The mapping is filled with the entity pairs of the copy, so the instance's leaf maps to the
    // copy's first entity.
    ASSERT_TRUE(mapping->compute(leaf));
    EXPECT_EQ(leaf.value(), entitiesOf(copy)[0]);

    // A null block id gives a null id back.
    EXPECT_TRUE(CFxDbCustBlockStorage::CopyBlockTableRecord(OdDbObjectId(), mapping).isNull());
}

namespace
{
/// The extension dictionary keys and extended data another application's dynamic blocks leave.
void addCompatibilityData(OdDbDatabase* db, const OdDbObjectId& blockId)
{
    // Two keys that dynamic blocks leave, plus KEEP, which must survive the removal.
    OdDbBlockTableRecordPtr block = open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite);
    block->createExtensionDictionary();
    OdDbDictionaryPtr extension = open<OdDbDictionary>(block->extensionDictionary(), OdDb::kForWrite);
    for (const wchar_t* key : {L"ACAD_ENHANCEDBLOCK", L"AcDbDynamicBlockRoundTripPurgePreventer", L"KEEP"})
        extension->setAt(key, OdDbXrecordPtr(OdDbXrecord::createObject()));
    // The chain is built as ACAD, a string, AcDbDynamicBlockGUID, a string, KEEP, a string; each
    // pass of the loop adds the previous application's string and then the next name.
    OdResBufPtr xdata = OdResBuf::newRb(OdResBuf::kDxfRegAppName, L"ACAD");
    OdResBufPtr last = xdata;
    for (const wchar_t* application : {L"AcDbDynamicBlockGUID", L"KEEP"})
    {
        db->newRegApp(application);
        last = last->setNext(OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, L"value"));
        last = last->setNext(OdResBuf::newRb(OdResBuf::kDxfRegAppName, application));
    }
    last->setNext(OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, L"value"));
    // Every application in the chain is registered before setXData, ACAD last.
    db->newRegApp(L"ACAD");
    ASSERT_EQ(block->setXData(xdata.get()), eOk);
}

/// A converter of the host that records what it is asked.
struct RecordingConverter : CFxCustBlockConverterUtils
{
    std::vector<OdDbObjectId> converted;
    OdDbObjectId definition;

    // Records each block it is asked to convert and gives the same definition for any reference.
    void RemoveCompatibilityData(const OdDbObjectId& blockId) override { converted.push_back(blockId); }
    OdDbObjectId GetDynBlockId(const OdDbObjectId&) const override { return definition; }
};
} // namespace

TEST(BlockStorage, CompatibilityDataIsRemovedByTheModuleWithoutAConverter)
{
    DoorDrawing drawing;
    addCompatibilityData(drawing.db, drawing.doorId);
    const OdDbObjectId enhanced =
        open<OdDbDictionary>(open<OdDbBlockTableRecord>(drawing.doorId)->extensionDictionary())->getAt(L"ACAD_ENHANCEDBLOCK");
    // With the first flag false the storage entry stays; with true, as in the next test, the entry
    // goes and the graph is erased.
    CFxDbCustBlockStorage::RemoveBlockCustomization(drawing.doorId, false, true);

    const OdDbBlockTableRecordPtr block = open<OdDbBlockTableRecord>(drawing.doorId);
    const OdDbDictionaryPtr extension = open<OdDbDictionary>(block->extensionDictionary());
    ASSERT_FALSE(extension.isNull());
    EXPECT_FALSE(extension->has(L"ACAD_ENHANCEDBLOCK"));
    EXPECT_FALSE(extension->has(L"AcDbDynamicBlockRoundTripPurgePreventer"));
    EXPECT_TRUE(extension->has(L"KEEP"));
    EXPECT_TRUE(enhanced.isErased());
    // Only the ACAD and AcDbDynamicBlockGUID extended data go; KEEP's stays.
    EXPECT_TRUE(block->xData(L"ACAD").isNull());
    EXPECT_TRUE(block->xData(L"AcDbDynamicBlockGUID").isNull());
    EXPECT_FALSE(block->xData(L"KEEP").isNull());
    EXPECT_TRUE(drawing.storage(OdDb::kForRead)->IsBlockMaster(drawing.doorId)) << "its entry stays";
}

TEST(BlockStorage, CompatibilityDataIsLeftToTheHostsConverterWhenThereIsOne)
{
    DoorDrawing drawing;
    addCompatibilityData(drawing.db, drawing.doorId);
    RecordingConverter converter;
    // Set gives back the converter it replaces, which is put back right after the call.
    CFxCustBlockConverterUtils* previous = CFxCustBlockConverterUtils::Set(&converter);
    CFxDbCustBlockStorage::RemoveBlockCustomization(drawing.doorId, true, true);
    CFxCustBlockConverterUtils::Set(previous);

    // The converter is asked once, for the door, and the module itself leaves the extension
    // dictionary keys alone.
    EXPECT_EQ(converter.converted, std::vector<OdDbObjectId>{drawing.doorId});
    EXPECT_TRUE(open<OdDbDictionary>(open<OdDbBlockTableRecord>(drawing.doorId)->extensionDictionary())
                    ->has(L"ACAD_ENHANCEDBLOCK"));
    EXPECT_FALSE(drawing.storage(OdDb::kForRead)->IsBlockCustomizable(drawing.doorId));
    EXPECT_TRUE(drawing.graphId.isErased());
}

TEST(BlockStorage, AReferenceLosesItsRepresentationAndFollowsTheConvertersDefinition)
{
    DoorDrawing drawing;
    const OdDbObjectId plain = addBlock(drawing.db, L"PLAIN");
    const OdDbObjectId reference = drawing.insert(drawing.doorId);
    {
        OdDbBlockReferencePtr insert = open<OdDbBlockReference>(reference, OdDb::kForWrite);
        insert->createExtensionDictionary();
        open<OdDbDictionary>(insert->extensionDictionary(), OdDb::kForWrite)
            ->setAt(L"AcDbBlockRepresentation", OdDbXrecordPtr(OdDbXrecord::createObject()));
    }
    RecordingConverter converter;
    converter.definition = plain;
    CFxCustBlockConverterUtils* previous = CFxCustBlockConverterUtils::Set(&converter);
    // The representation key is removed, which empties the extension dictionary, and the reference
    // moves to the block the converter names.
    CFxDbCustBlockStorage::RemoveReferenceCustomization(reference, false, true);
    CFxCustBlockConverterUtils::Set(previous);

    EXPECT_EQ(drawing.blockOf(reference), plain);
    EXPECT_TRUE(open<OdDbBlockReference>(reference)->extensionDictionary().isNull()) << "released when empty";
}

namespace
{
/// Copies the customization of the cloned blocks while a clone operation translates ids, as the
/// module's clone handling does: masters with their graphs, block instances with their values.
struct CustomizationCopier : OdRxEventReactor
{
    OdDbObjectId master, instance;
    bool masterCopied = false, instanceCopied = false;

    // Runs when a clone starts to translate ids. It acts only when both blocks are in the mapping,
    // and the master is copied first because CopyBlockInstance takes the master's clone id.
    void beginDeepCloneXlation(OdDbIdMapping& mapping) override
    {
        OdDbIdPair masterPair(master), instancePair(instance);
        if (!mapping.compute(masterPair) || !mapping.compute(instancePair))
            return;
        masterCopied = CFxDbCustBlockStorage::CopyMasterBlock(master, masterPair.value(), mapping);
        instanceCopied =
            CFxDbCustBlockStorage::CopyBlockInstance(instance, masterPair.value(), instancePair.value(), mapping);
    }
};
} // namespace

TEST(BlockStorage, AMasterAndABlockInstanceCopiedIntoAnotherDrawingKeepTheirGraphAndValues)
{
    RebuildDrawing source;
    OdDbDatabasePtr target = OdDbDatabase::createObject();
    // OdStaticRxObject lets a stack object be registered as a reactor without reference counting
    // it.
    OdStaticRxObject<CustomizationCopier> copier;
    copier.master = source.doorId;
    copier.instance = source.wideBlock;
    odrxEvent()->addReactor(&copier);
    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
    // The reactor is registered only around this clone, so other tests do not run it.
    source.db->wblockCloneObjects({source.doorId, source.wideBlock}, target->getBlockTableId(), *mapping,
                               OdDb::kDrcIgnore);
    odrxEvent()->removeReactor(&copier);
    EXPECT_TRUE(copier.masterCopied);
    EXPECT_TRUE(copier.instanceCopied);

    OdDbIdPair door(source.doorId), wide(source.wideBlock);
    ASSERT_TRUE(mapping->compute(door));
    ASSERT_TRUE(mapping->compute(wide));
    // The target had no storage, so copying the customization has to make one there.
    CFxDbCustBlockStoragePtr store = CFxDbCustBlockStorage::GetStorage(target, OdDb::kForRead, false);
    ASSERT_FALSE(store.isNull());
    EXPECT_TRUE(store->IsBlockMaster(door.value()));
    OdDbObjectId graphId, masterId;
    ASSERT_TRUE(store->GetMasterBlockGraphId(wide.value(), graphId));
    ASSERT_TRUE(store->GetMasterBlockId(wide.value(), masterId));
    EXPECT_EQ(masterId, door.value());
    EXPECT_EQ(graphId.database(), target.get());
    EXPECT_EQ(open<CFxDbCustBlockGraph>(graphId)->ownerId(), store->objectId());
    EXPECT_EQ(open<CFxDbCustBlockGraph>(graphId)->GetBlockDefinitionId(), door.value());
    CFxDbCustBlockGraphPtr values;
    ASSERT_TRUE(store->GetUpdatedGraph(wide.value(), values));
    // The node id taken from the source graph finds the length node in the copied graph, whose
    // value for the copied instance is still 14.
    EXPECT_EQ(LengthElement::cast(values->GetNode(source.lengthId))->current, 14.0);
    EXPECT_EQ(leafLength(wide.value()), 14.0);
}
