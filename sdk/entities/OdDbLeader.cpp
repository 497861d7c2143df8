// Leader entities: vertices, transforms, drawing and filing.
#include "entities/OdDbLeader.h"

#include "base/OdError.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbCurvePath.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbLeaderImpl.h"
#include "ge/OdGeLineSeg3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

#include <algorithm>

// Registers the class under the DXF name LEADER as a kind of OdDbCurve, with a factory that
// creates an empty leader.
OD_RX_DEFINE_MEMBERS_EX(OdDbLeader, OdDbCurve, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbLeader, kOdRxObjAttach); },
                        0, 0, 0, L"LEADER", OdString(), 0)

namespace
{
// The default arrow size of the drawing format (the dimension variable DIMASZ).
constexpr double kArrowSize = 0.18;
} // namespace

// The base keeps the new OdDbLeaderImpl in m_pImpl, and every accessor reaches it through impl().
OdDbLeader::OdDbLeader() : OdDbCurve(new OdDbLeaderImpl)
{
}

OdDbLeaderImpl* OdDbLeader::impl() const
{
    // The static_cast relies on the constructor having installed an OdDbLeaderImpl.
    return static_cast<OdDbLeaderImpl*>(m_pImpl);
}

int OdDbLeader::numVertices() const
{
    assertReadEnabled();
    return static_cast<int>(impl()->m_vertices.size());
}

OdGePoint3d OdDbLeader::vertexAt(int index) const
{
    assertReadEnabled();
    // numVertices asserts read access again. An index equal to the count is already out of range.
    if (index < 0 || index >= numVertices())
        throw OdError_InvalidIndex();
    return impl()->m_vertices[index];
}

void OdDbLeader::appendVertex(const OdGePoint3d& point)
{
    assertWriteEnabled();
    // Duplicate or coincident points are accepted. A zero-length first segment later suppresses
    // the arrowhead.
    impl()->m_vertices.push_back(point);
}

bool OdDbLeader::hasArrowHead() const
{
    assertReadEnabled();
    return impl()->m_arrowHead;
}

void OdDbLeader::enableArrowHead()
{
    assertWriteEnabled();
    impl()->m_arrowHead = true;
}

void OdDbLeader::disableArrowHead()
{
    assertWriteEnabled();
    impl()->m_arrowHead = false;
}

bool OdDbLeader::isSplined() const
{
    assertReadEnabled();
    // Only path type 1 counts as splined; any other stored value reads as straight.
    return impl()->m_pathType == 1;
}

void OdDbLeader::setToSplineLeader()
{
    assertWriteEnabled();
    impl()->m_pathType = 1;
}

void OdDbLeader::setToStraightLeader()
{
    assertWriteEnabled();
    impl()->m_pathType = 0;
}

OdString OdDbLeader::dimensionStyleName() const
{
    assertReadEnabled();
    return impl()->m_dimensionStyle;
}

void OdDbLeader::setDimensionStyleName(const OdString& name)
{
    assertWriteEnabled();
    impl()->m_dimensionStyle = name;
}

OdDbObjectId OdDbLeader::annotationObjId() const
{
    assertReadEnabled();
    return impl()->m_annotation;
}

void OdDbLeader::attachAnnotation(const OdDbObjectId& annotationId)
{
    assertWriteEnabled();
    // The id is stored as given, without a check that it names an annotation.
    impl()->m_annotation = annotationId;
}

OdGeVector3d OdDbLeader::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

void OdDbLeader::getCurvePath(OdDbCurvePath& path) const
{
    const std::vector<OdGePoint3d>& points = impl()->m_vertices;
    // Segment i - 1 joins vertices i - 1 and i over parameters i - 1 to i, so three vertices span
    // parameters 0 to 2. Fewer than two vertices add no segment.
    for (std::size_t i = 1; i < points.size(); ++i)
        path.append(OdGeLineSeg3d(points[i - 1], points[i]), i - 1.0, static_cast<double>(i));
    path.setExtendsEndSegments(true);
}

