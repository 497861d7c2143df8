// Attributes of block references: a tagged text owned by its reference, placed from its block's
// attribute definition, single- or multi-line, with a field on its text.
#pragma once

#include "entities/OdDbAttributeDefinition.h"

/// An attribute of a block reference (owned by it; see OdDbBlockReference::appendAttribute). The
/// invisible flag hides it whatever its visibility; a hidden attribute draws nothing.
///
/// Stretch and grip points: one, the position (as OdDbText). An attribute follows its reference:
/// transforming or stretching the reference moves its attributes too.
class OdDbAttribute : public OdDbText
{
    OD_RX_DECLARE_MEMBERS(OdDbAttribute);

public:
    OdDbAttribute();

    OdString tag() const;
    void setTag(const OdString& tag);
    bool isInvisible() const;
    void setInvisible(bool invisible);
    bool isConstant() const;
    void setConstant(bool constant);
    bool isVerifiable() const;
    bool isPreset() const;
    bool lockPositionInBlock() const;
    void setLockPositionInBlock(bool locked);
    OdInt16 fieldLength() const;
    void setFieldLength(OdInt16 length);

    /// Places the attribute as definition places it in the block, transformed by blockTransform
    /// (the reference's blockTransform()): text placement, height, style, justification, tag,
    /// flags, lock position and display properties come from the definition. What the attribute
    /// holds is kept: its text string (an attribute without text takes the default text), its
    /// multi-line contents (re-placed where the definition puts them; a single-line attribute of a
    /// multi-line definition takes the definition's contents) and the fields in its extension
    /// dictionary. Answers eNullObjectPointer for a null definition, or the transform's answer:
    /// a transform the text cannot follow (it collapses the text's plane) answers eNotApplicable
    /// and leaves the attribute unchanged. Needs write access.
    OdResult setAttributeFromBlock(const OdDbAttributeDefinition* definition,
                                   const OdGeMatrix3d& blockTransform);

    bool isMTextAttribute() const;
    /// A copy of the multi-line contents; null for a single-line attribute.
    OdDbMTextPtr getMTextAttribute() const;
    /// Makes the attribute multi-line with a copy of mtext; null makes it single-line.
    void setMTextAttribute(const OdDbMText* mtext);
    /// Makes multi-line contents from the text (true) or drops them (false).
    void convertIntoMTextAttribute(bool multiLine = true);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// The AcDbText group of OdDbText, then 100 AcDbAttribute: 280 version, 2 tag, 70 flags
    /// (1 invisible, 2 constant, 4 verifiable, 8 preset), 73 field length, 74 vertical mode,
    /// 280 lock position; multi-line contents follow as 71 2, 72 0, 101 "Embedded Object" and
    /// the MText items.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdDbAttributeImpl* attributeImpl() const;

    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
};

using OdDbAttributePtr = OdSmartPtr<OdDbAttribute>;
