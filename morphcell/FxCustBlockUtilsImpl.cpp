// The module's block utilities service: installation, warnings, the evaluating-graph mark and the
// blocks of a drawing as the edit scope and the reference interfaces reach them.
#include "FxCustBlockUtilsImpl.h"

#include "FxCustBlockContextBase.h"
#include "FxCustBlockEditorHelper.h"
#include "FxCustBlockTestData.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockStorage.h"

#include "FxAssertReporter.h"
#include "FxDocumentManager.h"
#include "FxSystemServices.h"

#include "db/OdDbBlockTableRecord.h"
#include "entities/OdDbBlockReference.h"

#include <vector>

CFxCustBlockUtilsImpl::CFxCustBlockUtilsImpl()
{
    // Installed before it registers, so the service is reachable through CFxCustBlockUtils::Get()
    // by the time document notifications arrive.
    CFxCustBlockUtils::Set(this);
    CFxSystemServices* services = GetFxSystemServices();
    // Null when there are no services or no manager; then no reactor is registered and none is
    // removed.
    m_documentManager = services ? services->GetDocumentManager() : nullptr;
    if (m_documentManager)
        m_documentManager->AddReactor(this);
}

CFxCustBlockUtilsImpl::~CFxCustBlockUtilsImpl()
{
    // Removed from the manager it was added to: the system services may have changed since.
    if (m_documentManager)
        m_documentManager->RemoveReactor(this);
    // Uninstalls itself only while it is still the installed service, so a replacement installed
    // later stays in place.
    if (CFxCustBlockUtils::Get() == this)
        CFxCustBlockUtils::Set(nullptr);
    // Every editor should have ended; the contexts left are destroyed all the same.
    FX_ASSERT(m_mActiveBlocks.empty());
}

CFxCustBlockUtilsImpl* CFxCustBlockUtilsImpl::Get()
{
    // dynamic_cast yields null when another implementation is installed.
    return dynamic_cast<CFxCustBlockUtilsImpl*>(CFxCustBlockUtils::Get());
}

void CFxCustBlockUtilsImpl::SetWarning(OdDbDatabase* database, unsigned int bits)
{
    if (database)
        m_warnings[database] |= bits;
}

unsigned int CFxCustBlockUtilsImpl::GetWarning(OdDbDatabase* database) const
{
    const auto found = m_warnings.find(database);
    // The lookup adds no entry, so a database that was never warned reads 0.
    return found == m_warnings.end() ? 0 : found->second;
}

OdSmartPtr<CFxDbCustBlockStorage> CFxCustBlockUtilsImpl::GetStorage(OdDbDatabase* database, OdDb::OpenMode mode, bool create)
{
    return CFxDbCustBlockStorage::GetStorage(database, mode, create);
}

bool CFxCustBlockUtilsImpl::IsCustomBlock(const OdDbObjectId& blockId, bool requireGraph) const
{
    // create is false, so asking never adds storage to a drawing.
    const CFxDbCustBlockStoragePtr storage = GetStorage(blockId.database(), OdDb::kForRead, false);
    if (storage.isNull() || !storage->IsBlockCustomizable(blockId))
        return false;
    if (!requireGraph)
        return true;
    const CFxDbCustBlockGraphPtr graph = GetGraph(blockId, OdDb::kForRead);
    // A master graph that exists but is empty still gives false here.
    return !graph.isNull() && !graph->IsEmpty();
}

OdDbObjectId CFxCustBlockUtilsImpl::GetMasterBlock(const OdDbObjectId& blockId) const
{
    OdDbObjectId masterId;
    const CFxDbCustBlockStoragePtr storage = GetStorage(blockId.database(), OdDb::kForRead, false);
    // A missing storage and a missing entry both give a null id.
    if (storage.isNull() || !storage->GetMasterBlockId(blockId, masterId))
        return OdDbObjectId();
    return masterId;
}

CFxDbCustBlockGraphPtr CFxCustBlockUtilsImpl::GetGraph(const OdDbObjectId& blockId, OdDb::OpenMode mode) const
{
    OdDbObjectId graphId;
    const CFxDbCustBlockStoragePtr storage = GetStorage(blockId.database(), OdDb::kForRead, false);
    // The storage is only read; mode applies to the graph object alone.
    if (storage.isNull() || !storage->GetMasterBlockGraphId(blockId, graphId))
        return CFxDbCustBlockGraphPtr();
    return CFxDbCustBlockGraph::cast(graphId.openObject(mode));
}

CFxDbCustBlockGraphPtr CFxCustBlockUtilsImpl::GetUpdatedGraph(const OdDbObjectId& blockId) const
{
    CFxDbCustBlockGraphPtr graph;
    const CFxDbCustBlockStoragePtr storage = GetStorage(blockId.database(), OdDb::kForRead, false);
    if (storage.isNull() || !storage->GetUpdatedGraph(blockId, graph))
        return CFxDbCustBlockGraphPtr();
    return graph;
}

OdDbObjectId CFxCustBlockUtilsImpl::CreateBlockInstance(const OdDbObjectId& blockId,
                                                        const OdArray<OdDbObjectId>* references) const
{
    const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    // Storage is opened for write because CreateBlockInstance changes it; the block itself is only
    // read.
    const CFxDbCustBlockStoragePtr storage = GetStorage(blockId.database(), OdDb::kForWrite, false);
    if (block.isNull() || storage.isNull())
        return OdDbObjectId();
    OdDbObjectIdArray referenceIds;
    if (references)
        referenceIds = *references;
    else
        block->getBlockReferenceIds(referenceIds, true);
    // Every reference is checked before the block instance is made, so a failure leaves no block
    // instance that nothing shows.
    std::vector<OdDbBlockReferencePtr> opened;
    for (const OdDbObjectId& referenceId : referenceIds)
    {
        // The smart pointers keep each reference open for write until the function returns, so the
        // retargeting loop below needs no second open.
        opened.push_back(OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite)));
        if (opened.back().isNull())
            return OdDbObjectId();
    }
    OdDbObjectId instanceId;
    if (!storage->CreateBlockInstance(blockId, instanceId))
        return OdDbObjectId();
    for (const OdDbBlockReferencePtr& reference : opened)
        reference->setBlockTableRecord(instanceId);
    return instanceId;
}

std::unique_ptr<CFxCustBlockEditorHelper> CFxCustBlockUtilsImpl::CreateEditorHelper(OdDbBlockReference* reference) const
{
    // Each call makes a separate helper, owned by the caller.
    return std::unique_ptr<CFxCustBlockEditorHelper>(new CFxCustBlockEditorHelper(reference));
}
