// Block references: placement and block transform, attributes that follow the reference, the
// block -> reference index, extents, explosion, drawing and filing.
#include "entities/OdDbBlockReference.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbDatabaseBlocks.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbObjectAccess.h"
#include "db/OdDbObjectIterator.h"
#include "db/OdDxfItems.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbBlockReferenceImpl.h"
#include "entities/OdDbOcs.h"
#include "ge/OdGeExtents3d.h"
#include "ge/OdGeMatrix3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

#include <cmath>

OD_RX_DEFINE_MEMBERS_EX(
    OdDbBlockReference, OdDbEntity,
    []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbBlockReference, kOdRxObjAttach); }, 0, 0, 0,
    L"INSERT", OdString(), 0)

namespace
{
// Used to turn the angle of the Y axis into that of X when the axes are mirrored: X lies a quarter
// turn clockwise from Y.
constexpr double kHalfPi = 1.5707963267948966192313216916398;
// Axes this far from perpendicular (cosine) make a transform that a reference cannot carry.
constexpr double kSkewTolerance = 1e-9;

/// Position-independent part of a reference's placement.
struct Placement
{
    // The unit normal of the reference's plane. The rotation is about this normal, and the scale
    // factors apply in the plane's frame.
    OdGeVector3d normal;
    double rotation = 0.0;
    OdGeScale3d scale;
};

// Matrices apply right to left: the block origin moves to zero, then scale, rotation about Z, the
// plane of the normal, and finally translation to the position. For example, with origin (1,0,0),
// scale 2, rotation 0, normal Z and position (10,0,0), the block point (2,0,0) goes to (1,0,0),
// then (2,0,0), then (12,0,0).
OdGeMatrix3d composeTransform(const OdGePoint3d& position, const Placement& placement,
                              const OdGePoint3d& origin)
{
    return OdGeMatrix3d::translation(position.asVector()) * OdGeMatrix3d::planeToWorld(placement.normal) *
           OdGeMatrix3d::rotation(placement.rotation, OdGeVector3d::kZAxis) *
           OdGeMatrix3d::scaling(placement.scale) * OdGeMatrix3d::translation(-origin.asVector());
}

// Compares the cosine of the angle between the axes with kSkewTolerance, scaled by their lengths
// so that long axes are judged the same as unit ones.
bool isSkewed(const OdGeVector3d& a, const OdGeVector3d& b)
{
    return std::fabs(a.dotProduct(b)) > kSkewTolerance * a.length() * b.length();
}

// The placement whose rotation and scale give the axes of transform, in the plane of a normal
// along normalHint (whose sign decides the normal's side). A mirror within the plane goes into a
// negative X factor. False when the axes are degenerate or skewed.
bool placementOf(const OdGeMatrix3d& transform, const OdGeVector3d& normalHint, Placement& placement)
{
    // The matrix's axis columns carry scale and direction together, and their lengths become the
    // scale factors.
    const OdGeVector3d x = transform.getCsXAxis();
    const OdGeVector3d y = transform.getCsYAxis();
    const OdGeVector3d z = transform.getCsZAxis();
    if (x.isZeroLength() || y.isZeroLength() || z.isZeroLength() || normalHint.isZeroLength() ||
        isSkewed(x, y) || isSkewed(y, z) || isSkewed(x, z))
        return false;
    OdGeVector3d normal = z.normal();
    // The hint only picks the side. If the normal is flipped to match it, the Z factor below turns
    // negative, for example Z axis (0,0,2) with hint (0,0,-1) gives normal (0,0,-1) and sz -2.
    if (normal.dotProduct(normalHint) < 0.0)
        normal.negate();
    const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal);
    OdGeVector3d xInPlane = x;
    OdGeVector3d yInPlane = y;
    xInPlane.transformBy(toPlane);
    yInPlane.transformBy(toPlane);
    // A negative in-plane cross product means the axes are mirrored. For example, X (-1,0,0) and Y
    // (0,1,0) give -1, the rotation is atan2(1,0) - pi/2 = 0 and the scale is (-1,1,1). A quarter
    // turn, with X (0,1,0) and Y (-1,0,0), gives +1, rotation pi/2 and scale (1,1,1).
    const bool mirrored = xInPlane.x * yInPlane.y - xInPlane.y * yInPlane.x < 0.0;
    const double rotation =
        mirrored ? std::atan2(yInPlane.y, yInPlane.x) - kHalfPi : std::atan2(xInPlane.y, xInPlane.x);
    placement.normal = normal;
    placement.rotation = OdDbOcs::normalizeAngle(rotation);
    placement.scale = OdGeScale3d(mirrored ? -x.length() : x.length(), y.length(), z.dotProduct(normal));
    return true;
}

