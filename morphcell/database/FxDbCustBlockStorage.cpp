// The block storage: registration, the storage of a drawing, questions about blocks, masters and
// their values, and the changes of entries (masters, values, removal, swapped identities).
#include "database/FxDbCustBlockStorage.h"

#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"
#include "database/FxDbCustBlockStorageImpl.h"

#include "FxAssertReporter.h"

#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbXrecord.h"
#include "db/OdResBuf.h"
#include "entities/OdDbBlockReference.h"
#include "rx/OdRxClass.h"

#include <vector>

// Key of the storage object in the drawing's named objects dictionary.
const wchar_t* const CFxDbCustBlockStorage::kDictionaryKey = L"FX_CUST_BLOCK_DATA";
const wchar_t* const CFxDbCustBlockStorage::kPurgePreventorKey = L"FxPurgePreventor";

// ---- run-time class -------------------------------------------------------------------------------
// Registered under "FxDbCustBlockStorage", not under the C++ class name, so the members are spelled out.

OdRxClass* CFxDbCustBlockStorage::g_pDesc_ = nullptr;

// Null until rxInit has run and again after rxUninit.
OdRxClass* CFxDbCustBlockStorage::desc()
{
    return g_pDesc_;
}

CFxDbCustBlockStoragePtr CFxDbCustBlockStorage::cast(const OdRxObject* pObj)
{
    // Answers null for a null object or while the class is not registered, because queryX needs
    // the descriptor.
    if (!pObj || !g_pDesc_)
        return CFxDbCustBlockStoragePtr();
    return CFxDbCustBlockStoragePtr(static_cast<CFxDbCustBlockStorage*>(pObj->queryX(g_pDesc_)));
}

CFxDbCustBlockStoragePtr CFxDbCustBlockStorage::createObject()
{
    // Creates the object through the registered pseudo-constructor and attaches its reference to
    // the returned pointer.
    return CFxDbCustBlockStoragePtr(
        static_cast<CFxDbCustBlockStorage*>(odrxCreateObjectOfKind(g_pDesc_).detach()), kOdRxObjAttach);
}

void CFxDbCustBlockStorage::rxInit()
{
    rxInit(nullptr);
}

// The pseudo-constructor builds a bare storage. The class is registered with OdDbObject as its
// parent and with the proxy flags allowing erase and cloning and disabling the proxy warning.
void CFxDbCustBlockStorage::rxInit(AppNameChangeFuncPtr appNameChangeFunc)
{
    const OdPseudoConstructorType construct = []() -> OdRxObjectPtr {
        return OdRxObjectPtr(new CFxDbCustBlockStorage, kOdRxObjAttach);
    };
    g_pDesc_ = newOdRxClass(L"FxDbCustBlockStorage", OdDbObject::desc(), construct, 25, 55,
                            OdDbProxyFlags::kEraseAllowed | OdDbProxyFlags::kCloningAllowed |
                                OdDbProxyFlags::kDisableProxyWarning,
                            L"FX_BLOCK_STORAGE", L"FXDBCB Classes", appNameChangeFunc, 128);
}

void CFxDbCustBlockStorage::rxUninit()
{
    // Unregistering twice throws eNotRegistered instead of deleting a null class.
    if (!g_pDesc_)
        throw OdError(eNotRegistered);
    deleteOdRxClass(g_pDesc_);
    g_pDesc_ = nullptr;
}

OdRxClass* CFxDbCustBlockStorage::isA() const
{
    return g_pDesc_;
}

OdRxObject* CFxDbCustBlockStorage::queryX(const OdRxClass* protocolClass) const
{
    // Protocols of this class are answered first; every other query falls through to OdDbObject.
    if (OdRxObject* answer = odrxQueryXOwnClass(this, g_pDesc_, protocolClass))
        return answer;
    return OdDbObject::queryX(protocolClass);
}

// ---- data -----------------------------------------------------------------------------------------

CFxDbCustBlockStorageImpl* CFxDbCustBlockStorageImpl::GetImpl(CFxDbCustBlockStorage* storage)
{
    return storage->impl();
}

