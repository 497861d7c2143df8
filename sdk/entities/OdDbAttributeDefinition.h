// Attribute definitions: the template a block holds for the attributes of its references (tag,
// prompt, default text, flags, lock position, single- or multi-line).
#pragma once

#include "entities/OdDbMText.h"
#include "entities/OdDbText.h"

class OdDbAttributeImpl;

/// An attribute definition in a block. textString() is the default text. A definition draws its
/// tag, or, when constant, its text; inside a block reference only constant definitions are
/// drawn (the reference's attributes stand for the others).
///
/// Stretch and grip points: one, the position (as OdDbText); multi-line contents follow every
/// move and transform.
class OdDbAttributeDefinition : public OdDbText
{
    OD_RX_DECLARE_MEMBERS(OdDbAttributeDefinition);

public:
    OdDbAttributeDefinition();

    OdString tag() const;
    void setTag(const OdString& tag);
    OdString prompt() const;
    void setPrompt(const OdString& prompt);
    bool isInvisible() const;
    void setInvisible(bool invisible);
    bool isConstant() const;
    void setConstant(bool constant);
    bool isVerifiable() const;
    void setVerifiable(bool verifiable);
    bool isPreset() const;
    void setPreset(bool preset);
    /// Whether the attributes made from this definition keep their place in the block.
    bool lockPositionInBlock() const;
    void setLockPositionInBlock(bool locked);
    OdInt16 fieldLength() const;
    void setFieldLength(OdInt16 length);

    bool isMTextAttributeDefinition() const;
    /// A copy of the multi-line contents; null for a single-line definition.
    OdDbMTextPtr getMTextAttributeDefinition() const;
    /// Makes the definition multi-line with a copy of mtext; null makes it single-line.
    void setMTextAttributeDefinition(const OdDbMText* mtext);
    /// Makes multi-line contents from the text (true) or drops them (false).
    void convertIntoMTextAttributeDefinition(bool multiLine = true);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// The AcDbText group of OdDbText, then 100 AcDbAttributeDefinition (see OdDbAttribute).
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdDbAttributeImpl* attributeImpl() const;

    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    /// True: the block that holds an attribute definition has attributes.
    bool subDefinesBlockAttribute() const override;
};

using OdDbAttributeDefinitionPtr = OdSmartPtr<OdDbAttributeDefinition>;