/// Limits how deep references inside blocks are followed, so that a block that (through others)
/// contains a reference to itself cannot recurse without end.
class NestingGuard
{
public:
    // The depth is per thread and counts nested guards alive on the stack. The destructor undoes
    // each increment, also on early returns.
    NestingGuard() { ++depth(); }
    ~NestingGuard() { --depth(); }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
    // The outermost call sees depth 1, so the 65th nested level is the first one refused.
    bool tooDeep() const { return depth() > kMaxDepth; }

private:
    static constexpr int kMaxDepth = 64;
    static int& depth()
    {
        static thread_local int value = 0;
        return value;
    }
};

// Whether a block entity is drawn as part of the block: attribute definitions stand for the
// reference's attributes unless constant.
bool isDrawnInBlock(const OdDbEntity* entity)
{
    // Invisible entities add neither drawing nor extents to the reference.
    if (entity->visibility() == OdDb::kInvisible)
        return false;
    const OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(entity).get();
    return !definition || definition->isConstant();
}

bool isShownAttribute(const OdDbAttribute* attribute)
{
    // A null pointer, from an entity that is not an attribute, counts as not shown, as does an
    // attribute flagged invisible or an entity set invisible.
    return attribute && !attribute->isInvisible() && attribute->visibility() == OdDb::kVisible;
}

// An attribute written out as the text (or multi-line text) it shows.
OdDbEntityPtr attributeAsText(const OdDbAttribute* attribute)
{
    // Multi-line attributes become their MText copy with the attribute's entity properties.
    // Single-line ones become a new OdDbText carrying every text property, and the result takes no
    // block transform because attributes already lie in world coordinates.
    if (OdDbMTextPtr mtext = attribute->getMTextAttribute())
    {
        mtext->setPropertiesFrom(attribute);
        return mtext;
    }
    OdDbTextPtr text = OdDbText::createObject();
    text->setPropertiesFrom(attribute);
    text->setNormal(attribute->normal());
    text->setPosition(attribute->position());
    text->setAlignmentPoint(attribute->alignmentPoint());
    text->setThickness(attribute->thickness());
    text->setHeight(attribute->height());
    text->setRotation(attribute->rotation());
    text->setWidthFactor(attribute->widthFactor());
    text->setOblique(attribute->oblique());
    text->mirrorInX(attribute->isMirroredInX());
    text->mirrorInY(attribute->isMirroredInY());
    text->setTextString(attribute->textString());
    text->setTextStyleName(attribute->textStyleName());
    text->setHorizontalMode(attribute->horizontalMode());
    text->setVerticalMode(attribute->verticalMode());
    return text;
}

// Files hold no erased attributes; copies of a reference (copy filer) hold none at all: the
// attributes belong to the original.
bool isFiled(const OdDbObjectId& id, OdDb::FilerType type)
{
    // For example, a copy filer writes no attributes, a file filer writes only live ones, and
    // other filer types keep erased ones as well.
    return type != OdDb::kCopyFiler && (type != OdDb::kFileFiler || !id.isErased());
}
} // namespace

// The reference data lives in an OdDbBlockReferenceImpl that the entity base holds;
// referenceImpl() casts back to it.
OdDbBlockReference::OdDbBlockReference() : OdDbEntity(new OdDbBlockReferenceImpl) {}

OdDbBlockReference::OdDbBlockReference(OdDbBlockReferenceImpl* impl) : OdDbEntity(impl) {}

const wchar_t* OdDbBlockReference::dxfSubclassName() const
{
    return L"AcDbBlockReference";
}

