// Multi-line text: location, column width, defined height, text height, attachment, reading
// direction, contents with formatting codes, and the fields attached to it.
#pragma once

#include "db/OdDbEntity.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeVector3d.h"

class OdDbField;
class OdDbMTextImpl;

/// Paragraph text. The contents may hold formatting codes ("\P" starts a new paragraph, "{\H2;..}"
/// changes the height, ...); text() answers them as plain text. Points and the direction are in
/// world coordinates; the direction is kept in the plane of the normal, unit length.
///
/// Stretch and grip points: one, the location. transformBy maps the location, the direction and
/// the sizes; multi-line text is never mirrored: under a mirroring transform it keeps its up
/// direction and reads left to right.
class OdDbMText : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(OdDbMText);

public:
    /// Where the location sits on the text block (DXF group 71).
    enum AttachmentPoint
    {
        kTopLeft = 1,
        kTopCenter = 2,
        kTopRight = 3,
        kMiddleLeft = 4,
        kMiddleCenter = 5,
        kMiddleRight = 6,
        kBottomLeft = 7,
        kBottomCenter = 8,
        kBottomRight = 9
    };
    /// Reading direction (DXF group 72).
    enum FlowDirection
    {
        kLtoR = 1,
        kRtoL = 2,
        kTtoB = 3,
        kBtoT = 4,
        kByStyle = 5
    };

    OdDbMText();

    OdGePoint3d location() const;
    void setLocation(const OdGePoint3d& location);
    OdGeVector3d normal() const;
    /// Throws OdError(eInvalidInput) for a zero vector; the direction is brought into the new plane.
    void setNormal(const OdGeVector3d& normal);
    /// The unit reading direction (the text's X axis).
    OdGeVector3d direction() const;
    /// Takes the direction's projection into the plane; throws OdError(eInvalidInput) when it has
    /// none.
    void setDirection(const OdGeVector3d& direction);
    /// The direction as an angle in the object coordinate system of the normal.
    double rotation() const;
    void setRotation(double rotation);
    /// Column width (0: no wrapping).
    double width() const;
    void setWidth(double width);
    /// Defined height of the text block (0: as the contents need).
    double height() const;
    void setHeight(double height);
    /// Height of the characters; throws OdError(eInvalidInput) unless > 0.
    double textHeight() const;
    void setTextHeight(double height);
    AttachmentPoint attachment() const;
    void setAttachment(AttachmentPoint attachment);
    FlowDirection flowDirection() const;
    void setFlowDirection(FlowDirection direction);
    OdString contents() const;
    void setContents(const OdString& contents);
    /// The contents without formatting codes, paragraphs separated by line feeds.
    OdString text() const;
    OdString textStyleName() const;
    void setTextStyleName(const OdString& name);
    /// 1 at least, 2 exactly (DXF group 73).
    OdInt16 lineSpacingStyle() const;
    void setLineSpacingStyle(OdInt16 style);
    double lineSpacingFactor() const;
    void setLineSpacingFactor(double factor);
    /// Estimated size of the laid-out text (no font metrics: characters are
    /// OdDbTextFrame::kCharWidth heights wide).
    double actualWidth() const;
    double actualHeight() const;

    /// Fields as on OdDbText ("TEXT" for the contents).
    OdDbObjectId getField(const OdString& propertyName) const;
    OdSmartPtr<OdDbField> getField(const OdString& propertyName, OdDb::OpenMode mode) const;
    OdDbObjectId setField(const OdString& propertyName, OdDbField* field);
    OdResult removeField(const OdString& propertyName);
    bool hasFields() const;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// 100 AcDbMText, then the items of dxfOutMTextFields.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

    /// The multi-line text's own fields, without those of objects and entities; multi-line
    /// attributes embed them. DWG: in order; DXF: 10, 40, 41, 46, 71, 72, 3.../1 contents, 7, 210,
    /// 11, 73, 44 (read: 50 gives the direction when 11 is absent).
    void dwgOutMTextFields(OdDbDwgFiler* filer) const;
    OdResult dwgInMTextFields(OdDbDwgFiler* filer);
    void dxfOutMTextFields(OdDbDxfFiler* filer) const;
    OdResult dxfInMTextFields(OdDbDxfFiler* filer);

protected:
    OdDbMTextImpl* mtextImpl() const;

    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
};

using OdDbMTextPtr = OdSmartPtr<OdDbMText>;
