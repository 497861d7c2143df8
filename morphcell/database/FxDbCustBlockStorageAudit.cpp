// Audit of the block storage: its place in the named objects dictionary and every entry (the block,
// the master, the graph and the stored values). Fixing takes out what cannot be customizable any
// more and mends references; it never erases a block, a reference or another owner's object.
#include "database/FxDbCustBlockStorage.h"

#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockStorageImpl.h"

#include "db/OdDbAuditInfo.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbXrecord.h"

#include <vector>

namespace
{
const wchar_t* const kAuditName = L"FxDbCustBlockStorage";

/// One error: counted, reported with what is wrong and what was done, and counted as fixed when it was.
void report(OdDbAuditInfo* info, const OdDbObjectId& blockId, const OdString& problem, bool fixed,
            const OdString& fix)
{
    info->errorsFound(1);
    const OdString subject = blockId.isNull() ? OdString(L"storage") : L"entry " + blockId.getHandle().ascii();
    info->printError(kAuditName, subject + L": " + problem, fixed ? fix : OdString(L"left as it is"),
                     fixed ? OdString(L"fixed") : OdString(L"not fixed"));
    if (fixed)
        info->errorsFixed(1);
}
} // namespace

void CFxDbCustBlockStorage::audit(OdDbAuditInfo* auditInfo)
{
    OdDbObject::audit(auditInfo);
    if (!isDBRO())
        return;
    AuditPlace(auditInfo);
    AuditEntries(auditInfo);
    if (auditInfo->fixErrors())
        CleanUp();
}

void CFxDbCustBlockStorage::AuditPlace(OdDbAuditInfo* auditInfo)
{
    const OdDbDictionaryPtr namedObjects =
        OdDbDictionary::cast(database()->getNamedObjectsDictionaryId().openObject(OdDb::kForRead));
    if (namedObjects.isNull())
        return;
    const OdDbObjectId registered = namedObjects->getAt(kDictionaryKey);
    if (registered == objectId())
        return;
    // Without the key the drawing would make a second storage next to this one.
    const bool fixable = registered.isNull() && !namedObjects->has(kDictionaryKey);
    const bool fix = fixable && auditInfo->fixErrors();
    if (fix)
    {
        namedObjects->upgradeOpen();
        namedObjects->setAt(kDictionaryKey, this);
    }
    report(auditInfo, OdDbObjectId(),
           fixable ? OdString(L"not under its key in the named objects dictionary")
                   : OdString(L"another object holds its key in the named objects dictionary"),
           fix, L"put under its key");
}

void CFxDbCustBlockStorage::AuditEntries(OdDbAuditInfo* auditInfo)
{
    const bool fix = auditInfo->fixErrors();
    CFxDbCustBlockStorageImpl* data = impl();
    // Dropping them when read was the fix: the first entry of a block is the one kept.
    if (data->m_droppedOnRead > 0)
    {
        auditInfo->errorsFound(data->m_droppedOnRead);
        auditInfo->printError(kAuditName, L"storage: entries without a block or for a block named before",
                              L"dropped when read", fix ? OdString(L"fixed") : OdString(L"not fixed"));
        if (fix)
        {
            auditInfo->errorsFixed(data->m_droppedOnRead);
            data->m_droppedOnRead = 0;
        }
    }
    std::vector<OdDbObjectId> keys;
    for (const auto& entry : data->m_entries)
        keys.push_back(entry.first);

    // Blocks: every entry names a block table record of this drawing, under its own key.
    for (const OdDbObjectId& key : keys)
    {
        CFxDbCustBlockStorageImpl::BlockEntry* entry = data->Find(key);
        const OdDbBlockTableRecordPtr block =
            key.database() == database() ? OdDbBlockTableRecord::cast(key.openObject()) : OdDbBlockTableRecordPtr();
        if (block.isNull())
        {
            if (fix)
            {
                const OdDbObjectId graphId = entry->IsMaster() ? entry->m_graphId : OdDbObjectId();
                EraseEntry(key);
                // The graph of a block that is gone describes nothing.
                if (const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite)))
                    if (graph->ownerId() == objectId())
                        graph->erase();
            }
            report(auditInfo, key, L"names no block of this drawing", fix, L"entry removed");
            continue;
        }
        if (entry->m_blockId != key)
        {
            if (fix)
            {
                assertWriteEnabled();
                entry->m_blockId = key;
            }
            report(auditInfo, key, L"names another block than its own", fix, L"its own block named");
        }
    }

    // Masters: a graph of their own that the storage owns and that describes them.
    for (const OdDbObjectId& key : keys)
    {
        CFxDbCustBlockStorageImpl::BlockEntry* entry = data->Find(key);
        if (!entry || !entry->IsMaster())
            continue;
        const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(entry->m_graphId.openObject());
        if (graph.isNull() || entry->m_graphId.database() != database())
        {
            if (fix)
                EraseEntry(key);
            report(auditInfo, key, L"master without a graph", fix, L"entry removed");
            continue;
        }
        if (graph->ownerId() != objectId())
        {
            if (fix)
            {
                graph->upgradeOpen();
                graph->setOwnerId(objectId());
            }
            report(auditInfo, key, L"graph owned by another object", fix, L"owned by the storage");
        }
        if (graph->GetBlockDefinitionId() != key)
        {
            if (fix)
            {
                graph->upgradeOpen();
                graph->SetBlockDefinitionId(key);
            }
            report(auditInfo, key, L"graph describes another block", fix, L"describes its master");
        }
    }

    // Block instances: the master is a master of this storage, whose graph they share. A chain or a
    // cycle of block instances has no master.
    for (const OdDbObjectId& key : keys)
    {
        CFxDbCustBlockStorageImpl::BlockEntry* entry = data->Find(key);
        if (!entry || entry->IsMaster())
            continue;
        const CFxDbCustBlockStorageImpl::BlockEntry* master = data->FindMaster(key);
        if (!master)
        {
            // Its references keep the geometry of the block instance.
            if (fix)
                EraseEntry(key);
            report(auditInfo, key, L"block instance without a master", fix, L"entry removed");
            continue;
        }
        if (entry->m_graphId != master->m_graphId)
        {
            if (fix)
            {
                assertWriteEnabled();
                entry->m_graphId = master->m_graphId;
            }
            report(auditInfo, key, L"block instance with another graph than its master's", fix,
                   L"its master's graph named");
        }
    }

    // Values: an Xrecord the storage owns.
    for (const OdDbObjectId& key : keys)
    {
        CFxDbCustBlockStorageImpl::BlockEntry* entry = data->Find(key);
        if (!entry || entry->m_customDataId.isNull())
            continue;
        const OdDbXrecordPtr values = OdDbXrecord::cast(entry->m_customDataId.openObject());
        if (!values.isNull() && values->ownerId() == objectId())
            continue;
        // Another owner's object is only let go, never erased.
        if (fix)
        {
            assertWriteEnabled();
            entry->m_customDataId = OdDbObjectId();
        }
        report(auditInfo, key, L"values that are not an Xrecord of the storage", fix,
               L"default values used");
    }
}