const CFxDbCustBlockStorageImpl* CFxDbCustBlockStorageImpl::GetImpl(const CFxDbCustBlockStorage* storage)
{
    return storage->impl();
}

CFxDbCustBlockStorage::CFxDbCustBlockStorage() : OdDbObject(new CFxDbCustBlockStorageImpl) {}

CFxDbCustBlockStorage::~CFxDbCustBlockStorage() = default;

CFxDbCustBlockStorageImpl* CFxDbCustBlockStorage::impl() const
{
    // The cast relies on the constructor having handed a CFxDbCustBlockStorageImpl to OdDbObject.
    return static_cast<CFxDbCustBlockStorageImpl*>(m_pImpl);
}

// ---- the storage of a drawing ---------------------------------------------------------------------

CFxDbCustBlockStoragePtr CFxDbCustBlockStorage::GetStorage(OdDbDatabase* database, OdDb::OpenMode mode, bool create)
{
    if (!database)
        return CFxDbCustBlockStoragePtr();
    // The dictionary is opened without a mode argument here and is upgraded below only when a
    // storage has to be added.
    OdDbDictionaryPtr namedObjects = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject());
    if (namedObjects.isNull())
        return CFxDbCustBlockStoragePtr();
    // An existing storage is opened in the caller's mode. The cast answers null when the object
    // under the key is of another kind.
    const OdDbObjectId storageId = namedObjects->getAt(kDictionaryKey);
    if (!storageId.isNull())
        return cast(storageId.openObject(mode));
    // An object of another kind under the key (one kept from a file this build cannot read) is not
    // replaced: it may hold a newer storage.
    if (!create || namedObjects->has(kDictionaryKey))
        return CFxDbCustBlockStoragePtr();
    // The dictionary must be writable to add the key. Its setAt makes the dictionary the new
    // storage's owner.
    namedObjects->upgradeOpen();
    CFxDbCustBlockStoragePtr storage = createObject();
    namedObjects->setAt(kDictionaryKey, storage);
    // The new object is open for write after creation; a caller asking for read gets it
    // downgraded.
    if (mode != OdDb::kForWrite)
        storage->downgradeOpen();
    return storage;
}

// ---- questions ------------------------------------------------------------------------------------

bool CFxDbCustBlockStorage::IsBlockCustomizable(const OdDbObjectId& blockId) const
{
    assertReadEnabled();
    // True for masters and block instances alike: any entry counts.
    return impl()->Find(blockId) != nullptr;
}

bool CFxDbCustBlockStorage::IsBlockMaster(const OdDbObjectId& blockId) const
{
    assertReadEnabled();
    const CFxDbCustBlockStorageImpl::BlockEntry* entry = impl()->Find(blockId);
    return entry && entry->IsMaster();
}

bool CFxDbCustBlockStorage::GetMasterBlockId(const OdDbObjectId& blockId, OdDbObjectId& masterId) const
{
    assertReadEnabled();
    const CFxDbCustBlockStorageImpl::BlockEntry* entry = impl()->Find(blockId);
    if (!entry)
        return false;
    masterId = entry->m_masterBlockId;
    return true;
}

bool CFxDbCustBlockStorage::GetMasterBlockGraphId(const OdDbObjectId& blockId, OdDbObjectId& graphId) const
{
    assertReadEnabled();
    // FindMaster resolves the entry to its master, so a block instance answers its master's graph.
    const CFxDbCustBlockStorageImpl::BlockEntry* master = impl()->FindMaster(blockId);
    if (!master)
        return false;
    graphId = master->m_graphId;
    return true;
}

bool CFxDbCustBlockStorage::GetAllBlockInstancesForMasterBlock(const OdDbObjectId& masterId,
                                                               OdArray<OdDbObjectId>& ids) const
{
    assertReadEnabled();
    // ids is cleared even when the answer is false, so a caller never sees stale ids.
    ids.clear();
    if (!IsBlockMaster(masterId))
        return false;
    for (const auto& entry : impl()->m_entries)
    {
        // Only entries that name masterId as their master and are not masters themselves are
        // collected; the master's own entry is left out.
        if (entry.second.m_masterBlockId == masterId && !entry.second.IsMaster())
            ids.append(entry.first);
    }
    return true;
}

