// Test helper: a drawing with every entity kind the library models, blocks with attribute
// definitions, references with attributes, a nested block, paper space, extended data, an
// application object and an Xrecord.
#pragma once

#include "../entities/EntitySamples.h"
#include "DxfTestObjects.h"
#include "db/OdDbBlockTable.h"
#include "db/OdDbDictionary.h"
#include "db/OdDbXrecord.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbMText.h"
#include "entities/OdDbText.h"
#include "ge/OdGeMatrix3d.h"

namespace dxftest
{
struct SampleDrawing
{
    // Created in the member initialiser, so the constructor body below already has a database to
    // fill.
    OdDbDatabasePtr db = OdDbDatabase::createObject();

    SampleDrawing()
    {
        // The application is registered before the wall's extended data names it.
        db->newRegApp(L"MYAPP");
        const OdDbObjectId modelSpace = db->getModelSpaceId();
        double x = 0.0;
        for (const entitysamples::Kind& kind : entitysamples::allKinds())
        {
            // Each sample is shifted 20 units further along x than the previous one (0, 20, 40,
            // …), so the samples never overlap.
            OdDbEntityPtr entity = kind.make();
            entity->transformBy(OdGeMatrix3d::translation(OdGeVector3d(x, 0, 0)));
            x += 20.0;
            append(modelSpace, entity);
        }
        OdDbLinePtr wall = OdDbLine::createObject();
        wall->setStartPoint(OdGePoint3d(0, -10, 0));
        wall->setEndPoint(OdGePoint3d(50, -10, 0));
        wall->setLayer(L"Walls");
        append(modelSpace, wall);
        OdResBufPtr xdata = OdResBuf::newRb(OdResBuf::kDxfRegAppName, L"MYAPP");
        // The chain is the application name, then a string (group 1000) and a real (group 1040),
        // in the order the extended data stores them.
        xdata->setNext(OdResBuf::newRb(1000, L"outer wall"))->setNext(OdResBuf::newRb(1040, 0.24));
        wall->setXData(xdata);
        wall.release();

        OdDbTextPtr text = OdDbText::createObject();
        text->setPosition(OdGePoint3d(1, 30, 0));
        text->setHeight(2.5);
        text->setTextString(L"Caf\u00e9 text");
        append(modelSpace, text);
        OdDbMTextPtr mtext = OdDbMText::createObject();
        mtext->setLocation(OdGePoint3d(10, 30, 0));
        mtext->setTextHeight(1.5);
        // \P is the MText paragraph break, so the contents hold two paragraphs.
        mtext->setContents(L"First\\PSecond");
        append(modelSpace, mtext);

        const OdDbObjectId door = addBlock(L"Door");
        OdDbLinePtr leaf = OdDbLine::createObject();
        leaf->setEndPoint(OdGePoint3d(1, 0, 0));
        append(door, leaf);
        OdDbAttributeDefinitionPtr width = OdDbAttributeDefinition::createObject();
        width->setTag(L"WIDTH");
        width->setPrompt(L"Width?");
        width->setTextString(L"900");
        width->setPosition(OdGePoint3d(0.2, 0.2, 0));
        width->setHeight(0.1);
        append(door, width);

        OdDbBlockReferencePtr placed = insert(modelSpace, door, OdGePoint3d(40, 50, 0));
        // Rotation and scale are set before the attribute is made, so blockTransform() below
        // already includes the 30° turn and the factor 2.
        placed->setRotation(OdaPI / 6.0);
        placed->setScaleFactors(OdGeScale3d(2, 2, 1));
        OdDbAttributePtr value = OdDbAttribute::createObject();
        // Copies the definition through the reference's transform: tag, text and position follow
        // the placed door. The text is then overridden to "1000".
        value->setAttributeFromBlock(width, placed->blockTransform());
        value->setTextString(L"1000");
        placed->appendAttribute(value);
        // A second Door reference with no attributes.
        insert(modelSpace, door, OdGePoint3d(45, 55, 0));

        // Room has its base point at (1, 1, 0) rather than the origin.
        const OdDbObjectId room = addBlock(L"Room", OdGePoint3d(1, 1, 0));
        OdDbCirclePtr column = OdDbCircle::createObject();
        column->setRadius(0.5);
        append(room, column);
        // The nested Door reference inside Room, which gives Door its third reference.
        insert(room, door, OdGePoint3d(2, 0, 0));
        insert(modelSpace, room, OdGePoint3d(100, 0, 0));

        OdDbCirclePtr sheet = OdDbCircle::createObject();
        sheet->setCenter(OdGePoint3d(5, 5, 0));
        sheet->setRadius(1);
        append(db->getPaperSpaceId(), sheet);

        OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForWrite));
        OdDbXrecordPtr record = OdDbXrecord::createObject();
        // The Xrecord is put in the dictionary before it is filled, so record->objectId() used
        // further down names a database-resident object.
        named->setAt(L"SAMPLE_XRECORD", record);
        OdResBufPtr data = OdResBuf::newRb(OdResBuf::kRtString, L"{graph}");
        data->setNext(OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(3)));
        record->setFromRbChain(data);
        CustomPtr custom = Custom::createObject();
        named->setAt(L"SAMPLE_CUSTOM", custom);
        // The custom object refers to the Xrecord by its id; this only works because the record
        // was added above.
        custom->set(L"custom", 5, OdGePoint3d(1, 1, 1), record->objectId());
    }

    // Opens the block table for write, adds a new named record with the given base point, and
    // returns the record's id.
    OdDbObjectId addBlock(const wchar_t* name, const OdGePoint3d& origin = OdGePoint3d::kOrigin)
    {
        OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(name);
        block->setOrigin(origin);
        return table->add(block);
    }
    void append(const OdDbObjectId& blockId, OdDbEntity* entity)
    {
        // Opens the target block for write on every call and appends the entity to it.
        OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite))->appendOdDbEntity(entity);
    }
    OdDbBlockReferencePtr insert(const OdDbObjectId& into, const OdDbObjectId& blockId, const OdGePoint3d& position)
    {
        // Only the block and the position are set here. The reference is returned so that callers
        // can adjust rotation, scale or attributes once it is in the database.
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition(position);
        append(into, reference);
        return reference;
    }
};
} // namespace dxftest
