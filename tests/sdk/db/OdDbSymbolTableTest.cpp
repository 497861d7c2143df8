// Symbol tables through the registered-application table: names unique among visible records
// (case ignored), renaming through the table, erased records hidden, insertion order.
#include "DbTestObjects.h"
#include "db/OdDbRegAppTable.h"
#include "db/OdDbSymbolTableIterator.h"

#include "OdErrorMatchers.h"

#include <gtest/gtest.h>

using namespace dbtest;

namespace
{
struct SymbolTableTest : ::testing::Test
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();

    // Opens the registered-application table in the given mode. Releasing the returned pointer
    // closes it, so each call is a new open.
    OdDbRegAppTablePtr table(OdDb::OpenMode mode = OdDb::kForRead)
    {
        return OdDbRegAppTable::cast(db->getRegAppTableId().openObject(mode));
    }
    // Names a new record and adds it through a write open of the table. add returns the record's
    // id and throws when it refuses the record.
    OdDbObjectId addApp(const wchar_t* name)
    {
        OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
        record->setName(name);
        return table(OdDb::kForWrite)->add(record);
    }
    // Names in iteration order. With skipErased false, erased records are listed too, and
    // getRecord's true lets them open.
    std::vector<std::wstring> names(bool skipErased = true)
    {
        std::vector<std::wstring> result;
        for (OdDbSymbolTableIteratorPtr it = table()->newIterator(skipErased); !it->done(); it->step())
            result.push_back(it->getRecord(OdDb::kForRead, true)->getName().c_str());
        return result;
    }
};
} // namespace

TEST_F(SymbolTableTest, RecordsAreFoundByNameCaseIgnoredInTheOrderAdded)
{
    // A new database already holds an ACAD record, which is first in every listing below.
    EXPECT_TRUE(table()->has(L"ACAD"));
    const OdDbObjectId b = addApp(L"Beta");
    const OdDbObjectId a = addApp(L"alpha");
    EXPECT_EQ(table()->getAt(L"BETA"), b);
    EXPECT_EQ(table()->getAt(L"Alpha", OdDb::kForRead)->objectId(), a);
    // A record added through the table is owned by the table.
    EXPECT_EQ(OdDbObjectId(table()->getAt(L"alpha", OdDb::kForRead)->ownerId()), db->getRegAppTableId());
    EXPECT_TRUE(table()->has(a));
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"ACAD", L"Beta", L"alpha"}));
}

TEST_F(SymbolTableTest, NamesStayUniqueThroughAddAndRename)
{
    const OdDbObjectId a = addApp(L"A");
    addApp(L"B");
    // "b" clashes with "B" because case is ignored, and an empty name is refused with
    // eInvalidInput.
    EXPECT_OD_ERROR(addApp(L"b"), eDuplicateKey);
    EXPECT_OD_ERROR(addApp(L""), eInvalidInput);
    OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::cast(a.openObject(OdDb::kForWrite));
    // Renaming onto another visible name fails and keeps the old name. A free name is taken, and
    // after that the table finds the record only under the new name, in any case.
    EXPECT_OD_ERROR(record->setName(L"B"), eDuplicateKey);
    EXPECT_EQ(record->getName(), L"A");
    record->setName(L"C");
    record.release();
    EXPECT_FALSE(table()->has(L"A"));
    EXPECT_EQ(table()->getAt(L"c"), a);
}

TEST_F(SymbolTableTest, ErasedRecordsAreHiddenAndTheirNameFreed)
{
    const OdDbObjectId old = addApp(L"APP");
    OdDbRegAppTableRecord::cast(old.openObject(OdDb::kForWrite))->erase();
    EXPECT_FALSE(table()->has(L"APP"));
    // With true, getAt also finds erased records, and here only the erased record has the name.
    EXPECT_EQ(table()->getAt(L"APP", true), old);
    const OdDbObjectId fresh = addApp(L"APP");
    EXPECT_EQ(table()->getAt(L"APP", true), fresh) << "a visible record wins over an erased one";
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"ACAD", L"APP"}));
    // Both records named APP remain in insertion order, the erased one first, and only the full
    // listing shows it.
    EXPECT_EQ(names(false), (std::vector<std::wstring>{L"ACAD", L"APP", L"APP"}));
}

TEST_F(SymbolTableTest, AddRefusesRecordsItCannotTake)
{
    const auto recordX = []
    {
        OdDbRegAppTableRecordPtr record = OdDbRegAppTableRecord::createObject();
        record->setName(L"X");
        return record;
    };
    EXPECT_OD_ERROR(table(OdDb::kForWrite)->add(nullptr), eNullObjectPointer);
    // A table that is not in a database refuses with eNullObjectId, and a table open only for read
    // refuses with eNotOpenForWrite.
    EXPECT_OD_ERROR(OdDbRegAppTable::createObject()->add(recordX()), eNullObjectId);
    EXPECT_OD_ERROR(table(OdDb::kForRead)->add(recordX()), eNotOpenForWrite);
}

TEST_F(SymbolTableTest, RenamesAreUndone)
{
    const OdDbObjectId a = addApp(L"A");
    db->startUndoRecord();
    OdDbRegAppTableRecord::cast(a.openObject(OdDb::kForWrite))->setName(L"Z");
    addApp(L"NEW");
    // A single undo reverts both the rename and the record added after startUndoRecord.
    db->undo();
    EXPECT_EQ(table()->getAt(L"A"), a);
    EXPECT_FALSE(table()->has(L"Z"));
    EXPECT_FALSE(table()->has(L"NEW"));
    EXPECT_EQ(OdDbRegAppTableRecord::cast(a.openObject())->getName(), L"A");
}
