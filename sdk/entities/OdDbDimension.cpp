// Dimension base: properties, definition-point editing, transforms, drawing, explosion and the
// AcDbDimension filing shared by every kind.
#include "entities/OdDbDimension.h"

#include "db/OdDbDxfFiler.h"
#include "db/OdDbSymbolTableRecord.h"
#include "entities/OdDb3PointAngularDimension.h"
#include "entities/OdDbAlignedDimension.h"
#include "entities/OdDbArc.h"
#include "entities/OdDbDimensionImpl.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbHatch.h"
#include "entities/OdDbLine.h"
#include "entities/OdDbRotatedDimension.h"
#include "ge/OdGeExtents3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// Registers runtime class information under OdDbEntity without a creator, because the class has
// pure virtual members.
OD_RX_NO_CONS_DEFINE_MEMBERS(OdDbDimension, OdDbEntity)

namespace
{
// Bit of DXF group 70 marking a user-placed text.
constexpr OdInt16 kUserTextPositionFlag = 128;
// The low four bits of group 70 give the dimension kind.
constexpr OdInt16 kDimensionKindBits = 0x0F;
// Written to group 71 for every dimension.
constexpr OdInt16 kMiddleCenterAttachment = 5;

// Up to four decimals, without trailing zeros.
OdString formatNumber(double value)
{
    char buffer[64];
    // Fixed notation with four decimals, so the text always contains a dot before the trimming
    // below.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 4);
    std::string text(buffer, result.ptr);
    while (text.find('.') != std::string::npos && (text.back() == '0' || text.back() == '.'))
    {
        // Stops right after the dot is removed, so zeros of the integer part survive. "10.0000"
        // becomes "10", not "1", and "2.5000" becomes "2.5".
        const bool dot = text.back() == '.';
        text.pop_back();
        if (dot)
            break;
    }
    // A small negative value such as -0.00001 formats as "-0.0000" and trims to "-0". It is shown
    // as "0".
    if (text == "-0")
        text = "0";
    return OdString(text.c_str());
}
} // namespace

OdDbDimension::OdDbDimension(OdDbDimensionImpl* impl) : OdDbEntity(impl)
{
}

OdDbDimensionImpl* OdDbDimension::dimensionImpl() const
{
    // The cast holds because the constructor only accepts an OdDbDimensionImpl.
    return static_cast<OdDbDimensionImpl*>(m_pImpl);
}

OdRxClass* OdDbDimension::classForDxfType(int dimensionType)
{
    // Masking drops flag bits, so 160 (32 plus 128) is a rotated dimension and 129 an aligned one.
    switch (dimensionType & 0x0F)
    {
    case 0: return OdDbRotatedDimension::desc();
    case 1: return OdDbAlignedDimension::desc();
    case 5: return OdDb3PointAngularDimension::desc();
    default: return nullptr;
    }
}

void OdDbDimension::setDatabaseDefaults(OdDbDatabase*)
{
    assertWriteEnabled();
    OdDbDimensionImpl* data = dimensionImpl();
    // A default-constructed impl supplies the values. Only display properties and the style name
    // are copied; geometry, text and block stay as they are.
    const OdDbDimensionImpl defaults;
    data->m_color = defaults.m_color;
    data->m_layer = defaults.m_layer;
    data->m_linetype = defaults.m_linetype;
    data->m_linetypeScale = defaults.m_linetypeScale;
    data->m_lineWeight = defaults.m_lineWeight;
    data->m_transparency = defaults.m_transparency;
    data->m_dimStyleName = defaults.m_dimStyleName;
}

OdGeVector3d OdDbDimension::normal() const
{
    assertReadEnabled();
    return dimensionImpl()->m_normal;
}

void OdDbDimension::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled();
    // A zero normal falls back to the Z axis; any other normal is stored at unit length.
    dimensionImpl()->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}