// The plain reference has no items of its own kind. Returning false hands an unknown item back and
// ends the read loop in dxfInFields.
bool OdDbBlockReference::dxfInKindItem(OdDbDxfFiler*, int)
{
    return false;
}

// Called between rotation and normal in dxfOutFields; the plain reference writes nothing there.
void OdDbBlockReference::dxfOutKindItems(OdDbDxfFiler*) const
{
}

OdDbBlockReferenceImpl* OdDbBlockReference::referenceImpl() const
{
    return static_cast<OdDbBlockReferenceImpl*>(m_pImpl);
}

// Only a reference in a database updates the database's block -> reference index; an unresident
// one changes nothing.
void OdDbBlockReference::updateReferenceIndex() const
{
    if (isDBRO())
        OdDbDatabaseBlocks::of(database()).setBlockOfReference(objectId(), referenceImpl()->m_blockId);
}

// ---- placement ------------------------------------------------------------------------------------

OdDbObjectId OdDbBlockReference::blockTableRecord() const
{
    assertReadEnabled();
    return referenceImpl()->m_blockId;
}

// The unresolved name is used only when the block cannot be opened, so setting an id clears it,
// and the index moves the reference to the new block.
void OdDbBlockReference::setBlockTableRecord(const OdDbObjectId& blockId)
{
    assertWriteEnabled();
    referenceImpl()->m_blockId = blockId;
    referenceImpl()->m_unresolvedBlockName = OdString();
    updateReferenceIndex();
}

OdGePoint3d OdDbBlockReference::position() const
{
    assertReadEnabled();
    return referenceImpl()->m_position;
}

void OdDbBlockReference::setPosition(const OdGePoint3d& position)
{
    assertWriteEnabled();
    referenceImpl()->m_position = position;
}

OdGeScale3d OdDbBlockReference::scaleFactors() const
{
    assertReadEnabled();
    return referenceImpl()->m_scale;
}

// A zero factor would collapse the block and is refused before the write check; negative factors
// are allowed and mirror.
void OdDbBlockReference::setScaleFactors(const OdGeScale3d& scale)
{
    if (scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0)
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    referenceImpl()->m_scale = scale;
}

double OdDbBlockReference::rotation() const
{
    assertReadEnabled();
    return referenceImpl()->m_rotation;
}

// The stored angle is always normalized by OdDbOcs::normalizeAngle, as it is in every other path
// that sets it.
void OdDbBlockReference::setRotation(double rotation)
{
    assertWriteEnabled();
    referenceImpl()->m_rotation = OdDbOcs::normalizeAngle(rotation);
}

OdGeVector3d OdDbBlockReference::normal() const
{
    assertReadEnabled();
    return referenceImpl()->m_normal;
}

// A zero vector has no direction and is refused; others are stored at unit length.
void OdDbBlockReference::setNormal(const OdGeVector3d& normal)
{
    if (normal.isZeroLength())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    referenceImpl()->m_normal = normal.normal();
}

// The block is opened only to read its origin; if it cannot be opened, the world origin is used.
OdGeMatrix3d OdDbBlockReference::blockTransform() const
{
    assertReadEnabled();
    const OdDbBlockReferenceImpl* data = referenceImpl();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(data->m_blockId.openObject(OdDb::kForRead));
    const OdGePoint3d origin = block.isNull() ? OdGePoint3d::kOrigin : block->origin();
    return composeTransform(data->m_position, Placement{data->m_normal, data->m_rotation, data->m_scale},
                            origin);
}

// The position is where the transform takes the block origin, so composeTransform rebuilds the
// same matrix. Skewed or degenerate transforms return eNotApplicable and leave the reference
// untouched.
OdResult OdDbBlockReference::setBlockTransform(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    Placement placement;
    if (!placementOf(transform, transform.getCsZAxis(), placement))
        return eNotApplicable;
    OdDbBlockReferenceImpl* data = referenceImpl();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(data->m_blockId.openObject(OdDb::kForRead));
    OdGePoint3d position = block.isNull() ? OdGePoint3d::kOrigin : block->origin();
    data->m_position = position.transformBy(transform);
    data->m_normal = placement.normal;
    data->m_rotation = placement.rotation;
    data->m_scale = placement.scale;
    return eOk;
}

