// Filing of the block storage: DXF and the native format bring back every entry in handle order
// with its owned graph and values and its pointers, the reserved values and every stored value; the
// DXF record's group codes; records out of sequence are refused; ezdxf (started here with
// /usr/bin/python3) reads a drawing with customizable blocks clean.
#include "../support/StorageTestSupport.h"
#include "../support/DxfRoundTrip.h"
#include "../support/EzdxfSummary.h"

#include "database/FxDbCustBlockStorageImpl.h"

#include "AssertionRecorder.h"
#include "DxfRecord.h"

#include "db/OdDbDictionary.h"
#include "db/OdDbXrecord.h"
#include "dxf/OdDbDrawingFile.h"
#include "dxf/OdDbDxfFile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace storagetest;

namespace
{
/// A door master with two block instances in use (one shared by two references), reserved values
/// set as a file of another build may carry them.
struct FiledDrawing : DoorDrawing
{
    // Filled in insertion order; the entry at index 2 is placed on the block of index 1, so these
    // two references end up on one shared block instance.
    std::vector<OdDbObjectId> references;

    FiledDrawing()
    {
        // The first two references start on the master, and each one's first change of length
        // moves it onto a block instance of its own.
        references.push_back(insert(doorId));
        references.push_back(insert(doorId, OdGePoint3d(20, 0, 0)));
        setLength(references[0], 14.0);
        setLength(references[1], 6.0);
        // The third reference goes on the second's block instance without a change of its own, so
        // it shares that instance. The fourth stays on the master with the default values.
        references.push_back(insert(blockOf(references[1]), OdGePoint3d(40, 0, 0)));
        references.push_back(insert(doorId, OdGePoint3d(60, 0, 0)));
        CFxDbCustBlockStoragePtr store = storage();
        // Set to non-zero numbers through the implementation, so that the round trip can show they
        // are filed and read back rather than left at a default; expectSameStorage checks for 7
        // and -3.
        CFxDbCustBlockStorageImpl::GetImpl(store.get())->m_reserved1 = 7;
        CFxDbCustBlockStorageImpl::GetImpl(store.get())->m_reserved2 = -3;
    }
};

// Filing keeps handles, so an id of the original is matched to its counterpart in the copy by
// asking the copy for the object under the same handle.
OdDbObjectId sameIn(OdDbDatabase* db, const OdDbObjectId& id)
{
    return db->getOdDbObjectId(id.getHandle());
}

/// The copy holds the storage of the original: the same entries in the same order under the same
/// handles, the objects it owns owned by it, and every block's values and geometry.
void expectSameStorage(OdDbDatabase* copy, const FiledDrawing& original)
{
    const CFxDbCustBlockStoragePtr before = original.storage(OdDb::kForRead);
    // The last argument is false, so a copy without storage gives null and makes none; the assert
    // then stops the comparison.
    const CFxDbCustBlockStoragePtr after = CFxDbCustBlockStorage::GetStorage(copy, OdDb::kForRead, false);
    ASSERT_FALSE(after.isNull());
    EXPECT_EQ(after->objectId().getHandle(), before->objectId().getHandle());
    // The storage must be read back as an entry of the copy's named objects dictionary, not as a
    // free object.
    EXPECT_EQ(after->ownerId(), copy->getNamedObjectsDictionaryId());
    const CFxDbCustBlockStorageImpl* was = CFxDbCustBlockStorageImpl::GetImpl(before.get());
    const CFxDbCustBlockStorageImpl* is = CFxDbCustBlockStorageImpl::GetImpl(after.get());
    EXPECT_EQ(is->m_reserved1, 7);
    EXPECT_EQ(is->m_reserved2, -3);
    // The entries are walked in step below, so equal sizes must hold first; ASSERT stops before
    // the read iterator could run past the end.
    ASSERT_EQ(is->m_entries.size(), was->m_entries.size());
    auto read = is->m_entries.begin();
    for (const auto& written : was->m_entries)
    {
        const CFxDbCustBlockStorageImpl::BlockEntry& a = written.second;
        // Both maps are iterated in key order, so pairing them by position checks that the copy
        // keeps each entry in its place, not just the same set.
        const CFxDbCustBlockStorageImpl::BlockEntry& b = (read++)->second;
        SCOPED_TRACE(a.m_name.toUtf8());
        EXPECT_EQ(b.m_blockId, sameIn(copy, a.m_blockId));
        EXPECT_EQ(b.m_name, a.m_name);
        EXPECT_EQ(b.m_masterBlockId, sameIn(copy, a.m_masterBlockId));
        EXPECT_EQ(b.m_graphId, sameIn(copy, a.m_graphId));
        // A master can have no values record (the master of DoorDrawing has none), so only
        // presence is compared until both sides have one.
        EXPECT_EQ(b.m_customDataId.isNull(), a.m_customDataId.isNull());
        if (!a.m_customDataId.isNull())
        {
            EXPECT_EQ(b.m_customDataId, sameIn(copy, a.m_customDataId));
            // The values record and the graph must come back owned by the copy's storage, not just
            // pointed at.
            EXPECT_EQ(open<OdDbXrecord>(b.m_customDataId)->ownerId(), after->objectId());
        }
        EXPECT_EQ(open<CFxDbCustBlockGraph>(b.m_graphId)->ownerId(), after->objectId());
        EXPECT_EQ(leafLength(b.m_blockId), leafLength(a.m_blockId));
        CFxDbCustBlockGraphPtr values;
        // GetUpdatedGraph gives the master's graph with this block's stored values applied, so the
        // length node's current value must equal what the original stored for the block.
        ASSERT_TRUE(after->GetUpdatedGraph(b.m_blockId, values));
        EXPECT_EQ(LengthElement::cast(values->GetNode(original.lengthId))->current, original.storedLength(a.m_blockId));
    }
    // Each reference, found in the copy by its handle, must still use the block with the handle it
    // used in the original.
    for (const OdDbObjectId& reference : original.references)
        EXPECT_EQ(open<OdDbBlockReference>(sameIn(copy, reference))->blockTableRecord().getHandle(),
                  original.blockOf(reference).getHandle());
}
} // namespace