OdArray<OdDbObjectId> CFxDbCustBlockStorage::GetAllBlocks() const
{
    assertReadEnabled();
    OdArray<OdDbObjectId> ids;
    ids.reserve(static_cast<unsigned int>(impl()->m_entries.size()));
    for (const auto& entry : impl()->m_entries)
        ids.append(entry.first);
    return ids;
}

bool CFxDbCustBlockStorage::GetStoredCustomData(const OdDbObjectId& blockId, OdResBufPtr& data) const
{
    assertReadEnabled();
    const CFxDbCustBlockStorageImpl::BlockEntry* entry = impl()->Find(blockId);
    // No entry, or an entry without a values record, answers false and leaves data untouched.
    if (!entry || entry->m_customDataId.isNull())
        return false;
    const OdDbXrecordPtr record = OdDbXrecord::cast(entry->m_customDataId.openObject());
    if (record.isNull())
        return false;
    // The chain is read against the block's database.
    data = record->rbChain(blockId.database());
    return true;
}

bool CFxDbCustBlockStorage::GetCustomData(const OdDbObjectId& blockId, OdResBufPtr& data) const
{
    assertReadEnabled();
    // Stored values win. Without them, the master graph's instance data as SaveInstance writes it
    // stands in, so every block with an entry can answer values.
    if (!impl()->Find(blockId))
        return false;
    if (GetStoredCustomData(blockId, data))
        return true;
    OdDbObjectId graphId;
    if (!GetMasterBlockGraphId(blockId, graphId))
        return false;
    const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(graphId.openObject());
    if (graph.isNull())
        return false;
    CFxDbCustBlockGraphInstanceContext context(database(), 0);
    data = graph->SaveInstance(&context);
    return true;
}

bool CFxDbCustBlockStorage::GetUpdatedGraph(const OdDbObjectId& blockId, CFxDbCustBlockGraphPtr& graph) const
{
    return UpdatedGraph(blockId, graph, nullptr);
}

// Works on a clone of the master graph, so loading this block's values never alters the master.
bool CFxDbCustBlockStorage::UpdatedGraph(const OdDbObjectId& blockId, CFxDbCustBlockGraphPtr& graph,
                                         bool* valuesLoaded) const
{
    assertReadEnabled();
    OdDbObjectId graphId;
    if (!GetMasterBlockGraphId(blockId, graphId))
        return false;
    const CFxDbCustBlockGraphPtr master = CFxDbCustBlockGraph::cast(graphId.openObject());
    if (master.isNull())
    {
        FX_ASSERT(!master.isNull());
        return false;
    }
    OdResBufPtr data;
    if (!GetCustomData(blockId, data))
        return false;
    // The clone is loaded with the block's stored values or, when there are none, the master's
    // instance data from GetCustomData.
    const CFxDbCustBlockGraphPtr copy = CFxDbCustBlockGraph::cast(master->clone());
    if (copy.isNull())
        return false;
    CFxDbCustBlockGraphInstanceContext context(database(), 0);
    const bool loaded = copy->LoadInstance(data, &context);
    // A failed load is only reported through valuesLoaded. The clone is still handed out and the
    // answer is true, so callers that pass null cannot tell the difference.
    if (valuesLoaded)
        *valuesLoaded = loaded;
    graph = copy;
    return true;
}

bool CFxDbCustBlockStorage::IsNewBlockInstanceRequired(const OdDbObjectId& blockId) const
{
    assertReadEnabled();
    const CFxDbCustBlockStorageImpl::BlockEntry* entry = impl()->Find(blockId);
    if (!entry)
        return false;
    // A master always needs a block instance of its own before it is changed.
    if (entry->IsMaster())
        return true;
    const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    if (block.isNull())
    {
        FX_ASSERT(!block.isNull());
        return false;
    }
    OdDbObjectIdArray references;
    block->getBlockReferenceIds(references, true);
    // An instance shown by one reference may be changed in place. Shown by two or more, it needs a
    // new instance, so that the other references keep their geometry.
    return references.size() > 1;
}

// ---- changes --------------------------------------------------------------------------------------

