// Circle entities: geometry, transforms (with the ellipse fallback), grips, drawing and filing.
#include "entities/OdDbCircle.h"

#include "db/OdDbDwgFields.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbCircleImpl.h"
#include "entities/OdDbCurvePath.h"
#include "entities/OdDbEllipse.h"
#include "entities/OdDbEntityGeometry.h"
#include "ge/OdGeCircArc3d.h"
#include "ge/OdGeEllipArc3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

// Registers circles as "CIRCLE" and implements them over an OdDbCircleImpl holding a world centre,
// a radius, a unit normal and a thickness. geCircle builds a full circular arc from the data.
// getCurvePath gives that arc to the OdDbCurve queries, and the transforms map it. Binary filing
// uses the impl's single field list. DXF writes the centre in object coordinates and converts it
// back on reading, only after the normal is known.
OD_RX_DEFINE_MEMBERS_EX(OdDbCircle, OdDbCurve,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbCircle, kOdRxObjAttach); }, 0, 0, 0,
                        L"CIRCLE", OdString(), 0)

namespace
{
// Starting the arc on ocsXAxis with a sweep of 0 to 2*pi makes the parameter the angle from the
// object X axis.
OdGeCircArc3d geCircle(const OdDbCircleImpl* data)
{
    return OdGeCircArc3d(data->m_center, data->m_normal, OdDbEntityGeometry::ocsXAxis(data->m_normal),
                         data->m_radius, 0.0, Oda2PI);
}
} // namespace

OdDbCircle::OdDbCircle() : OdDbCurve(new OdDbCircleImpl)
{
}

OdDbCircle::OdDbCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) : OdDbCircle()
{
    impl()->m_center = center;
    impl()->m_radius = radius;
    // A zero normal falls back to the Z axis; any other normal is normalised, so the object
    // coordinate conversions always get a unit vector.
    impl()->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}

OdDbCircleImpl* OdDbCircle::impl() const
{
    return static_cast<OdDbCircleImpl*>(m_pImpl);
}

OdGePoint3d OdDbCircle::center() const
{
    assertReadEnabled();
    return impl()->m_center;
}

void OdDbCircle::setCenter(const OdGePoint3d& center)
{
    assertWriteEnabled();
    impl()->m_center = center;
}

double OdDbCircle::radius() const
{
    assertReadEnabled();
    return impl()->m_radius;
}

void OdDbCircle::setRadius(double radius)
{
    assertWriteEnabled();
    impl()->m_radius = radius;
}

OdGeVector3d OdDbCircle::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

void OdDbCircle::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled();
    impl()->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}

double OdDbCircle::thickness() const
{
    assertReadEnabled();
    return impl()->m_thickness;
}

void OdDbCircle::setThickness(double thickness)
{
    assertWriteEnabled();
    impl()->m_thickness = thickness;
}

void OdDbCircle::getCurvePath(OdDbCurvePath& path) const
{
    path.append(geCircle(impl()), 0.0, Oda2PI);
}

OdResult OdDbCircle::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbCircleImpl* data = impl();
    OdGeCircArc3d circle = geCircle(data);
    // If circle.transformBy fails, the circle cannot stay circular, and the circle is left
    // unchanged.
    if (!circle.transformBy(transform))
        return eNotApplicable;
    // The thickness factor is computed against the old normal, so it must run before m_normal is
    // overwritten.
    data->m_thickness *= OdDbEntityGeometry::normalScale(transform, data->m_normal);
    data->m_center = circle.center();
    data->m_radius = circle.radius();
    data->m_normal = circle.normal();
    return eOk;
}

OdResult OdDbCircle::subGetTransformedCopy(const OdGeMatrix3d& transform, OdSmartPtr<OdDbEntity>& copy) const
{
    OdGeCircArc3d circle = geCircle(impl());
    // When the circle maps to a circle, the base class makes the copy.
    if (circle.transformBy(transform))
        return OdDbCurve::subGetTransformedCopy(transform, copy);
    // Otherwise the copy becomes an ellipse with this entity's properties. set takes the major
    // axis scaled to majorRadius and the ratio of minor to major radius, e.g. radii 4 and 2 give a
    // ratio of 0.5.
    OdGeEllipArc3d ellipse(geCircle(impl()));
    if (!ellipse.transformBy(transform))
        return eNotApplicable;
    OdSmartPtr<OdDbEllipse> result = OdDbEllipse::createObject();
    result->setPropertiesFrom(this);
    result->set(ellipse.center(), ellipse.normal(), ellipse.majorAxis() * ellipse.majorRadius(),
                ellipse.minorRadius() / ellipse.majorRadius(), ellipse.startAng(), ellipse.endAng());
    copy = result;
    return eOk;
}

