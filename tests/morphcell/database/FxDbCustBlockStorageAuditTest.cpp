// Audit of the block storage against damaged drawings: a storage naming erased blocks or blocks of
// another drawing, values of the wrong shape, two masters for one block instance, a cycle of block
// instances, a storage missing from the named objects dictionary. Each drawing is written as DXF
// and read back (it opens), the audit repairs what it can and reports the rest, and nothing drawn
// is lost.
#include "../support/StorageTestSupport.h"

#include "database/FxDbCustBlockStorageImpl.h"

#include "AssertionRecorder.h"

#include "db/OdDbAuditInfo.h"
#include "db/OdDbDictionary.h"
#include "dxf/OdDbDxfFile.h"

#include <gtest/gtest.h>

#include <functional>

using namespace storagetest;

namespace
{
/// A door master, a block instance "wide" used by one reference and "narrow" used by two, and one
/// reference of the master.
struct DamagedDrawing : DoorDrawing
{
    std::vector<OdDbObjectId> references;
    OdDbObjectId wideBlock, narrowBlock;

    DamagedDrawing()
    {
        references.push_back(insert(doorId));
        references.push_back(insert(doorId, OdGePoint3d(20, 0, 0)));
        setLength(references[0], 14.0);
        setLength(references[1], 6.0);
        wideBlock = blockOf(references[0]);
        narrowBlock = blockOf(references[1]);
        references.push_back(insert(narrowBlock, OdGePoint3d(40, 0, 0)));
        references.push_back(insert(doorId, OdGePoint3d(60, 0, 0)));
    }

    CFxDbCustBlockStorageImpl::Entries& entries() const
    {
        return CFxDbCustBlockStorageImpl::GetImpl(storage().get())->m_entries;
    }
};

/// What is drawn: per reference, its block's name and the lengths of its lines.
std::vector<std::pair<std::string, std::vector<double>>> drawn(OdDbDatabase* db)
{
    std::vector<std::pair<std::string, std::vector<double>>> result;
    for (const OdDbObjectId& id : entitiesOf(db->getModelSpaceId()))
    {
        const OdDbBlockReferencePtr reference = open<OdDbBlockReference>(id);
        const OdDbBlockTableRecordPtr block = open<OdDbBlockTableRecord>(reference->blockTableRecord());
        std::vector<double> lengths;
        if (!block.isNull())
            for (const OdDbObjectId& entity : entitiesOf(block->objectId()))
                if (const OdDbLinePtr line = open<OdDbLine>(entity))
                    lengths.push_back(line->startPoint().distanceTo(line->endPoint()));
        result.emplace_back(block.isNull() ? std::string("(none)") : block->getName().toUtf8(), lengths);
    }
    return result;
}

/// Audits every storage and graph of db, as a drawing audit does.
OdDbAuditInfo audited(OdDbDatabase* db, bool fix)
{
    OdDbAuditInfo info(fix);
    const OdUInt64 seed = db->handseed().value();
    for (OdUInt64 handle = 1; handle < seed; ++handle)
    {
        const OdDbObjectPtr object = db->getOdDbObjectId(OdDbHandle(handle)).openObject(OdDb::kForWrite);
        if (!CFxDbCustBlockStorage::cast(object).isNull() || !CFxDbCustBlockGraph::cast(object).isNull())
            object->audit(&info);
    }
    return info;
}

std::string joined(const OdDbAuditInfo& info)
{
    std::string text;
    for (const OdString& message : info.messages())
        text += message.toUtf8() + "\n";
    return text;
}

/// The DXF text of the drawing with the entry of block blockId written twice, the second time
/// under the master masterId.
std::string withSecondMaster(const DamagedDrawing& drawing, const OdDbObjectId& blockId, const OdDbObjectId& masterId)
{
    std::string text;
    EXPECT_EQ(OdDbDxfFile::write(drawing.db, text), eOk);
    const std::string block = "330\n" + blockId.getHandle().ascii().toUtf8() + "\n";
    const std::string head = "100\nFxDbCustBlockStorage\n 90\n0\n 90\n0\n 90\n";
    const std::size_t at = text.find(head);
    const std::size_t entry = text.find(block, at);
    if (at == std::string::npos || entry == std::string::npos)
    {
        ADD_FAILURE() << "the storage record is not where it was expected";
        return text;
    }
    // An entry is five items: block, master, name, graph, values.
    std::size_t end = entry;
    for (int item = 0; item < 10; ++item)
        end = text.find('\n', end) + 1;
    std::string copy = text.substr(entry, end - entry);
    const std::string oldMaster = "330\n" + drawing.doorId.getHandle().ascii().toUtf8() + "\n";
    copy.replace(copy.find(oldMaster, block.size()), oldMaster.size(), "330\n" + masterId.getHandle().ascii().toUtf8() + "\n");
    copy.replace(copy.rfind("360\n"), std::string::npos, "360\n0\n");
    text.insert(end, copy);
    const std::size_t count = at + head.size();
    const std::size_t countEnd = text.find('\n', count);
    text.replace(count, countEnd - count, std::to_string(std::stoi(text.substr(count, countEnd - count)) + 1));
    return text;
}
} // namespace