bool CFxDbCustBlockStorage::AppendMasterBlock(const OdDbObjectId& blockId, const OdDbObjectId& graphId)
{
    assertReadEnabled();
    // Taken before any change, because the entry is overwritten below.
    const bool wasMaster = IsBlockMaster(blockId);
    // A block of another drawing cannot be a master here: its id would not survive saving.
    if (blockId.database() != database())
        return false;
    const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    if (block.isNull())
        return false;
    CFxDbCustBlockGraphPtr graph;
    // With a null graphId a new graph is created and added to the drawing. A graph from another
    // drawing leaves graph null and the call fails.
    if (graphId.isNull())
    {
        graph = CFxDbCustBlockGraph::createObject();
        database()->addOdDbObject(graph);
    }
    else if (graphId.database() == database())
        graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
    if (graph.isNull())
        return false;

    // All checks that can fail come before this point, so a refused call needs no write access and
    // changes nothing.
    assertWriteEnabled();
    CFxDbCustBlockStorageImpl* data = impl();
    const OdDbObjectId newGraphId = graph->objectId();
    if (wasMaster)
    {
        // Re-appending a master with a different graph erases the old graph. When the graph is the
        // same, it is kept.
        const OdDbObjectId oldGraphId = data->Find(blockId)->m_graphId;
        if (oldGraphId != newGraphId)
        {
            if (const OdDbObjectPtr oldGraph = oldGraphId.openObject(OdDb::kForWrite))
                oldGraph->erase();
        }
    }
    // The new entry holds no values: those of the entry it replaces are erased, not left behind
    // unreferenced in the storage.
    if (const CFxDbCustBlockStorageImpl::BlockEntry* previous = data->Find(blockId))
    {
        // The entry's values record is erased whether the block was a master or a block instance
        // before.
        if (const OdDbObjectPtr values = previous->m_customDataId.openObject(OdDb::kForWrite))
            values->erase();
    }
    // The fresh entry gets the block's current name and the new graph, and no values record.
    data->m_entries[blockId] = {blockId, block->getName(), newGraphId, blockId, OdDbObjectId()};
    // The storage becomes the graph's owner, and the graph is told its block.
    graph->setOwnerId(objectId());
    graph->SetBlockDefinitionId(blockId);
    if (wasMaster)
    {
        // Block instances of a re-appended master are pointed to the new graph, so FindMaster and
        // GetUpdatedGraph keep finding a live graph.
        for (auto& entry : data->m_entries)
        {
            if (entry.second.m_masterBlockId == blockId)
                entry.second.m_graphId = newGraphId;
        }
    }
    // Entries of erased blocks are removed as part of every successful append.
    CleanUp();
    return true;
}

bool CFxDbCustBlockStorage::SetCustomData(const OdDbObjectId& blockId, const OdResBufPtr& data)
{
    assertReadEnabled();
    CFxDbCustBlockStorageImpl::BlockEntry* entry = impl()->Find(blockId);
    if (!entry)
        return false;
    // An existing record is overwritten in place. Otherwise a new one is created and added with
    // the storage as its owner, and its id is kept in the entry.
    OdDbXrecordPtr record = OdDbXrecord::cast(entry->m_customDataId.openObject(OdDb::kForWrite));
    if (record.isNull())
    {
        record = OdDbXrecord::createObject();
        record->setFromRbChain(data.get());
        assertWriteEnabled();
        entry->m_customDataId = database()->addOdDbObject(record, objectId());
        return true;
    }
    record->setFromRbChain(data.get());
    return true;
}

bool CFxDbCustBlockStorage::SetCustomData(const OdDbObjectId& masterId, const OdDbObjectId& blockId,
                                          const OdResBufPtr& data)
{
    assertReadEnabled();
    // Both ids must belong to this storage's drawing.
    if (masterId.database() != database() || blockId.database() != database())
        return false;
    // A block that already has an entry just gets its values replaced, and masterId plays no part.
    if (impl()->Find(blockId))
        return SetCustomData(blockId, data);
    const CFxDbCustBlockStorageImpl::BlockEntry* master = impl()->FindMaster(masterId);
    // A block instance can only be recorded for a master that has a graph.
    if (!master || master->m_graphId.isNull())
        return false;
    const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    if (block.isNull())
        return false;
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    record->setFromRbChain(data.get());
    assertWriteEnabled();
    const OdDbObjectId recordId = database()->addOdDbObject(record, objectId());
    // The new instance entry shares the master's graph and names the master's block, found through
    // FindMaster, together with the new record.
    impl()->m_entries[blockId] = {blockId, block->getName(), master->m_graphId, master->m_blockId, recordId};
    return true;
}

