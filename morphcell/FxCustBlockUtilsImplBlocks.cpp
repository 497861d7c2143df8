// The utilities service and the blocks of a drawing: masters, resetting references, removing
// customization, the visibility states of the block editor's block and insertion-point cycling.
#include "FxCustBlockUtilsImpl.h"

#include "database/FxCustBlockAlignmentGrip.h"
#include "database/FxCustBlockAlignmentParameter.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxCustBlockVisibilityParameter.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockStorage.h"

#include "FxAssertReporter.h"
#include "FxCustBlockUtilsFull.h"
#include "FxDocument.h"

#include "base/OdError.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "entities/OdDbBlockReference.h"
#include "ge/OdGeMatrix3d.h"

#include <charconv>


bool CFxCustBlockUtilsImpl::IsMasterBlock(const OdDbObjectId& blockId, bool requireGraph) const
{
    const CFxDbCustBlockStoragePtr storage = GetStorage(blockId.database(), OdDb::kForRead, false);
    if (storage.isNull() || !storage->IsBlockMaster(blockId))
        return false;
    if (!requireGraph)
        return true;
    const CFxDbCustBlockGraphPtr graph = GetGraph(blockId, OdDb::kForRead);
    return !graph.isNull() && !graph->IsEmpty();
}

void CFxCustBlockUtilsImpl::SwapBlockIds(const OdDbObjectId& first, const OdDbObjectId& second) const
{
    if (first.database() != second.database())
        return;
    if (const CFxDbCustBlockStoragePtr storage = GetStorage(first.database(), OdDb::kForWrite, false))
        storage->SwapBlockIds(first, second);
}

// Resets a non-master customizable block by pointing its references back at the master. It returns
// false when the block is not customizable, or when the block or its master id cannot be had. For
// a master it returns true at once, since there is nothing to reset.
bool CFxCustBlockUtilsImpl::ResetBlock(const OdDbObjectId& blockId, const OdDbObjectId& referenceId) const
{
    const CFxDbCustBlockStoragePtr readStorage = GetStorage(blockId.database(), OdDb::kForRead, false);
    if (readStorage.isNull() || !readStorage->IsBlockCustomizable(blockId))
        return false;
    if (readStorage->IsBlockMaster(blockId))
        return true;
    OdDbObjectId masterId;
    const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    if (block.isNull() || !readStorage->GetMasterBlockId(blockId, masterId))
        return false;
    OdDbObjectIdArray referenceIds;
    // The true asks only for the references that sit directly on this block.
    block->getBlockReferenceIds(referenceIds, true);
    // The whole instance goes when no single reference is named or when the block has at most one
    // reference. With three references and one named, only that one moves back to the master, and
    // the block and its storage entry stay. With one reference, the block is dropped even when a
    // reference is named.
    const bool wholeInstance = referenceId.isNull() || referenceIds.size() <= 1;
    if (wholeInstance)
        GetStorage(blockId.database(), OdDb::kForWrite, false)->RemoveBlock(blockId, true);
    // A named reference narrows the work to that reference alone; a null id leaves every collected
    // reference in the list.
    if (!referenceId.isNull())
        referenceIds = OdDbObjectIdArray().append(referenceId);
    for (const OdDbObjectId& id : referenceIds)
    {
        const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject(OdDb::kForWrite));
        // Ids that no longer open as block references are skipped, and the rest still get
        // rerouted.
        if (reference.isNull())
            continue;
        reference->setBlockTableRecord(masterId);
        CFxDbCustBlockGraph::UpdateAttributes(id, nullptr);
    }
    // The block is erased only after every reference points at the master, so no reference is left
    // on an erased definition.
    if (wholeInstance)
        block->erase();
    return true;
}

