// Block instances: copying a block table record as a new anonymous block, making block instances,
// copying masters and block instances with an id mapping, and rebuilding the instances of a master
// after it changed.
#include "database/FxDbCustBlockStorage.h"

#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"
#include "database/FxDbCustBlockStorageImpl.h"

#include "CFxTranslate.h"
#include "FxAssertReporter.h"
#include "FxSystemServices.h"

#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbIdMapping.h"
#include "db/OdDbXrecord.h"
#include "db/OdResBuf.h"
#include "entities/OdDbBlockReference.h"
#include "rx/OdRxEvent.h"
#include "rx/OdRxEventReactor.h"

#include <QString>

#include <charconv>
#include <unordered_set>
#include <vector>

namespace
{
/// Renames the copy of one block table record "*U" while its clone operation translates ids, which
/// makes it a new anonymous block (a copy may not keep its original's name).
class BlockCloner : public OdRxEventReactor
{
public:
    explicit BlockCloner(const OdDbObjectId& sourceId) : m_sourceId(sourceId) {}

    // Called by the event notifications once the clones exist and before their ids are translated,
    // so the mapping already pairs the source with its clone. A source that is not in the mapping,
    // or that was only looked up and not cloned, leaves everything unchanged.
    void beginDeepCloneXlation(OdDbIdMapping& idMap) override
    {
        OdDbIdPair pair(m_sourceId);
        if (!idMap.compute(pair) || !pair.isCloned())
            return;
        const OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::cast(pair.value().openObject(OdDb::kForWrite));
        // A clone that is not a block table record keeps its name.
        if (!copy.isNull())
            copy->setName(L"*U");
    }

private:
    // The source block, in the database being cloned from; it is the key looked up in the mapping.
    OdDbObjectId m_sourceId;
};

/// Hears the event notifications for as long as it lives, however the scope is left.
class EventReactorScope
{
public:
    // Adding the reactor here and removing it in the destructor pairs addReactor with
    // removeReactor even when deepCloneObjects throws. Copies are deleted so that one reactor is
    // never removed twice.
    explicit EventReactorScope(OdRxEventReactor* reactor) : m_reactor(reactor) { odrxEvent()->addReactor(reactor); }
    ~EventReactorScope() { odrxEvent()->removeReactor(m_reactor); }
    EventReactorScope(const EventReactorScope&) = delete;
    EventReactorScope& operator=(const EventReactorScope&) = delete;

private:
    // Not owned: the caller keeps the reactor alive for the whole scope.
    OdRxEventReactor* m_reactor;
};

/// What a rebuild keeps of one block instance until its replacement is made.
struct RebuildRecord
{
    // The block instance being replaced; it is erased only after its references have moved.
    OdDbObjectId oldBlockId;
    // Every block reference of the old block instance, gathered with getBlockReferenceIds(…,
    // true).
    OdDbObjectIdArray references;
    // The graph's values, saved without object ids, to be loaded into the new block instance.
    OdResBufPtr values;
    /// The stored values did not all load into the changed master's graph: some were reset already.
    bool reset = false;
};

// An id that does not open for write, such as a null or erased one, is passed over.
void eraseObject(const OdDbObjectId& id)
{
    if (const OdDbObjectPtr object = id.openObject(OdDb::kForWrite))
        object->erase();
}

// An id that does not open, or that is not a block reference, is skipped.
void pointReferencesAt(const OdDbObjectIdArray& references, const OdDbObjectId& blockId)
{
    for (const OdDbObjectId& referenceId : references)
    {
        if (const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite)))
            reference->setBlockTableRecord(blockId);
    }
}

/// Tells the user how many references lost their values.
void alertResetCount(std::size_t count)
{
    // Without the system services there is nowhere to show the alert, so the count is not
    // reported.
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return;
    // 24 characters hold any 64-bit count, which has at most 20 digits. to_chars writes no
    // terminator, so end - digits gives the length. For example, count 3 gives "3", and the text
    // ends "changes: 3.".
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    const QString text = CFxTranslate::Tr("customizable_blocks", "Number of reset blocks due to incompatible changes: %1.")
                             .ToQString()
                             .arg(QString::fromLatin1(digits, static_cast<int>(end - digits)));
    services->Alert(CFxString(text));
}
} // namespace

