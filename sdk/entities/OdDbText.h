// Single-line text: position, alignment point, height, rotation, width factor, oblique angle,
// justification, the text string, and the fields attached to it.
#pragma once

#include "db/OdDbEntity.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeVector3d.h"

class OdDbField;
class OdDbTextImpl;
struct OdDbTextFrame;

namespace OdDb
{
/// Horizontal justification of text (DXF group 72).
enum TextHorzMode
{
    kTextLeft = 0,
    kTextCenter = 1,
    kTextRight = 2,
    kTextAlign = 3, ///< between the position and the alignment point, height kept
    kTextMid = 4,   ///< centred both ways on the alignment point
    kTextFit = 5    ///< between the position and the alignment point, width factor adjusted
};

/// Vertical justification of text (DXF group 73, 74 for attributes).
enum TextVertMode
{
    kTextBase = 0,
    kTextBottom = 1,
    kTextVertMid = 2,
    kTextTop = 3
};
} // namespace OdDb

/// A line of text. Points are in world coordinates. The position is where the text starts; for
/// other justifications than left on the baseline the alignment point is the point the text is
/// justified to (both points are kept as set: there are no font metrics to recompute one from the
/// other, and drawing estimates the text's width from its length).
///
/// Stretch and grip points: one, the position; moving it moves the position and the alignment
/// point together. transformBy maps both points and the text frame (mirrors write the text
/// backward, see OdDbTextFrame). Fields: the attached fields live in the extension dictionary
/// under "ACAD_FIELD" (key "TEXT" for the text string's field).
class OdDbText : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(OdDbText);

public:
    OdDbText();

    OdGePoint3d position() const;
    void setPosition(const OdGePoint3d& position);
    OdGePoint3d alignmentPoint() const;
    void setAlignmentPoint(const OdGePoint3d& alignmentPoint);
    /// Whether the text is justified left on the baseline (the alignment point is not used).
    bool isDefaultAlignment() const;
    OdGeVector3d normal() const;
    /// Throws OdError(eInvalidInput) for a zero vector; the normal is kept unit length.
    void setNormal(const OdGeVector3d& normal);
    double thickness() const;
    void setThickness(double thickness);
    double height() const;
    /// Throws OdError(eInvalidInput) unless height > 0.
    void setHeight(double height);
    /// Radians, counter-clockwise from the X axis of the object coordinate system.
    double rotation() const;
    void setRotation(double rotation);
    double widthFactor() const;
    /// Throws OdError(eInvalidInput) unless widthFactor > 0.
    void setWidthFactor(double widthFactor);
    /// Radians from the up direction.
    double oblique() const;
    void setOblique(double oblique);
    bool isMirroredInX() const;
    void mirrorInX(bool mirror);
    bool isMirroredInY() const;
    void mirrorInY(bool mirror);
    OdString textString() const;
    void setTextString(const OdString& text);
    /// The name of the text style ("Standard" unless set).
    OdString textStyleName() const;
    void setTextStyleName(const OdString& name);
    OdDb::TextHorzMode horizontalMode() const;
    void setHorizontalMode(OdDb::TextHorzMode mode);
    OdDb::TextVertMode verticalMode() const;
    void setVerticalMode(OdDb::TextVertMode mode);

    // ---- fields ---------------------------------------------------------------------------------

    /// The id of the field attached under propertyName ("TEXT"); null when there is none.
    OdDbObjectId getField(const OdString& propertyName) const;
    /// Opens that field; null when there is none.
    OdSmartPtr<OdDbField> getField(const OdString& propertyName, OdDb::OpenMode mode) const;
    /// Attaches field under propertyName (an earlier one is erased) and answers its id. Needs write
    /// access on a resident text; throws OdError(eNullObjectId) otherwise and
    /// OdError(eNullObjectPointer) for a null field.
    OdDbObjectId setField(const OdString& propertyName, OdDbField* field);
    /// Erases the field under propertyName; eKeyNotFound when there is none.
    OdResult removeField(const OdString& propertyName);
    bool hasFields() const;

    // ---- filing ---------------------------------------------------------------------------------

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    /// 100 AcDbText, 39, 10 (object coordinates), 40, 1, 50, 41, 51, 7, 71, 72, 11, 210, then
    /// 100 AcDbText, 73.
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    explicit OdDbText(OdDbTextImpl* impl);
    OdDbTextImpl* textImpl() const;

    /// The text frame (normal, direction, size, slant, mirroring).
    const OdDbTextFrame& frame() const;
    /// Draws text (this text's string, or another such as an attribute definition's tag) where
    /// and as this text is placed.
    void drawString(OdGiWorldDraw* worldDraw, const OdString& text) const;
    /// The estimated extents of text placed as this text; false for an empty text.
    bool stringExtents(const OdString& text, OdGeExtents3d& extents) const;

    /// The first AcDbText subclass group: 100 AcDbText up to 210 (the vertical mode is left to
    /// the class: 73 in a second AcDbText group for text, 74 for attributes).
    void dxfOutTextBody(OdDbDxfFiler* filer) const;
    OdResult dxfInTextBody(OdDbDxfFiler* filer);

    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
};

using OdDbTextPtr = OdSmartPtr<OdDbText>;