bool CFxDbCustBlockStorage::EraseMasterCustomData(const OdDbObjectId& blockId)
{
    assertReadEnabled();
    const CFxDbCustBlockStorageImpl::BlockEntry* entry = impl()->Find(blockId);
    // The entry is resolved to its master's entry. False when either is missing.
    CFxDbCustBlockStorageImpl::BlockEntry* master = entry ? impl()->Find(entry->m_masterBlockId) : nullptr;
    if (!master)
        return false;
    // True even when the master had no values record, in which case nothing changes.
    if (!master->m_customDataId.isNull())
    {
        assertWriteEnabled();
        if (const OdDbObjectPtr values = master->m_customDataId.openObject(OdDb::kForWrite))
            values->erase();
        // The id is cleared, so later reads fall back to the graph's instance data.
        master->m_customDataId = OdDbObjectId();
    }
    return true;
}

void CFxDbCustBlockStorage::EraseEntry(const OdDbObjectId& blockId)
{
    CFxDbCustBlockStorageImpl* data = impl();
    const auto entry = data->m_entries.find(blockId);
    // A block without an entry is ignored.
    if (entry == data->m_entries.end())
        return;
    assertWriteEnabled();
    // The values record is erased before the entry holding its id goes.
    if (const OdDbObjectPtr values = entry->second.m_customDataId.openObject(OdDb::kForWrite))
        values->erase();
    data->m_entries.erase(entry);
}

bool CFxDbCustBlockStorage::RemoveBlock(const OdDbObjectId& blockId, bool updateReferences)
{
    assertReadEnabled();
    CFxDbCustBlockStorageImpl* data = impl();
    const CFxDbCustBlockStorageImpl::BlockEntry* found = data->Find(blockId);
    if (!found)
        return false;
    assertWriteEnabled();
    // The entry is copied because the recursive removals and EraseEntry below change m_entries
    // while its fields are still needed.
    const CFxDbCustBlockStorageImpl::BlockEntry entry = *found;
    if (!entry.IsMaster() && updateReferences)
    {
        // References are moved only onto a master that still exists: one whose master is gone keep
        // the geometry of their block instance.
        const OdDbBlockTableRecordPtr master = OdDbBlockTableRecord::cast(entry.m_masterBlockId.openObject());
        // The block is opened even if erased, so that CleanUp, which removes entries of erased
        // blocks, can still move their references.
        const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForRead, true));
        OdDbObjectIdArray references;
        if (!master.isNull() && !block.isNull())
            block->getBlockReferenceIds(references, true);
        for (const OdDbObjectId& referenceId : references)
        {
            if (const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite)))
                reference->setBlockTableRecord(entry.m_masterBlockId);
        }
    }
    // A master takes its block instances with it. Each one first moves its references onto the
    // master, while the master entry still exists for their FindMaster lookups.
    if (entry.IsMaster())
    {
        OdArray<OdDbObjectId> instances;
        GetAllBlockInstancesForMasterBlock(blockId, instances);
        for (const OdDbObjectId& instance : instances)
            RemoveBlock(instance, true);
    }
    CFxDbCustBlockGraphPtr graph;
    // Needs the entry and its values, so it must run before EraseEntry.
    if (GetUpdatedGraph(blockId, graph))
        graph->Reset(blockId, true);
    if (entry.IsMaster())
    {
        // Only a master owns the graph. Block instances share it, so their removal leaves it in
        // place.
        if (const OdDbObjectPtr masterGraph = entry.m_graphId.openObject(OdDb::kForWrite))
            masterGraph->erase();
    }
    EraseEntry(blockId);
    return true;
}

