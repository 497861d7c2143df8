// Block references (DXF INSERT): a block placed at a position with rotation, scale factors and
// normal, with the attributes it owns.
#pragma once

#include "db/OdDbEntity.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeScale3d.h"
#include "ge/OdGeVector3d.h"

class OdDbAttribute;
class OdDbBlockReferenceImpl;
class OdDbObjectIterator;
using OdDbObjectIteratorPtr = OdSmartPtr<OdDbObjectIterator>;

/// A reference to a block table record. blockTransform() maps block coordinates to the world:
/// the block's origin goes to position(), then scale factors, rotation about the normal (in its
/// object coordinate system) and the normal's plane apply. The position is in world coordinates.
///
/// The reference owns its attributes (OdDbAttribute, hard ownership); they follow it: transformBy
/// and moving its stretch point move them, erasing it erases them, setVisibility with doSubents
/// reaches them. The block is a hard pointer. Every change of the block (setBlockTableRecord,
/// reading) keeps the database's block -> reference index right (getBlockReferenceIds).
///
/// Stretch and grip points: one, the position.
///
/// DXF: "INSERT" with 66 1 when it has attributes; the drawing file then writes each attribute
/// (ATTRIB) after it and a SEQEND record (dxfOutSequenceEnd); a reader appends the ATTRIB records
/// it meets with appendAttribute.
class OdDbBlockReference : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(OdDbBlockReference);

public:
    OdDbBlockReference();

    OdDbObjectId blockTableRecord() const;
    /// Points the reference at another block. Needs write access.
    void setBlockTableRecord(const OdDbObjectId& blockId);
    OdGePoint3d position() const;
    void setPosition(const OdGePoint3d& position);
    OdGeScale3d scaleFactors() const;
    /// Throws OdError(eInvalidInput) when a factor is 0.
    void setScaleFactors(const OdGeScale3d& scale);
    /// Radians, counter-clockwise about the normal from the X axis of its object coordinate system.
    double rotation() const;
    void setRotation(double rotation);
    OdGeVector3d normal() const;
    /// Throws OdError(eInvalidInput) for a zero vector; the normal is kept unit length.
    void setNormal(const OdGeVector3d& normal);

    /// Block coordinates to world coordinates (see the class notes). The block's origin is read
    /// from the block; a block that cannot be opened counts as having its origin at (0, 0, 0).
    OdGeMatrix3d blockTransform() const;
    /// Sets position, scale factors, rotation and normal so that blockTransform() is transform.
    /// eNotApplicable when transform cannot be written so (skewed or flattening); the reference is
    /// unchanged then. A mirroring transform gives a negative X scale factor.
    OdResult setBlockTransform(const OdGeMatrix3d& transform);

    /// An iterator over the attributes in the order they were appended.
    OdDbObjectIteratorPtr attributeIterator() const;
    /// Makes attribute one of this reference's attributes and answers its id. A non-resident
    /// attribute is added to the reference's database with the reference as owner; a resident one
    /// of the same database without owner or owned by this reference is taken as it is (readers).
    /// Throws OdError(eNullObjectPointer) for a null attribute, OdError(eNullObjectId) when the
    /// reference is not resident and OdError(eInvalidInput) for an attribute of another database
    /// or owner. Needs write access.
    OdDbObjectId appendAttribute(OdDbAttribute* attribute);

    /// The fields of the SEQEND record that ends the reference's attributes in DXF, after its 0 and
    /// 5 items: 330 this reference, 100 AcDbEntity, 8 the reference's layer.
    void dxfOutSequenceEnd(OdDbDxfFiler* filer) const;

    /// Erasing a reference erases its attributes; unerasing brings them back.
    OdResult subErase(bool erasing) override;
    /// A resident reference checks on closing that the index knows its block (references added to
    /// the database without appendOdDbEntity).
    void subClose() override;

    /// Block (hard pointer), position, scale factors, rotation, normal, then the attributes as
    /// hard ownership ids (a file leaves out erased ones).
    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// 100 AcDbBlockReference, 66 1 (with attributes), 2 block name, 10 position (object
    /// coordinates), 41/42/43 scale, 50 rotation, 210 normal. Reading looks the block up by name
    /// in the filer's database; a name that is not there is kept and written back.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    /// For kinds of reference with data of their own (an impl derived from the reference's).
    explicit OdDbBlockReference(OdDbBlockReferenceImpl* impl);
    OdDbBlockReferenceImpl* referenceImpl() const;
    /// The DXF subclass marker of the kind ("AcDbBlockReference"); reading takes either kind's.
    virtual const wchar_t* dxfSubclassName() const;
    /// Reads an item of the kind's own between the rotation (50) and the normal (210); false for
    /// codes it does not take.
    virtual bool dxfInKindItem(OdDbDxfFiler* filer, int code);
    /// Writes the kind's own items after the rotation.
    virtual void dxfOutKindItems(OdDbDxfFiler* filer) const;

    /// Maps the block transform (eNotApplicable when the result cannot be written as a reference)
    /// and then the attributes.
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    /// The block's entity extents under the block transform, and the attributes' extents.
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    /// Copies of the block's entities under the block transform (attribute definitions other than
    /// constant ones left out), then each visible attribute as an OdDbText.
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
    /// The block's visible entities (not the non-constant attribute definitions) under the block
    /// transform, colours and layer "0" by block resolved to the reference's, then the visible
    /// attributes.
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    void subSetVisibility(OdDb::Visibility visibility, bool doSubents) override;
    /// Enters the reference in the database's index of references.
    void subAppendedToBlock() override;
    /// A cloned attribute is appended (appendAttribute); other clones are left to the database.
    OdDbObjectId subAppendClone(OdDbObject* clone) override;

private:
    /// Tells the database's index which block this resident reference inserts.
    void updateReferenceIndex() const;
};

using OdDbBlockReferencePtr = OdSmartPtr<OdDbBlockReference>;