// Walks the result-buffer chain and rewrites each non-null soft pointer id as the id it maps to.
// Items of other types, including other kinds of id, are left as they are. An id missing from the
// mapping stays unchanged, behind an assertion. The result is true in every case.
bool CFxDbCustBlockStorage::ApplyMappingToCustomData(OdResBufPtr& data, OdDbIdMapping& mapping)
{
    for (OdResBufPtr item = data; !item.isNull(); item = item->next())
    {
        if (item->restype() != OdResBuf::kDxfSoftPointerId)
            continue;
        const OdDbObjectId id = item->getObjectId();
        if (id.isNull())
            continue;
        OdDbIdPair pair(id);
        if (mapping.compute(pair))
            item->setObjectId(pair.value());
        else
            FX_ASSERT(!"an id of the values is not in the mapping");
    }
    return true;
}

// mapping is replaced by a new one before any check, so the caller always gets the mapping of this
// call. The copy goes into the source's owner in the same database and is renamed "*U" by
// BlockCloner. It is then passed to RemoveBlockCustomization with both flags set. The result is
// the null id when the source is not a block table record, when cloning throws, or when the source
// was not cloned.
OdDbObjectId CFxDbCustBlockStorage::CopyBlockTableRecord(const OdDbObjectId& sourceId, OdDbIdMappingPtr& mapping)
{
    mapping = OdDbIdMapping::createObject();
    const OdDbBlockTableRecordPtr source = OdDbBlockTableRecord::cast(sourceId.openObject());
    if (source.isNull())
        return OdDbObjectId();
    // OdStaticRxObject keeps reference counting from deleting this stack object while it sits in
    // the reactor list.
    OdStaticRxObject<BlockCloner> cloner(sourceId);
    try
    {
        // The reactor listens only during deepCloneObjects. Leaving the try block removes it
        // before the mapping is read.
        const EventReactorScope listening(&cloner);
        OdDbObjectIdArray sources;
        sources.append(sourceId);
        sourceId.database()->deepCloneObjects(sources, source->ownerId(), *mapping);
    }
    catch (const OdError&)
    {
        // The operation took its clones back.
        return OdDbObjectId();
    }
    OdDbIdPair pair(sourceId);
    if (!mapping->compute(pair) || !pair.isCloned())
        return OdDbObjectId();
    RemoveBlockCustomization(pair.value(), true, true);
    return pair.value();
}

// Saves the values of sourceId's updated graph, maps their ids through mapping, and stores them as
// destId's custom data under destMasterId. A source without a storage, or a block that is not
// customizable, counts as done and gives true. The result is false when either graph cannot be
// had, and otherwise whatever SetCustomData returns.
bool CFxDbCustBlockStorage::CopyBlockInstance(const OdDbObjectId& sourceId, const OdDbObjectId& destMasterId,
                                              const OdDbObjectId& destId, OdDbIdMapping& mapping)
{
    const CFxDbCustBlockStoragePtr source = GetStorage(sourceId.database(), OdDb::kForRead, false);
    if (source.isNull() || !source->IsBlockCustomizable(sourceId))
        return true;
    OdDbObjectId graphId;
    CFxDbCustBlockGraphPtr graph;
    if (!source->GetMasterBlockGraphId(sourceId, graphId) || !source->GetUpdatedGraph(sourceId, graph))
        return false;
    const CFxDbCustBlockStoragePtr destination = GetStorage(destMasterId.database(), OdDb::kForWrite, false);
    OdDbObjectId destGraphId;
    if (destination.isNull() || !destination->IsBlockMaster(destMasterId) ||
        !destination->GetMasterBlockGraphId(destMasterId, destGraphId) || destGraphId.isNull())
        return false;
    // Flags 0 do not include kNoObjectIds, so the saved values can carry ids of the source. The
    // mapping translates them into the destination.
    CFxDbCustBlockGraphInstanceContext context(graphId.database(), 0);
    OdResBufPtr data = graph->SaveInstance(&context);
    ApplyMappingToCustomData(data, mapping);
    return destination->SetCustomData(destMasterId, destId, data);
}

