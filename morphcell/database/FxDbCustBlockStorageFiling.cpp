// Filing of the block storage in DWG and DXF: the two reserved values and the entries in handle
// order, the graph of a master as an owned object and that of a block instance as a reference.
#include "database/FxDbCustBlockStorage.h"

#include "database/FxDbCustBlockStorageImpl.h"

#include "FxAssertReporter.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "rx/OdRxClass.h"

#include <vector>

namespace
{
const wchar_t* const kSubclassMarker = L"FxDbCustBlockStorage";

bool readDxfInt32(OdDbDxfFiler* filer, OdInt32& value)
{
    if (filer->nextItem() != 90)
        return false;
    value = filer->rdInt32();
    return true;
}

bool readDxfId(OdDbDxfFiler* filer, int groupCode, int otherGroupCode, OdDbObjectId& id)
{
    const int code = filer->nextItem();
    if (code != groupCode && code != otherGroupCode)
        return false;
    id = filer->rdObjectId();
    return true;
}

/// Keeps the first entry read for a block: a later one for the same block (a file that names two
/// masters for one block instance) and one without a block are dropped and counted.
void adopt(CFxDbCustBlockStorageImpl* data, const CFxDbCustBlockStorageImpl::BlockEntry& entry)
{
    if (entry.m_blockId.isNull() || !data->m_entries.emplace(entry.m_blockId, entry).second)
        ++data->m_droppedOnRead;
}
} // namespace

void CFxDbCustBlockStorage::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbObject::dwgOutFields(filer);
    const CFxDbCustBlockStorageImpl* data = impl();
    filer->wrInt32(data->m_reserved1);
    filer->wrInt32(data->m_reserved2);
    filer->wrInt32(static_cast<OdInt32>(data->m_entries.size()));
    for (const auto& item : data->m_entries)
    {
        const CFxDbCustBlockStorageImpl::BlockEntry& entry = item.second;
        filer->wrSoftPointerId(entry.m_blockId);
        filer->wrSoftPointerId(entry.m_masterBlockId);
        filer->wrString(entry.m_name);
        if (entry.IsMaster())
            filer->wrHardOwnershipId(entry.m_graphId);
        else
            filer->wrSoftPointerId(entry.m_graphId);
        filer->wrHardOwnershipId(entry.m_customDataId);
    }
}

OdResult CFxDbCustBlockStorage::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult baseResult = OdDbObject::dwgInFields(filer);
    if (baseResult != eOk)
        return baseResult;
    CFxDbCustBlockStorageImpl* data = impl();
    data->m_reserved1 = filer->rdInt32();
    data->m_reserved2 = filer->rdInt32();
    data->m_entries.clear();
    data->m_droppedOnRead = 0;
    const OdInt32 count = filer->rdInt32();
    for (OdInt32 i = 0; i < count; ++i)
    {
        CFxDbCustBlockStorageImpl::BlockEntry entry;
        entry.m_blockId = filer->rdSoftPointerId();
        entry.m_masterBlockId = filer->rdSoftPointerId();
        entry.m_name = filer->rdString();
        entry.m_graphId = entry.IsMaster() ? filer->rdHardOwnershipId() : filer->rdSoftPointerId();
        entry.m_customDataId = filer->rdHardOwnershipId();
        adopt(data, entry);
    }
    return eOk;
}

void CFxDbCustBlockStorage::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    const CFxDbCustBlockStorageImpl* data = impl();
    filer->wrSubclassMarker(kSubclassMarker);
    filer->wrInt32(90, data->m_reserved1);
    filer->wrInt32(90, data->m_reserved2);
    // An entry whose block never came (a handle a file named but did not define) would be written
    // without its block, and reading drops such an entry: it is left out here, so that what is
    // written reads back to the same text. An erased block's entry is written, for the audit of the
    // drawing read back to report it.
    std::vector<const CFxDbCustBlockStorageImpl::BlockEntry*> entries;
    for (const auto& item : data->m_entries)
    {
        const OdDbObjectId& block = item.second.m_blockId;
        if (block.isErased() || !block.openObject().isNull())
            entries.push_back(&item.second);
    }
    filer->wrInt32(90, static_cast<OdInt32>(entries.size()));
    for (const CFxDbCustBlockStorageImpl::BlockEntry* written : entries)
    {
        const CFxDbCustBlockStorageImpl::BlockEntry& entry = *written;
        filer->wrObjectId(330, entry.m_blockId);
        filer->wrObjectId(330, entry.m_masterBlockId);
        filer->wrString(100, entry.m_name);
        filer->wrObjectId(entry.IsMaster() ? 360 : 330, entry.m_graphId);
        filer->wrObjectId(360, entry.m_customDataId);
    }
}

OdResult CFxDbCustBlockStorage::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult baseResult = OdDbObject::dxfInFields(filer);
    if (baseResult != eOk)
        return baseResult;
    if (!filer->atSubclassData(kSubclassMarker))
    {
        FX_ASSERT(!"storage without its subclass marker");
        return eBadDxfSequence;
    }
    CFxDbCustBlockStorageImpl* data = impl();
    if (!readDxfInt32(filer, data->m_reserved1) || !readDxfInt32(filer, data->m_reserved2))
        return eBadDxfSequence;
    data->m_entries.clear();
    data->m_droppedOnRead = 0;
    OdInt32 count = 0;
    if (!readDxfInt32(filer, count))
        return eBadDxfSequence;
    for (OdInt32 i = 0; i < count; ++i)
    {
        CFxDbCustBlockStorageImpl::BlockEntry entry;
        if (!readDxfId(filer, 330, 330, entry.m_blockId) || !readDxfId(filer, 330, 330, entry.m_masterBlockId))
            return eBadDxfSequence;
        if (filer->nextItem() != 100)
            return eBadDxfSequence;
        entry.m_name = filer->rdString();
        if (!readDxfId(filer, 330, 360, entry.m_graphId) || !readDxfId(filer, 360, 360, entry.m_customDataId))
            return eBadDxfSequence;
        adopt(data, entry);
    }
    return eOk;
}
