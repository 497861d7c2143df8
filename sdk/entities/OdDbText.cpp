// Single-line text: properties, justification estimate, transforms, drawing, fields and filing.
#include "entities/OdDbText.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbField.h"
#include "db/OdDxfItems.h"
#include "entities/OdDbOcs.h"
#include "entities/OdDbTextImpl.h"
#include "ge/OdGeExtents3d.h"
#include "ge/OdGeMatrix3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

// Registers OdDbText under the DXF name TEXT, with a factory that hands a new OdDbText to an
// OdRxObjectPtr with kOdRxObjAttach.
OD_RX_DEFINE_MEMBERS_EX(
    OdDbText, OdDbEntity, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbText, kOdRxObjAttach); }, 0, 0,
    0, L"TEXT", OdString(), 0)

namespace
{
// Bit values of the mirroring flags, shared by the DWG flags byte and DXF group 71; bit 1 is
// neither read nor written here.
constexpr OdUInt8 kMirroredInX = 2;
constexpr OdUInt8 kMirroredInY = 4;

/// Where the glyphs of a text go: the start of the baseline, the glyph axes and the width of the
/// text in glyph units along the baseline.
struct GlyphBox
{
    // Baseline start of the first glyph; for justified text it is derived from the alignment
    // point, not taken from the position.
    OdGePoint3d start;
    // A copy of the stored frame, so that Align and Fit can change height or width factor for
    // drawing without touching the entity.
    OdDbTextFrame frame;
    // Characters times OdDbTextFrame::kCharWidth; the Fit and Align formulas treat one unit of it
    // as height * widthFactor along the baseline.
    double width = 0.0;
};

// Fraction of the text width left of the alignment point, per horizontal mode.
double horizontalShare(OdDb::TextHorzMode mode)
{
    // Left, Align and Fit all give 0; Align and Fit never reach this from glyphBox, which returns
    // before using it.
    switch (mode)
    {
    case OdDb::kTextCenter:
    case OdDb::kTextMid:
        return 0.5;
    case OdDb::kTextRight:
        return 1.0;
    default:
        return 0.0;
    }
}

// Height of the alignment point above the baseline, in heights, per vertical mode; "bottom" is
// the estimated descender line.
double verticalShare(OdDb::TextVertMode mode)
{
    // Base gives 0 and Bottom -0.3, so bottom-justified text rises 0.3 height above its alignment
    // point.
    switch (mode)
    {
    case OdDb::kTextBottom:
        return -0.3;
    case OdDb::kTextVertMid:
        return 0.5;
    case OdDb::kTextTop:
        return 1.0;
    default:
        return 0.0;
    }
}

// Works out where the glyphs start and which frame draws them, from the justification modes.
// Example for Fit: span 10, width w, height 2 gives widthFactor 10 / (w * 2), so the text fills
// exactly the span from position to alignment point. Align instead keeps widthFactor and sets
// height = 10 / (w * widthFactor). Either way the baseline direction stays the frame's own, and
// start stays at the position.
GlyphBox glyphBox(const OdDbTextImpl* data, const OdString& text)
{
    GlyphBox box;
    box.frame = data->m_frame;
    box.width = text.getLength() * OdDbTextFrame::kCharWidth;
    box.start = data->m_position;
    const OdDb::TextHorzMode horizontal = data->m_horizontalMode;
    if (horizontal == OdDb::kTextAlign || horizontal == OdDb::kTextFit)
    {
        // The text fills the span from the position to the alignment point.
        const double span = data->m_alignmentPoint.distanceTo(data->m_position);
        // An empty string or coincident points leave the frame unchanged, which avoids dividing by
        // zero.
        if (box.width > 0.0 && span > 0.0)
        {
            if (horizontal == OdDb::kTextFit)
                box.frame.widthFactor = span / (box.width * box.frame.height);
            else
                box.frame.height = span / (box.width * box.frame.widthFactor);
        }
        return box;
    }
    // Left on the baseline uses the position as is; the alignment point plays no part.
    if (horizontal == OdDb::kTextLeft && data->m_verticalMode == OdDb::kTextBase)
        return box;
    // Mid always centres half a height up, whatever the vertical mode. Otherwise, for example,
    // Right with Top gives start = alignment point - xAxis * width - yAxis * 1.0, so the text ends
    // at the point and hangs below it.
    const double up = horizontal == OdDb::kTextMid ? 0.5 : verticalShare(data->m_verticalMode);
    box.start = data->m_alignmentPoint - box.frame.xAxis() * (box.width * horizontalShare(horizontal)) -
                box.frame.yAxis() * up;
    return box;
}

// Written as !(value > 0) so that NaN is rejected as well as zero and negatives.
void checkPositive(double value)
{
    if (!(value > 0.0))
        throw OdError(eInvalidInput);
}
} // namespace

