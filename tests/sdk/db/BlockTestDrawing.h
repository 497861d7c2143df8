// Test helpers for drawings with blocks: named blocks holding texts, references to them, the
// references a block has (by handle, so that they compare across save and load), native file
// round trips.
#pragma once

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbObjectIterator.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbText.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace blocktest
{
template <class T>
OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false)
{
    return T::cast(id.openObject(mode, openErased));
}

/// The database read back from its native file (null when reading fails).
inline OdDbDatabasePtr reloaded(const OdDbDatabase* db)
{
    OdStaticRxObject<OdMemoryStream> stream;
    if (db->writeBinary(&stream) != eOk)
        return OdDbDatabasePtr();
    OdStaticRxObject<OdFlatMemStream> in(stream.data(), stream.size());
    OdDbDatabasePtr loaded;
    return OdDbDatabase::readBinary(&in, loaded) == eOk ? loaded : OdDbDatabasePtr();
}

/// A database with helpers to make blocks, texts and references. Every helper closes what it
/// opened.
struct Drawing
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();

    OdDbObjectId modelSpace() const { return db->getModelSpaceId(); }

    OdDbObjectId addBlock(const OdString& name, const OdGePoint3d& origin = OdGePoint3d::kOrigin)
    {
        OdDbBlockTablePtr table = open<OdDbBlockTable>(db->getBlockTableId(), OdDb::kForWrite);
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(name);
        block->setOrigin(origin);
        return table->add(block);
    }

    OdDbObjectId addText(const OdDbObjectId& blockId, const OdGePoint3d& position,
                         const OdString& text = L"t")
    {
        OdDbTextPtr entity = OdDbText::createObject();
        entity->setPosition(position);
        entity->setTextString(text);
        return open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite)->appendOdDbEntity(entity);
    }

    OdDbObjectId insert(const OdDbObjectId& blockId, const OdGePoint3d& position = OdGePoint3d::kOrigin,
                        OdDbObjectId ownerId = OdDbObjectId())
    {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition(position);
        if (ownerId.isNull())
            ownerId = modelSpace();
        return open<OdDbBlockTableRecord>(ownerId, OdDb::kForWrite)->appendOdDbEntity(reference);
    }

    OdString nameOf(const OdDbObjectId& blockId) const
    {
        OdDbBlockTableRecordPtr block = open<OdDbBlockTableRecord>(blockId, OdDb::kForRead, true);
        return block.isNull() ? OdString() : block->getName();
    }

    OdDbObjectId blockNamed(const OdString& name, bool getErased = false) const
    {
        return open<OdDbBlockTable>(db->getBlockTableId())->getAt(name, getErased);
    }

    /// The handles of the references getBlockReferenceIds answers for the block of that handle.
    std::vector<OdUInt64> referenceHandles(OdDbHandle blockHandle, bool directOnly = true) const
    {
        OdDbBlockTableRecordPtr block = open<OdDbBlockTableRecord>(db->getOdDbObjectId(blockHandle));
        std::vector<OdUInt64> handles;
        if (block.isNull())
            return handles;
        OdDbObjectIdArray ids;
        EXPECT_EQ(block->getBlockReferenceIds(ids, directOnly, false), eOk);
        for (unsigned i = 0; i < ids.size(); ++i)
            handles.push_back(ids[i].getHandle().value());
        return handles;
    }

    /// The ids of the entities of a block, in order.
    std::vector<OdDbObjectId> entities(const OdDbObjectId& blockId, bool skipErased = true) const
    {
        std::vector<OdDbObjectId> ids;
        OdDbObjectIteratorPtr it = open<OdDbBlockTableRecord>(blockId)->newIterator(true, skipErased);
        for (; !it->done(); it->step(true, skipErased))
            ids.push_back(it->objectId());
        return ids;
    }
};
} // namespace blocktest