TEST(BlockStorageFiling, TheNativeFormatKeepsTheStorage)
{
    FiledDrawing drawing;
    // The drawing is saved to bytes in the native format and loaded from those bytes into a new
    // database.
    const OdDbDatabasePtr copy = graphtest::reloaded(graphtest::savedBytes(drawing.db));
    ASSERT_FALSE(copy.isNull());
    expectSameStorage(copy, drawing);
    // Saving the reloaded copy must give the very bytes of the first save, so a read and write
    // neither loses nor adds data.
    EXPECT_EQ(graphtest::savedBytes(copy), graphtest::savedBytes(drawing.db));
}

TEST(BlockStorageFiling, DxfKeepsTheStorage)
{
    FiledDrawing drawing;
    OdDbDatabasePtr copy;
    // The helper asserts internally; ASSERT_NO_FATAL_FAILURE ends the test there, since the copy
    // would then be null.
    ASSERT_NO_FATAL_FAILURE(graphtest::readBackThroughDxf(drawing.db, copy));
    expectSameStorage(copy, drawing);
}

TEST(BlockStorageFiling, TheDxfRecordOwnsAMastersGraphAndPointsAtAnInstancesOne)
{
    DoorDrawing drawing;
    const OdDbObjectId reference = drawing.insert(drawing.doorId);
    drawing.setLength(reference, 12.0);
    const CFxDbCustBlockStoragePtr store = drawing.storage(OdDb::kForRead);
    const CFxDbCustBlockStorageImpl* data = CFxDbCustBlockStorageImpl::GetImpl(store.get());
    // The test relies on the block instance coming after the master in the entries' order, so the
    // last entry is taken as the instance.
    const CFxDbCustBlockStorageImpl::BlockEntry& instance = data->m_entries.rbegin()->second;
    const auto handle = [](const OdDbObjectId& id) { return id.getHandle().ascii().toUtf8(); };
    // The expected tail lists the subclass marker, two reserved values, the entry count of 2, then
    // for each entry the block, the master, the name, the graph and the values record. The master
    // owns its graph (360) and has no values (360 0). The instance points at the master's graph
    // (330) and owns its values (360).
    const std::vector<std::string> items = mctest::DxfRecord::of(store, drawing.db).items();
    const std::vector<std::string> expected = {
        "100 FxDbCustBlockStorage", "90 0", "90 0", "90 2",
        "330 " + handle(drawing.doorId), "330 " + handle(drawing.doorId), "100 DOOR",
        "360 " + handle(drawing.graphId), "360 0",
        "330 " + handle(instance.m_blockId), "330 " + handle(drawing.doorId), "100 " + instance.m_name.toUtf8(),
        "330 " + handle(drawing.graphId), "360 " + handle(instance.m_customDataId)};
    // Only the tail is compared, so groups written before the storage's own subclass marker are
    // not pinned by this test.
    ASSERT_GE(items.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(items.end() - expected.size(), items.end()), expected);
}

