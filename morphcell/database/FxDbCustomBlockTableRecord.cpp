// The programming interface of one block definition, through the utilities service and the
// drawing's block storage.
#include "database/FxDbCustomBlockTableRecord.h"

#include "FxCustBlockUtilsImpl.h"
#include "database/FxDbCustBlockStorage.h"

// Every constructor allocates the id, so m_pId is never null in a constructed object.
CFxDbCustomBlockTableRecord::CFxDbCustomBlockTableRecord() : m_pId(new OdDbObjectId())
{
}

CFxDbCustomBlockTableRecord::CFxDbCustomBlockTableRecord(const OdDbObjectId& blockId) : m_pId(new OdDbObjectId(blockId))
{
}

CFxDbCustomBlockTableRecord::CFxDbCustomBlockTableRecord(const CFxDbCustomBlockTableRecord& other)
    : m_pId(new OdDbObjectId(*other.m_pId))
{
}

// Assignment copies the id into the existing allocation instead of allocating a new one.
CFxDbCustomBlockTableRecord& CFxDbCustomBlockTableRecord::operator=(const CFxDbCustomBlockTableRecord& other)
{
    *m_pId = *other.m_pId;
    return *this;
}

CFxDbCustomBlockTableRecord::~CFxDbCustomBlockTableRecord() = default;

OdDbObjectId CFxDbCustomBlockTableRecord::GetBlockTableRecordId() const
{
    return *m_pId;
}

bool CFxDbCustomBlockTableRecord::IsCustomBlock() const
{
    const CFxCustBlockUtilsImpl* service = CFxCustBlockUtilsImpl::Get();
    return service && service->IsCustomBlock(*m_pId, false);
}

void CFxDbCustomBlockTableRecord::GetAnonymousBlockIds(OdArray<OdDbObjectId>& ids) const
{
    ids.clear();
    if (!CFxCustBlockUtilsImpl::Get())
        return;
    // The master is found from this block first, so a block instance lists all of its master's
    // instances.
    const CFxDbCustBlockStoragePtr storage = CFxCustBlockUtilsImpl::GetStorage(m_pId->database(), OdDb::kForRead, false);
    OdDbObjectId masterId;
    if (!storage.isNull() && storage->GetMasterBlockId(*m_pId, masterId))
        storage->GetAllBlockInstancesForMasterBlock(masterId, ids);
}

void CFxDbCustomBlockTableRecord::UpdateAnonymousBlocks() const
{
    if (!CFxCustBlockUtilsImpl::Get())
        return;
    OdDbObjectId masterId;
    {
        const CFxDbCustBlockStoragePtr storage = CFxCustBlockUtilsImpl::GetStorage(m_pId->database(), OdDb::kForRead, false);
        if (storage.isNull() || !storage->GetMasterBlockId(*m_pId, masterId))
            return;
    }
    CFxDbCustBlockStorage::UpdateBlockInstances(masterId, nullptr, false);
}
