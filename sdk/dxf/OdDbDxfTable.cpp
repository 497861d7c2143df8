// Kept symbol tables: table name, the items after the count, and finding them in a database.
#include "dxf/OdDbDxfTable.h"

#include "db/OdDbDatabase.h"
#include "db/OdDbDatabaseImpl.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbObjectAccess.h"
#include "dxf/OdDbDxfTableImpl.h"
#include "rx/OdRxClass.h"

// Stores a symbol table's DXF name and the raw items after its record count in an
// OdDbDxfTableImpl, which every accessor and filer reaches through the local impl helper. Binary
// filing writes the base table fields, then the name, then the items, and reads them back in that
// same order. DXF filing covers only the items after the base fields and leaves the name to
// whoever creates the table. find scans every object stub of a database, so a table is found
// without an owner.
OD_RX_DEFINE_MEMBERS_EX(OdDbDxfTable, OdDbSymbolTable,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbDxfTable, kOdRxObjAttach); }, 0, 0, 0,
                        OdString(), OdString(), 0)

namespace
{
// Casting is valid because the constructor always installs an OdDbDxfTableImpl.
OdDbDxfTableImpl* impl(const OdDbDxfTable* table)
{
    return static_cast<OdDbDxfTableImpl*>(OdDbObjectAccess::impl(table));
}
} // namespace

OdDbDxfTable::OdDbDxfTable() : OdDbSymbolTable(new OdDbDxfTableImpl) {}

OdRxClass* OdDbDxfTable::recordClass() const
{
    return OdDbDxfTableRecord::desc();
}

OdDbObjectId OdDbDxfTable::find(OdDbDatabase* database, const OdString& tableName)
{
    if (!database)
        return OdDbObjectId();
    // This is a linear scan over every stub. When two live tables match, which one is returned
    // follows the iteration order of stubs().
    for (const auto& entry : database->impl()->stubs())
    {
        OdDbStub* stub = entry.second.get();
        // Skips stubs with no object, erased stubs and objects of other classes, so the
        // static_cast below only ever sees tables.
        if (!stub->object || (stub->flags & OdDbStub::kErased) || !stub->object->isKindOf(desc()))
            continue;
        if (impl(static_cast<OdDbDxfTable*>(stub->object))->m_tableName.iCompare(tableName) == 0)
            return OdDbObjectId(stub);
    }
    return OdDbObjectId();
}

OdString OdDbDxfTable::tableName() const
{
    assertReadEnabled();
    return impl(this)->m_tableName;
}

void OdDbDxfTable::setTableName(const OdString& name)
{
    assertWriteEnabled();
    impl(this)->m_tableName = name;
}

const OdDxfRawItems& OdDbDxfTable::items() const
{
    assertReadEnabled();
    return impl(this)->m_items;
}

void OdDbDxfTable::setItems(const OdDxfRawItems& items)
{
    assertWriteEnabled();
    impl(this)->m_items = items;
}

OdResult OdDbDxfTable::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbSymbolTable::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbDxfTableImpl* data = impl(this);
    // Read right after the base fields, in the order dwgOutFields writes it; a change to one side
    // needs the same change in the other.
    data->m_tableName = filer->rdString();
    data->m_items.dwgIn(filer);
    return eOk;
}

void OdDbDxfTable::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbSymbolTable::dwgOutFields(filer);
    const OdDbDxfTableImpl* data = impl(this);
    filer->wrString(data->m_tableName);
    data->m_items.dwgOut(filer);
}

OdResult OdDbDxfTable::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbSymbolTable::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbDxfTableImpl* data = impl(this);
    // Cleared first so that nothing from an earlier read survives a second one.
    data->m_items.clear();
    data->m_items.dxfInUpToXData(filer);
    return eOk;
}

void OdDbDxfTable::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbSymbolTable::dxfOutFields(filer);
    impl(this)->m_items.dxfOut(filer);
}
