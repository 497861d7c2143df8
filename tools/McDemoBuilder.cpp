// Demonstration drawing builder.
#include "McDemoBuilder.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbObjectIterator.h"
#include "entities/OdDbArc.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbHatch.h"
#include "entities/OdDbLine.h"
#include "entities/OdDbPolyline.h"
#include "entities/OdDbText.h"
#include "ge/OdGeMatrix3d.h"

namespace
{
// Lifts a 2D point to z = 0, so every entity maker draws in the XY plane.
OdGePoint3d at(const OdGePoint2d& point)
{
    return OdGePoint3d(point.x, point.y, 0.0);
}

// Sets the palette index (256 by layer, 0 by block) before the entity is wrapped and returned.
OdDbEntityPtr colored(OdDbEntity* entity, OdUInt16 color)
{
    entity->setColorIndex(color);
    return OdDbEntityPtr(entity);
}

/// Gives reference one attribute per non-constant attribute definition of its block.
void addAttributes(OdDbBlockReference* reference, const OdDbBlockTableRecord* block,
                   const std::map<OdString, OdString>& values)
{
    // Walks the block's entities in their stored order, so the reference's attributes follow the
    // order of the definitions.
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    {
        OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(it->entity());
        // Entities that are not attribute definitions, and constant definitions, get no attribute
        // on the reference.
        if (definition.isNull() || definition->isConstant())
            continue;
        OdDbAttributePtr attribute = OdDbAttribute::createObject();
        // Places the attribute from its definition through the reference's block transform. The
        // reference's position, rotation and scale must therefore be set first, which
        // insertIntoBlock does.
        attribute->setAttributeFromBlock(definition.get(), reference->blockTransform());
        // A tag missing from values keeps the definition's default text.
        const auto value = values.find(definition->tag());
        if (value != values.end())
            attribute->setTextString(value->second);
        // insertIntoBlock has already appended the reference to its owner before it calls this, so
        // attributes are added to a reference that is in the database.
        reference->appendAttribute(attribute.get());
    }
}
} // namespace

McDemoBuilder::McDemoBuilder() : m_database(OdDbDatabase::createObject())
{
}

OdDbObjectId McDemoBuilder::defineBlock(const OdString& name, const OdGePoint3d& origin,
                                        const std::vector<OdDbEntityPtr>& entities)
{
    OdDbBlockTablePtr table = OdDbBlockTable::cast(m_database->getBlockTableId().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    block->setOrigin(origin);
    // The record joins the block table before its entities are appended, so the entities are added
    // to a block that is already in the database.
    const OdDbObjectId blockId = table->add(block.get());
    for (const OdDbEntityPtr& entity : entities)
        block->appendOdDbEntity(entity.get());
    return blockId;
}

OdDbObjectId McDemoBuilder::addToModelSpace(OdDbEntity* entity)
{
    // Opens model space for write on every call; each entity is appended after the ones before it.
    OdDbBlockTableRecordPtr modelSpace =
        OdDbBlockTableRecord::cast(m_database->getModelSpaceId().openObject(OdDb::kForWrite));
    return modelSpace->appendOdDbEntity(entity);
}

OdDbObjectId McDemoBuilder::insert(const OdString& blockName, const McPlacement& placement,
                                   const std::map<OdString, OdString>& values, OdUInt16 color)
{
    return insertIntoBlock(m_database->getModelSpaceId(), blockName, placement, values, color);
}

OdDbObjectId McDemoBuilder::insertInto(const OdString& ownerName, const OdString& blockName,
                                       const McPlacement& placement, const std::map<OdString, OdString>& values,
                                       OdUInt16 color)
{
    // An unknown ownerName gives a null id, which fails to open in insertIntoBlock, so nothing is
    // created and a null id is returned.
    return insertIntoBlock(blockId(ownerName), blockName, placement, values, color);
}

OdDbObjectId McDemoBuilder::blockId(const OdString& name) const
{
    OdDbBlockTablePtr table = OdDbBlockTable::cast(m_database->getBlockTableId().openObject());
    // Answers a null id when the block table cannot be opened.
    return table.isNull() ? OdDbObjectId() : table->getAt(name);
}

OdDbObjectId McDemoBuilder::insertIntoBlock(const OdDbObjectId& ownerId, const OdString& blockName,
                                       const McPlacement& placement, const std::map<OdString, OdString>& values,
                                       OdUInt16 color)
{
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId(blockName).openObject());
    OdDbBlockTableRecordPtr owner = OdDbBlockTableRecord::cast(ownerId.openObject(OdDb::kForWrite));
    // If either block fails to open, the method returns before any reference is created.
    if (block.isNull() || owner.isNull())
        return OdDbObjectId();
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(block->objectId());
    // Placement and colour are set before the reference is appended and its attributes are added,
    // so the attributes are placed from the final transform.
    reference->setPosition(placement.position);
    reference->setRotation(placement.rotation);
    reference->setScaleFactors(placement.scale);
    reference->setColorIndex(color);
    // The reference's id is kept before the attributes are added; that id is the method's answer.
    const OdDbObjectId referenceId = owner->appendOdDbEntity(reference.get());
    addAttributes(reference.get(), block.get(), values);
    return referenceId;
}