TEST(BlockStorageFiling, AnEntryWhoseBlockIsNotInTheDrawingIsLeftOutOfTheDxfRecord)
{
    DoorDrawing drawing;
    const CFxDbCustBlockStoragePtr store = drawing.storage();
    CFxDbCustBlockStorageImpl* data = CFxDbCustBlockStorageImpl::GetImpl(store.get());
    // A block the file named by a handle it never defined.
    CFxDbCustBlockStorageImpl::BlockEntry stale;
    // Passing true gives an id for a handle that has no object behind it, so the entry names a
    // block that is not in the drawing.
    stale.m_blockId = drawing.db->getOdDbObjectId(OdDbHandle(0x7777), true);
    stale.m_masterBlockId = drawing.doorId;
    stale.m_name = L"GONE";
    // Put straight into the map, past the storage's own methods, in the way a file read could
    // leave it.
    data->m_entries.emplace(stale.m_blockId, stale);
    const std::vector<std::string> items = mctest::DxfRecord::of(store, drawing.db).items();
    // The count must say 1, so the entry without a block is dropped before the count is written,
    // not only its groups.
    EXPECT_NE(std::find(items.begin(), items.end(), "90 1"), items.end()) << "the door alone";
    EXPECT_EQ(std::find(items.begin(), items.end(), "100 GONE"), items.end());
}

TEST(BlockStorageFiling, RecordsOutOfSequenceAreRefused)
{
    const struct
    {
        const char* name;
        const char* text;
        bool reported;
    } cases[] = {
        {"without its subclass marker", "90\n0\n90\n0\n90\n0\n", true},
        {"a reserved value of another code", "100\nFxDbCustBlockStorage\n70\n0\n90\n0\n90\n0\n", false},
        {"an entry cut short", "100\nFxDbCustBlockStorage\n90\n0\n90\n0\n90\n1\n330\n1F\n330\n1F\n", false},
        {"a name under another code", "100\nFxDbCustBlockStorage\n90\n0\n90\n0\n90\n1\n330\n1F\n330\n1F\n1\nDOOR\n", false},
        {"values under a pointer code", "100\nFxDbCustBlockStorage\n90\n0\n90\n0\n90\n1\n330\n1F\n330\n1F\n100\nDOOR\n"
                                        "360\n20\n330\n21\n", false},
    };
    // Registers the storage classes so that createObject below can make the storage.
    registerStorageClasses();
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        OdDbDatabasePtr db = OdDbDatabase::createObject();
        CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::createObject();
        // A fresh recorder for each row, so the reports of one row are not counted in the next.
        mctest::AssertionRecorder assertions;
        EXPECT_EQ(mctest::DxfRecord(row.text).readInto(storage, db), eBadDxfSequence);
        EXPECT_EQ(assertions.reports().size(), row.reported ? 1u : 0u);
    }
}

TEST(BlockStorageFiling, EzdxfReadsADrawingWithCustomizableBlocksClean)
{
    FiledDrawing drawing;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("doors.dxf"));
    // The drawing is written to a file in a temporary folder that is removed when the folder
    // object goes out of scope.
    ASSERT_EQ(odWriteDrawing(drawing.db, OdString(path.toStdWString())), eOk);

    // The helper runs ezdxf on the file and returns counts by block name, the block names and the
    // model space entity counts.
    const QJsonObject summary = graphtest::ezdxfSummaryOfCleanFile(path);
    const QJsonObject insertions = summary.value(QStringLiteral("insertions")).toObject();
    // Only the fourth reference stays on the master, so DOOR has one insertion.
    EXPECT_EQ(insertions.value(QStringLiteral("DOOR")).toInt(), 1);
    // References 1 and 2 share one block instance, so checking the first two covers every block
    // instance by its anonymous name.
    for (const OdDbObjectId& reference : {drawing.references[0], drawing.references[1]})
    {
        const QString block = QString::fromStdWString(open<OdDbBlockTableRecord>(drawing.blockOf(reference))->getName().str());
        EXPECT_TRUE(summary.value(QStringLiteral("blocks")).toArray().contains(block)) << block.toStdString();
    }
    // Four INSERTs in model space, one per reference, shared instance or not.
    EXPECT_EQ(summary.value(QStringLiteral("modelSpace")).toObject().value(QStringLiteral("INSERT")).toInt(), 4);

    // And the file reads back here with every value.
    OdDbDatabasePtr copy;
    OdDbDrawingMessages messages;
    // Read back from the same file, the drawing must pass the same comparison as the in-memory
    // round trips.
    ASSERT_EQ(odReadDrawing(OdString(path.toStdWString()), copy, messages), eOk);
    expectSameStorage(copy, drawing);
}