OdGePoint3d OdDbDimension::textPosition() const
{
    assertReadEnabled();
    const OdDbDimensionImpl* data = dimensionImpl();
    // The stored position is used when the text was placed by hand, or while the definition points
    // are still those read from a file. Otherwise the default layout is rebuilt on every call.
    if (data->m_userTextPosition || isAsRead())
        return data->m_textPosition;
    OdDbDimensionGraphics graphics;
    buildGraphics(graphics);
    return graphics.textPosition;
}

void OdDbDimension::keepAsRead()
{
    OdDbDimensionImpl* data = dimensionImpl();
    const std::vector<OdGePoint3d> points = definitionPoints();
    // Snapshot of the definition points. Unused slots hold the origin, and points beyond the
    // array's size are dropped.
    data->m_readPoints.fill(OdGePoint3d::kOrigin);
    std::copy_n(points.begin(), std::min(points.size(), data->m_readPoints.size()), data->m_readPoints.begin());
    data->m_keptAsRead = true;
}

bool OdDbDimension::isAsRead() const
{
    const OdDbDimensionImpl* data = dimensionImpl();
    if (!data->m_keptAsRead)
        return false;
    const std::vector<OdGePoint3d> points = definitionPoints();
    // The size check keeps std::equal inside the array. Only as many slots as there are current
    // points are compared.
    return points.size() <= data->m_readPoints.size() &&
           std::equal(points.begin(), points.end(), data->m_readPoints.begin());
}

void OdDbDimension::setTextPosition(const OdGePoint3d& position)
{
    assertWriteEnabled();
    dimensionImpl()->m_textPosition = position;
    // From now on, textPosition() returns this point and DXF output sets flag 128.
    dimensionImpl()->m_userTextPosition = true;
}

bool OdDbDimension::isUsingDefaultTextPosition() const
{
    assertReadEnabled();
    return !dimensionImpl()->m_userTextPosition;
}

void OdDbDimension::useDefaultTextPosition()
{
    assertWriteEnabled();
    dimensionImpl()->m_userTextPosition = false;
    // Clearing the as-read state as well makes textPosition() recompute, even while the points
    // still match those read.
    dimensionImpl()->m_keptAsRead = false;
}

OdString OdDbDimension::dimensionText() const
{
    assertReadEnabled();
    return dimensionImpl()->m_dimensionText;
}

void OdDbDimension::setDimensionText(const OdString& text)
{
    assertWriteEnabled();
    dimensionImpl()->m_dimensionText = text;
}

double OdDbDimension::textRotation() const
{
    assertReadEnabled();
    return dimensionImpl()->m_textRotation;
}

void OdDbDimension::setTextRotation(double angle)
{
    assertWriteEnabled();
    dimensionImpl()->m_textRotation = angle;
}

OdString OdDbDimension::dimensionStyleName() const
{
    assertReadEnabled();
    return dimensionImpl()->m_dimStyleName;
}

void OdDbDimension::setDimensionStyleName(const OdString& name)
{
    assertWriteEnabled();
    dimensionImpl()->m_dimStyleName = name;
}

OdDbObjectId OdDbDimension::dimBlockId() const
{
    assertReadEnabled();
    return dimensionImpl()->m_dimBlockId;
}

void OdDbDimension::setDimBlockId(const OdDbObjectId& blockId)
{
    assertWriteEnabled();
    dimensionImpl()->m_dimBlockId = blockId;
}

OdString OdDbDimension::dimBlockName() const
{
    assertReadEnabled();
    return dimensionImpl()->m_dimBlockName;
}

void OdDbDimension::setDimBlockName(const OdString& name)
{
    assertWriteEnabled();
    dimensionImpl()->m_dimBlockName = name;
}

bool OdDbDimension::isConstraintDynamic() const
{
    assertReadEnabled();
    return dimensionImpl()->m_constraintDynamic;
}

void OdDbDimension::setConstraintDynamic(bool dynamic)
{
    assertWriteEnabled();
    dimensionImpl()->m_constraintDynamic = dynamic;
}

OdResult OdDbDimension::measurement(double& value) const
{
    assertReadEnabled();
    // The kind computes the value, and the result is always eOk.
    value = computeMeasurement();
    return eOk;
}

double OdDbDimension::getMeasurement() const
{
    double value = 0.0;
    measurement(value);
    return value;
}