OdDbEntityPtr McDemoBuilder::line(const OdGePoint2d& start, const OdGePoint2d& end, OdUInt16 color)
{
    OdDbLinePtr entity = OdDbLine::createObject();
    entity->setStartPoint(at(start));
    entity->setEndPoint(at(end));
    return colored(entity.get(), color);
}

OdDbEntityPtr McDemoBuilder::circle(const OdGePoint2d& center, double radius, OdUInt16 color)
{
    OdDbCirclePtr entity = OdDbCircle::createObject();
    entity->setCenter(at(center));
    entity->setRadius(radius);
    return colored(entity.get(), color);
}

OdDbEntityPtr McDemoBuilder::arc(const OdGePoint2d& center, double radius, double startAngle, double endAngle,
                                 OdUInt16 color)
{
    OdDbArcPtr entity = OdDbArc::createObject();
    entity->setCenter(at(center));
    entity->setRadius(radius);
    entity->setStartAngle(startAngle);
    entity->setEndAngle(endAngle);
    return colored(entity.get(), color);
}

OdDbEntityPtr McDemoBuilder::polyline(const std::vector<OdGePoint2d>& points, bool closed, OdUInt16 color,
                                      const std::vector<double>& bulges)
{
    OdDbPolylinePtr entity = OdDbPolyline::createObject();
    // Each vertex is appended at the current end. Missing bulges count as 0, a straight segment: 4
    // points with bulges {1.0} give a half circle from point 0 to point 1 and straight segments
    // after it.
    for (std::size_t i = 0; i < points.size(); ++i)
        entity->addVertexAt(entity->numVerts(), points[i], i < bulges.size() ? bulges[i] : 0.0);
    // When closed, a segment runs from the last point back to the first, and the last vertex's
    // bulge applies to that segment.
    entity->setClosed(closed);
    return colored(entity.get(), color);
}

OdDbEntityPtr McDemoBuilder::solidHatch(const std::vector<OdGePoint2d>& boundary, OdUInt16 color)
{
    OdDbHatchPtr entity = OdDbHatch::createObject();
    entity->setPattern(OdDbHatch::kPreDefined, L"SOLID");
    OdGePoint2dArray vertices;
    for (const OdGePoint2d& point : boundary)
        vertices.append(point);
    // The boundary becomes a single external loop of straight polyline segments, filled with the
    // predefined SOLID pattern set above.
    entity->appendLoop(OdDbHatch::kExternal | OdDbHatch::kPolyline, vertices);
    return colored(entity.get(), color);
}

OdDbEntityPtr McDemoBuilder::text(const OdGePoint2d& position, double height, const OdString& text, OdUInt16 color)
{
    OdDbTextPtr entity = OdDbText::createObject();
    entity->setPosition(at(position));
    entity->setHeight(height);
    entity->setTextString(text);
    return colored(entity.get(), color);
}

OdDbEntityPtr McDemoBuilder::attributeDefinition(const OdString& tag, const OdString& prompt,
                                                 const OdString& defaultText, const OdGePoint2d& position,
                                                 double height, OdUInt16 color)
{
    OdDbAttributeDefinitionPtr entity = OdDbAttributeDefinition::createObject();
    entity->setTag(tag);
    entity->setPrompt(prompt);
    entity->setTextString(defaultText);
    entity->setPosition(at(position));
    entity->setHeight(height);
    return colored(entity.get(), color);
}
