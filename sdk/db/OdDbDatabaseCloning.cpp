// The database's clone operations: deep clone and write-block clone of objects, write-block of a
// block or of entities into a new database, and insert of a database as a block.
#include "base/OdAbortGuard.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbCloneOperation.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbEntity.h"
#include "db/OdDbSymbolTableIterator.h"
#include "rx/OdRxEventReactor.h"

#include <functional>

namespace
{
using Notification = std::function<void(OdRxEventReactor*)>;

// Runs an operation between its begin and end notifications; a failure is told with abort (after
// the clone's own abortDeepClone) and thrown on.
void notifiedAround(const Notification& begin, const std::function<void()>& run, const Notification& abort,
                    const Notification& end)
{
    OdAbortGuard guard([&abort] { OdDbCloneOperation::notifyReactors(abort); });
    OdDbCloneOperation::notifyReactors(begin);
    run();
    OdDbCloneOperation::notifyReactors(end);
    guard.commit();
}

OdDbObjectId cloneOf(const OdDbIdMapping& mapping, const OdDbObjectId& key)
{
    OdDbIdPair pair(key);
    return mapping.compute(pair) ? pair.value() : OdDbObjectId();
}

// The blocks of database that are not layouts and not erased.
OdDbObjectIdArray namedAndAnonymousBlocks(OdDbDatabase* database)
{
    OdDbObjectIdArray ids;
    OdDbBlockTablePtr table = OdDbBlockTable::cast(database->getBlockTableId().openObject(OdDb::kForRead));
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecordId().openObject(OdDb::kForRead));
        if (!block.isNull() && !block->isLayout())
            ids.append(block->objectId());
    }
    return ids;
}

// The write-block of steps from source into the new database output, with its notifications.
void writeBlock(OdDbDatabase* source, OdDbDatabase* output, const OdDbObjectId& blockId,
                const std::vector<OdDbCloneOperation::Step>& steps,
                const std::vector<OdDbCloneOperation::RecordTarget>& targets)
{
    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
    notifiedAround([&](OdRxEventReactor* reactor) { reactor->beginWblock(output, source, blockId); },
                   [&] {
                       OdDbCloneOperation::cloneSteps(source, steps, *mapping, OdDbCloneOperation::Kind::kWblockClone,
                                                      OdDb::kDrcIgnore, OdDb::kDcWblock, targets);
                   },
                   [&](OdRxEventReactor* reactor) { reactor->abortWblock(output); },
                   [&](OdRxEventReactor* reactor) { reactor->endWblock(output); });
}
} // namespace

void OdDbDatabase::deepCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId,
                                    OdDbIdMapping& idMap, bool deferXlation)
{
    OdDbCloneOperation::cloneObjects(this, objectIds, ownerId, idMap, OdDbCloneOperation::Kind::kDeepClone,
                                     OdDb::kDrcNotApplicable, OdDb::kDcCopy, deferXlation);
}

void OdDbDatabase::wblockCloneObjects(const OdDbObjectIdArray& objectIds, const OdDbObjectId& ownerId,
                                      OdDbIdMapping& idMap, OdDb::DuplicateRecordCloning duplicateRecordCloning,
                                      bool deferXlation)
{
    OdDbCloneOperation::cloneObjects(this, objectIds, ownerId, idMap, OdDbCloneOperation::Kind::kWblockClone,
                                     duplicateRecordCloning, OdDb::kDcWblkObjects, deferXlation);
}

OdDbDatabasePtr OdDbDatabase::wblock(const OdDbObjectId& blockId)
{
    if (blockId.isNull())
        throw OdError(eNullObjectId);
    if (blockId.database() != this)
        throw OdError(eInvalidInput);
    OdDbObjectPtr opened = blockId.openObject(OdDb::kForRead);
    if (opened.isNull())
        throw OdError(eWasErased);
    if (!opened->isKindOf(OdDbBlockTableRecord::desc()))
        throw OdError_NotThatKindOfClass();
    opened.release();

    OdDbDatabasePtr output = OdDbDatabase::createObject();
    // The block itself becomes the output's model space (which keeps its name and place).
    writeBlock(this, output, blockId, {{{blockId}, output->getBlockTableId()}},
               {{blockId, OdString(), output->getModelSpaceId()}});
    return output;
}

OdDbDatabasePtr OdDbDatabase::wblock(const OdDbObjectIdArray& objectIds, const OdGePoint3d& basePoint)
{
    for (const OdDbObjectId& id : objectIds)
    {
        if (id.isNull() || id.isErased())
            continue;
        if (id.database() != this)
            throw OdError(eInvalidInput);
        OdDbObjectPtr opened = id.openObject(OdDb::kForRead);
        if (!opened.isNull() && !opened->isKindOf(OdDbEntity::desc()))
            throw OdError_NotThatKindOfClass();
    }
    OdDbDatabasePtr output = OdDbDatabase::createObject();
    OdDbBlockTableRecord::cast(output->getModelSpaceId().openObject(OdDb::kForWrite))->setOrigin(basePoint);
    writeBlock(this, output, OdDbObjectId(), {{objectIds, output->getModelSpaceId()}}, {});
    return output;
}

OdDbObjectId OdDbDatabase::insert(const OdString& blockName, OdDbDatabase* source, bool)
{
    if (!source)
        throw OdError(eNullObjectPointer);
    if (source == this || blockName.isEmpty())
        throw OdError(eInvalidInput);
    const OdDbObjectId tableId = getBlockTableId();
    const OdDbObjectId sourceModelSpace = source->getModelSpaceId();
    if (tableId.isNull() || sourceModelSpace.isNull() || source->getBlockTableId().isNull())
        throw OdError(eNullObjectId);
    // A block of source under the same name would be mapped onto the new block: it would contain
    // itself.
    if (!OdDbBlockTableRecord::isAnonymousPrefix(blockName) &&
        (OdDbBlockTable::cast(tableId.openObject(OdDb::kForRead))->has(blockName) ||
         OdDbBlockTable::cast(source->getBlockTableId().openObject(OdDb::kForRead))->has(blockName)))
        throw OdError(eDuplicateKey);

    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
    // One transaction around the notifications: a failure as late as in endInsert leaves nothing.
    startTransaction();
    OdAbortGuard guard([this] { abortTransaction(); });
    notifiedAround([&](OdRxEventReactor* reactor) { reactor->beginInsert(this, blockName, source); },
                   [&] {
                       OdDbCloneOperation::cloneSteps(
                           source, {{{sourceModelSpace}, tableId}, {namedAndAnonymousBlocks(source), tableId}},
                           *mapping, OdDbCloneOperation::Kind::kWblockClone, OdDb::kDrcIgnore, OdDb::kDcInsert,
                           {{sourceModelSpace, blockName, OdDbObjectId()}});
                   },
                   [&](OdRxEventReactor* reactor) { reactor->abortInsert(this); },
                   [&](OdRxEventReactor* reactor) { reactor->endInsert(this); });
    guard.commit();
    endTransaction();
    return cloneOf(*mapping, sourceModelSpace);
}
