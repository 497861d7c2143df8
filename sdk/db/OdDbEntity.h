// The base of everything drawn in a block: display properties, transforms, stretch and grip
// points, extents, explosion and drawing.
#pragma once

#include "db/OdDbObject.h"
#include "ge/OdGePoint3dArray.h"
#include "gi/OdCmColor.h"

class OdDbEntityImpl;
class OdGeExtents3d;
class OdGeMatrix3d;
class OdGiWorldDraw;

namespace OdDb
{
enum Visibility
{
    kVisible = 0,
    kInvisible = 1
};
} // namespace OdDb

using OdRxObjectPtrArray = OdArray<OdRxObjectPtr>;

/// An entity. The public geometric operations check the open state and then ask the protocol
/// extension OdDbGripPointsPE registered for the entity's class, when there is one, for grip and
/// stretch points; otherwise they call the entity's own sub... implementation. Every operation
/// answers eOk on success; operations an entity class does not support answer eNotApplicable.
///
/// Stretch and grip point indices are stable for an entity whose shape does not change kind: each
/// class documents its order.
class OdDbEntity : public OdDbObject
{
    OD_RX_DECLARE_MEMBERS(OdDbEntity);

public:
    /// The block table record that owns the entity (its owner), or null.
    OdDbObjectId blockId() const;

    OdCmColor color() const;
    void setColor(const OdCmColor& color);
    /// Palette index of the colour (256 by layer, 0 by block).
    OdUInt16 colorIndex() const;
    void setColorIndex(OdUInt16 index);
    OdString layer() const;
    void setLayer(const OdString& layerName);
    OdString linetype() const;
    void setLinetype(const OdString& linetypeName);
    double linetypeScale() const;
    void setLinetypeScale(double scale);
    /// Hundredths of a millimetre; -1 by layer, -2 by block, -3 the default weight.
    OdInt16 lineWeight() const;
    void setLineWeight(OdInt16 lineWeight);
    OdCmTransparency transparency() const;
    void setTransparency(const OdCmTransparency& transparency);
    OdDb::Visibility visibility() const;
    /// Shows or hides the entity (and, with doSubents, what it owns, such as attributes).
    OdResult setVisibility(OdDb::Visibility visibility, bool doSubents = true);
    /// Copies colour, layer, linetype, scale, line weight, transparency and visibility.
    void setPropertiesFrom(const OdDbEntity* source);

    /// Transforms the entity in place (mirrors included). Needs write access.
    OdResult transformBy(const OdGeMatrix3d& transform);
    /// A new non-resident entity, the transformed copy of this one (possibly of another class, for
    /// example a circle scaled non-uniformly becomes an ellipse).
    OdResult getTransformedCopy(const OdGeMatrix3d& transform, OdSmartPtr<OdDbEntity>& copy) const;
    /// The extents in world coordinates (eInvalidExtents-like answers are eNotApplicable).
    OdResult getGeomExtents(OdGeExtents3d& extents) const;
    /// Appends the stretch points to points.
    OdResult getStretchPoints(OdGePoint3dArray& points) const;
    /// Moves the stretch points with the given indices by offset. Needs write access.
    OdResult moveStretchPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset);
    /// Appends the grip points to points.
    OdResult getGripPoints(OdGePoint3dArray& points) const;
    OdResult moveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset);
    /// Appends new non-resident entities that together draw like this one.
    OdResult explode(OdRxObjectPtrArray& entitySet) const;
    /// Sends the entity's geometry to worldDraw; answers true when it is complete.
    bool worldDraw(OdGiWorldDraw* worldDraw) const;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// After the object's fields: 100 AcDbEntity, 8 layer, then 6, 62, 420, 370, 48, 60, 440 when they
    /// differ from their defaults. A true colour (420, 430) writes the palette index read with it
    /// (none when it came without one, 7 when it was set here).
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    /// A new entity owning impl (a class derived from OdDbEntityImpl).
    explicit OdDbEntity(OdDbEntityImpl* impl);

    OdDbEntityImpl* entityImpl() const;

    virtual OdResult subTransformBy(const OdGeMatrix3d& transform);
    /// The base clones the entity and transforms the clone.
    virtual OdResult subGetTransformedCopy(const OdGeMatrix3d& transform, OdSmartPtr<OdDbEntity>& copy) const;
    virtual OdResult subGetGeomExtents(OdGeExtents3d& extents) const;
    /// The base answers the grip points.
    virtual OdResult subGetStretchPoints(OdGePoint3dArray& points) const;
    /// The base moves the grip points.
    virtual OdResult subMoveStretchPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset);
    virtual OdResult subGetGripPoints(OdGePoint3dArray& points) const;
    virtual OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset);
    virtual OdResult subExplode(OdRxObjectPtrArray& entitySet) const;
    virtual bool subWorldDraw(OdGiWorldDraw* worldDraw) const;
    /// Called after the visibility changed; entities that own others pass it on when doSubents.
    virtual void subSetVisibility(OdDb::Visibility visibility, bool doSubents);

    // ---- hooks of the block that holds the entity ----------------------------------------------

    /// Called by OdDbBlockTableRecord::appendOdDbEntity once the entity is the block's (and
    /// resident); a block reference enters the database's index of references here.
    virtual void subAppendedToBlock();
    /// Whether the entity defines an attribute of its block (attribute definitions do); the block
    /// answers hasAttributeDefinitions from it.
    virtual bool subDefinesBlockAttribute() const;

private:
    // Only the block that holds the entity calls its block hooks.
    friend class OdDbBlockTableRecord;
};

using OdDbEntityPtr = OdSmartPtr<OdDbEntity>;