// The protected constructor lets a derived class pass its own OdDbTextImpl subclass; textImpl's
// static_cast depends on every impl being one.
OdDbText::OdDbText() : OdDbText(new OdDbTextImpl) {}

OdDbText::OdDbText(OdDbTextImpl* impl) : OdDbEntity(impl) {}

OdDbTextImpl* OdDbText::textImpl() const
{
    return static_cast<OdDbTextImpl*>(m_pImpl);
}

// Skips assertReadEnabled; only this class and derived ones reach it.
const OdDbTextFrame& OdDbText::frame() const
{
    return textImpl()->m_frame;
}

// ---- properties -----------------------------------------------------------------------------------

OdGePoint3d OdDbText::position() const
{
    assertReadEnabled();
    return textImpl()->m_position;
}

void OdDbText::setPosition(const OdGePoint3d& position)
{
    assertWriteEnabled();
    textImpl()->m_position = position;
}

OdGePoint3d OdDbText::alignmentPoint() const
{
    assertReadEnabled();
    return textImpl()->m_alignmentPoint;
}

void OdDbText::setAlignmentPoint(const OdGePoint3d& alignmentPoint)
{
    assertWriteEnabled();
    textImpl()->m_alignmentPoint = alignmentPoint;
}

bool OdDbText::isDefaultAlignment() const
{
    assertReadEnabled();
    return textImpl()->m_horizontalMode == OdDb::kTextLeft && textImpl()->m_verticalMode == OdDb::kTextBase;
}

OdGeVector3d OdDbText::normal() const
{
    assertReadEnabled();
    return textImpl()->m_frame.normal;
}

// Bad input throws before the write check, so the object is left untouched; the normal is stored
// at unit length.
void OdDbText::setNormal(const OdGeVector3d& normal)
{
    if (normal.isZeroLength())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    textImpl()->m_frame.normal = normal.normal();
}

double OdDbText::thickness() const
{
    assertReadEnabled();
    return textImpl()->m_thickness;
}

void OdDbText::setThickness(double thickness)
{
    assertWriteEnabled();
    textImpl()->m_thickness = thickness;
}

double OdDbText::height() const
{
    assertReadEnabled();
    return textImpl()->m_frame.height;
}

void OdDbText::setHeight(double height)
{
    // Validation comes before assertWriteEnabled, as in setWidthFactor, so a rejected value
    // changes nothing.
    checkPositive(height);
    assertWriteEnabled();
    textImpl()->m_frame.height = height;
}

double OdDbText::rotation() const
{
    assertReadEnabled();
    return textImpl()->m_frame.rotation;
}

void OdDbText::setRotation(double rotation)
{
    assertWriteEnabled();
    // Stored through OdDbOcs::normalizeAngle, as the DXF reader does with group 50.
    textImpl()->m_frame.rotation = OdDbOcs::normalizeAngle(rotation);
}

double OdDbText::widthFactor() const
{
    assertReadEnabled();
    return textImpl()->m_frame.widthFactor;
}

void OdDbText::setWidthFactor(double widthFactor)
{
    checkPositive(widthFactor);
    assertWriteEnabled();
    textImpl()->m_frame.widthFactor = widthFactor;
}

