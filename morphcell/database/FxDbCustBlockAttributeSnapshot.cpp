// What attribute synchronisation remembers of one block reference: per tag, the attribute
// definitions of its block with their placement and the reference's attributes with that tag.
#include "database/FxDbCustBlockAttributeSnapshot.h"

#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbObjectIterator.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbBlockReference.h"

// Opens the reference for read and returns an empty snapshot if it is not a block reference.
// Otherwise it walks the block's entities, then the reference's attributes. Both are filed through
// GroupOf, so the order of each list follows the walk.
std::unique_ptr<CFxDbCustBlockAttributeSnapshot>
CFxDbCustBlockAttributeSnapshot::Capture(const OdDbObjectId& referenceId)
{
    auto snapshot = std::make_unique<CFxDbCustBlockAttributeSnapshot>();
    const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForRead));
    if (reference.isNull())
        return snapshot;
    const OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(reference->blockTableRecord().openObject(OdDb::kForRead));
    if (!block.isNull())
    {
        for (OdDbObjectIteratorPtr entities = block->newIterator(); !entities->done(); entities->step())
        {
            // Entities that are not attribute definitions cast to null and are skipped with the
            // constant ones.
            const OdDbAttributeDefinitionPtr definition =
                OdDbAttributeDefinition::cast(entities->entity().get());
            if (definition.isNull() || definition->isConstant())
                continue;
            snapshot->GroupOf(definition->tag())
                .definitions.push_back(
                    {entities->objectId(), definition->position(), definition->alignmentPoint()});
        }
    }
    // Attributes are gathered even when the block record fails to open, giving groups with
    // attributes but no definitions.
    for (OdDbObjectIteratorPtr attributes = reference->attributeIterator(); !attributes->done();
         attributes->step())
    {
        const OdDbAttributePtr attribute = OdDbAttribute::cast(attributes->entity().get());
        if (!attribute.isNull())
            snapshot->GroupOf(attribute->tag()).attributes.push_back(attributes->objectId());
    }
    return snapshot;
}

// Lower-cases a copy, so the caller's tag is left as it was. The map's operator[] creates an empty
// group on first sight, so "Size" and "SIZE" share the group "size".
CFxDbCustBlockAttributeSnapshot::TagGroup& CFxDbCustBlockAttributeSnapshot::GroupOf(const OdString& tag)
{
    OdString key = tag;
    return m_groups[key.makeLower()];
}
