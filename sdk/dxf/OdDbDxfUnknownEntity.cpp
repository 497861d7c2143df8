// Entities kept from DXF files: record name, items and sub-entities, filed as they were read.
#include "dxf/OdDbDxfUnknownEntity.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbObjectAccess.h"
#include "dxf/OdDbDxfUnknownEntityImpl.h"
#include "rx/OdRxClass.h"

// Keeps an entity whose DXF record is not modelled: its record name, its raw items and an ordered
// list of owned sub-entity ids, all in an OdDbDxfUnknownEntityImpl. Normal DXF reading lets the
// base entity read its fields and stores the rest. dxfInItemsOnly instead stores the whole record
// and sets a flag that makes dxfOutFields skip the base fields, so the record goes back out as
// kept. appendSubEntity makes other resident entities owned by this one, and subErase and binary
// filing carry those ids along.
OD_RX_DEFINE_MEMBERS_EX(OdDbDxfUnknownEntity, OdDbEntity,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbDxfUnknownEntity, kOdRxObjAttach); },
                        0, 0, 0, OdString(), OdString(), 0)

namespace
{
OdDbDxfUnknownEntityImpl* impl(const OdDbDxfUnknownEntity* entity)
{
    return static_cast<OdDbDxfUnknownEntityImpl*>(OdDbObjectAccess::impl(entity));
}
} // namespace

OdDbDxfUnknownEntity::OdDbDxfUnknownEntity() : OdDbEntity(new OdDbDxfUnknownEntityImpl) {}

OdString OdDbDxfUnknownEntity::dxfName() const
{
    assertReadEnabled();
    return impl(this)->m_dxfName;
}

void OdDbDxfUnknownEntity::setDxfName(const OdString& name)
{
    assertWriteEnabled();
    impl(this)->m_dxfName = name;
}

const OdDxfRawItems& OdDbDxfUnknownEntity::items() const
{
    assertReadEnabled();
    return impl(this)->m_items;
}

void OdDbDxfUnknownEntity::setItems(const OdDxfRawItems& items)
{
    assertWriteEnabled();
    impl(this)->m_items = items;
}

bool OdDbDxfUnknownEntity::isItemsOnly() const
{
    assertReadEnabled();
    return impl(this)->m_itemsOnly;
}

void OdDbDxfUnknownEntity::appendSubEntity(OdDbEntity* entity)
{
    if (!entity)
        throw OdError(eNullObjectPointer);
    // Both objects must already be resident in the same database, because ownership is set by
    // object id; otherwise eInvalidInput is thrown before anything changes.
    if (!isDBRO() || !entity->isDBRO() || entity->database() != database())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    // There is no duplicate check: appending the same entity twice lists its id twice.
    OdDbObjectAccess::setOwner(entity, objectId());
    impl(this)->m_subEntities.push_back(entity->objectId());
}

std::vector<OdDbObjectId> OdDbDxfUnknownEntity::subEntityIds() const
{
    assertReadEnabled();
    // Returns a copy, so later appends do not change the caller's list.
    return impl(this)->m_subEntities;
}

OdResult OdDbDxfUnknownEntity::subErase(bool erasing)
{
    // Sub-entities follow only when this entity itself was erased or unerased successfully.
    const OdResult answer = OdDbEntity::subErase(erasing);
    if (answer != eOk)
        return answer;
    for (const OdDbObjectId& id : impl(this)->m_subEntities)
        if (OdDbObjectPtr sub = id.openObject(OdDb::kForWrite, true))
            sub->erase(erasing);
    return eOk;
}

OdResult OdDbDxfUnknownEntity::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbEntity::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbDxfUnknownEntityImpl* data = impl(this);
    data->m_dxfName = filer->rdString();
    data->m_itemsOnly = filer->rdBool();
    data->m_items.dwgIn(filer);
    // A negative count fails with eInvalidData. The ids are stored only after all of them have
    // been read.
    const OdInt32 count = filer->rdInt32();
    if (count < 0)
        return eInvalidData;
    std::vector<OdDbObjectId> subEntities;
    for (OdInt32 i = 0; i < count; ++i)
        subEntities.push_back(filer->rdHardOwnershipId());
    data->m_subEntities = std::move(subEntities);
    return eOk;
}

void OdDbDxfUnknownEntity::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    const OdDbDxfUnknownEntityImpl* data = impl(this);
    filer->wrString(data->m_dxfName);
    filer->wrBool(data->m_itemsOnly);
    data->m_items.dwgOut(filer);
    // A copy holds no sub-entities: they belong to the original.
    const bool copy = filer->filerType() == OdDb::kCopyFiler;
    // Saving to a file drops erased sub-entities; other filers that are not copies keep them too.
    const bool file = filer->filerType() == OdDb::kFileFiler;
    std::vector<OdDbObjectId> filed;
    if (!copy)
        for (const OdDbObjectId& id : data->m_subEntities)
            if (!file || !id.isErased())
                filed.push_back(id);
    // The count comes from the filtered list, so it matches the ids that follow, as dwgInFields
    // expects.
    filer->wrInt32(static_cast<OdInt32>(filed.size()));
    for (const OdDbObjectId& id : filed)
        filer->wrHardOwnershipId(id);
}

OdResult OdDbDxfUnknownEntity::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbEntity::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbDxfUnknownEntityImpl* data = impl(this);
    data->m_items.clear();
    // A normal read clears the items-only flag, so dxfOutFields writes the base entity fields
    // again.
    data->m_itemsOnly = false;
    data->m_items.dxfInUpToXData(filer);
    return eOk;
}

void OdDbDxfUnknownEntity::dxfInItemsOnly(OdDbDxfFiler* filer)
{
    assertWriteEnabled();
    OdDbDxfUnknownEntityImpl* data = impl(this);
    data->m_items.clear();
    data->m_itemsOnly = true;
    data->m_items.dxfInUpToXData(filer);
}

void OdDbDxfUnknownEntity::dxfOutFields(OdDbDxfFiler* filer) const
{
    const OdDbDxfUnknownEntityImpl* data = impl(this);
    // Items-only records hold their own entity fields among the items, so only the read check runs
    // here; calling the base output would write those fields twice.
    if (data->m_itemsOnly)
        assertReadEnabled();
    else
        OdDbEntity::dxfOutFields(filer);
    data->m_items.dxfOut(filer);
}
