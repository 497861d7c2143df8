// The block table: records of blocks, fresh anonymous names on adding, and registration with the
// database when read from a file.
#include "db/OdDbBlockTable.h"

#include "db/OdDbDatabase.h"
#include "db/OdDbDatabaseBlocks.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbSymbolTableImpl.h"
#include "db/OdDbSymbolTableRecordImpl.h"
#include "rx/OdRxClass.h"

// Registers the class with a factory that makes a new, empty block table attached to its smart
// pointer.
OD_RX_DEFINE_MEMBERS_EX(
    OdDbBlockTable, OdDbSymbolTable,
    []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbBlockTable, kOdRxObjAttach); }, 0, 0, 0, OdString(),
    OdString(), 0)

OdDbBlockTable::OdDbBlockTable() : OdDbSymbolTable(new OdDbSymbolTableImpl) {}

OdRxClass* OdDbBlockTable::recordClass() const
{
    return OdDbBlockTableRecord::desc();
}

OdDbObjectId OdDbBlockTable::add(OdDbSymbolTableRecord* record)
{
    // A record that is not a block table record casts to null, which skips the renaming below and
    // leaves the outcome to OdDbSymbolTable::add.
    OdDbBlockTableRecord* block = record ? OdDbBlockTableRecord::cast(record).get() : nullptr;
    // Renaming needs the database that issues anonymous names, so it happens only for a table
    // already in a database and only for a bare prefix such as "*U"; a name like "*U7" is kept as
    // given.
    if (block && isDBRO() && OdDbBlockTableRecord::isAnonymousPrefix(block->getName()))
    {
        // The record is not in the table yet, so it cannot rename itself through its table.
        assertWriteEnabled();
        block->assertWriteEnabled();
        // Both the table and the record must be open for write before the name in the record's
        // data is replaced directly.
        auto* data = static_cast<OdDbSymbolTableRecordImpl*>(OdDbObjectAccess::impl(block));
        data->m_name = OdDbDatabaseBlocks::of(database()).newAnonymousName(data->m_name);
    }
    const OdDbObjectId id = OdDbSymbolTable::add(record);
    // Runs after the base add, so the name reported is the final one, including a fresh anonymous
    // name chosen above.
    OdDbDatabaseBlocks::of(database()).noteName(record->getName());
    return id;
}

void OdDbBlockTable::registerWithDatabase(OdDb::FilerType type)
{
    // Only reads from a drawing file set the database's block table id; undo, copy and clone
    // filers reading a table leave it unchanged.
    if (type == OdDb::kFileFiler && isDBRO())
        OdDbDatabaseBlocks::of(database()).setBlockTableId(objectId());
}

OdResult OdDbBlockTable::dwgInFields(OdDbDwgFiler* filer)
{
    // The table is registered only after the base read succeeded; a failed read returns its error
    // unchanged.
    const OdResult answer = OdDbSymbolTable::dwgInFields(filer);
    if (answer == eOk)
        registerWithDatabase(filer->filerType());
    return answer;
}

OdResult OdDbBlockTable::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbSymbolTable::dxfInFields(filer);
    if (answer == eOk)
        registerWithDatabase(filer->filerType());
    return answer;
}
