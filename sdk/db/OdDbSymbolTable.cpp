// Symbol tables: records by name in the order added, adding and renaming, filing.
#include "db/OdDbSymbolTable.h"

#include "db/OdDbDatabase.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbSymbolTableImpl.h"
#include "db/OdDbSymbolTableIterator.h"
#include "rx/OdRxClass.h"

#include <algorithm>

OD_RX_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTable, OdDbObject)

namespace
{
// The cast holds because a symbol table is only built through the constructor that takes an
// OdDbSymbolTableImpl.
OdDbSymbolTableImpl* impl(const OdDbSymbolTable* table)
{
    return static_cast<OdDbSymbolTableImpl*>(OdDbObjectAccess::impl(table));
}
} // namespace

const OdDbSymbolTableImpl::Entry* OdDbSymbolTableImpl::find(const OdString& name, bool erased) const
{
    const Entry* erasedMatch = nullptr;
    // Entries come in the order added, so any visible entry wins over an erased one, and the first
    // erased entry is kept for when none is visible. E.g. erased "A" at 0 and visible "a" at 3:
    // the answer is 3; with only the erased one, it is 0 when erased is true, else null.
    for (const Entry* entry : named(name))
    {
        if (!entry->id.isErased())
            return entry;
        if (!erasedMatch)
            erasedMatch = entry;
    }
    return erased ? erasedMatch : nullptr;
}

OdDbSymbolTableImpl::Entry* OdDbSymbolTableImpl::findId(const OdDbObjectId& id)
{
    const auto found = m_byId.find(id);
    // The pointer points into m_entries, so it stays usable only until the next append or assign.
    return found == m_byId.end() ? nullptr : &m_entries[found->second];
}

std::vector<const OdDbSymbolTableImpl::Entry*> OdDbSymbolTableImpl::named(const OdString& name) const
{
    std::vector<const Entry*> entries;
    // Names are indexed by comparisonKey, which is how lookups ignore case.
    const auto found = m_byName.find(name.comparisonKey());
    if (found != m_byName.end())
        for (std::size_t position : found->second)
            entries.push_back(&m_entries[position]);
    return entries;
}

void OdDbSymbolTableImpl::append(Entry entry)
{
    const std::size_t position = m_entries.size();
    // Positions are appended in increasing order, so each name's list stays sorted, which find's
    // preference for earlier entries and rename's upper_bound rely on.
    m_byName[entry.name.comparisonKey()].push_back(position);
    // The first entry of an id is the one findId answers.
    m_byId.emplace(entry.id, position);
    m_entries.push_back(std::move(entry));
}

void OdDbSymbolTableImpl::rename(const OdDbObjectId& id, const OdString& name)
{
    // std::unordered_map::at throws std::out_of_range for an id the table does not hold.
    const std::size_t position = m_byId.at(id);
    std::vector<std::size_t>& before = m_byName[m_entries[position].name.comparisonKey()];
    before.erase(std::find(before.begin(), before.end(), position));
    std::vector<std::size_t>& after = m_byName[name.comparisonKey()];
    // Inserting at upper_bound keeps the new name's list sorted. E.g. renaming position 2 to a
    // name held at {0, 5} gives {0, 2, 5}.
    after.insert(std::upper_bound(after.begin(), after.end(), position), position);
    m_entries[position].name = name;
}

void OdDbSymbolTableImpl::assign(std::vector<Entry> entries)
{
    // All three containers are cleared and both indexes rebuilt by append, so an id that occurs
    // twice maps to its first entry.
    m_entries.clear();
    m_byName.clear();
    m_byId.clear();
    for (Entry& entry : entries)
        append(std::move(entry));
}

OdDbSymbolTable::OdDbSymbolTable(OdDbSymbolTableImpl* impl) : OdDbObject(impl) {}

// The base table takes any symbol table record; derived tables narrow it.
OdRxClass* OdDbSymbolTable::recordClass() const
{
    return OdDbSymbolTableRecord::desc();
}

OdDbObjectId OdDbSymbolTable::getAt(const OdString& name, bool getErased) const
{
    assertReadEnabled();
    const OdDbSymbolTableImpl::Entry* entry = impl(this)->find(name, getErased);
    return entry ? entry->id : OdDbObjectId();
}

OdDbSymbolTableRecordPtr OdDbSymbolTable::getAt(const OdString& name, OdDb::OpenMode mode, bool getErased) const
{
    // getErased is also passed to openObject, so an erased record found by name can be opened too.
    return OdDbSymbolTableRecord::cast(getAt(name, getErased).openObject(mode, getErased));
}

bool OdDbSymbolTable::has(const OdString& name) const
{
    // An erased record with the name gives false.
    return !getAt(name).isNull();
}

bool OdDbSymbolTable::has(const OdDbObjectId& id) const
{
    assertReadEnabled();
    const OdDbSymbolTableImpl::Entry* entry = impl(this)->findId(id);
    // Erased records stay in the table, so the entry alone is not enough; the id's erased state
    // rules them out.
    return entry && !id.isErased();
}