// ---- attributes -----------------------------------------------------------------------------------

OdDbObjectIteratorPtr OdDbBlockReference::attributeIterator() const
{
    // The iterator runs over the reference's own attribute id list.
    assertReadEnabled();
    return OdDbObjectIteratorPtr(
        new OdRxObjectImpl<OdDbObjectIterator>(referenceImpl()->m_attributes, true, true), kOdRxObjAttach);
}

// The reference must be database resident. A resident attribute must belong to the same database
// and be unowned or owned by this reference. An id already in the list is returned before the
// write check and the list is left unchanged.
OdDbObjectId OdDbBlockReference::appendAttribute(OdDbAttribute* attribute)
{
    if (!attribute)
        throw OdError(eNullObjectPointer);
    if (!isDBRO())
        throw OdError(eNullObjectId);
    std::vector<OdDbObjectId>& attributes = referenceImpl()->m_attributes;
    OdDbObjectId id = attribute->objectId();
    if (attribute->isDBRO())
    {
        const OdDbObjectId owner = attribute->ownerId();
        if (attribute->database() != database() || (!owner.isNull() && owner != objectId()))
            throw OdError(eInvalidInput);
        for (const OdDbObjectId& present : attributes)
            if (present == id)
                return id;
    }
    assertWriteEnabled();
    // An attribute without an id is added to the database with this reference as owner; one that
    // has an id is just given this reference as owner.
    if (id.isNull())
        id = database()->addOdDbObject(attribute, objectId());
    else
        OdDbObjectAccess::setOwner(attribute, objectId());
    attributes.push_back(id);
    return id;
}

// Writes the reference's handle as owner (330), the AcDbEntity marker and the reference's layer
// (8).
void OdDbBlockReference::dxfOutSequenceEnd(OdDbDxfFiler* filer) const
{
    assertReadEnabled();
    filer->wrObjectId(330, objectId());
    filer->wrSubclassMarker(L"AcDbEntity");
    filer->wrString(8, layer());
}

// ---- life cycle -----------------------------------------------------------------------------------

OdResult OdDbBlockReference::subErase(bool erasing)
{
    // Erased attributes are opened too, so that unerasing (erasing false) reaches them as well;
    // the result is eOk whatever happens to the attributes.
    for (const OdDbObjectId& id : referenceImpl()->m_attributes)
        if (OdDbObjectPtr attribute = id.openObject(OdDb::kForWrite, true))
            attribute->erase(erasing);
    return eOk;
}

void OdDbBlockReference::subClose()
{
    // An erased reference does not write itself back into the index on close.
    if (isDBRO() && !isErased())
        updateReferenceIndex();
}

// ---- geometry -------------------------------------------------------------------------------------

OdResult OdDbBlockReference::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbBlockReferenceImpl* data = referenceImpl();
    // The image of the current normal is the hint, so the new normal stays on the side the
    // transform takes the old one to, even under a mirror.
    OdGeVector3d normalImage = data->m_normal;
    normalImage.transformBy(transform);
    Placement placement;
    // The new placement comes from the full block transform after this transform, so scale and
    // rotation absorb the change. A transform the reference cannot carry returns eNotApplicable
    // before anything changes.
    if (!placementOf(transform * blockTransform(), normalImage, placement))
        return eNotApplicable;
    // The position is transformed on its own, because the block transform maps the block origin
    // onto it.
    data->m_position.transformBy(transform);
    data->m_normal = placement.normal;
    data->m_rotation = placement.rotation;
    data->m_scale = placement.scale;
    // Only the reference's own attributes: a non-resident copy shares no attributes.
    for (const OdDbObjectId& id : data->m_attributes)
    {
        // Attributes are in world coordinates, so each one gets the same transform. The first one
        // that fails stops the loop and returns its error, with the reference already changed.
        OdDbEntityPtr attribute = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
        if (attribute.isNull() || attribute->ownerId() != objectId() || objectId().isNull())
            continue;
        const OdResult answer = attribute->transformBy(transform);
        if (answer != eOk)
            return answer;
    }
    return eOk;
}