void CFxDbCustBlockStorage::CleanUp()
{
    assertReadEnabled();
    // Ids are gathered first because RemoveBlock erases from m_entries. Removing while iterating
    // would walk a changing container.
    std::vector<OdDbObjectId> gone;
    for (const auto& entry : impl()->m_entries)
    {
        // A handle a file named without an object behind it counts as erased too.
        if (entry.first.isErased() || !entry.first.isValid())
            gone.push_back(entry.first);
    }
    // Removing a master also removes its block instances, so a later id in gone may already be
    // without an entry; RemoveBlock then just answers false.
    for (const OdDbObjectId& blockId : gone)
        RemoveBlock(blockId, true);
}

void CFxDbCustBlockStorage::SwapBlockIds(const OdDbObjectId& first, const OdDbObjectId& second)
{
    assertReadEnabled();
    // Null ids, or ids from another drawing, are ignored.
    if (first.isNull() || second.isNull() || first.database() != database() || second.database() != database())
        return;
    CFxDbCustBlockStorageImpl* data = impl();
    const CFxDbCustBlockStorageImpl::BlockEntry* firstEntry = data->Find(first);
    const CFxDbCustBlockStorageImpl::BlockEntry* secondEntry = data->Find(second);
    // Only masters, or blocks without an entry, may swap.
    if ((firstEntry && !firstEntry->IsMaster()) || (secondEntry && !secondEntry->IsMaster()))
    {
        FX_ASSERT(!"SwapBlockIds of a block instance");
        return;
    }
    if (!firstEntry && !secondEntry)
        return;
    assertWriteEnabled();

    // The entries change places.
    std::vector<CFxDbCustBlockStorageImpl::BlockEntry> moved;
    // Both entries are taken out before either is put back, so the second's entry is not
    // overwritten before it is read. Example: master A and unregistered B leave one entry, now
    // keyed by B.
    for (const OdDbObjectId& id : {first, second})
    {
        const auto entry = data->m_entries.find(id);
        if (entry == data->m_entries.end())
            continue;
        moved.push_back(entry->second);
        moved.back().m_blockId = id == first ? second : first;
        data->m_entries.erase(entry);
    }
    for (const CFxDbCustBlockStorageImpl::BlockEntry& entry : moved)
        data->m_entries[entry.m_blockId] = entry;

    // Every entry names the other id now; the graphs of the two masters follow.
    const auto swapped = [&first, &second](const OdDbObjectId& id) {
        return id == first ? second : id == second ? first : id;
    };
    std::vector<std::pair<OdDbObjectId, OdDbObjectId>> aGraphIdsForUpdate; // master -> graph
    for (auto& entry : data->m_entries)
    {
        CFxDbCustBlockStorageImpl::BlockEntry& record = entry.second;
        // Each record is made to name its key, and every master reference to the two ids is
        // swapped, including a moved master's reference to itself.
        record.m_blockId = entry.first;
        record.m_masterBlockId = swapped(record.m_masterBlockId);
        if (record.m_masterBlockId != first && record.m_masterBlockId != second)
            continue;
        // One graph is remembered per swapped master, the first met. Later entries of that master
        // are expected to share it.
        auto known = std::find_if(aGraphIdsForUpdate.begin(), aGraphIdsForUpdate.end(),
                                  [&record](const auto& pair) { return pair.first == record.m_masterBlockId; });
        if (known == aGraphIdsForUpdate.end())
            aGraphIdsForUpdate.emplace_back(record.m_masterBlockId, record.m_graphId);
        else
            FX_ASSERT(known->second.isNull() || known->second == record.m_graphId);
    }
    for (const auto& update : aGraphIdsForUpdate)
    {
        // Each graph is told the block it now belongs to. In the example, A's graph is set to B.
        if (const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(update.second.openObject(OdDb::kForWrite)))
            graph->SetBlockDefinitionId(update.first);
    }

    // Each of the two entries takes the name its record carries now. The entries of block instances
    // keep their own blocks' names.
    for (const OdDbObjectId& id : {first, second})
    {
        const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject());
        CFxDbCustBlockStorageImpl::BlockEntry* entry = data->Find(id);
        // An id that lost its entry, like A in the example, is skipped.
        if (!block.isNull() && entry)
            entry->m_name = block->getName();
    }
}