double OdDbText::oblique() const
{
    assertReadEnabled();
    return textImpl()->m_frame.oblique;
}

void OdDbText::setOblique(double oblique)
{
    assertWriteEnabled();
    textImpl()->m_frame.oblique = oblique;
}

bool OdDbText::isMirroredInX() const
{
    assertReadEnabled();
    return textImpl()->m_frame.mirroredInX;
}

void OdDbText::mirrorInX(bool mirror)
{
    assertWriteEnabled();
    textImpl()->m_frame.mirroredInX = mirror;
}

bool OdDbText::isMirroredInY() const
{
    assertReadEnabled();
    return textImpl()->m_frame.mirroredInY;
}

void OdDbText::mirrorInY(bool mirror)
{
    assertWriteEnabled();
    textImpl()->m_frame.mirroredInY = mirror;
}

OdString OdDbText::textString() const
{
    assertReadEnabled();
    return textImpl()->m_textString;
}

void OdDbText::setTextString(const OdString& text)
{
    assertWriteEnabled();
    textImpl()->m_textString = text;
}

OdString OdDbText::textStyleName() const
{
    assertReadEnabled();
    return textImpl()->m_textStyle;
}

void OdDbText::setTextStyleName(const OdString& name)
{
    assertWriteEnabled();
    textImpl()->m_textStyle = name;
}

OdDb::TextHorzMode OdDbText::horizontalMode() const
{
    assertReadEnabled();
    return textImpl()->m_horizontalMode;
}

void OdDbText::setHorizontalMode(OdDb::TextHorzMode mode)
{
    // Relies on the horizontal modes running without gaps from kTextLeft to kTextFit; the DWG and
    // DXF readers check the same range.
    if (mode < OdDb::kTextLeft || mode > OdDb::kTextFit)
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    textImpl()->m_horizontalMode = mode;
}

OdDb::TextVertMode OdDbText::verticalMode() const
{
    assertReadEnabled();
    return textImpl()->m_verticalMode;
}

void OdDbText::setVerticalMode(OdDb::TextVertMode mode)
{
    // Same contiguous-range check for vertical modes, kTextBase to kTextTop.
    if (mode < OdDb::kTextBase || mode > OdDb::kTextTop)
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    textImpl()->m_verticalMode = mode;
}

// ---- fields ---------------------------------------------------------------------------------------

OdDbObjectId OdDbText::getField(const OdString& propertyName) const
{
    // The field calls pass straight to OdDbField and make no open-mode assertion of their own.
    return OdDbField::fieldOf(this, propertyName);
}

OdDbFieldPtr OdDbText::getField(const OdString& propertyName, OdDb::OpenMode mode) const
{
    return OdDbField::cast(getField(propertyName).openObject(mode));
}

OdDbObjectId OdDbText::setField(const OdString& propertyName, OdDbField* field)
{
    return OdDbField::attach(this, propertyName, field);
}

OdResult OdDbText::removeField(const OdString& propertyName)
{
    return OdDbField::detach(this, propertyName);
}

bool OdDbText::hasFields() const
{
    return OdDbField::hasFieldsOn(this);
}

// ---- geometry -------------------------------------------------------------------------------------

OdResult OdDbText::subTransformBy(const OdGeMatrix3d& transform)
{
    // Works on a copy of the frame, so a transform the frame refuses leaves the entity unchanged
    // and answers eNotApplicable.
    OdDbTextImpl* data = textImpl();
    OdDbTextFrame frame = data->m_frame;
    if (!frame.transformBy(transform))
        return eNotApplicable;
    // Uses the old normal, before the new frame is stored. The thickness vector is mapped and then
    // projected onto the new normal. A uniform scale of 2 turns thickness 1 into 2, and the result
    // goes negative if the mapped vector points against the new normal.
    OdGeVector3d thicknessVector = data->m_frame.normal * data->m_thickness;
    thicknessVector.transformBy(transform);
    data->m_frame = frame;
    data->m_thickness = thicknessVector.dotProduct(frame.normal);
    data->m_position.transformBy(transform);
    data->m_alignmentPoint.transformBy(transform);
    return eOk;
}