OdString OdDbDimension::displayText() const
{
    const OdString& text = dimensionImpl()->m_dimensionText;
    // Only an empty text or exactly "<>" shows the measurement. Text that merely contains "<>" is
    // shown as it stands.
    if (!text.isEmpty() && text != L"<>")
        return text;
    // Angular kind (type 5): radians become degrees with a degree sign, so π/2 shows as "90°".
    if (dxfDimensionType() == 5)
        return formatNumber(computeMeasurement() * 180.0 / OdaPI) + OdString(L"\u00B0");
    return formatNumber(computeMeasurement());
}

double OdDbDimension::arrowSize()
{
    // Fixed size, not taken from the dimension style.
    return 0.18;
}

double OdDbDimension::textHeight()
{
    return 0.18;
}

// No-op default for kinds that keep nothing but points.
void OdDbDimension::transformKindData(const OdGeMatrix3d&, const OdGeVector3d&)
{
}

OdResult OdDbDimension::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbDimensionImpl* data = dimensionImpl();
    const OdGeVector3d oldNormal = data->m_normal;
    const OdGeVector3d normal = OdDbEntityGeometry::transformedNormal(transform, oldNormal);
    // A transform that collapses the normal returns eNotApplicable before anything changes.
    if (normal.isZeroLength())
        return eNotApplicable;
    std::vector<OdGePoint3d> points = definitionPoints();
    for (OdGePoint3d& point : points)
        point.transformBy(transform);
    setDefinitionPoints(points);
    data->m_textPosition.transformBy(transform);
    // The text direction is taken from the old normal before it is replaced. It is transformed and
    // then re-measured as an angle in the new normal's plane. A zero rotation stays zero and
    // follows the default direction.
    OdGeVector3d textDirection = OdDbEntityGeometry::ocsDirection(oldNormal, data->m_textRotation);
    textDirection.transformBy(transform);
    data->m_normal = normal;
    if (data->m_textRotation != 0.0)
        data->m_textRotation = OdDbEntityGeometry::ocsAngle(normal, textDirection);
    // Runs after the normal is updated, and gets the old normal to map the kind's angles.
    transformKindData(transform, oldNormal);
    return eOk;
}

OdResult OdDbDimension::subGetGeomExtents(OdGeExtents3d& extents) const
{
    OdGeExtents3d box;
    // The box covers the definition points, the drawn lines and arcs, and the text position as a
    // point only, not the text's size.
    for (const OdGePoint3d& point : definitionPoints())
        box.addPoint(point);
    OdDbDimensionGraphics graphics;
    buildGraphics(graphics);
    for (const auto& line : graphics.lines)
        box.addPoint(line[0]).addPoint(line[1]);
    for (const OdGeCircArc3d& arc : graphics.arcs)
        box.addExt(arc.geomExtents());
    box.addPoint(textPosition());
    extents = box;
    return eOk;
}

OdResult OdDbDimension::subGetStretchPoints(OdGePoint3dArray& points) const
{
    // Appends to whatever the array already holds.
    for (const OdGePoint3d& point : definitionPoints())
        points.append(point);
    return eOk;
}

OdResult OdDbDimension::subMoveStretchPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    std::vector<OdGePoint3d> points = definitionPoints();
    // Every index is checked before anything moves, so a bad index leaves the dimension unchanged.
    for (int index : indices)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= points.size())
            return eInvalidIndex;
    }
    bool everyPoint = true;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // Each point moves at most once, even when its index is listed twice.
        if (indices.contains(static_cast<int>(i)))
            points[i] += offset;
        else
            everyPoint = false;
    }
    setDefinitionPoints(points);
    // The text follows only when every definition point moved. With three points, indices {0,1,2}
    // move the text too, while {0} leaves it.
    if (everyPoint)
        dimensionImpl()->m_textPosition += offset;
    return eOk;
}

OdResult OdDbDimension::subGetGripPoints(OdGePoint3dArray& points) const
{
    subGetStretchPoints(points);
    points.append(textPosition());
    return eOk;
}