OdResult OdDbBlockReference::subGetGeomExtents(OdGeExtents3d& extents) const
{
    // Guards against a block that contains a reference to itself; past the depth limit the extents
    // are refused.
    NestingGuard guard;
    if (guard.tooDeep())
        return eNotApplicable;
    extents = OdGeExtents3d();
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(referenceImpl()->m_blockId.openObject(OdDb::kForRead));
    if (!block.isNull())
    {
        const OdGeMatrix3d transform = blockTransform();
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        {
            OdDbEntityPtr entity = it->entity();
            OdGeExtents3d part;
            // Block entities have extents in block coordinates and go through the block transform.
            if (!entity.isNull() && isDrawnInBlock(entity) && entity->getGeomExtents(part) == eOk)
                extents.addExt(part.transformBy(transform));
        }
    }
    for (OdDbObjectIteratorPtr it = attributeIterator(); !it->done(); it->step())
    {
        OdDbAttributePtr attribute = OdDbAttribute::cast(it->entity());
        OdGeExtents3d part;
        // Attributes already lie in world coordinates and are added as they are.
        if (isShownAttribute(attribute) && attribute->getGeomExtents(part) == eOk)
            extents.addExt(part);
    }
    // A reference with nothing measurable, such as an empty block and no shown attributes, returns
    // eNotApplicable.
    return extents.isValidExtents() ? eOk : eNotApplicable;
}

OdResult OdDbBlockReference::subGetGripPoints(OdGePoint3dArray& points) const
{
    // Only one grip, the insertion point, so index 0 is the only one subMoveGripPointsAt acts on.
    points.append(referenceImpl()->m_position);
    return eOk;
}

OdResult OdDbBlockReference::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    // Moving the grip translates the whole reference, attributes included, through subTransformBy.
    return indices.contains(0) ? subTransformBy(OdGeMatrix3d::translation(offset)) : eOk;
}

OdResult OdDbBlockReference::subExplode(OdRxObjectPtrArray& entitySet) const
{
    NestingGuard guard;
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(referenceImpl()->m_blockId.openObject(OdDb::kForRead));
    // Explosion needs the block; a missing block or too deep a nesting returns eNotApplicable and
    // adds nothing.
    if (block.isNull() || guard.tooDeep())
        return eNotApplicable;
    const OdGeMatrix3d transform = blockTransform();
    // Parts are collected apart and appended only at the end, so a failing copy leaves entitySet
    // unchanged.
    OdRxObjectPtrArray parts;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
    {
        OdDbEntityPtr entity = it->entity();
        const OdDbAttributeDefinition* definition = OdDbAttributeDefinition::cast(entity).get();
        // Non-constant definitions are dropped, because the reference's attributes stand for them
        // below. Invisible block entities are still copied here, unlike in drawing and extents.
        if (entity.isNull() || (definition && !definition->isConstant()))
            continue;
        OdDbEntityPtr copy;
        const OdResult answer = entity->getTransformedCopy(transform, copy);
        if (answer != eOk)
            return answer;
        parts.append(OdRxObjectPtr(copy.get()));
    }
    for (OdDbObjectIteratorPtr it = attributeIterator(); !it->done(); it->step())
    {
        OdDbAttributePtr attribute = OdDbAttribute::cast(it->entity());
        if (isShownAttribute(attribute))
            parts.append(OdRxObjectPtr(attributeAsText(attribute).get()));
    }
    entitySet.append(parts);
    return eOk;
}