TEST(BlockStorageAudit, DamagedDrawingsOpenAndAuditRepairsWhatItCanWithoutLosingWhatIsDrawn)
{
    const struct
    {
        const char* name;
        std::function<std::string(DamagedDrawing&)> damage;
        int checked; // found by an audit that does not fix (insertions are walked only when fixing)
        int found;
        int fixed;
    } cases[] = {
        {"an entry of an erased block",
         [](DamagedDrawing& d) {
             const OdDbObjectId gone = addBlock(d.db, L"GONE");
             d.storage()->SetCustomData(d.doorId, gone, OdResBuf::newRb(OdResBuf::kDxfReal, 1.0));
             open<OdDbBlockTableRecord>(gone, OdDb::kForWrite)->erase();
             return std::string();
         },
         1, 1, 1},
        {"an entry of a block of another drawing",
         [](DamagedDrawing& d) {
             static OdDbDatabasePtr other;
             other = OdDbDatabase::createObject();
             for (int i = 0; i < 40; ++i)
                 addBlock(other, L"*U");
             const OdDbObjectId foreign = addBlock(other, L"FOREIGN");
             CFxDbCustBlockStorageImpl::BlockEntry entry = d.entries().at(d.wideBlock);
             entry.m_blockId = foreign;
             entry.m_customDataId = OdDbObjectId();
             d.entries()[foreign] = entry;
             return std::string();
         },
         1, 1, 1},
        {"values of the wrong shape",
         [](DamagedDrawing& d) {
             d.storage()->SetCustomData(d.wideBlock, OdResBuf::newRb(OdResBuf::kDxfText, L"not a record"));
             return std::string();
         },
         0, 1, 0},
        {"two masters for one block instance",
         [](DamagedDrawing& d) {
             const OdDbObjectId window = addBlock(d.db, L"WINDOW");
             d.storage()->AppendMasterBlock(window, OdDbObjectId());
             return withSecondMaster(d, d.narrowBlock, window);
         },
         1, 1, 1},
        {"a cycle of block instances",
         [](DamagedDrawing& d) {
             d.entries().at(d.wideBlock).m_masterBlockId = d.narrowBlock;
             d.entries().at(d.narrowBlock).m_masterBlockId = d.wideBlock;
             return std::string();
         },
         2, 2, 2},
        {"a storage missing from the named objects dictionary",
         [](DamagedDrawing& d) {
             open<OdDbDictionary>(d.db->getNamedObjectsDictionaryId(), OdDb::kForWrite)
                 ->remove(CFxDbCustBlockStorage::kDictionaryKey);
             return std::string();
         },
         1, 1, 1},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        DamagedDrawing drawing;
        const auto before = drawn(drawing.db);
        std::string text = row.damage(drawing);
        if (text.empty())
        {
            ASSERT_EQ(OdDbDxfFile::write(drawing.db, text), eOk);
        }
        OdDbDatabasePtr copy;
        OdDbDrawingMessages messages;
        ASSERT_EQ(OdDbDxfFile::read(text, copy, messages), eOk);
        EXPECT_EQ(drawn(copy), before);

        mctest::AssertionRecorder refusedValues; // the graph reports values it cannot load
        const OdDbAuditInfo check = audited(copy, false);
        EXPECT_EQ(check.numErrors(), row.checked) << joined(check);
        EXPECT_EQ(check.numFixes(), 0);
        const OdDbAuditInfo fix = audited(copy, true);
        EXPECT_EQ(fix.numErrors(), row.found) << joined(fix);
        EXPECT_EQ(fix.numFixes(), row.fixed) << joined(fix);
        const OdDbAuditInfo again = audited(copy, true);
        EXPECT_EQ(again.numErrors(), row.found - row.fixed) << joined(again);
        EXPECT_EQ(drawn(copy), before) << "nothing drawn is lost";
        const CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(copy, OdDb::kForRead, false);
        ASSERT_FALSE(storage.isNull());
        EXPECT_TRUE(storage->IsBlockMaster(copy->getOdDbObjectId(drawing.doorId.getHandle())));
    }
}

TEST(BlockStorageAudit, TheNativeFormatReadsTheDamagedStorageToo)
{
    DamagedDrawing drawing;
    drawing.entries().at(drawing.wideBlock).m_masterBlockId = drawing.narrowBlock;
    drawing.entries().at(drawing.narrowBlock).m_masterBlockId = drawing.wideBlock;
    const OdDbDatabasePtr copy = graphtest::reloaded(graphtest::savedBytes(drawing.db));
    ASSERT_FALSE(copy.isNull());
    EXPECT_EQ(audited(copy, true).numFixes(), 2);
    EXPECT_EQ(drawn(copy), drawn(drawing.db));
}
