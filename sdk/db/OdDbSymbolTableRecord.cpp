// Named records of symbol tables: the name, renaming within the table, filing.
#include "db/OdDbSymbolTableRecord.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbSymbolTable.h"
#include "db/OdDbSymbolTableRecordImpl.h"
#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTableRecord, OdDbObject)

namespace
{
// The cast holds because a record is only built through the constructor that takes an
// OdDbSymbolTableRecordImpl.
OdDbSymbolTableRecordImpl* impl(const OdDbSymbolTableRecord* record)
{
    return static_cast<OdDbSymbolTableRecordImpl*>(OdDbObjectAccess::impl(record));
}
} // namespace

OdDbSymbolTableRecord::OdDbSymbolTableRecord(OdDbSymbolTableRecordImpl* impl) : OdDbObject(impl) {}

OdString OdDbSymbolTableRecord::getName() const
{
    assertReadEnabled();
    return impl(this)->m_name;
}

void OdDbSymbolTableRecord::setName(const OdString& name)
{
    // Checked before write access, so an empty name throws whatever the open mode.
    if (name.isEmpty())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    // Only a resident record has an owner table to tell; a record not yet added just takes the
    // name, and add checks it then.
    if (isDBRO())
    {
        // The table keeps the names of its records for lookups; it refuses a name that is taken.
        OdDbObjectPtr owner = ownerId().openObject(OdDb::kForWrite);
        // When the owner cannot be opened or is not a symbol table, only the record's own name
        // changes. renameRecord runs before the name is stored, so a duplicate throws with the
        // record's name unchanged.
        if (OdDbSymbolTable* table = owner.isNull() ? nullptr : OdDbSymbolTable::cast(owner).get())
            table->renameRecord(objectId(), name);
    }
    impl(this)->m_name = name;
}

OdResult OdDbSymbolTableRecord::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbObject::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    // The name is taken as read, empty included; the table's own entries come from the table's
    // filing, not from here.
    impl(this)->m_name = filer->rdString();
    return eOk;
}

void OdDbSymbolTableRecord::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbObject::dwgOutFields(filer);
    filer->wrString(impl(this)->m_name);
}

OdResult OdDbSymbolTableRecord::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbObject::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    return filer->atSubclassData(L"AcDbSymbolTableRecord") ? eOk : eBadDxfSequence;
}

void OdDbSymbolTableRecord::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbSymbolTableRecord");
}

void OdDbSymbolTableRecord::dxfOutName(OdDbDxfFiler* filer) const
{
    // Flags are always written as 0.
    filer->wrString(2, impl(this)->m_name);
    filer->wrInt16(70, 0);
}

OdResult OdDbSymbolTableRecord::dxfInName(OdDbDxfFiler* filer)
{
    // Group 2 must come right after the subclass marker.
    if (filer->nextItem() != 2)
        return eBadDxfSequence;
    OdString name = filer->rdString();
    if (name.isEmpty())
        return eInvalidData;
    impl(this)->m_name = std::move(name);
    // Group 70 is optional and its value is ignored; any other group but -1 is pushed back for the
    // derived class or next reader.
    const int code = filer->nextItem();
    if (code == 70)
        filer->rdInt16();
    else if (code != -1)
        filer->pushBackItem();
    return eOk;
}
