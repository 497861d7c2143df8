// Attribute synchronisation: after a block instance was rebuilt or evaluated, the attributes of
// its references follow their definitions (flags and placement) and keep what they hold.
#include "database/FxDbCustBlockGraph.h"

#include "database/FxDbCustBlockAttributeSnapshot.h"

#include "FxAssertReporter.h"

#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbBlockReference.h"
#include "ge/OdGeMatrix3d.h"

#include <algorithm>

namespace
{
/// Where a text's two placement points stand, in world coordinates.
struct Placement
{
    // In world coordinates when built by InWorld; when built straight from an attribute it holds
    // that attribute's own position as it stands.
    OdGePoint3d position;
    OdGePoint3d alignmentPoint;

    // Transforms copies of both points, leaving the arguments as they are; for example a block
    // transform that moves by (10,0,0) turns a definition position (1,2,0) into (11,2,0).
    static Placement InWorld(const OdGePoint3d& position, const OdGePoint3d& alignmentPoint,
                             const OdGeMatrix3d& blockTransform)
    {
        return {OdGePoint3d(position).transformBy(blockTransform),
                OdGePoint3d(alignmentPoint).transformBy(blockTransform)};
    }
    // Both points must match within the default tolerance of isEqualTo; a difference in either one
    // counts as a move.
    bool IsEqualTo(const Placement& other) const
    {
        return position.isEqualTo(other.position) && alignmentPoint.isEqualTo(other.alignmentPoint);
    }
};

// Upgrades only an attribute still open for read, so copyFlags and replace can each call this for
// the same attribute without a second upgrade.
void makeWritable(OdDbAttribute* attribute)
{
    if (!attribute->isWriteEnabled())
        attribute->upgradeOpen();
}

// Each flag is written only when it differs, so an attribute whose flags already match is never
// opened for write here.
void copyFlags(const OdDbAttributeDefinition* definition, OdDbAttribute* attribute)
{
    if (attribute->isInvisible() != definition->isInvisible())
    {
        makeWritable(attribute);
        attribute->setInvisible(definition->isInvisible());
    }
    if (attribute->lockPositionInBlock() != definition->lockPositionInBlock())
    {
        makeWritable(attribute);
        attribute->setLockPositionInBlock(definition->lockPositionInBlock());
    }
}

/// Places attribute as definition places it under blockTransform. The multi-line contents and the
/// field on the text stay with the attribute; so does its text, even an empty one (a value the user
/// cleared is not the default coming back).
void replace(const OdDbAttributeDefinition* definition, OdDbAttribute* attribute,
             const OdGeMatrix3d& blockTransform)
{
    // The text is taken before setAttributeFromBlock, which carries the definition's text over
    // along with its placement, and is put back afterwards.
    makeWritable(attribute);
    const OdString text = attribute->textString();
    const OdResult placed = attribute->setAttributeFromBlock(definition, blockTransform);
    // Only an assertion: the saved text is still restored when placing did not return eOk.
    FX_ASSERT(placed == eOk);
    attribute->setTextString(text);
}
} // namespace

void CFxDbCustBlockGraph::BeginUpdateAttributes(const OdDbObjectId& referenceId,
                                                CFxDbCustBlockAttributeSnapshot*& snapshot)
{
    // Capture hands back a std::unique_ptr; release() moves ownership into the caller's raw
    // pointer.
    snapshot = CFxDbCustBlockAttributeSnapshot::Capture(referenceId).release();
}

void CFxDbCustBlockGraph::UpdateAttributes(const OdDbObjectId& referenceId,
                                           CFxDbCustBlockAttributeSnapshot* snapshot)
{
    // Set only when the caller passed no snapshot; whether it is set also picks the comparison
    // made below.
    std::unique_ptr<CFxDbCustBlockAttributeSnapshot> ownSnapshot;
    if (!snapshot)
    {
        ownSnapshot = CFxDbCustBlockAttributeSnapshot::Capture(referenceId);
        snapshot = ownSnapshot.get();
    }
    // Opened after any snapshot was taken; when the id is no block reference nothing changes, and
    // an own snapshot is freed on return.
    const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceId.openObject(OdDb::kForRead));
    if (reference.isNull())
        return;
    const OdGeMatrix3d blockTransform = reference->blockTransform();

    for (const auto& entry : snapshot->GetTagGroups())
    {
        const CFxDbCustBlockAttributeSnapshot::TagGroup& group = entry.second;
        // Definitions and attributes of one tag are paired by position, and extras on either side
        // are left alone; 3 definitions and 2 attributes give 2 pairs.
        const std::size_t pairs = std::min(group.definitions.size(), group.attributes.size());
        for (std::size_t i = 0; i < pairs; ++i)
        {
            const CFxDbCustBlockAttributeSnapshot::Definition& captured = group.definitions[i];
            const OdDbAttributeDefinitionPtr definition =
                OdDbAttributeDefinition::cast(captured.id.openObject(OdDb::kForRead));
            const OdDbAttributePtr attribute =
                OdDbAttribute::cast(group.attributes[i].openObject(OdDb::kForRead));
            // A pair in which either id no longer opens as the expected type is skipped, and the
            // other pairs still run.
            if (definition.isNull() || attribute.isNull())
                continue;
            copyFlags(definition, attribute);

            const Placement expected =
                Placement::InWorld(captured.position, captured.alignmentPoint, blockTransform);
            // With an own snapshot the captured definition placement is the current one, so it is
            // compared with where the attribute stands; with a caller's snapshot it is compared
            // with where the definition stands now, so only definitions moved since
            // BeginUpdateAttributes re-place their attributes.
            const Placement actual = ownSnapshot
                                         ? Placement{attribute->position(), attribute->alignmentPoint()}
                                         : Placement::InWorld(definition->position(),
                                                              definition->alignmentPoint(), blockTransform);
            if (!expected.IsEqualTo(actual))
                replace(definition, attribute, blockTransform);
        }
    }
}