OdResult OdDbDimension::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    // The text grip comes after the definition points. With three points, indices 0–2 are points
    // and 3 is the text.
    const int textIndex = static_cast<int>(definitionPoints().size());
    OdArray<int> pointIndices;
    for (int index : indices)
    {
        if (index < 0 || index > textIndex)
            return eInvalidIndex;
        if (index < textIndex)
            pointIndices.append(index);
    }
    if (indices.contains(textIndex))
    {
        OdDbDimensionImpl* data = dimensionImpl();
        // Starts from the current position, which may be the computed default, then marks it
        // user-placed. The text then stops following the default layout.
        data->m_textPosition = textPosition() + offset;
        data->m_userTextPosition = true;
    }
    // Stretching runs only when some definition point was selected.
    return pointIndices.isEmpty() ? eOk : subMoveStretchPointsAt(pointIndices, offset);
}

OdResult OdDbDimension::subExplode(OdRxObjectPtrArray& entitySet) const
{
    OdDbDimensionGraphics graphics;
    buildGraphics(graphics);
    const OdDbDimensionImpl* data = dimensionImpl();
    for (const auto& segment : graphics.lines)
    {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setPropertiesFrom(this);
        line->setStartPoint(segment[0]);
        line->setEndPoint(segment[1]);
        // Each line gets the dimension's properties and normal.
        line->setNormal(data->m_normal);
        entitySet.append(OdRxObjectPtr(line.get()));
    }
    for (const OdGeCircArc3d& geArc : graphics.arcs)
    {
        OdDbArcPtr arc = OdDbArc::createObject();
        arc->setPropertiesFrom(this);
        arc->setFromGeArc(geArc);
        entitySet.append(OdRxObjectPtr(arc.get()));
    }
    for (const auto& arrow : graphics.arrows)
    {
        OdDbHatchPtr head = OdDbHatch::createObject();
        head->setPropertiesFrom(this);
        head->setNormal(data->m_normal);
        OdGePoint2dArray corners;
        for (const OdGePoint3d& corner : arrow)
        {
            const OdGePoint3d ocs = OdDbEntityGeometry::worldToOcs(data->m_normal, corner);
            corners.append(OdGePoint2d(ocs.x, ocs.y));
            head->setElevation(ocs.z);
        }
        head->appendLoop(OdDbHatch::kExternal, corners);
        entitySet.append(OdRxObjectPtr(head.get()));
    }
    return eOk;
}

bool OdDbDimension::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    OdDbDimensionGraphics graphics;
    buildGraphics(graphics);
    OdGiWorldGeometry& geometry = worldDraw->geometry();
    for (const auto& line : graphics.lines)
        geometry.polyline(2, line.data());
    for (const OdGeCircArc3d& arc : graphics.arcs)
        geometry.circularArc(arc.center(), arc.radius(), arc.normal(), arc.startPoint() - arc.center(),
                             arc.endAng() - arc.startAng());
    OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
    // The fill mode is saved and restored, so only the arrows are drawn filled.
    const OdGiFillType previousFill = traits.fillType();
    traits.setFillType(kOdGiFillAlways);
    for (const auto& arrow : graphics.arrows)
        geometry.polygon(3, arrow.data());
    traits.setFillType(previousFill);
    const OdDbDimensionImpl* data = dimensionImpl();
    OdGeVector3d direction = graphics.textDirection;
    // A non-zero rotation overrides the direction of the default layout.
    if (data->m_textRotation != 0.0)
        direction = OdDbEntityGeometry::ocsDirection(data->m_normal, data->m_textRotation);
    geometry.text(textPosition(), data->m_normal, direction, textHeight(), 1.0, 0.0, displayText());
    return true;
}

OdResult OdDbDimension::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult result = OdDbEntity::dwgInFields(filer);
    // If the entity fields fail, reading stops before the dimension fields.
    if (result != eOk)
        return result;
    // One field routine serves both reading and writing, so both directions file the same fields
    // in the same order.
    OdDbDimensionImpl::fileFields(OdDbDwgFields::Reader(filer), *dimensionImpl());
    return eOk;
}