// For a master, when fromStorage is set, the storage entry is removed and every instance block of
// that master is erased. The static removal below runs for masters and instances alike, and the
// result is always true.
bool CFxCustBlockUtilsImpl::RemoveBlockCustomization(const OdDbObjectId& blockId, bool compatibilityData, bool fromStorage) const
{
    if (fromStorage && IsMasterBlock(blockId, false))
    {
        OdDbObjectIdArray instances;
        CFxDbCustBlockStoragePtr storage = GetStorage(blockId.database(), OdDb::kForWrite, false);
        storage->GetAllBlockInstancesForMasterBlock(blockId, instances);
        const bool bResult = storage->RemoveBlock(blockId, true);
        FX_ASSERT(bResult);
        // The write-opened storage is let go before the instances are erased and before the static
        // call, so it is not held through them.
        storage.release();
        for (const OdDbObjectId& instanceId : instances)
            if (const OdDbObjectPtr instance = instanceId.openObject(OdDb::kForWrite))
                instance->erase();
    }
    // The static call takes fromStorage before compatibilityData, the reverse of this method's
    // parameter order.
    CFxDbCustBlockStorage::RemoveBlockCustomization(blockId, fromStorage, compatibilityData);
    return true;
}

// Returns the first name not in the block table, counting up from a number at the end of the name.
// An empty name starts from "B". For "Door" the tries are "Door", "Door1", "Door2"… For a name
// that is only digits, such as "0", the base becomes empty, so the empty candidate is skipped and
// "1" is returned.
OdString CFxCustBlockUtilsImpl::FreeBlockName(OdDbDatabase* database, const OdString& name)
{
    std::wstring base = name.isEmpty() ? std::wstring(L"B") : name.str();
    // A number at the end is where counting starts ("Door12" counts on from 12).
    std::size_t digits = base.size();
    while (digits > 0 && base[digits - 1] >= L'0' && base[digits - 1] <= L'9')
        --digits;
    unsigned long long counter = 0;
    if (digits < base.size())
    {
        // Every character kept here is an ASCII digit, so narrowing each wchar_t to char keeps its
        // value.
        const std::string number(base.begin() + static_cast<std::ptrdiff_t>(digits), base.end());
        // A tail too long for unsigned long long fails to parse. That resets the counter to 0, so
        // the digits are still stripped and counting restarts from the bare base.
        if (std::from_chars(number.data(), number.data() + number.size(), counter).ec != std::errc())
            counter = 0;
        base.erase(digits);
    }
    // If the table cannot be opened it stays null, and the first non-empty candidate is taken
    // without any check.
    const OdDbBlockTablePtr table = OdDbBlockTable::cast(database->getBlockTableId().openObject());
    for (;; ++counter)
    {
        const OdString candidate(counter == 0 ? base : base + std::to_wstring(counter));
        if (!candidate.isEmpty() && (table.isNull() || !table->has(candidate)))
            return candidate;
    }
}

// Turns an instance block into an ordinary block named after its master. For a master it does the
// full removal instead, which also erases the master's instances. The return value is the storage
// removal's result, not the rename's.
bool CFxCustBlockUtilsImpl::RemoveBlockInstanceCustomization(const OdDbObjectId& blockId) const
{
    CFxDbCustBlockStoragePtr storage = GetStorage(blockId.database(), OdDb::kForWrite, false);
    if (storage.isNull() || !storage->IsBlockCustomizable(blockId))
        return false;
    if (storage->IsBlockMaster(blockId))
    {
        // Released because RemoveBlockCustomization opens the storage for write on its own.
        storage.release();
        return RemoveBlockCustomization(blockId, true, true);
    }
    OdDbObjectId masterId;
    // The result is not checked here; a failed lookup shows up as a null master on the next line
    // and returns false.
    storage->GetMasterBlockId(blockId, masterId);
    const OdDbBlockTableRecordPtr master = OdDbBlockTableRecord::cast(masterId.openObject());
    if (master.isNull() || OdDbBlockTableRecord::cast(blockId.openObject()).isNull())
        return false;
    const bool removed = storage->RemoveBlock(blockId, false);
    storage.release();
    // The rename is best effort: an OdError from the open or from setName leaves the block's
    // storage entry removed all the same.
    try
    {
        const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
        block->setName(FreeBlockName(blockId.database(), master->getName()));
    }
    catch (const OdError&)
    {
        // The block keeps its anonymous name: it is an ordinary block all the same.
    }
    return removed;
}