// Extents are the four corners of the parallelogram spanned by baseline width and one height;
// oblique slant and thickness are not included.
bool OdDbText::stringExtents(const OdString& text, OdGeExtents3d& extents) const
{
    const GlyphBox box = glyphBox(textImpl(), text);
    if (box.width <= 0.0)
        return false;
    const OdGeVector3d along = box.frame.xAxis() * box.width;
    const OdGeVector3d up = box.frame.yAxis();
    // Reset first, so earlier contents of extents never widen the result.
    extents = OdGeExtents3d();
    extents.addPoint(box.start)
        .addPoint(box.start + along)
        .addPoint(box.start + up)
        .addPoint(box.start + along + up);
    return true;
}

OdResult OdDbText::subGetGeomExtents(OdGeExtents3d& extents) const
{
    // An empty string has no extents and answers eNotApplicable.
    return stringExtents(textImpl()->m_textString, extents) ? eOk : eNotApplicable;
}

OdResult OdDbText::subGetGripPoints(OdGePoint3dArray& points) const
{
    // Index 0 is the only grip, matching subMoveGripPointsAt.
    points.append(textImpl()->m_position);
    return eOk;
}

OdResult OdDbText::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    // Other indices are ignored. Both points move together, so the justification keeps the same
    // layout.
    if (indices.contains(0))
    {
        textImpl()->m_position += offset;
        textImpl()->m_alignmentPoint += offset;
    }
    return eOk;
}

void OdDbText::drawString(OdGiWorldDraw* worldDraw, const OdString& text) const
{
    // Empty text draws nothing; glyphBox would give zero width.
    if (text.isEmpty())
        return;
    const GlyphBox box = glyphBox(textImpl(), text);
    OdGeVector3d normal;
    OdGeVector3d direction;
    double oblique = 0.0;
    // Turns the frame, with its mirroring and slant, into the normal, baseline direction and
    // oblique angle that the geometry text call takes.
    box.frame.drawingAxes(normal, direction, oblique);
    worldDraw->geometry().text(box.start, normal, direction, box.frame.height, box.frame.widthFactor, oblique,
                               text);
}

bool OdDbText::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    drawString(worldDraw, textImpl()->m_textString);
    return true;
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult OdDbText::dwgInFields(OdDbDwgFiler* filer)
{
    // Reads in exactly the order dwgOutFields writes. Checks run only after every value is read,
    // so by the time eInvalidData is returned the points, frame, strings and thickness are already
    // overwritten. Only the two modes keep their earlier values.
    const OdResult answer = OdDbEntity::dwgInFields(filer);
    if (answer != eOk)
        return answer;
    OdDbTextImpl* data = textImpl();
    data->m_position = filer->rdPoint3d();
    data->m_alignmentPoint = filer->rdPoint3d();
    OdDbTextFrame& frame = data->m_frame;
    frame.normal = filer->rdVector3d();
    frame.rotation = filer->rdDouble();
    frame.height = filer->rdDouble();
    frame.widthFactor = filer->rdDouble();
    frame.oblique = filer->rdDouble();
    const OdUInt8 flags = filer->rdUInt8();
    frame.mirroredInX = (flags & kMirroredInX) != 0;
    frame.mirroredInY = (flags & kMirroredInY) != 0;
    data->m_thickness = filer->rdDouble();
    data->m_textString = filer->rdString();
    data->m_textStyle = filer->rdString();
    const OdInt16 horizontal = filer->rdInt16();
    const OdInt16 vertical = filer->rdInt16();
    // Unlike the DXF reader, this path does not normalize the normal it reads.
    if (horizontal < OdDb::kTextLeft || horizontal > OdDb::kTextFit || vertical < OdDb::kTextBase ||
        vertical > OdDb::kTextTop || frame.normal.isZeroLength() || !(frame.height > 0.0) ||
        !(frame.widthFactor > 0.0))
        return eInvalidData;
    data->m_horizontalMode = static_cast<OdDb::TextHorzMode>(horizontal);
    data->m_verticalMode = static_cast<OdDb::TextVertMode>(vertical);
    return eOk;
}

