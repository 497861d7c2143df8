// Point entities: transforms, stretching, drawing and filing.
#include "entities/OdDbPoint.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbPointImpl.h"
#include "ge/OdGeExtents3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

// Registers OdDbPoint under OdDbEntity with the DXF name POINT; the lambda is the factory that
// creates a new point wrapped in an OdRxObjectPtr.
OD_RX_DEFINE_MEMBERS_EX(OdDbPoint, OdDbEntity, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbPoint, kOdRxObjAttach); },
                        0, 0, 0, L"POINT", OdString(), 0)

OdDbPoint::OdDbPoint() : OdDbEntity(new OdDbPointImpl)
{
}

// Delegates to the default constructor so the impl exists before the position is stored; no
// open-for-write check runs here.
OdDbPoint::OdDbPoint(const OdGePoint3d& position) : OdDbPoint()
{
    impl()->m_position = position;
}

OdDbPointImpl* OdDbPoint::impl() const
{
    return static_cast<OdDbPointImpl*>(m_pImpl);
}

OdGePoint3d OdDbPoint::position() const
{
    assertReadEnabled();
    return impl()->m_position;
}

void OdDbPoint::setPosition(const OdGePoint3d& position)
{
    assertWriteEnabled();
    impl()->m_position = position;
}

OdGeVector3d OdDbPoint::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

void OdDbPoint::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled();
    // A zero-length normal falls back to the Z axis and any other is scaled to unit length, so the
    // OCS helpers receive a usable unit normal.
    impl()->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}

double OdDbPoint::thickness() const
{
    assertReadEnabled();
    return impl()->m_thickness;
}

void OdDbPoint::setThickness(double thickness)
{
    assertWriteEnabled();
    impl()->m_thickness = thickness;
}

double OdDbPoint::ecsRotation() const
{
    assertReadEnabled();
    return impl()->m_ecsRotation;
}

void OdDbPoint::setEcsRotation(double angle)
{
    assertWriteEnabled();
    impl()->m_ecsRotation = angle;
}

OdResult OdDbPoint::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbPointImpl* data = impl();
    // Everything derived from the old normal is taken before m_normal changes: the new normal
    // here, the old OCS X axis (then carried through the transform like any other vector), and the
    // thickness scale below, which also reads the old normal.
    const OdGeVector3d normal = OdDbEntityGeometry::transformedNormal(transform, data->m_normal);
    OdGeVector3d xAxis = OdDbEntityGeometry::ocsDirection(data->m_normal, data->m_ecsRotation);
    xAxis.transformBy(transform);
    data->m_position.transformBy(transform);
    // A zero-length transformed normal, as from a flattening transform, leaves normal, thickness
    // and rotation as they were; only the position has moved.
    if (!normal.isZeroLength())
    {
        data->m_thickness *= OdDbEntityGeometry::normalScale(transform, data->m_normal);
        data->m_normal = normal;
        data->m_ecsRotation = OdDbEntityGeometry::ocsAngle(normal, xAxis);
    }
    return eOk;
}

OdResult OdDbPoint::subGetGeomExtents(OdGeExtents3d& extents) const
{
    extents = OdGeExtents3d(impl()->m_position, impl()->m_position);
    return eOk;
}

OdResult OdDbPoint::subGetGripPoints(OdGePoint3dArray& points) const
{
    points.append(impl()->m_position);
    return eOk;
}

OdResult OdDbPoint::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    // Every index is checked before anything moves, so one bad index leaves the point in place; an
    // empty list is a no-op and repeated zeros move it only once.
    for (int index : indices)
    {
        if (index != 0)
            return eInvalidIndex;
    }
    if (!indices.isEmpty())
        impl()->m_position += offset;
    return eOk;
}

bool OdDbPoint::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    // Drawn as a two-point polyline whose points coincide, a segment of zero length at the
    // position.
    const OdGePoint3d points[2] = {impl()->m_position, impl()->m_position};
    worldDraw->geometry().polyline(2, points);
    return true;
}

OdResult OdDbPoint::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    OdDbPointImpl* data = impl();
    // The read order mirrors dwgOutFields exactly: position, normal, thickness, rotation; the
    // normal is taken as stored, without normalizing.
    data->m_position = filer->rdPoint3d();
    data->m_normal = filer->rdVector3d();
    data->m_thickness = filer->rdDouble();
    data->m_ecsRotation = filer->rdDouble();
    return eOk;
}

void OdDbPoint::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    const OdDbPointImpl* data = impl();
    filer->wrPoint3d(data->m_position);
    filer->wrVector3d(data->m_normal);
    filer->wrDouble(data->m_thickness);
    filer->wrDouble(data->m_ecsRotation);
}

OdResult OdDbPoint::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    // The AcDbPoint subclass marker must come next; otherwise the read stops with eBadDxfSequence.
    if (!filer->atSubclassData(L"AcDbPoint"))
        return eBadDxfSequence;
    OdDbPointImpl* data = impl();
    // Unknown group codes are skipped, and a repeated code overwrites the earlier value.
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        case 10: data->m_position = filer->rdPoint3d(); break;
        case 39: data->m_thickness = filer->rdDouble(); break;
        case 210: data->m_normal = filer->rdVector3d(); break;
        case 50: data->m_ecsRotation = filer->rdAngle(); break;
        default: break;
        }
    });
    return eOk;
}

void OdDbPoint::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbPointImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbPoint");
    filer->wrPoint3d(10, data->m_position);
    // Thickness, normal and rotation are written only when they differ from the defaults the impl
    // starts with, so a reader that never sees them ends with the same values.
    if (data->m_thickness != 0.0)
        filer->wrDouble(39, data->m_thickness);
    if (data->m_normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, data->m_normal);
    if (data->m_ecsRotation != 0.0)
        filer->wrAngle(50, data->m_ecsRotation);
}
