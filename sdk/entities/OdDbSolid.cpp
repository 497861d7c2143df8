// Solid (filled area) entities: corners in their plane, transforms, drawing and filing.
#include "entities/OdDbSolid.h"

#include "base/OdError.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbSolidImpl.h"
#include "ge/OdGeExtents3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

// Registers the SOLID class and implements a filled four-corner area whose corners are stored in
// the object coordinate system of its normal. Point accessors, grips, extents and drawn points all
// work in world coordinates. OdDbEntityGeometry's ocsToWorld and worldToOcs convert on each access
// using the stored normal, so any change of the normal must first convert the corners with the old
// one. The outline helper puts the stored corners into drawing order for extents, explosion and
// display. Filing writes the corners, the normal and the thickness after the base entity fields.
OD_RX_DEFINE_MEMBERS_EX(OdDbSolid, OdDbEntity, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbSolid, kOdRxObjAttach); },
                        0, 0, 0, L"SOLID", OdString(), 0)

namespace
{
// Shared by getPointAt and setPointAt; grip moves check the same range but answer eInvalidIndex
// instead of throwing.
void checkCorner(int index)
{
    if (index < 0 || index > 3)
        throw OdError_InvalidIndex();
}

// Maps outline positions to stored corners, with the file's corners 2 and 3 swapped round the
// outline. For corners 0 (0,0), 1 (1,0), 2 (0,1) and 3 (1,1), the outline is (0,0), (1,0), (1,1),
// (0,1): a square, not a bow tie.
constexpr int kOutlineOrder[4] = {0, 1, 3, 2};
} // namespace

OdDbSolid::OdDbSolid() : OdDbEntity(new OdDbSolidImpl)
{
}

OdDbSolid::OdDbSolid(const OdGePoint3d& pt0, const OdGePoint3d& pt1, const OdGePoint3d& pt2, const OdGePoint3d& pt3)
    : OdDbSolid()
{
    // The given world corners are converted with the Z axis normal that a new object starts with.
    const OdGePoint3d points[4] = {pt0, pt1, pt2, pt3};
    for (int i = 0; i < 4; ++i)
        impl()->m_points[i] = OdDbEntityGeometry::worldToOcs(impl()->m_normal, points[i]);
}

OdDbSolidImpl* OdDbSolid::impl() const
{
    return static_cast<OdDbSolidImpl*>(m_pImpl);
}

void OdDbSolid::getPointAt(int index, OdGePoint3d& point) const
{
    assertReadEnabled();
    checkCorner(index);
    point = OdDbEntityGeometry::ocsToWorld(impl()->m_normal, impl()->m_points[index]);
}

void OdDbSolid::setPointAt(int index, const OdGePoint3d& point)
{
    assertWriteEnabled();
    checkCorner(index);
    impl()->m_points[index] = OdDbEntityGeometry::worldToOcs(impl()->m_normal, point);
}

OdGeVector3d OdDbSolid::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

void OdDbSolid::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled();
    OdDbSolidImpl* data = impl();
    // A zero vector falls back to the Z axis; any other vector is scaled to unit length.
    const OdGeVector3d unit = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
    // Each corner goes to world coordinates with the old normal and back with the new one before
    // the normal is replaced; storing the normal first would convert with the new normal both
    // ways.
    for (OdGePoint3d& point : data->m_points)
        point = OdDbEntityGeometry::worldToOcs(unit, OdDbEntityGeometry::ocsToWorld(data->m_normal, point));
    data->m_normal = unit;
}

double OdDbSolid::thickness() const
{
    assertReadEnabled();
    return impl()->m_thickness;
}

void OdDbSolid::setThickness(double thickness)
{
    assertWriteEnabled();
    impl()->m_thickness = thickness;
}

void OdDbSolid::outline(OdGePoint3d (&points)[4]) const
{
    for (int i = 0; i < 4; ++i)
        points[i] = OdDbEntityGeometry::ocsToWorld(impl()->m_normal, impl()->m_points[kOutlineOrder[i]]);
}

OdResult OdDbSolid::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbSolidImpl* data = impl();
    // A transform that collapses the normal answers eNotApplicable before anything has been
    // changed, so the entity stays as it was.
    const OdGeVector3d normal = OdDbEntityGeometry::transformedNormal(transform, data->m_normal);
    if (normal.isZeroLength())
        return eNotApplicable;
    for (OdGePoint3d& point : data->m_points)
    {
        const OdGePoint3d world = OdDbEntityGeometry::ocsToWorld(data->m_normal, point).transformBy(transform);
        point = OdDbEntityGeometry::worldToOcs(normal, world);
    }
    // Uses the old normal, so this step and the corner loop must run before the normal is replaced
    // below.
    data->m_thickness *= OdDbEntityGeometry::normalScale(transform, data->m_normal);
    data->m_normal = normal;
    return eOk;
}