// Gives a reference a block of its own and strips that block's customization. A reference on a
// non-customizable block returns true, since there is nothing to remove. A needed but failed
// instance creation returns false with the reference untouched.
bool CFxCustBlockUtilsImpl::RemoveBlockReferenceCustomization(const OdDbObjectId& referenceId) const
{
    const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForWrite));
    if (reference.isNull())
        return false;
    CFxDbCustBlockStoragePtr storage = GetStorage(referenceId.database(), OdDb::kForWrite, false);
    const OdDbObjectId blockId = reference->blockTableRecord();
    if (storage.isNull() || !storage->IsBlockCustomizable(blockId))
        return true;
    OdDbObjectId ownBlockId = blockId;
    if (storage->IsNewBlockInstanceRequired(blockId) && !storage->CreateBlockInstance(blockId, ownBlockId))
        return false;
    storage.release();
    // The reference is moved onto its own instance before that instance's customization is
    // removed, so the change does not reach other references sharing the old block.
    reference->setBlockTableRecord(ownBlockId);
    return RemoveBlockInstanceCustomization(ownBlockId);
}

// ---- visibility states -------------------------------------------------------------------------------

void CFxCustBlockUtilsImpl::GetListVisibilityElement(OdDbDatabase* database, CFxDbCustBlockGraphPtr& graph,
                                                     OdArray<CFxCustBlockVisibilityParameterPtr>& elements,
                                                     OdDb::OpenMode mode) const
{
    // The graph is that of the database's active block, opened in the given mode, and it is handed
    // back for the caller's own use. With no graph, both the list and the graph are null or empty.
    // The list keeps the order of GetAllNodeIds.
    elements.clear();
    graph = GetGraph(CFxDatabase::GetActiveBlockId(database), mode);
    if (graph.isNull())
        return;
    for (int id : graph->GetAllNodeIds())
        if (const CFxCustBlockVisibilityParameterPtr visibility = CFxCustBlockVisibilityParameter::cast(graph->GetNode(id)))
            elements.append(visibility);
}

// Returns the visibility parameter the graph marks as current, or null when none matches. When the
// block has exactly one visibility parameter, that one is written into the graph as current.
CFxCustBlockVisibilityParameterPtr CFxCustBlockUtilsImpl::GetCurrentVisibilityElement(OdDbDatabase* database,
                                                                                       CFxDbCustBlockGraphPtr& graph,
                                                                                       OdDb::OpenMode mode) const
{
    OdArray<CFxCustBlockVisibilityParameterPtr> elements;
    GetListVisibilityElement(database, graph, elements, mode);
    if (elements.size() == 1)
    {
        // The only one is the current one; the graph is told so.
        const CFxDbCustBlockGraphPtr writable = GetGraph(CFxDatabase::GetActiveBlockId(database), OdDb::kForWrite);
        writable->SetCurrentVisibilityParameter(elements[0]->GetElementId());
        return elements[0];
    }
    // With no graph the list is empty, so this loop never reaches the null graph.
    for (const CFxCustBlockVisibilityParameterPtr& element : elements)
        if (element->GetElementId() == graph->GetCurrentVisibilityParameter())
            return element;
    return CFxCustBlockVisibilityParameterPtr();
}

namespace
{
/// The associated element ids or entity ids (by what) of every visibility parameter but the current.
template <class Id, class What>
OdArray<Id> AssociatedOfOthers(const CFxCustBlockUtilsImpl& service, OdDbDatabase* database, What what)
{
    OdArray<Id> ids;
    CFxDbCustBlockGraphPtr graph;
    // The graph filled here is replaced by the list call below. When there is no current element,
    // every visibility parameter contributes.
    const CFxCustBlockVisibilityParameterPtr current = service.GetCurrentVisibilityElement(database, graph, OdDb::kForRead);
    OdArray<CFxCustBlockVisibilityParameterPtr> elements;
    service.GetListVisibilityElement(database, graph, elements, OdDb::kForRead);
    for (const CFxCustBlockVisibilityParameterPtr& element : elements)
        if (current.isNull() || element->GetElementId() != current->GetElementId())
            ids.append((element.get()->*what)());
    return ids;
}

/// The current visibility element for the state queries that throw: eNullObjectId for a null id,
/// eNullObjectPointer without a current element.
CFxCustBlockVisibilityParameterPtr CurrentOrThrow(const CFxCustBlockUtilsImpl& service, const OdDbObjectId& id,
                                                  CFxDbCustBlockGraphPtr& graph)
{
    if (id.isNull())
        throw OdError(eNullObjectId);
    CFxCustBlockVisibilityParameterPtr current = service.GetCurrentVisibilityElement(id.database(), graph, OdDb::kForRead);
    if (current.isNull())
        throw OdError(eNullObjectPointer);
    return current;
}
} // namespace