void OdDbText::dwgOutFields(OdDbDwgFiler* filer) const
{
    // The base entity data comes first, mirroring dwgInFields.
    OdDbEntity::dwgOutFields(filer);
    const OdDbTextImpl* data = textImpl();
    const OdDbTextFrame& frame = data->m_frame;
    filer->wrPoint3d(data->m_position);
    filer->wrPoint3d(data->m_alignmentPoint);
    filer->wrVector3d(frame.normal);
    filer->wrDouble(frame.rotation);
    filer->wrDouble(frame.height);
    filer->wrDouble(frame.widthFactor);
    filer->wrDouble(frame.oblique);
    filer->wrUInt8(static_cast<OdUInt8>((frame.mirroredInX ? kMirroredInX : 0) |
                                        (frame.mirroredInY ? kMirroredInY : 0)));
    filer->wrDouble(data->m_thickness);
    filer->wrString(data->m_textString);
    filer->wrString(data->m_textStyle);
    filer->wrInt16(static_cast<OdInt16>(data->m_horizontalMode));
    filer->wrInt16(static_cast<OdInt16>(data->m_verticalMode));
}

// Groups holding their default values are left out: thickness 0, rotation 0, width factor 1,
// oblique 0, style "Standard", no mirroring, left justification, Z normal. Points are written in
// the object coordinates of the normal.
void OdDbText::dxfOutTextBody(OdDbDxfFiler* filer) const
{
    const OdDbTextImpl* data = textImpl();
    const OdDbTextFrame& frame = data->m_frame;
    filer->wrSubclassMarker(L"AcDbText");
    if (data->m_thickness != 0.0)
        filer->wrDouble(39, data->m_thickness);
    filer->wrPoint3d(10, OdDbOcs::toOcs(frame.normal, data->m_position));
    filer->wrDouble(40, frame.height);
    filer->wrString(1, data->m_textString);
    if (frame.rotation != 0.0)
        filer->wrAngle(50, frame.rotation);
    if (frame.widthFactor != 1.0)
        filer->wrDouble(41, frame.widthFactor);
    if (frame.oblique != 0.0)
        filer->wrAngle(51, frame.oblique);
    if (data->m_textStyle != L"Standard")
        filer->wrString(7, data->m_textStyle);
    const OdInt16 flags =
        static_cast<OdInt16>((frame.mirroredInX ? kMirroredInX : 0) | (frame.mirroredInY ? kMirroredInY : 0));
    if (flags != 0)
        filer->wrInt16(71, flags);
    if (data->m_horizontalMode != OdDb::kTextLeft)
        filer->wrInt16(72, static_cast<OdInt16>(data->m_horizontalMode));
    // Group 11 is written for any justification other than left-baseline. That includes left with
    // a vertical mode, where group 72 itself is omitted.
    if (data->m_horizontalMode != OdDb::kTextLeft || data->m_verticalMode != OdDb::kTextBase)
        filer->wrPoint3d(11, OdDbOcs::toOcs(frame.normal, data->m_alignmentPoint));
    if (frame.normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, frame.normal);
}