// Copying a block onto itself changes nothing. When the source has no graph, destId is removed
// from the destination storage, if one exists, and the result is true. Otherwise the destination
// storage is created if needed and the graph is cloned into it. destId then becomes a master of
// that clone, and the source's values are copied. The result is whether destId ended up a master.
bool CFxDbCustBlockStorage::CopyMasterBlock(const OdDbObjectId& sourceId, const OdDbObjectId& destId,
                                            OdDbIdMapping& mapping)
{
    if (sourceId == destId)
        return true;
    const CFxDbCustBlockStoragePtr source = GetStorage(sourceId.database(), OdDb::kForRead, false);
    if (source.isNull())
        return true;
    OdDbObjectId graphId;
    const CFxDbCustBlockGraphPtr graph = source->IsBlockCustomizable(sourceId) && source->GetMasterBlockGraphId(sourceId, graphId)
                                             ? CFxDbCustBlockGraph::cast(graphId.openObject())
                                             : CFxDbCustBlockGraphPtr();
    if (graph.isNull())
    {
        // The destination's storage is the one that may know destId.
        if (const CFxDbCustBlockStoragePtr destination = GetStorage(destId.database(), OdDb::kForWrite, false))
            destination->RemoveBlock(destId, true);
        return true;
    }
    const CFxDbCustBlockStoragePtr destination = GetStorage(destId.database(), OdDb::kForWrite, true);
    if (destination.isNull())
        return false;
    OdDbIdPair pair(graphId);
    // The graph may already have been cloned with the other objects of this operation. If not, it
    // is cloned here into the destination storage: with wblockClone across two databases, and with
    // deepClone within one.
    if (!mapping.compute(pair) || !pair.isCloned())
    {
        if (mapping.origDb() != mapping.destDb())
            graph->wblockClone(mapping, destination, false);
        else
            graph->deepClone(mapping, destination, false);
        // A fresh pair is computed, because the clone has just added the graph to the mapping.
        pair = OdDbIdPair(graphId);
        if (!mapping.compute(pair) || pair.value().isNull())
            return false;
    }
    if (!destination->AppendMasterBlock(destId, pair.value()))
        return false;
    OdResBufPtr data;
    if (source->GetCustomData(sourceId, data))
    {
        ApplyMappingToCustomData(data, mapping);
        destination->SetCustomData(destId, data);
    }
    CFxDbCustBlockGraphPtr evaluated;
    // The destination graph is reset and evaluated from destId. Its saved state then replaces the
    // values copied above.
    if (destination->GetUpdatedGraph(destId, evaluated))
    {
        evaluated->Reset(destId, false);
        evaluated->Evaluate(destId, false, false);
        CFxDbCustBlockGraphInstanceContext context(destId.database(), 0);
        destination->SetCustomData(destId, evaluated->SaveInstance(&context));
    }
    return destination->IsBlockMaster(destId);
}

// Makes an anonymous copy of blockId's block, which may be the master or one of its instances. The
// copy is marked with an Xrecord that hard-points at the master, and blockId's values are copied
// into it through the clone's mapping. When the values cannot be copied, the copy is erased.
// newBlockId is set only when the result is true.
bool CFxDbCustBlockStorage::CreateBlockInstance(const OdDbObjectId& blockId, OdDbObjectId& newBlockId)
{
    assertReadEnabled();
    OdDbObjectId masterId;
    OdDbObjectId graphId;
    if (!IsBlockCustomizable(blockId) || !database() || !GetMasterBlockId(blockId, masterId) ||
        !GetMasterBlockGraphId(blockId, graphId))
        return false;
    assertWriteEnabled();
    OdDbIdMappingPtr mapping;
    const OdDbObjectId copyId = CopyBlockTableRecord(blockId, mapping);
    if (copyId.isNull())
        return false;
    const OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::cast(copyId.openObject(OdDb::kForWrite));
    if (copy.isNull())
    {
        FX_ASSERT(!copy.isNull());
        return false;
    }
    // The extension dictionary is created if it is missing. The Xrecord uses merge style
    // kDrcIgnore and translates references, so its hard pointer follows the master when the block
    // is cloned.
    copy->createExtensionDictionary();
    if (const OdDbDictionaryPtr dictionary = OdDbDictionary::cast(copy->extensionDictionary().openObject(OdDb::kForWrite)))
    {
        OdDbXrecordPtr preventor = OdDbXrecord::createObject();
        preventor->setMergeStyle(OdDb::kDrcIgnore);
        preventor->setXlateReferences(true);
        const OdResBufPtr master = OdResBuf::newRb(OdResBuf::kDxfHardPointerId, masterId);
        preventor->setFromRbChain(master.get());
        dictionary->setAt(kPurgePreventorKey, preventor);
    }
    if (!CopyBlockInstance(blockId, masterId, copyId, *mapping))
    {
        copy->erase();
        return false;
    }
    newBlockId = copyId;
    return true;
}