OdArray<int> CFxCustBlockUtilsImpl::GetAssociatElementsOtherCurrentVisibility(OdDbDatabase* database) const
{
    return AssociatedOfOthers<int>(*this, database, &CFxCustBlockVisibilityParameter::GetAssociatedElements);
}

OdArray<OdDbObjectId> CFxCustBlockUtilsImpl::GetAssociatEntitiesOtherCurrentVisibility(OdDbDatabase* database) const
{
    return AssociatedOfOthers<OdDbObjectId>(*this, database, &CFxCustBlockVisibilityParameter::GetAssociatedEntities);
}

int CFxCustBlockUtilsImpl::GetVisibilityStateCount(const OdDbObjectId& id) const
{
    // A null id or a missing current element gives 0 here, where the name and index queries throw
    // instead.
    if (id.isNull())
        return 0;
    CFxDbCustBlockGraphPtr graph;
    const CFxCustBlockVisibilityParameterPtr current = GetCurrentVisibilityElement(id.database(), graph, OdDb::kForRead);
    return current.isNull() ? 0 : static_cast<int>(current->GetStateCount());
}

CFxString CFxCustBlockUtilsImpl::GetVisibilityStateName(const OdDbObjectId& id, int index)
{
    CFxDbCustBlockGraphPtr graph;
    // The int index is passed on as unsigned.
    return CurrentOrThrow(*this, id, graph)->GetStateName(static_cast<unsigned int>(index));
}

int CFxCustBlockUtilsImpl::GetActiveVisibilityStateIndex(const OdDbObjectId& id) const
{
    CFxDbCustBlockGraphPtr graph;
    // The current element's block-editor state serves as the active state index.
    return static_cast<int>(CurrentOrThrow(*this, id, graph)->GetBlockEditorState());
}

bool CFxCustBlockUtilsImpl::SetActiveVisibilityStateIndex(const OdDbObjectId& id, int index) const
{
    const CFxCustBlockUtilsFull* full = CFxCustBlockUtilsFull::Get();
    // Without the full service nothing is set, and the result is false.
    return full && full->SetActiveVisibilityStateIndex(id, index);
}

int CFxCustBlockUtilsImpl::GetVisibilityElementCount(const OdDbObjectId& id) const
{
    CFxDbCustBlockGraphPtr graph;
    OdArray<CFxCustBlockVisibilityParameterPtr> elements;
    // The id only selects the database; the count is taken from that database's active block.
    GetListVisibilityElement(id.database(), graph, elements, OdDb::kForRead);
    return static_cast<int>(elements.size());
}

CFxString CFxCustBlockUtilsImpl::GetVisibilityElementNameByIndex(const OdDbObjectId& id, int index)
{
    if (id.isNull())
        throw OdError(eNullObjectId);
    CFxDbCustBlockGraphPtr graph;
    OdArray<CFxCustBlockVisibilityParameterPtr> elements;
    GetListVisibilityElement(id.database(), graph, elements, OdDb::kForRead);
    // An out-of-range index returns an empty name rather than throwing; only a null id throws.
    if (index < 0 || static_cast<unsigned int>(index) >= elements.size())
        return CFxString();
    // The name is that of the element's first value info, or empty when it has none.
    const CFxCustBlockParameterValueInfo* info = elements[static_cast<unsigned int>(index)]->GetValueInfo(0);
    return info ? CFxString(info->GetName()) : CFxString();
}

int CFxCustBlockUtilsImpl::GetCurrentVisibilityElementIndex(const OdDbObjectId& id) const
{
    CFxDbCustBlockGraphPtr graph;
    OdArray<CFxCustBlockVisibilityParameterPtr> elements;
    // A missing graph leaves the list empty, so the loop below never dereferences it and -1 comes
    // back.
    GetListVisibilityElement(id.database(), graph, elements, OdDb::kForRead);
    for (unsigned int i = 0; i < elements.size(); ++i)
        if (elements[i]->GetElementId() == graph->GetCurrentVisibilityParameter())
            return static_cast<int>(i);
    return -1;
}