OdResult OdDbLeader::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbLeaderImpl* data = impl();
    // The normal is checked before anything changes. A transform that collapses it returns
    // eNotApplicable and leaves the leader as it was.
    const OdGeVector3d normal = OdDbEntityGeometry::transformedNormal(transform, data->m_normal);
    if (normal.isZeroLength())
        return eNotApplicable;
    // The scale is taken against the old normal, so it must come before m_normal is replaced at
    // the end.
    const double scale = OdDbEntityGeometry::planeScale(transform, data->m_normal);
    for (OdGePoint3d& point : data->m_vertices)
        point.transformBy(transform);
    data->m_horizontalDirection.transformBy(transform);
    // A degenerate direction is left at zero length rather than normalized.
    if (!data->m_horizontalDirection.isZeroLength())
        data->m_horizontalDirection.normalize();
    data->m_blockOffset.transformBy(transform);
    data->m_annotationOffset.transformBy(transform);
    // Text height and width are lengths in the leader's plane, so they follow its scale: a uniform
    // doubling doubles both.
    data->m_textHeight *= scale;
    data->m_textWidth *= scale;
    data->m_normal = normal;
    return eOk;
}

OdResult OdDbLeader::subGetGripPoints(OdGePoint3dArray& points) const
{
    // Grip points are appended after whatever the array holds, in vertex order, so grip index i is
    // vertex i.
    for (const OdGePoint3d& point : impl()->m_vertices)
        points.append(point);
    return eOk;
}

OdResult OdDbLeader::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    std::vector<OdGePoint3d>& points = impl()->m_vertices;
    // All indices are checked before any move, so one bad index leaves every vertex in place. A
    // repeated index moves its vertex twice.
    for (int index : indices)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= points.size())
            return eInvalidIndex;
    }
    for (int index : indices)
        points[index] += offset;
    return eOk;
}

bool OdDbLeader::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    const OdDbLeaderImpl* data = impl();
    const std::vector<OdGePoint3d>& points = data->m_vertices;
    // Fewer than two vertices draw nothing but still report success.
    if (points.size() < 2)
        return true;
    // The vertices go out as one straight polyline, also for splined leaders.
    worldDraw->geometry().polyline(static_cast<OdUInt32>(points.size()), points.data());
    const OdGeVector3d first = points[1] - points[0];
    // A zero-length first segment has no direction, so no head is drawn and normal() is never
    // called on it.
    if (!data->m_arrowHead || first.isZeroLength())
        return true;
    // A filled head at the first vertex, of the size dimensions draw theirs (no longer than the
    // first segment).
    const OdGeVector3d back = first.normal() * std::min(kArrowSize, first.length());
    // The cross product with the unit normal is perpendicular to the segment and a sixth of the
    // head's length. A 0.18 head is therefore 0.06 wide at its base, and a first segment of 0.1
    // shortens the head to 0.1.
    const OdGeVector3d side = data->m_normal.crossProduct(back) / 6.0;
    const OdGePoint3d head[3] = {points[0], points[0] + back + side, points[0] + back - side};
    OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
    // The fill type is saved and restored so that only the head is filled and later geometry keeps
    // its setting.
    const OdGiFillType previousFill = traits.fillType();
    traits.setFillType(kOdGiFillAlways);
    worldDraw->geometry().polygon(3, head);
    traits.setFillType(previousFill);
    return true;
}

OdResult OdDbLeader::dwgInFields(OdDbDwgFiler* filer)
{
    // Base fields come first; a failure there is returned before any leader field is read.
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    // Fields are read in exactly the order dwgOutFields writes them.
    OdDbLeaderImpl* data = impl();
    data->m_dimensionStyle = filer->rdString();
    data->m_arrowHead = filer->rdBool();
    data->m_pathType = filer->rdInt16();
    data->m_annotationType = filer->rdInt16();
    data->m_hookLineDirection = filer->rdInt16();
    data->m_hookLine = filer->rdInt16();
    data->m_textHeight = filer->rdDouble();
    data->m_textWidth = filer->rdDouble();
    // The vertex count precedes the vertices. A zero or negative count leaves the list empty.
    const OdInt32 count = filer->rdInt32();
    data->m_vertices.clear();
    for (OdInt32 i = 0; i < count; ++i)
        data->m_vertices.push_back(filer->rdPoint3d());
    data->m_color = filer->rdInt16();
    data->m_annotation = filer->rdSoftPointerId();
    data->m_normal = filer->rdVector3d();
    data->m_horizontalDirection = filer->rdVector3d();
    data->m_blockOffset = filer->rdVector3d();
    data->m_annotationOffset = filer->rdVector3d();
    return eOk;
}

