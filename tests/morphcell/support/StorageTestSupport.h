// A drawing with a customizable block for the tests of the block storage: the block "DOOR" (a leaf
// line and a handle circle) is a master whose graph holds an element that sets the leaf's length
// per insertion, and helpers to insert references and read blocks back. Included by one test file
// per executable, after GraphTestSupport.h's users.
#pragma once

#include "GraphTestSupport.h"

#include "database/FxDbCustBlockStorage.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbObjectIterator.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace storagetest
{
using namespace graphtest;

/// One value per insertion: the length of the first line of the block being evaluated. Its record
/// is the element's value, the length (40) and the element's format (90); a record of another
/// format does not load (an incompatible change of the master).
class LengthElement : public CFxCustBlockElement
{
    OD_RX_DECLARE_MEMBERS(LengthElement);

public:
    double defined = 10.0;
    double current = 10.0;
    double updated = 10.0;
    OdInt32 format = 1;

    /// The length asked for this insertion (evaluation applies it).
    void SetLength(double length) { updated = length; }

    bool NeedEvaluate() const override { return current != updated; }
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override
    {
        // Like the module's elements it applies a change, not its whole value: a rebuild's settling
        // pass evaluates every element, and the leaf may have been stretched by another one since.
        if (context->IgnoreBlockEntities() || !NeedEvaluate())
            return true;
        const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(context->GetCurrentBlockId().openObject());
        if (block.isNull())
            return false;
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        {
            if (const OdDbLinePtr line = OdDbLine::cast(it->objectId().openObject(OdDb::kForWrite)))
            {
                line->setEndPoint(line->startPoint() + OdGeVector3d(updated, 0, 0));
                return true;
            }
        }
        return false;
    }
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext*) override
    {
        current = updated;
        return true;
    }
    bool Reset(CFxDbCustBlockGraphEvaluationContext*) override
    {
        current = updated = defined;
        return true;
    }
    OdResBufPtr SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override
    {
        OdResBufPtr chain = CFxCustBlockElement::SaveInstance(context);
        FxCustBlockResBuf::AppendReal(chain, current);
        FxCustBlockResBuf::AppendInt(chain, format);
        return chain;
    }
    bool LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context) override
    {
        int storedFormat = 0;
        double length = 0.0;
        if (!CFxCustBlockElement::LoadInstance(chain, context) || !FxCustBlockResBuf::ReadReal(chain, length) ||
            !FxCustBlockResBuf::ReadInt(chain, storedFormat) || storedFormat != format)
            return false;
        updated = length;
        return true;
    }

protected:
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override
    {
        const OdResult result = CFxCustBlockElement::dwgInFields(filer, graph);
        if (result != eOk)
            return result;
        defined = current = updated = filer->rdDouble();
        format = filer->rdInt32();
        return eOk;
    }
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override
    {
        CFxCustBlockElement::dwgOutFields(filer, graph);
        filer->wrDouble(defined);
        filer->wrInt32(format);
    }
};
GRAPHTEST_RX_DEFINE_NAMED(LengthElement, CFxCustBlockElement, L"TestLengthElement")
using LengthElementPtr = OdSmartPtr<LengthElement>;

inline void registerStorageClasses()
{
    registerClasses();
    if (!LengthElement::desc())
        LengthElement::rxInit();
}

template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return T::cast(id.openObject(mode));
}

inline OdDbObjectId addBlock(OdDbDatabase* db, const OdString& name)
{
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    return open<OdDbBlockTable>(db->getBlockTableId(), OdDb::kForWrite)->add(record);
}

inline OdDbObjectId appendEntity(const OdDbObjectId& blockId, OdDbEntity* entity)
{
    return open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite)->appendOdDbEntity(entity);
}

/// The entity ids of a block, in order.
inline OdDbObjectIdArray entitiesOf(const OdDbObjectId& blockId)
{
    OdDbObjectIdArray ids;
    if (const OdDbBlockTableRecordPtr block = open<OdDbBlockTableRecord>(blockId))
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
            ids.append(it->objectId());
    return ids;
}