OdResult OdDbCircle::subGetStretchPoints(OdGePoint3dArray& points) const
{
    points.append(impl()->m_center);
    return eOk;
}

OdResult OdDbCircle::subMoveStretchPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    // An index other than 0 rejects the whole call before the centre moves.
    for (int index : indices)
    {
        if (index != 0)
            return eInvalidIndex;
    }
    // An empty index list changes nothing, and repeated zeros move the centre only once.
    if (!indices.isEmpty())
        impl()->m_center += offset;
    return eOk;
}

OdResult OdDbCircle::subGetGripPoints(OdGePoint3dArray& points) const
{
    const OdDbCircleImpl* data = impl();
    points.append(data->m_center);
    // Grips 1 to 4 sit one radius from the centre at angles 0, pi/2, pi and 3*pi/2 from the object
    // X axis.
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        points.append(data->m_center +
                      OdDbEntityGeometry::ocsDirection(data->m_normal, quadrant * OdaPI2) * data->m_radius);
    return eOk;
}

OdResult OdDbCircle::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    for (int index : indices)
    {
        if (index < 0 || index > 4)
            return eInvalidIndex;
    }
    OdDbCircleImpl* data = impl();
    // When the centre grip is among the indices, the whole circle moves and any quadrant indices
    // are ignored.
    if (indices.contains(0))
    {
        data->m_center += offset;
        return eOk;
    }
    if (indices.isEmpty())
        return eOk;
    // Only the first index is used; index 2 takes the quadrant at pi/2.
    const int quadrant = indices[0] - 1;
    const OdGePoint3d moved =
        data->m_center + OdDbEntityGeometry::ocsDirection(data->m_normal, quadrant * OdaPI2) * data->m_radius + offset;
    OdGeVector3d radial = moved - data->m_center;
    // The moved grip is projected into the circle's plane, so motion along the normal does not
    // change the radius. For example, radius 1, normal Z, grip 1 moved by (1, 0, 5) gives radius
    // 2.
    radial -= data->m_normal * radial.dotProduct(data->m_normal);
    data->m_radius = radial.length();
    return eOk;
}

bool OdDbCircle::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    worldDraw->geometry().circle(impl()->m_center, impl()->m_radius, impl()->m_normal);
    return true;
}

OdResult OdDbCircle::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    // The entity's fields come first, and a failure there returns before any circle field is read.
    OdDbCircleImpl::fileFields(OdDbDwgFields::Reader(filer), *impl());
    return eOk;
}

void OdDbCircle::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    OdDbCircleImpl::fileFields(OdDbDwgFields::Writer(filer), *impl());
}

OdResult OdDbCircle::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    // Without the AcDbCircle subclass marker, reading stops with eBadDxfSequence.
    if (!filer->atSubclassData(L"AcDbCircle"))
        return eBadDxfSequence;
    OdDbCircleImpl* data = impl();
    OdGePoint3d ocsCenter;
    // The centre is held in object coordinates until all items are read, because 210 may follow 10
    // and the conversion needs the final normal.
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        case 39: data->m_thickness = filer->rdDouble(); break;
        case 10: ocsCenter = filer->rdPoint3d(); break;
        case 40: data->m_radius = filer->rdDouble(); break;
        case 210: data->m_normal = filer->rdVector3d().normal(); break;
        default: break;
        }
    });
    // A zero normal read from the file is replaced by the Z axis before it converts the centre.
    if (data->m_normal.isZeroLength())
        data->m_normal = OdGeVector3d::kZAxis;
    data->m_center = OdDbEntityGeometry::ocsToWorld(data->m_normal, ocsCenter);
    return eOk;
}

void OdDbCircle::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbCircleImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbCircle");
    // Thickness 0 and the Z-axis normal are left out, and reading then keeps the impl's defaults
    // of 0 and the Z axis.
    if (data->m_thickness != 0.0)
        filer->wrDouble(39, data->m_thickness);
    // The centre is written in the normal's object coordinates, the inverse of the conversion done
    // on reading.
    filer->wrPoint3d(10, OdDbEntityGeometry::worldToOcs(data->m_normal, data->m_center));
    filer->wrDouble(40, data->m_radius);
    if (data->m_normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, data->m_normal);
}