// The block's entities are drawn under the block transform. Attributes are drawn after it is
// popped, since they are already in world coordinates.
bool OdDbBlockReference::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    NestingGuard guard;
    // Past the depth limit nothing is drawn, but true is still returned.
    if (guard.tooDeep())
        return true;
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(referenceImpl()->m_blockId.openObject(OdDb::kForRead));
    OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
    const OdDbEntityImpl* own = entityImpl();
    // Entities of the block and attributes "by block" take the reference's colour; those on
    // layer "0" its layer.
    const auto drawOwned = [&](const OdDbEntity* entity) {
        const OdCmColor color = entity->color();
        traits.setTrueColor(color.isByBlock() ? own->m_color.entityColor() : color.entityColor());
        const OdString layer = entity->layer();
        traits.setLayer(layer == L"0" ? own->m_layer : layer);
        entity->worldDraw(worldDraw);
    };
    if (!block.isNull())
    {
        worldDraw->geometry().pushModelTransform(blockTransform());
        // An aborted regen stops the block's entities; attributes are still drawn after it.
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done() && !worldDraw->regenAbort();
             it->step())
        {
            OdDbEntityPtr entity = it->entity();
            if (!entity.isNull() && isDrawnInBlock(entity))
                drawOwned(entity.get());
        }
        worldDraw->geometry().popModelTransform();
    }
    for (OdDbObjectIteratorPtr it = attributeIterator(); !it->done(); it->step())
    {
        OdDbAttributePtr attribute = OdDbAttribute::cast(it->entity());
        if (isShownAttribute(attribute))
            drawOwned(attribute.get());
    }
    // Traits changed for the owned entities are reset to the reference's own colour and layer.
    traits.setTrueColor(own->m_color.entityColor());
    traits.setLayer(own->m_layer);
    return true;
}

void OdDbBlockReference::subSetVisibility(OdDb::Visibility visibility, bool doSubents)
{
    // Without doSubents nothing happens to the attributes here.
    if (!doSubents)
        return;
    // Each attribute gets the same visibility, again with doSubents set.
    for (const OdDbObjectId& id : referenceImpl()->m_attributes)
        if (OdDbEntityPtr attribute = OdDbEntity::cast(id.openObject(OdDb::kForWrite)))
            attribute->setVisibility(visibility, true);
}

void OdDbBlockReference::subAppendedToBlock()
{
    updateReferenceIndex();
}

OdDbObjectId OdDbBlockReference::subAppendClone(OdDbObject* clone)
{
    // Cloned attributes go through appendAttribute, so they join this reference's list and
    // ownership; other clones go to the base.
    if (OdDbAttribute* attribute = OdDbAttribute::cast(clone).get())
        return appendAttribute(attribute);
    return OdDbEntity::subAppendClone(clone);
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult OdDbBlockReference::dwgInFields(OdDbDwgFiler* filer)
{
    // The fields must follow the order of dwgOutFields: block, position, scale, rotation, normal,
    // unresolved name, attribute count, attribute ids.
    const OdResult answer = OdDbEntity::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbBlockReferenceImpl* data = referenceImpl();
    data->m_blockId = filer->rdHardPointerId();
    data->m_position = filer->rdPoint3d();
    data->m_scale = filer->rdScale3d();
    data->m_rotation = filer->rdDouble();
    data->m_normal = filer->rdVector3d();
    data->m_unresolvedBlockName = filer->rdString();
    const OdInt32 count = filer->rdInt32();
    // A negative count or zero normal fails with eInvalidData before any id is read, leaving the
    // attribute list untouched.
    if (count < 0 || data->m_normal.isZeroLength())
        return eInvalidData;
    std::vector<OdDbObjectId> attributes;
    for (OdInt32 i = 0; i < count; ++i)
        attributes.push_back(filer->rdHardOwnershipId());
    // A copy carries no attributes: an object copied into keeps its own.
    if (filer->filerType() != OdDb::kCopyFiler)
        data->m_attributes = std::move(attributes);
    // The index follows the block id just read; updateReferenceIndex itself skips references
    // outside a database.
    updateReferenceIndex();
    return eOk;
}

void OdDbBlockReference::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    const OdDbBlockReferenceImpl* data = referenceImpl();
    const OdDb::FilerType type = filer->filerType();
    filer->wrHardPointerId(data->m_blockId);
    filer->wrPoint3d(data->m_position);
    filer->wrScale3d(data->m_scale);
    filer->wrDouble(data->m_rotation);
    filer->wrVector3d(data->m_normal);
    filer->wrString(data->m_unresolvedBlockName);
    // The count must match the ids written below, so both loops use the same isFiled test.
    OdInt32 count = 0;
    for (const OdDbObjectId& id : data->m_attributes)
        count += isFiled(id, type) ? 1 : 0;
    filer->wrInt32(count);
    for (const OdDbObjectId& id : data->m_attributes)
        if (isFiled(id, type))
            filer->wrHardOwnershipId(id);
}