OdDbObjectId OdDbSymbolTable::add(OdDbSymbolTableRecord* record)
{
    if (!record)
        throw OdError(eNullObjectPointer);
    if (!record->isKindOf(recordClass()))
        throw OdError_NotThatKindOfClass();
    // A table outside a database has no id to own records.
    if (!isDBRO())
        throw OdError(eNullObjectId);
    // A resident record must belong to this table's database.
    if (record->isDBRO() && record->database() != database())
        throw OdError(eInvalidInput);
    const OdString name = record->getName();
    if (name.isEmpty())
        throw OdError(eInvalidInput);
    OdDbSymbolTableImpl* data = impl(this);
    // The record may already hold the name itself; only another visible record with it is a
    // duplicate.
    if (const OdDbSymbolTableImpl::Entry* taken = data->find(name, false); taken && taken->id != record->objectId())
        throw OdError(eDuplicateKey);
    // Adding a record the table already holds answers its id without write access and without a
    // second entry.
    if (record->isDBRO() && data->findId(record->objectId()))
        return record->objectId();
    assertWriteEnabled();
    OdDbObjectId id = record->objectId();
    // A record without an id is added to the database with the table as owner; a resident one only
    // gets its owner changed.
    if (id.isNull())
        id = database()->addOdDbObject(record, objectId());
    else
        OdDbObjectAccess::setOwner(record, objectId());
    data->append({name, id});
    return id;
}

void OdDbSymbolTable::renameRecord(const OdDbObjectId& recordId, const OdString& name)
{
    OdDbSymbolTableImpl* data = impl(this);
    // Checked before the lookup by id, so a taken name throws even when the record is not in this
    // table.
    if (const OdDbSymbolTableImpl::Entry* taken = data->find(name, false); taken && taken->id != recordId)
        throw OdError(eDuplicateKey);
    const OdDbSymbolTableImpl::Entry* entry = data->findId(recordId);
    // A record not in the table, or one already stored under this exact name, needs no change and
    // no write access.
    if (!entry || entry->name == name)
        return;
    assertWriteEnabled();
    data->rename(recordId, name);
}

OdDbSymbolTableIteratorPtr OdDbSymbolTable::newIterator(bool skipErased) const
{
    assertReadEnabled();
    // Ids are copied now, so records added later are not seen; erased state is checked by the
    // iterator as it goes.
    std::vector<OdDbObjectId> ids;
    for (const OdDbSymbolTableImpl::Entry& entry : impl(this)->entries())
        ids.push_back(entry.id);
    return OdDbSymbolTableIteratorPtr(new OdRxObjectImpl<OdDbSymbolTableIterator>(std::move(ids), skipErased),
                                      kOdRxObjAttach);
}

OdResult OdDbSymbolTable::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbObject::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbSymbolTableImpl* data = impl(this);
    // Cleared before reading, so a failure part way leaves an empty table and not a mix of old and
    // new entries.
    data->assign({});
    const OdInt32 count = filer->rdInt32();
    if (count < 0)
        return eInvalidData;
    std::vector<OdDbSymbolTableImpl::Entry> entries;
    for (OdInt32 i = 0; i < count; ++i)
    {
        OdString name = filer->rdString();
        const OdDbObjectId id = filer->rdHardOwnershipId();
        // An empty name makes the whole read fail; the entries read so far are dropped.
        if (name.isEmpty())
            return eInvalidData;
        entries.push_back({std::move(name), id});
    }
    // assign rebuilds both indexes from the entries read.
    data->assign(std::move(entries));
    return eOk;
}

void OdDbSymbolTable::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbObject::dwgOutFields(filer);
    // A file holds no erased records.
    const bool skipErased = filer->filerType() == OdDb::kFileFiler;
    // Other filer types keep erased entries too, so the table read back matches this one entry for
    // entry.
    std::vector<const OdDbSymbolTableImpl::Entry*> filed;
    for (const OdDbSymbolTableImpl::Entry& entry : impl(this)->entries())
        if (!skipErased || !entry.id.isErased())
            filed.push_back(&entry);
    // The count is of the filed entries, so it matches the name and hard ownership id pairs that
    // follow, as dwgInFields reads them.
    filer->wrInt32(static_cast<OdInt32>(filed.size()));
    for (const OdDbSymbolTableImpl::Entry* entry : filed)
    {
        filer->wrString(entry->name);
        filer->wrHardOwnershipId(entry->id);
    }
}

OdResult OdDbSymbolTable::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbObject::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    if (!filer->atSubclassData(L"AcDbSymbolTable"))
        return eBadDxfSequence;
    // Group 70 is optional and its value is ignored; any other group but -1 is pushed back for the
    // next reader.
    const int code = filer->nextItem();
    if (code == 70)
        filer->rdInt16();
    else if (code != -1)
        filer->pushBackItem();
    return eOk;
}

void OdDbSymbolTable::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbSymbolTable");
    // Group 70 counts only records that are not erased.
    std::size_t visible = 0;
    for (const OdDbSymbolTableImpl::Entry& entry : impl(this)->entries())
        if (!entry.id.isErased())
            ++visible;
    filer->wrInt16(70, static_cast<OdInt16>(visible));
}