OdResult OdDbSolid::subGetGeomExtents(OdGeExtents3d& extents) const
{
    OdGePoint3d points[4];
    outline(points);
    // Starts from empty extents so only the four corners count.
    extents = OdGeExtents3d();
    for (const OdGePoint3d& point : points)
        extents.addPoint(point);
    return eOk;
}

OdResult OdDbSolid::subGetGripPoints(OdGePoint3dArray& points) const
{
    for (const OdGePoint3d& point : impl()->m_points)
        points.append(OdDbEntityGeometry::ocsToWorld(impl()->m_normal, point));
    return eOk;
}

OdResult OdDbSolid::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    // All indices are checked before any corner moves, so one bad index leaves the entity
    // unchanged; a repeated index moves its corner once for each occurrence.
    for (int index : indices)
    {
        if (index < 0 || index > 3)
            return eInvalidIndex;
    }
    OdDbSolidImpl* data = impl();
    for (int index : indices)
    {
        const OdGePoint3d world = OdDbEntityGeometry::ocsToWorld(data->m_normal, data->m_points[index]) + offset;
        data->m_points[index] = OdDbEntityGeometry::worldToOcs(data->m_normal, world);
    }
    return eOk;
}

OdResult OdDbSolid::subExplode(OdRxObjectPtrArray& entitySet) const
{
    OdGePoint3d points[4];
    outline(points);
    // All four edges are emitted, including the closing edge from corner 2 back to corner 0.
    const bool visible[4] = {true, true, true, true};
    OdDbEntityGeometry::appendEdgeLines(this, points, visible, entitySet);
    return eOk;
}

bool OdDbSolid::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    OdGePoint3d points[4];
    // Outline positions 2 and 3 hold corners 3 and 2, so the triangle test compares those two, and
    // the three points then drawn are corners 0, 1 and 3.
    outline(points);
    OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
    // The fill type is forced for this polygon and restored afterwards, so later geometry drawn
    // with the same traits is not filled.
    const OdGiFillType previousFill = traits.fillType();
    traits.setFillType(kOdGiFillAlways);
    // A triangle repeats a corner: drawn with three.
    worldDraw->geometry().polygon(points[2] == points[3] ? 3 : 4, points);
    traits.setFillType(previousFill);
    return true;
}

OdResult OdDbSolid::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    OdDbSolidImpl* data = impl();
    // The order must match dwgOutFields: four corners as stored in object coordinates, then the
    // normal, then the thickness.
    for (OdGePoint3d& point : data->m_points)
        point = filer->rdPoint3d();
    data->m_normal = filer->rdVector3d();
    data->m_thickness = filer->rdDouble();
    return eOk;
}

void OdDbSolid::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    const OdDbSolidImpl* data = impl();
    for (const OdGePoint3d& point : data->m_points)
        filer->wrPoint3d(point);
    filer->wrVector3d(data->m_normal);
    filer->wrDouble(data->m_thickness);
}

OdResult OdDbSolid::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    if (!filer->atSubclassData(L"AcDbTrace"))
        return eBadDxfSequence;
    OdDbSolidImpl* data = impl();
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        // Codes 10 to 13 fill corners 0 to 3 directly with no conversion, since the file holds
        // object coordinates.
        if (code >= 10 && code <= 13)
            data->m_points[code - 10] = filer->rdPoint3d();
        else if (code == 39)
            data->m_thickness = filer->rdDouble();
        else if (code == 210)
        {
            const OdGeVector3d normal = filer->rdVector3d();
            // A zero extrusion direction is read as the Z axis; any other is scaled to unit
            // length.
            data->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
        }
    });
    return eOk;
}

void OdDbSolid::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbSolidImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbTrace");
    for (int i = 0; i < 4; ++i)
        filer->wrPoint3d(10 + i, data->m_points[i]);
    // Thickness and normal are written only when they differ from the values a new object starts
    // with.
    if (data->m_thickness != 0.0)
        filer->wrDouble(39, data->m_thickness);
    if (data->m_normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, data->m_normal);
}