void OdDbDimension::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    OdDbDimensionImpl::fileFields(OdDbDwgFields::Writer(filer), *dimensionImpl());
}

OdResult OdDbDimension::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    // The AcDbDimension subclass marker is required; without it the read fails with
    // eBadDxfSequence.
    if (!filer->atSubclassData(L"AcDbDimension"))
        return eBadDxfSequence;
    OdDbDimensionImpl* data = dimensionImpl();
    OdGePoint3d definitionPoint;
    // Points are kept in locals and applied after the loop. The text position is in object
    // coordinates and needs the normal, whose group may come later.
    OdGePoint3d ocsTextPosition;
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        case 2: data->m_dimBlockName = filer->rdString(); break;
        case 3: data->m_dimStyleName = filer->rdString(); break;
        case 10: definitionPoint = filer->rdPoint3d(); break;
        case 11: ocsTextPosition = filer->rdPoint3d(); break;
        case 70:
        {
            const OdInt16 flags = filer->rdInt16();
            data->m_userTextPosition = (flags & kUserTextPositionFlag) != 0;
            // Group 70 is split. For example, 161 (128 + 32 + 1) gives a user-placed text with 32
            // preserved for writing back, while the kind bits are dropped.
            data->m_dxfFlags = static_cast<OdInt16>(flags & ~(kDimensionKindBits | kUserTextPositionFlag));
            break;
        }
        case 1: data->m_dimensionText = filer->rdString(); break;
        case 53: data->m_textRotation = filer->rdAngle(); break;
        case 210: data->m_normal = filer->rdVector3d().normal(); break;
        default: break; // measurement, attachment, spacing and the other display settings
        }
    });
    // A missing or zero normal becomes the Z axis before it is used for the text position.
    if (data->m_normal.isZeroLength())
        data->m_normal = OdGeVector3d::kZAxis;
    data->m_textPosition = OdDbEntityGeometry::ocsToWorld(data->m_normal, ocsTextPosition);
    // The raw group 10 point is kept so it can be written back while the points stay as read. The
    // kind interprets the point itself.
    data->m_readDefinitionPoint = definitionPoint;
    setDxfDefinitionPoint(definitionPoint);
    return eOk;
}

void OdDbDimension::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbDimensionImpl* data = dimensionImpl();
    filer->wrSubclassMarker(L"AcDbDimension");
    OdString blockName = data->m_dimBlockName;
    // A name taken from the block id wins when the block opens. Otherwise the name read from the
    // file is used, and an empty name omits group 2.
    if (!data->m_dimBlockId.isNull())
    {
        const OdSmartPtr<OdDbSymbolTableRecord> block = OdDbSymbolTableRecord::cast(data->m_dimBlockId.openObject());
        if (!block.isNull())
            blockName = block->getName();
    }
    if (!blockName.isEmpty())
        filer->wrString(2, blockName);
    // While the points are as read, the original group 10 point is written unchanged instead of
    // the kind's recomputed one.
    filer->wrPoint3d(10, isAsRead() ? data->m_readDefinitionPoint : dxfDefinitionPoint());
    filer->wrPoint3d(11, OdDbEntityGeometry::worldToOcs(data->m_normal, textPosition()));
    // The flags are rebuilt as the kind, plus the preserved bits, plus 128 when the text is
    // user-placed.
    filer->wrInt16(70, static_cast<OdInt16>(dxfDimensionType() | data->m_dxfFlags |
                                            (data->m_userTextPosition ? kUserTextPositionFlag : 0)));
    filer->wrInt16(71, kMiddleCenterAttachment);
    // The measurement is recomputed on each write; it is not stored.
    filer->wrDouble(42, computeMeasurement());
    if (!data->m_dimensionText.isEmpty())
        filer->wrString(1, data->m_dimensionText);
    // Groups 53 and 210 are omitted at their defaults. The style name in group 3 is always
    // written, even when empty.
    if (data->m_textRotation != 0.0)
        filer->wrAngle(53, data->m_textRotation);
    if (data->m_normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, data->m_normal);
    filer->wrString(3, data->m_dimStyleName);
}