bool CFxCustBlockUtilsImpl::SetCurrentVisibilityElementIndex(const OdDbObjectId& id, int index) const
{
    CFxDbCustBlockGraphPtr graph;
    OdArray<CFxCustBlockVisibilityParameterPtr> elements;
    // Opened for write, because the graph's current parameter is changed through this same
    // pointer.
    GetListVisibilityElement(id.database(), graph, elements, OdDb::kForWrite);
    if (index < 0 || static_cast<unsigned int>(index) >= elements.size())
        return false;
    graph->SetCurrentVisibilityParameter(elements[static_cast<unsigned int>(index)]->GetElementId());
    return true;
}

// ---- insertion-point cycling ---------------------------------------------------------------------------

bool CFxCustBlockUtilsImpl::GetCyclePoints(const OdDbObjectId& blockId, OdArray<OdGePoint3d>& points,
                                           OdArray<unsigned long>& ids) const
{
    // The points and the grip ids come back in parallel, one id per point. The int grip ids are
    // widened to unsigned long for the caller.
    const CFxDbCustBlockGraphPtr graph = GetUpdatedGraph(blockId);
    if (graph.isNull())
        return false;
    OdArray<int> gripIds;
    points = graph->GetCyclingPoints(&gripIds);
    ids.clear();
    for (int id : gripIds)
        ids.append(static_cast<unsigned long>(id));
    return true;
}

bool CFxCustBlockUtilsImpl::HasAlignmentParameter(const OdDbObjectId& blockId) const
{
    const CFxDbCustBlockGraphPtr graph = GetUpdatedGraph(blockId);
    if (graph.isNull())
        return false;
    // Any graph node that casts to an alignment grip is enough for true.
    for (int id : graph->GetAllNodeIds())
        if (!CFxCustBlockAlignmentGrip::cast(graph->GetNode(id)).isNull())
            return true;
    return false;
}

// True only when elementId names a grip whose parameter node exists and is an alignment parameter.
// The graph is left set for the caller to reuse.
bool CFxCustBlockUtilsImpl::AlignmentGrip(OdDbBlockReference* reference, unsigned long elementId,
                                          CFxDbCustBlockGraphPtr& graph) const
{
    if (!reference)
        return false;
    graph = GetUpdatedGraph(reference->blockTableRecord());
    const int id = static_cast<int>(elementId);
    if (graph.isNull() || !graph->HasNode(id))
        return false;
    const CFxCustBlockGripPtr grip = CFxCustBlockGrip::cast(graph->GetNode(id));
    return !grip.isNull() && graph->HasNode(grip->GetParameter()) &&
           !CFxCustBlockAlignmentParameter::cast(graph->GetNode(grip->GetParameter())).isNull();
}

bool CFxCustBlockUtilsImpl::BeginInsertPointCyclingCycling(CFxDocument*, OdDbBlockReferencePtr reference, unsigned long elementId)
{
    CFxDbCustBlockGraphPtr graph;
    // Starting only validates the grip; no state is kept between the begin, apply and end calls.
    return AlignmentGrip(reference.get(), elementId, graph);
}

bool CFxCustBlockUtilsImpl::EndInsertPointCyclingCycling(CFxDocument*) const
{
    return true;
}

bool CFxCustBlockUtilsImpl::ApplyInsertPointCyclingTransform(CFxDocument*, OdDbBlockReferencePtr reference,
                                                             const OdGePoint3d& point, unsigned long elementId) const
{
    CFxDbCustBlockGraphPtr graph;
    if (!AlignmentGrip(reference.get(), elementId, graph))
        return false;
    const CFxCustBlockGripPtr grip = CFxCustBlockGrip::cast(graph->GetNode(static_cast<int>(elementId)));
    const OdGePoint3d gripPoint = OdGePoint3d(grip->GetUpdatedPosition()).transformBy(reference->blockTransform());
    // The grip's updated position is mapped into the reference's space by blockTransform, and the
    // reference moves by the gap between the two points. A grip at (2,0,0) and a target of (5,1,0)
    // give a translation of (3,1,0).
    return reference->transformBy(OdGeMatrix3d::translation(point - gripPoint)) == eOk;
}
