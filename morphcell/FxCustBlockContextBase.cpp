// The plain block editing context.
#include "FxCustBlockContextBase.h"

#include "FxDocument.h"
#include "database/FxDbCustBlockStorage.h"

// The document pointer is kept, not owned; a null document gives a context whose database is null.
CFxCustBlockContextBase::CFxCustBlockContextBase(CFxDocument* document, const OdDbObjectId& originalBlockId,
                                                 const OdDbObjectId& currentBlockId)
    : m_document(document), m_originalBlockId(originalBlockId), m_currentBlockId(currentBlockId)
{
}

CFxCustBlockContextBase::~CFxCustBlockContextBase() = default;

void CFxCustBlockContextBase::Begin(bool) {}
void CFxCustBlockContextBase::End(bool) {}
void CFxCustBlockContextBase::BeginCopyFromCurrent() {}
void CFxCustBlockContextBase::EndCopyFromCurrent() {}
void CFxCustBlockContextBase::ShowIcons(const OdArray<OdDbObjectId>*) {}
void CFxCustBlockContextBase::HideIcons(const OdArray<OdDbObjectId>*) {}
void CFxCustBlockContextBase::ResetIcons(const OdArray<OdDbObjectId>*) {}

void CFxCustBlockContextBase::EraseCurrent()
{
    // The storage is opened for write but never created: a drawing without storage has no entry to
    // take out, and then nothing happens.
    if (const CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(GetDatabase(), OdDb::kForWrite, false))
        storage->RemoveBlock(m_currentBlockId, true);
}

OdDbDatabase* CFxCustBlockContextBase::GetDatabase() const
{
    return m_document ? m_document->GetDatabase() : nullptr;
}

OdDbObjectId CFxCustBlockContextBase::GetGraphId(bool create) const
{
    OdDbObjectId graphId;
    // Even with create set the storage is opened for read only; create decides only whether a
    // missing storage is made.
    const CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(GetDatabase(), OdDb::kForRead, create);
    // A failed lookup answers a null id, not whatever the lookup may have left in graphId.
    if (storage.isNull() || !storage->GetMasterBlockGraphId(m_currentBlockId, graphId))
        return OdDbObjectId();
    return graphId;
}

OdDbObjectId CFxCustBlockContextBase::GetStorageId(bool create) const
{
    const CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(GetDatabase(), OdDb::kForRead, create);
    // A null id when no storage exists and create is clear, so callers can test the answer with
    // isNull.
    return storage.isNull() ? OdDbObjectId() : storage->objectId();
}