void OdDbLeader::dwgOutFields(OdDbDwgFiler* filer) const
{
    // The order here must match dwgInFields field for field.
    OdDbEntity::dwgOutFields(filer);
    const OdDbLeaderImpl* data = impl();
    filer->wrString(data->m_dimensionStyle);
    filer->wrBool(data->m_arrowHead);
    filer->wrInt16(data->m_pathType);
    filer->wrInt16(data->m_annotationType);
    filer->wrInt16(data->m_hookLineDirection);
    filer->wrInt16(data->m_hookLine);
    filer->wrDouble(data->m_textHeight);
    filer->wrDouble(data->m_textWidth);
    filer->wrInt32(static_cast<OdInt32>(data->m_vertices.size()));
    for (const OdGePoint3d& point : data->m_vertices)
        filer->wrPoint3d(point);
    filer->wrInt16(data->m_color);
    filer->wrSoftPointerId(data->m_annotation);
    filer->wrVector3d(data->m_normal);
    filer->wrVector3d(data->m_horizontalDirection);
    filer->wrVector3d(data->m_blockOffset);
    filer->wrVector3d(data->m_annotationOffset);
}

OdResult OdDbLeader::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    // The leader's items must sit in the AcDbLeader subclass section.
    if (!filer->atSubclassData(L"AcDbLeader"))
        return eBadDxfSequence;
    OdDbLeaderImpl* data = impl();
    // Vertices are cleared first because each 10 appends. The other fields are only overwritten
    // when their code appears.
    data->m_vertices.clear();
    // The vertex count (76) is implied by the vertices.
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        case 3: data->m_dimensionStyle = filer->rdString(); break;
        case 71: data->m_arrowHead = filer->rdInt16() != 0; break;
        case 72: data->m_pathType = filer->rdInt16(); break;
        case 73: data->m_annotationType = filer->rdInt16(); break;
        case 74: data->m_hookLineDirection = filer->rdInt16(); break;
        case 75: data->m_hookLine = filer->rdInt16(); break;
        case 40: data->m_textHeight = filer->rdDouble(); break;
        case 41: data->m_textWidth = filer->rdDouble(); break;
        case 10: data->m_vertices.push_back(filer->rdPoint3d()); break;
        case 77: data->m_color = filer->rdInt16(); break;
        case 340: data->m_annotation = filer->rdObjectId(); break;
        case 210: data->m_normal = filer->rdVector3d(); break;
        case 211: data->m_horizontalDirection = filer->rdVector3d(); break;
        case 212: data->m_blockOffset = filer->rdVector3d(); break;
        case 213: data->m_annotationOffset = filer->rdVector3d(); break;
        default: break;
        }
    });
    // A missing or zero normal falls back to the Z axis; any other normal is brought to unit
    // length.
    if (data->m_normal.isZeroLength())
        data->m_normal = OdGeVector3d::kZAxis;
    data->m_normal.normalize();
    return eOk;
}

void OdDbLeader::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbLeaderImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbLeader");
    filer->wrString(3, data->m_dimensionStyle);
    filer->wrInt16(71, data->m_arrowHead ? 1 : 0);
    filer->wrInt16(72, data->m_pathType);
    filer->wrInt16(73, data->m_annotationType);
    filer->wrInt16(74, data->m_hookLineDirection);
    filer->wrInt16(75, data->m_hookLine);
    filer->wrDouble(40, data->m_textHeight);
    filer->wrDouble(41, data->m_textWidth);
    // The count is written for readers that expect it; dxfInFields ignores it.
    filer->wrInt16(76, static_cast<OdInt16>(data->m_vertices.size()));
    for (const OdGePoint3d& point : data->m_vertices)
        filer->wrPoint3d(10, point);
    // Colour 256 is not written, and dxfInFields then leaves m_color unchanged. A null annotation
    // is likewise left out.
    if (data->m_color != 256)
        filer->wrInt16(77, data->m_color);
    if (!data->m_annotation.isNull())
        filer->wrObjectId(340, data->m_annotation);
    filer->wrVector3d(210, data->m_normal);
    filer->wrVector3d(211, data->m_horizontalDirection);
    filer->wrVector3d(212, data->m_blockOffset);
    filer->wrVector3d(213, data->m_annotationOffset);
}
