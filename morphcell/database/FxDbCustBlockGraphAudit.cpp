// Audit of the block graph object: its element map, cycling list and id counter, its place in the
// block storage, the stored instance data and every insertion of its master block.
#include "database/FxDbCustBlockGraph.h"

#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockElementImpl.h"
#include "database/FxDbCustBlockGraphImpl.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"
#include "database/FxDbCustBlockStorage.h"

#include "db/OdDbAuditInfo.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdResBuf.h"

#include <algorithm>

void CFxDbCustBlockGraph::audit(OdDbAuditInfo* auditInfo)
{
    // A graph not resident in a database is not audited at all.
    if (!isDBRO())
        return;
    OdDbObject::audit(auditInfo);
    const bool fix = auditInfo->fixErrors();
    const int errorsAtStart = auditInfo->numErrors();
    CFxDbCustBlockGraphImpl* data = impl();

    // The element map is checked only when the block definition id still opens.
    if (!data->m_blockDefinitionId.openObject(OdDb::kForRead).isNull())
        AuditElementMap(auditInfo);
    AuditCyclingList(auditInfo);
    // The id counter is lowered to the highest id present; a map holding ids 1 to 7 with a counter
    // of 12 leaves the counter at 7.
    if (fix && !data->m_nodes.empty() && data->m_nodes.rbegin()->first < data->m_lastElementId)
    {
        assertWriteEnabled(true, true);
        data->m_lastElementId = data->m_nodes.rbegin()->first;
    }
    if (fix && !data->IsVersion(kCurrentMajorVersion, kCurrentMinorVersion))
    {
        assertWriteEnabled(true, true);
        UpdateToCurrentVersion();
    }

    // The owner is opened for write when fixing, since fixing may register this graph with it.
    const CFxDbCustBlockStoragePtr storage =
        CFxDbCustBlockStorage::cast(ownerId().openObject(fix ? OdDb::kForWrite : OdDb::kForRead));
    // An owner that is no block storage counts as one error; fixing erases the graph, otherwise
    // only its elements are audited.
    if (storage.isNull())
    {
        auditInfo->errorsFound(1);
        if (fix)
        {
            erase();
            auditInfo->errorsFixed(1);
            return;
        }
        AuditNodes(auditInfo);
        return;
    }
    // An unregistered graph gets only its element audit; stored data and insertions are not
    // touched.
    if (!AuditRegistration(auditInfo, storage))
    {
        AuditNodes(auditInfo);
        return;
    }
    // The master's stored values are loaded first, so the elements are audited with them.
    CFxDbCustBlockGraphInstanceContext instanceContext(database(), 0);
    OdResBufPtr masterData;
    if (storage->GetStoredCustomData(data->m_blockDefinitionId, masterData))
        LoadInstance(masterData, &instanceContext);

    AuditNodes(auditInfo);

    if (!fix)
        return;
    // After fixing, the stored master data is rewritten from the reset graph, so the storage
    // matches what the audit left.
    Reset(data->m_blockDefinitionId, false);
    storage->SetCustomData(data->m_blockDefinitionId, SaveInstance(&instanceContext));
    // Insertions are checked only when this audit found no errors of its own.
    if (auditInfo->numErrors() == errorsAtStart)
        AuditInsertions(auditInfo, storage);
}

bool CFxDbCustBlockGraph::AuditRegistration(OdDbAuditInfo* auditInfo, CFxDbCustBlockStorage* storage)
{
    const OdDbObjectId blockId = impl()->m_blockDefinitionId;
    OdDbObjectId registeredGraph;
    // Registered means the block is a master in the storage and its graph id is this object's id.
    if (storage->IsBlockMaster(blockId) && storage->GetMasterBlockGraphId(blockId, registeredGraph) &&
        registeredGraph == objectId())
        return true;
    // A graph the storage lost the entry of is registered again for its block, when that block is
    // no other master's and no block instance.
    const bool fixable = !storage->IsBlockCustomizable(blockId) &&
                         !OdDbBlockTableRecord::cast(blockId.openObject()).isNull();
    // AppendMasterBlock is called only when the case is fixable and the audit fixes errors.
    const bool fixed = fixable && auditInfo->fixErrors() && storage->AppendMasterBlock(blockId, objectId());
    auditInfo->errorsFound(1);
    auditInfo->printError(L"FxDbCustBlockGraph", L"graph " + objectId().getHandle().ascii() +
                                                     L": not the registered graph of its block",
                          fixed ? OdString(L"registered for its block") : OdString(L"left as it is"),
                          fixed ? OdString(L"fixed") : OdString(L"not fixed"));
    if (fixed)
        auditInfo->errorsFixed(1);
    // The result decides whether audit goes on to the stored data and insertions.
    return fixed;
}

