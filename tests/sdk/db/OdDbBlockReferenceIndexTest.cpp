// The block -> reference index behind getBlockReferenceIds: right after re-pointing, erasing,
// transaction abort and commit, undo, copying, appending (counted while still open), adding without
// appendOdDbEntity, saving and loading, cloning and insert (done, aborted, undone); nested blocks.
#include "BlockTestDrawing.h"
#include "CloneTestObjects.h"

#include "db/OdDbObjectAccess.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace blocktest;

namespace
{
/// Blocks A and B; references 0 and 1 insert A, reference 2 inserts B (all in model space).
/// Steps may add references (appended to refs) or replace the database (save and load).
struct IndexDrawing : Drawing
{
    // Blocks are kept as handles rather than ids because a save-and-load step replaces db, and
    // id() looks each handle up in whichever database is current.
    OdDbHandle a;
    OdDbHandle b;
    // Indices 0 and 1 insert A and index 2 inserts B; any reference a step adds is pushed after
    // them, and the ofA and ofB lists of a case name positions in this vector.
    std::vector<OdDbHandle> refs;

    IndexDrawing()
    {
        const OdDbObjectId blockA = addBlock(L"A");
        const OdDbObjectId blockB = addBlock(L"B");
        addText(blockA, OdGePoint3d::kOrigin);
        a = blockA.getHandle();
        b = blockB.getHandle();
        // Each insert here has no owner argument, so the reference goes into model space, and the
        // order of the calls fixes indices 0, 1 and 2.
        refs = {insert(blockA).getHandle(), insert(blockA).getHandle(), insert(blockB).getHandle()};
    }
    OdDbObjectId id(OdDbHandle handle) const { return db->getOdDbObjectId(handle); }
    OdDbObjectId ref(std::size_t i) const { return id(refs[i]); }
    void repoint(std::size_t i, OdDbHandle block)
    {
        // The opened pointer is a temporary, released at the end of this statement, so the
        // reference is no longer held when a case later queries the index.
        open<OdDbBlockReference>(ref(i), OdDb::kForWrite)->setBlockTableRecord(id(block));
    }
    void erase(std::size_t i, bool erasing = true)
    {
        // The third argument lets an already erased reference be opened, which the unerase call
        // erase(i, false) needs.
        open<OdDbBlockReference>(ref(i), OdDb::kForWrite, true)->erase(erasing);
    }
    // The new reference takes the next index: right after construction that is 3.
    void add(OdDbHandle block) { refs.push_back(insert(id(block)).getHandle()); }
    /// Runs clone, with a reactor that throws in failIn when given; answers whether it succeeded.
    bool notified(const std::function<void()>& clone, const char* failIn = nullptr)
    {
        // The log only feeds the reactor; nothing here reads it.
        std::vector<std::string> log;
        clonetest::LoggingReactor reactor(log);
        // A hook that throws from the named notification makes the whole clone or insert fail,
        // which is how the aborted cases are built.
        if (failIn)
            reactor.hooks[failIn] = [](OdDbIdMapping*) { throw OdError(eInvalidContext); };
        // The guard keeps the reactor in place only while clone runs.
        clonetest::ReactorGuard guard(&reactor);
        return mctest::resultOf(clone) == eOk;
    }
    /// Deep-clones the references of indices into model space; their copies join refs.
    void cloneRefs(const std::vector<std::size_t>& indices, const char* failIn = nullptr)
    {
        OdDbObjectIdArray ids;
        for (std::size_t i : indices)
            ids.append(ref(i));
        OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
        // On failure refs is left unchanged, so an aborted case can expect only indices 0 to 2.
        if (!notified([&] { db->deepCloneObjects(ids, modelSpace(), *mapping); }, failIn))
            return;
        // Copies are pushed in the order of indices: cloneRefs({0, 2}) puts the copy of 0 at index
        // 3 and the copy of 2 at index 4, as the "deep-cloned" case expects.
        for (const OdDbObjectId& original : ids)
            refs.push_back(clonetest::cloneOf(*mapping, original).getHandle());
    }
    /// Writes the references of indices out and inserts them back as a block; the references of
    /// that block join refs.
    void insertRefs(const std::vector<std::size_t>& indices, const char* failIn = nullptr)
    {
        OdDbObjectIdArray ids;
        for (std::size_t i : indices)
            ids.append(ref(i));
        OdDbDatabasePtr written = db->wblock(ids, OdGePoint3d::kOrigin);
        OdDbObjectId block;
        // The written references come back inside the new block "Inserted", not in model space,
        // yet they still count as references of A and B.
        if (!notified([&] { block = db->insert(L"Inserted", written); }, failIn))
            return;
        // For insertRefs({0, 2}) the block holds a copy inserting A and a copy inserting B, which
        // become indices 3 and 4.
        for (const OdDbObjectId& entity : entities(block))
            refs.push_back(entity.getHandle());
    }
    // Indices are turned into raw handle values so they compare directly with referenceHandles;
    // EXPECT_EQ on vectors is order-sensitive, so each case must list indices in the order the
    // index reports them.
    std::vector<OdUInt64> expected(const std::vector<std::size_t>& indices) const
    {
        std::vector<OdUInt64> handles;
        for (std::size_t i : indices)
            handles.push_back(refs[i].value());
        return handles;
    }
};

struct IndexCase
{
    const char* title;
    std::function<void(IndexDrawing&)> act;
    // Positions in refs, read after act has run, that must reference A (ofA) and B (ofB).
    std::vector<std::size_t> ofA;
    std::vector<std::size_t> ofB;
};

// Replacing db leaves earlier ids pointing into the old database; only the handle-based helpers
// stay valid.
void saveAndLoad(IndexDrawing& d)
{
    d.db = reloaded(d.db);
    // A fatal assertion in a void helper returns only from this helper, not from the test that
    // called it.
    ASSERT_FALSE(d.db.isNull());
}

const IndexCase kIndexCases[] = {
    {"as made", [](IndexDrawing&) {}, {0, 1}, {2}},
    {"re-pointed", [](IndexDrawing& d) { d.repoint(1, d.b); }, {0}, {1, 2}},
    {"erased", [](IndexDrawing& d) { d.erase(0); }, {1}, {2}},
    {"erased and unerased",
     [](IndexDrawing& d)
     {
         // Erasing drops reference 0 from A, and the unerase that follows must put it back.
         d.erase(0);
         d.erase(0, false);
     },
     {0, 1},
     {2}},
    {"re-pointed in an aborted transaction",
     [](IndexDrawing& d)
     {
         d.db->startTransaction();
         d.repoint(1, d.b);
         d.repoint(2, d.a);
         // The abort rolls back both re-points, so the index must read as made.
         d.db->abortTransaction();
     },
     {0, 1},
     {2}},
    {"erased in an aborted transaction",
     [](IndexDrawing& d)
     {
         d.db->startTransaction();
         d.erase(0);
         d.db->abortTransaction();
     },
     {0, 1},
     {2}},
    {"made in an aborted transaction",
     [](IndexDrawing& d)
     {
         d.db->startTransaction();
         d.add(d.a);
         d.db->abortTransaction();
     },
     {0, 1},
     {2}},
    {"re-pointed while the caller holds it open, then aborted",
     [](IndexDrawing& d)
     {
         // Opened before the transaction starts, so the abort has to restore an object the caller
         // still holds.
         OdDbBlockReferencePtr held = open<OdDbBlockReference>(d.ref(0), OdDb::kForWrite);
         d.db->startTransaction();
         held->setBlockTableRecord(d.id(d.b));
         d.db->abortTransaction();
         EXPECT_EQ(held->blockTableRecord(), d.id(d.a)) << "restored in place";
     },
     {0, 1},
     {2}},
    {"re-pointed in a committed transaction",
     [](IndexDrawing& d)
     {
         d.db->startTransaction();
         d.repoint(0, d.b);
         d.db->endTransaction();
     },
     {1},
     {0, 2}},
    {"inner abort in a committed transaction",
     [](IndexDrawing& d)
     {
         // The inner abort undoes the re-point of 1 and the added reference (pushed as index 3,
         // expected nowhere), while the outer commit keeps the re-point of 0.
         d.db->startTransaction();
         d.repoint(0, d.b);
         d.db->startTransaction();
         d.repoint(1, d.b);
         d.add(d.b);
         d.db->abortTransaction();
         d.db->endTransaction();
     },
     {1},
     {0, 2}},
    {"re-pointed, then undone",
     [](IndexDrawing& d)
     {
         d.db->startUndoRecord();
         d.repoint(1, d.b);
         d.erase(2);
         d.add(d.a);
         // Undo reverts all three changes since the undo record; the added reference at index 3
         // appears in neither list.
         d.db->undo();
     },
     {0, 1},
     {2}},
    {"copied into (copyFrom)",
     [](IndexDrawing& d)
     {
         // The source is never added to a database; copyFrom carries its block onto reference 0,
         // moving it from A to B.
         OdDbBlockReferencePtr source = OdDbBlockReference::createObject();
         source->setBlockTableRecord(d.id(d.b));
         open<OdDbBlockReference>(d.ref(0), OdDb::kForWrite)->copyFrom(source);
     },
     {1},
     {0, 2}},
    {"appended to a block and still held open",
     [](IndexDrawing& d)
     {
         OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
         reference->setBlockTableRecord(d.id(d.b));
         // Model space stays open past the check, so the new reference at index 3 must already be
         // in the index once appendOdDbEntity returns.
         OdDbBlockTableRecordPtr model = open<OdDbBlockTableRecord>(d.modelSpace(), OdDb::kForWrite);
         d.refs.push_back(model->appendOdDbEntity(reference).getHandle());
         EXPECT_EQ(d.referenceHandles(d.b), d.expected({2, 3})) << "counted before it is closed";
     },
     {0, 1},
     {2, 3}},
    {"added to the database directly and closed",
     [](IndexDrawing& d)
     {
         OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
         reference->setBlockTableRecord(d.id(d.b));
         // Adding with model space as owner bypasses appendOdDbEntity, yet the reference at index
         // 3 must still be indexed under B.
         d.refs.push_back(d.db->addOdDbObject(reference, d.modelSpace()).getHandle());
     },
     {0, 1},
     {2, 3}},
    {"deep-cloned", [](IndexDrawing& d) { d.cloneRefs({0, 2}); }, {0, 1, 3}, {2, 4}},
    {"deep-cloned, then the copy re-pointed",
     [](IndexDrawing& d)
     {
         d.cloneRefs({0});
         // The copy at index 3 is indexed like an original, so re-pointing it moves it from A to
         // B.
         d.repoint(3, d.b);
     },
     {0, 1},
     {2, 3}},
    {"deep clone aborted", [](IndexDrawing& d) { d.cloneRefs({0, 2}, "endDeepClone"); }, {0, 1}, {2}},
    {"deep clone undone",
     [](IndexDrawing& d)
     {
         d.db->startUndoRecord();
         d.cloneRefs({0, 2});
         d.db->undo();
     },
     {0, 1},
     {2}},
    {"a block holding a reference deep-cloned",
     [](IndexDrawing& d)
     {
         // Index 3 inserts A inside block B, so cloning B also clones a reference to A.
         d.refs.push_back(d.insert(d.id(d.a), OdGePoint3d::kOrigin, d.id(d.b)).getHandle());
         OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
         std::vector<std::string> log;
         clonetest::LoggingReactor renamer(log);
         // While ids are being translated, the clone of B is renamed to the anonymous prefix "*U".
         renamer.hooks["beginDeepCloneXlation"] = [&](OdDbIdMapping* idMap)
         { open<OdDbBlockTableRecord>(clonetest::cloneOf(*idMap, d.id(d.b)), OdDb::kForWrite)->setName(L"*U"); };
         clonetest::ReactorGuard guard(&renamer);
         d.db->deepCloneObjects({d.id(d.b)}, d.db->getBlockTableId(), *mapping);
         // Index 4 is the copy of reference 3 inside the cloned block; it joins A's list, and B
         // gains nothing because nothing inserts the clone.
         d.refs.push_back(clonetest::cloneOf(*mapping, d.ref(3)).getHandle());
     },
     {0, 1, 3, 4},
     {2}},
    {"written out and inserted back", [](IndexDrawing& d) { d.insertRefs({0, 2}); }, {0, 1, 3}, {2, 4}},
    {"insert aborted", [](IndexDrawing& d) { d.insertRefs({0, 2}, "endInsert"); }, {0, 1}, {2}},
    {"saved and loaded", [](IndexDrawing& d) { saveAndLoad(d); }, {0, 1}, {2}},
    {"re-pointed and erased, then saved and loaded",
     [](IndexDrawing& d)
     {
         // After reload the erased reference 1 is gone and 0 sits under B, so A has no references
         // at all.
         d.repoint(0, d.b);
         d.erase(1);
         saveAndLoad(d);
     },
     {},
     {0, 2}},
    {"loaded, then re-pointed and aborted",
     [](IndexDrawing& d)
     {
         // The aborted re-point leaves 0 under A; re-pointing 2 outside any transaction then
         // empties B.
         saveAndLoad(d);
         d.db->startTransaction();
         d.repoint(0, d.b);
         d.db->abortTransaction();
         d.repoint(2, d.a);
     },
     {0, 1, 2},
     {}},
};
} // namespace