/// The length of the first line of a block.
inline double leafLength(const OdDbObjectId& blockId)
{
    for (const OdDbObjectId& id : entitiesOf(blockId))
        if (const OdDbLinePtr line = open<OdDbLine>(id))
            return line->startPoint().distanceTo(line->endPoint());
    return -1.0;
}

/// A drawing whose block "DOOR" (a leaf line of length 10 and a handle circle) is a master with a
/// length element.
struct DoorDrawing
{
    OdDbDatabasePtr db;
    OdDbObjectId doorId, leafId, handleId, graphId;
    int lengthId = 0;

    DoorDrawing()
    {
        registerStorageClasses();
        db = OdDbDatabase::createObject();
        doorId = addBlock(db, L"DOOR");
        leafId = appendEntity(doorId, OdDbLinePtr(OdDbLine::createObject()).get());
        open<OdDbLine>(leafId, OdDb::kForWrite)->setEndPoint(OdGePoint3d(10, 0, 0));
        OdDbCirclePtr handle = OdDbCircle::createObject();
        handle->setCenter(OdGePoint3d(9, 0.5, 0));
        handle->setRadius(0.25);
        handleId = appendEntity(doorId, handle);
        CFxDbCustBlockStoragePtr store = storage();
        store->AppendMasterBlock(doorId, OdDbObjectId());
        store->GetMasterBlockGraphId(doorId, graphId);
        LengthElementPtr length = make<LengthElement>();
        CFxDbCustBlockGraphPtr master = graph();
        master->AppendNode(length);
        lengthId = length->GetElementId();
    }

    CFxDbCustBlockStoragePtr storage(OdDb::OpenMode mode = OdDb::kForWrite) const
    {
        return CFxDbCustBlockStorage::GetStorage(db, mode, true);
    }

    CFxDbCustBlockGraphPtr graph(OdDb::OpenMode mode = OdDb::kForWrite) const
    {
        return CFxDbCustBlockGraph::cast(graphId.openObject(mode));
    }

    /// A reference to blockId in model space.
    OdDbObjectId insert(const OdDbObjectId& blockId, const OdGePoint3d& position = OdGePoint3d::kOrigin) const
    {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition(position);
        return appendEntity(db->getModelSpaceId(), reference);
    }

    OdDbObjectId blockOf(const OdDbObjectId& referenceId) const
    {
        return open<OdDbBlockReference>(referenceId)->blockTableRecord();
    }

    /// What an edit of one reference does: the reference gets a block instance of its own when its
    /// block is shared or the master, then change gets the graph with its values, which is evaluated
    /// on that block and its values stored.
    void edit(const OdDbObjectId& referenceId, const std::function<void(CFxDbCustBlockGraph*)>& change) const
    {
        CFxDbCustBlockStoragePtr store = storage();
        OdDbObjectId blockId = blockOf(referenceId);
        if (store->IsNewBlockInstanceRequired(blockId))
        {
            OdDbObjectId instanceId;
            ASSERT_TRUE(store->CreateBlockInstance(blockId, instanceId));
            open<OdDbBlockReference>(referenceId, OdDb::kForWrite)->setBlockTableRecord(instanceId);
            blockId = instanceId;
        }
        CFxDbCustBlockGraphPtr copy;
        ASSERT_TRUE(store->GetUpdatedGraph(blockId, copy));
        change(copy);
        ASSERT_TRUE(copy->Evaluate(blockId, true, true));
        CFxDbCustBlockGraphInstanceContext context(db, 0);
        ASSERT_TRUE(store->SetCustomData(blockId, copy->SaveInstance(&context)));
    }

    void setLength(const OdDbObjectId& referenceId, double length) const
    {
        edit(referenceId, [this, length](CFxDbCustBlockGraph* copy) {
            LengthElement::cast(copy->GetNode(lengthId))->SetLength(length);
        });
    }

    /// The length stored for blockId.
    double storedLength(const OdDbObjectId& blockId) const
    {
        CFxDbCustBlockGraphPtr copy;
        if (!storage()->GetUpdatedGraph(blockId, copy))
            return -1.0;
        return LengthElement::cast(copy->GetNode(lengthId))->current;
    }
};
} // namespace storagetest