// Rebuilds masterId's block instances in two passes. The first pass saves the values of each
// instance that has references and a graph, and detaches that instance from the storage while
// keeping the block. Unused instances are erased. The second pass makes a new instance from the
// master for each saved one, moves the references to it, replays the values and erases the old
// block. The result is false only when there is no storage or masterId is not a master.
bool CFxDbCustBlockStorage::UpdateBlockInstances(const OdDbObjectId& masterId, const OdArray<OdDbObjectId>* blockIds,
                                                 bool exclude)
{
    const CFxDbCustBlockStoragePtr storage = GetStorage(masterId.database(), OdDb::kForWrite, false);
    if (storage.isNull() || !storage->IsBlockMaster(masterId))
        return false;
    OdArray<OdDbObjectId> instances;
    storage->GetAllBlockInstancesForMasterBlock(masterId, instances);
    std::unordered_set<OdDbObjectId> listed;
    if (blockIds)
        listed.insert(blockIds->begin(), blockIds->end());

    OdDbDatabase* database = masterId.database();
    CFxDbCustBlockGraphInstanceContext saveForRebuild(database, CFxDbCustBlockGraphInstanceContext::kNoObjectIds |
                                                                    CFxDbCustBlockGraphInstanceContext::kComposingRequired);
    std::vector<RebuildRecord> records;
    for (const OdDbObjectId& instanceId : instances)
    {
        // With blockIds {B} and exclude false, an instance C gives count 0, so (false) == false
        // and C is skipped; only B is rebuilt. With exclude true, only B is skipped.
        if (blockIds && (listed.count(instanceId) != 0) == exclude)
            continue;
        const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(instanceId.openObject());
        if (block.isNull())
            continue; // an erased block instance leaves with the next clean-up
        RebuildRecord record{instanceId, {}, {}};
        block->getBlockReferenceIds(record.references, true);
        CFxDbCustBlockGraphPtr graph;
        bool loaded = false;
        if (!record.references.isEmpty() && storage->UpdatedGraph(instanceId, graph, &loaded))
        {
            record.values = graph->SaveInstance(&saveForRebuild);
            record.reset = !loaded;
            // Its references stay until they move to the new block instance: moving them through
            // the master would pass every reference of the drawing through one block.
            storage->RemoveBlock(instanceId, false);
            records.push_back(record);
            continue;
        }
        // Unused (or without values to replay): its references, if any, show the master from now on.
        storage->RemoveBlock(instanceId, true);
        eraseObject(instanceId);
    }

    // Shares kNoObjectIds and kComposingRequired with the save context of the first pass, and adds
    // kForEvaluate.
    CFxDbCustBlockGraphInstanceContext loadForRebuild(database, CFxDbCustBlockGraphInstanceContext::kNoObjectIds |
                                                                    CFxDbCustBlockGraphInstanceContext::kForEvaluate |
                                                                    CFxDbCustBlockGraphInstanceContext::kComposingRequired);
    // Flags 0: the final values, ids included, become the new block's custom data.
    CFxDbCustBlockGraphInstanceContext save(database, 0);
    std::size_t resetReferences = 0;
    for (RebuildRecord& record : records)
    {
        OdDbObjectId newBlockId;
        // When no new instance can be made, the references show the master instead. They are not
        // counted as reset.
        if (!storage->CreateBlockInstance(masterId, newBlockId))
        {
            pointReferencesAt(record.references, masterId);
            eraseObject(record.oldBlockId);
            continue;
        }
        CFxDbCustBlockGraphPtr graph;
        const bool hasGraph = storage->GetUpdatedGraph(newBlockId, graph);
        // The new graph is reset before the saved values are loaded into it.
        if (hasGraph)
            graph->Reset(newBlockId, false);
        pointReferencesAt(record.references, newBlockId);
        if (hasGraph)
        {
            if (graph->LoadInstance(record.values, &loadForRebuild))
            {
                // Each reference's attributes are updated only after the graph has been evaluated
                // from the new definition.
                graph->EvaluateFromBlockDefinition(newBlockId, false, true);
                for (const OdDbObjectId& referenceId : record.references)
                    CFxDbCustBlockGraph::UpdateAttributes(referenceId, nullptr);
            }
            else
            {
                // The changed master cannot take these values: the references keep its defaults.
                storage->GetUpdatedGraph(newBlockId, graph);
                record.reset = true;
            }
            // Values that the changed master's graph refused when they were taken count as well:
            // those references lost them just the same.
            if (record.reset)
                resetReferences += record.references.size();
            // The values are saved whether or not they loaded, so the stored values match the new
            // graph.
            storage->SetCustomData(newBlockId, graph->SaveInstance(&save));
        }
        eraseObject(record.oldBlockId);
    }
    // One alert covers the whole rebuild. For example, two reset instances with 3 and 2 references
    // give 5.
    if (resetReferences > 0)
        alertResetCount(resetReferences);
    return true;
}