TEST(BlockReferenceIndex, StaysRightThroughEveryChange)
{
    for (const IndexCase& indexCase : kIndexCases)
    {
        SCOPED_TRACE(indexCase.title);
        // Each case gets a fresh drawing, so no case depends on another.
        IndexDrawing drawing;
        indexCase.act(drawing);
        EXPECT_EQ(drawing.referenceHandles(drawing.a), drawing.expected(indexCase.ofA));
        EXPECT_EQ(drawing.referenceHandles(drawing.b), drawing.expected(indexCase.ofB));
    }
}

TEST(BlockReferenceIndex, IndirectReferencesFollowNestedBlocksOnce)
{
    Drawing drawing;
    const OdDbObjectId leaf = drawing.addBlock(L"Leaf");
    const OdDbObjectId middle = drawing.addBlock(L"Middle");
    const OdDbObjectId top = drawing.addBlock(L"Top");
    // Leaf sits in Middle, Middle in Top, and below Top is put into Leaf, closing a cycle.
    const OdDbObjectId leafInMiddle = drawing.insert(leaf, OdGePoint3d::kOrigin, middle);
    const OdDbObjectId middleInTop = drawing.insert(middle, OdGePoint3d::kOrigin, top);
    const OdDbObjectId leafInModel = drawing.insert(leaf);
    const OdDbObjectId middleInModel = drawing.insert(middle);
    const OdDbObjectId topInModel = drawing.insert(top);
    // A cycle through Top must not loop.
    const OdDbObjectId topInLeaf = drawing.insert(top, OdGePoint3d::kOrigin, leaf);

    auto handles = [](std::initializer_list<OdDbObjectId> ids)
    {
        std::vector<OdUInt64> values;
        for (const OdDbObjectId& id : ids)
            values.push_back(id.getHandle().value());
        return values;
    };
    // Direct references only, in the order they were made.
    EXPECT_EQ(drawing.referenceHandles(leaf.getHandle()), handles({leafInMiddle, leafInModel}));
    // With false, references to blocks that contain Leaf are included: Middle holds Leaf, which
    // brings in middleInTop and middleInModel; Top holds Middle, which brings in topInModel and
    // topInLeaf; Leaf holds Top again, and each reference is listed once.
    EXPECT_EQ(drawing.referenceHandles(leaf.getHandle(), false),
              handles({leafInMiddle, leafInModel, middleInTop, middleInModel, topInModel, topInLeaf}));
    // Nothing inserts model space, so its list is empty.
    EXPECT_EQ(drawing.referenceHandles(drawing.modelSpace().getHandle()), handles({}));

    // The array starts non-empty, so an untouched array would fail the isEmpty check.
    OdDbObjectIdArray ids;
    ids.append(leaf);
    EXPECT_EQ(OdDbBlockTableRecord::createObject()->getBlockReferenceIds(ids), eOk);
    EXPECT_TRUE(ids.isEmpty()) << "the array is cleared; a block outside a database has no references";
}