OdResult OdDbBlockReference::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbEntity::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    // Either subclass marker is accepted, and kind-specific items go to dxfInKindItem.
    if (!filer->atSubclassData(L"AcDbBlockReference") && !filer->atSubclassData(L"AcDbMInsertBlock"))
        return eBadDxfSequence;
    OdDbBlockReferenceImpl* data = referenceImpl();
    OdString name;
    OdGePoint3d position;
    OdGeScale3d scale;
    // Items left out of the file keep these starting values: Z normal, rotation 0.
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    double rotation = 0.0;
    OdDxfItems::readWhile(filer,
                          [&](int code)
                          {
                              switch (code)
                              {
                              case 66:
                                  filer->rdInt16();
                                  return true; // attributes follow as records of their own
                              case 2:
                                  name = filer->rdString();
                                  return true;
                              case 10:
                                  position = filer->rdPoint3d();
                                  return true;
                              case 41:
                                  scale.sx = filer->rdDouble();
                                  return true;
                              case 42:
                                  scale.sy = filer->rdDouble();
                                  return true;
                              case 43:
                                  scale.sz = filer->rdDouble();
                                  return true;
                              case 50:
                                  rotation = filer->rdAngle();
                                  return true;
                              case 210:
                                  normal = filer->rdVector3d();
                                  return true;
                              default:
                                  return dxfInKindItem(filer, code);
                              }
                          });
    // An empty name, zero normal or zero scale factor fails with eInvalidData, leaving the
    // reference unchanged.
    if (name.isEmpty() || normal.isZeroLength() || scale.sx == 0.0 || scale.sy == 0.0 || scale.sz == 0.0)
        return eInvalidData;
    data->m_normal = normal.normal();
    // DXF gives the position in the plane's coordinates (OCS), so it is converted to world
    // coordinates with the unit normal.
    data->m_position = OdDbOcs::toWcs(data->m_normal, position);
    data->m_scale = scale;
    data->m_rotation = OdDbOcs::normalizeAngle(rotation);
    // The block is looked up by name in the filer's database, or else the reference's own. A name
    // with no block is kept as unresolved text so that it can be written back out.
    OdDbDatabase* db = filer->database() ? filer->database() : database();
    OdDbBlockTablePtr table =
        db ? OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForRead)) : OdDbBlockTablePtr();
    data->m_blockId = table.isNull() ? OdDbObjectId() : table->getAt(name);
    data->m_unresolvedBlockName = data->m_blockId.isNull() ? name : OdString();
    updateReferenceIndex();
    return eOk;
}

void OdDbBlockReference::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbBlockReferenceImpl* data = referenceImpl();
    filer->wrSubclassMarker(dxfSubclassName());
    bool hasAttributes = false;
    // Code 66 says attributes follow, and it is written only when at least one attribute is not
    // erased.
    for (const OdDbObjectId& id : data->m_attributes)
        hasAttributes = hasAttributes || !id.isErased();
    if (hasAttributes)
        filer->wrInt16(66, 1);
    // If the block cannot be opened, the unresolved name is written instead.
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(data->m_blockId.openObject(OdDb::kForRead));
    filer->wrString(2, block.isNull() ? data->m_unresolvedBlockName : block->getName());
    // Converted back to the plane's coordinates, as dxfInFields expects.
    filer->wrPoint3d(10, OdDbOcs::toOcs(data->m_normal, data->m_position));
    // Identity scale, zero rotation and a Z normal are left out.
    if (data->m_scale != OdGeScale3d::kIdentity)
    {
        filer->wrDouble(41, data->m_scale.sx);
        filer->wrDouble(42, data->m_scale.sy);
        filer->wrDouble(43, data->m_scale.sz);
    }
    if (data->m_rotation != 0.0)
        filer->wrAngle(50, data->m_rotation);
    dxfOutKindItems(filer);
    if (data->m_normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, data->m_normal);
}