void CFxDbCustBlockGraph::AuditElementMap(OdDbAuditInfo* auditInfo)
{
    const bool fix = auditInfo->fixErrors();
    auto& nodes = impl()->m_nodes;
    // The iterator is advanced by hand because erase returns the next one; a fixed null entry
    // continues without the increment.
    for (auto node = nodes.begin(); node != nodes.end();)
    {
        if (node->second.isNull())
        {
            auditInfo->errorsFound(1);
            if (fix)
            {
                assertWriteEnabled(true, true);
                node = nodes.erase(node);
                auditInfo->errorsFixed(1);
                continue;
            }
        }
        else if (CFxCustBlockElementImpl::GetImpl(node->second.get())->m_elementId != node->first)
        {
            auditInfo->errorsFound(1);
            if (fix)
            {
                assertWriteEnabled(true, true);
                // The map key wins: the element takes the id it is filed under.
                CFxCustBlockElementImpl::GetImpl(node->second.get())->m_elementId = node->first;
                auditInfo->errorsFixed(1);
            }
        }
        ++node;
    }
}

void CFxDbCustBlockGraph::AuditCyclingList(OdDbAuditInfo* auditInfo)
{
    CFxDbCustBlockGraphImpl* data = impl();
    // An empty list is left alone, since GetCyclingOrder then lists every grip.
    if (data->m_cyclingList.isEmpty())
        return;
    // Valid ids keep their order and grips missing from the list follow in ascending id; a list 4,
    // 9, 2 where 9 is no grip and grip 6 is absent becomes 4, 2, 6.
    OdArray<int> kept;
    bool stray = false;
    for (int id : data->m_cyclingList)
    {
        if (CFxCustBlockGrip::cast(data->FindNode(id)).isNull())
            stray = true;
        else
            kept.append(id);
    }
    OdArray<int> missing;
    for (const auto& node : data->m_nodes)
    {
        if (!CFxCustBlockGrip::cast(node.second.get()).isNull() && !data->m_cyclingList.contains(node.first))
            missing.append(node.first);
    }
    if (!stray && missing.isEmpty())
        return;
    // One error for the whole list, however many ids are wrong.
    auditInfo->errorsFound(1);
    if (!auditInfo->fixErrors())
        return;
    assertWriteEnabled(true, true);
    kept.append(missing);
    data->m_cyclingList = kept;
    auditInfo->errorsFixed(1);
}

void CFxDbCustBlockGraph::AuditNodes(OdDbAuditInfo* auditInfo)
{
    if (auditInfo->fixErrors())
        Cleanup();
    // Elements are audited in ascending id order.
    const std::vector<CFxCustBlockElementPtr> elements = ResolveElements(GetAllElementIds());
    for (const CFxCustBlockElementPtr& element : elements)
        element->Audit(auditInfo);
}

void CFxDbCustBlockGraph::AuditInsertions(OdDbAuditInfo* auditInfo, CFxDbCustBlockStorage* storage)
{
    OdArray<OdDbObjectId> insertions;
    if (!storage->GetAllBlockInstancesForMasterBlock(impl()->m_blockDefinitionId, insertions))
        return;
    CFxDbCustBlockGraphInstanceContext instanceContext(database(), 0);
    for (const OdDbObjectId& insertion : insertions)
    {
        OdResBufPtr insertionData;
        if (!storage->GetCustomData(insertion, insertionData))
            continue;
        // Each insertion's values are loaded into a clone, so the graph being audited keeps its
        // own values.
        const CFxDbCustBlockGraphPtr copy = CFxDbCustBlockGraph::cast(clone());
        copy->Reset(impl()->m_blockDefinitionId, true);
        // The first insertion whose values do not load gives one error and ends the check of
        // further insertions.
        if (!copy->LoadInstance(insertionData, &instanceContext))
        {
            auditInfo->errorsFound(1);
            auditInfo->printError(L"FxDbCustBlockGraph", L"block instance " + insertion.getHandle().ascii() +
                                                             L": values its master's graph does not take",
                                  L"left as they are", L"not fixed");
            return;
        }
        const int errorsBefore = auditInfo->numErrors();
        for (const CFxCustBlockElementPtr& element : copy->ResolveElements(copy->GetAllElementIds()))
            element->Audit(auditInfo);
        // The check also ends at the first insertion whose elements reported any error.
        if (auditInfo->numErrors() != errorsBefore)
            return;
    }
}