OdResult OdDbText::dxfInTextBody(OdDbDxfFiler* filer)
{
    // Answers eBadDxfSequence without reading when the AcDbText marker is not next.
    if (!filer->atSubclassData(L"AcDbText"))
        return eBadDxfSequence;
    OdDbTextImpl* data = textImpl();
    OdDbTextFrame& frame = data->m_frame;
    OdGePoint3d position;
    OdGePoint3d alignment;
    bool hasAlignment = false;
    // Without group 72 the mode stays left (0).
    OdInt16 horizontal = 0;
    // Groups may come in any order; reading stops at the first code not listed. A value whose
    // group is absent keeps its earlier value, except position, which falls back to the origin.
    OdDxfItems::readWhile(filer,
                          [&](int code)
                          {
                              switch (code)
                              {
                              case 39:
                                  data->m_thickness = filer->rdDouble();
                                  return true;
                              case 10:
                                  position = filer->rdPoint3d();
                                  return true;
                              case 40:
                                  frame.height = filer->rdDouble();
                                  return true;
                              case 1:
                                  data->m_textString = filer->rdString();
                                  return true;
                              case 50:
                                  frame.rotation = OdDbOcs::normalizeAngle(filer->rdAngle());
                                  return true;
                              case 41:
                                  frame.widthFactor = filer->rdDouble();
                                  return true;
                              case 51:
                                  frame.oblique = filer->rdAngle();
                                  return true;
                              case 7:
                                  data->m_textStyle = filer->rdString();
                                  return true;
                              case 71:
                              {
                                  const OdInt16 flags = filer->rdInt16();
                                  frame.mirroredInX = (flags & kMirroredInX) != 0;
                                  frame.mirroredInY = (flags & kMirroredInY) != 0;
                                  return true;
                              }
                              case 72:
                                  horizontal = filer->rdInt16();
                                  return true;
                              case 11:
                                  alignment = filer->rdPoint3d();
                                  hasAlignment = true;
                                  return true;
                              case 210:
                                  frame.normal = filer->rdVector3d();
                                  return true;
                              default:
                                  return false;
                              }
                          });
    // The vertical mode is not checked here, since it comes from a later group that the calling
    // class reads.
    if (horizontal < OdDb::kTextLeft || horizontal > OdDb::kTextFit || frame.normal.isZeroLength() ||
        !(frame.height > 0.0) || !(frame.widthFactor > 0.0))
        return eInvalidData;
    // Normalized before the OCS conversions below, which use it.
    frame.normal.normalize();
    data->m_horizontalMode = static_cast<OdDb::TextHorzMode>(horizontal);
    // Points are in the object coordinate system of the normal, which may come after them.
    data->m_position = OdDbOcs::toWcs(frame.normal, position);
    // With no group 11 the alignment point equals the position.
    data->m_alignmentPoint = hasAlignment ? OdDbOcs::toWcs(frame.normal, alignment) : data->m_position;
    return eOk;
}

OdResult OdDbText::dxfInFields(OdDbDxfFiler* filer)
{
    OdResult answer = OdDbEntity::dxfInFields(filer);
    if (answer == eOk)
    {
        // Set before the body is read, so text without a second AcDbText group ends up on the
        // baseline.
        textImpl()->m_verticalMode = OdDb::kTextBase;
        answer = dxfInTextBody(filer);
    }
    // Returns early on a failed read. It also returns when there is no second AcDbText group,
    // leaving vertical mode Base.
    if (answer != eOk || !filer->atSubclassData(L"AcDbText"))
        return answer;
    OdInt16 vertical = 0;
    // Only group 73 is taken; without it vertical stays 0, that is, Base.
    OdDxfItems::readWhile(filer,
                          [&](int code)
                          {
                              if (code != 73)
                                  return false;
                              vertical = filer->rdInt16();
                              return true;
                          });
    if (vertical < OdDb::kTextBase || vertical > OdDb::kTextTop)
        return eInvalidData;
    textImpl()->m_verticalMode = static_cast<OdDb::TextVertMode>(vertical);
    return eOk;
}

void OdDbText::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    dxfOutTextBody(filer);
    // The second AcDbText marker is always written, even when group 73 is omitted for the baseline
    // mode, because dxfInFields reads the group that follows it.
    filer->wrSubclassMarker(L"AcDbText");
    if (textImpl()->m_verticalMode != OdDb::kTextBase)
        filer->wrInt16(73, static_cast<OdInt16>(textImpl()->m_verticalMode));
}
