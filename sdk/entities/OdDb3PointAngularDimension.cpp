// Three-point angular dimensions: definition points, measured angle, layout and filing.
#include "entities/OdDb3PointAngularDimension.h"

#include "db/OdDbDxfFiler.h"
#include "entities/OdDbDimensionImpl.h"
#include "entities/OdDbEntityGeometry.h"
#include "ge/OdGeArcGeometry.h"
#include "rx/OdRxClass.h"

#include <cmath>

// Registers the class under the DXF name DIMENSION with a creator that hands a new object to the
// smart pointer with kOdRxObjAttach.
OD_RX_DEFINE_MEMBERS_EX(OdDb3PointAngularDimension, OdDbDimension,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDb3PointAngularDimension, kOdRxObjAttach); },
                        0, 0, 0, L"DIMENSION", OdString(), 0)

OdDb3PointAngularDimension::OdDb3PointAngularDimension() : OdDbDimension(new OdDb3PointAngularDimensionImpl)
{
}

OdDb3PointAngularDimension::OdDb3PointAngularDimension(const OdGePoint3d& center, const OdGePoint3d& xLine1Point,
                                                       const OdGePoint3d& xLine2Point, const OdGePoint3d& arcPoint)
    : OdDb3PointAngularDimension()
{
    impl()->m_center = center;
    impl()->m_xLine1Point = xLine1Point;
    impl()->m_xLine2Point = xLine2Point;
    impl()->m_arcPoint = arcPoint;
}

OdDb3PointAngularDimensionImpl* OdDb3PointAngularDimension::impl() const
{
    // The cast holds because every constructor passes an OdDb3PointAngularDimensionImpl.
    return static_cast<OdDb3PointAngularDimensionImpl*>(m_pImpl);
}

OdGePoint3d OdDb3PointAngularDimension::centerPoint() const
{
    assertReadEnabled();
    return impl()->m_center;
}

void OdDb3PointAngularDimension::setCenterPoint(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_center = point;
}

OdGePoint3d OdDb3PointAngularDimension::xLine1Point() const
{
    assertReadEnabled();
    return impl()->m_xLine1Point;
}

void OdDb3PointAngularDimension::setXLine1Point(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_xLine1Point = point;
}

OdGePoint3d OdDb3PointAngularDimension::xLine2Point() const
{
    assertReadEnabled();
    return impl()->m_xLine2Point;
}

void OdDb3PointAngularDimension::setXLine2Point(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_xLine2Point = point;
}

OdGePoint3d OdDb3PointAngularDimension::arcPoint() const
{
    assertReadEnabled();
    return impl()->m_arcPoint;
}

void OdDb3PointAngularDimension::setArcPoint(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_arcPoint = point;
}

std::vector<OdGePoint3d> OdDb3PointAngularDimension::definitionPoints() const
{
    // The order is 0 centre, 1 first leg point, 2 second leg point, 3 arc point;
    // setDefinitionPoints reads the same order back.
    return {impl()->m_center, impl()->m_xLine1Point, impl()->m_xLine2Point, impl()->m_arcPoint};
}

void OdDb3PointAngularDimension::setDefinitionPoints(const std::vector<OdGePoint3d>& points)
{
    // The vector needs at least four entries; unlike the setters, no write check is made.
    impl()->m_center = points[0];
    impl()->m_xLine1Point = points[1];
    impl()->m_xLine2Point = points[2];
    impl()->m_arcPoint = points[3];
}

OdGePoint3d OdDb3PointAngularDimension::dxfDefinitionPoint() const
{
    // The DXF definition point (code 10) is the arc point itself.
    return impl()->m_arcPoint;
}

void OdDb3PointAngularDimension::setDxfDefinitionPoint(const OdGePoint3d& point)
{
    impl()->m_arcPoint = point;
}

void OdDb3PointAngularDimension::measuredSweep(double& start, double& sweep) const
{
    const OdDb3PointAngularDimensionImpl* data = impl();
    const OdGeVector3d& normal = data->m_normal;
    // All three angles are taken about the centre in the object coordinate system of the normal.
    const double angle1 = OdDbEntityGeometry::ocsAngle(normal, data->m_xLine1Point - data->m_center);
    const double angle2 = OdDbEntityGeometry::ocsAngle(normal, data->m_xLine2Point - data->m_center);
    const double arcAngle = OdDbEntityGeometry::ocsAngle(normal, data->m_arcPoint - data->m_center);
    const double from1 = OdGeArcSweep(angle1, angle2);
    // The angle from the first leg counter-clockwise to the second holds the arc point, or the other one does.
    if (OdGeArcSweep(angle1, arcAngle) <= from1 || from1 >= Oda2PI)
    {
        // Example: legs at 0 and π/2 with the arc point at π/4 give a sweep to the arc point of
        // π/4, which is within π/2, so start is 0 and sweep is π/2.
        start = angle1;
        sweep = from1;
    }
    else
    {
        // With the arc point at π instead, its sweep of π exceeds π/2, so the other angle is
        // measured: start π/2, sweep 3π/2.
        start = angle2;
        sweep = Oda2PI - from1;
    }
}

double OdDb3PointAngularDimension::computeMeasurement() const
{
    double start = 0.0;
    double sweep = 0.0;
    measuredSweep(start, sweep);
    // A sweep of a full turn or more is reported as a measurement of 0.
    return sweep >= Oda2PI ? 0.0 : sweep;
}

void OdDb3PointAngularDimension::buildGraphics(OdDbDimensionGraphics& graphics) const
{
    const OdDb3PointAngularDimensionImpl* data = impl();
    const OdGeVector3d& normal = data->m_normal;
    OdGeVector3d radial = data->m_arcPoint - data->m_center;
    // Removing the part along the normal leaves the in-plane distance from the centre to the arc
    // point as the radius.
    radial -= normal * radial.dotProduct(normal);
    const double radius = radial.length();
    double start = 0.0;
    double sweep = 0.0;
    measuredSweep(start, sweep);
    // The centre is lifted along the normal to the arc point's height, so the arc passes through
    // the arc point.
    const OdGePoint3d center = data->m_center + normal * (data->m_arcPoint - data->m_center).dotProduct(normal);
    const OdGeVector3d startDirection = OdDbEntityGeometry::ocsDirection(normal, start);
    const OdGeVector3d endDirection = OdDbEntityGeometry::ocsDirection(normal, start + sweep);
    // Extension lines from the leg points out to the arc (when the arc lies beyond them).
    const OdGePoint3d arcStart = center + startDirection * radius;
    const OdGePoint3d arcEnd = center + endDirection * radius;
    // start was taken from the same ocsAngle call on the same points, so the exact comparison
    // tells which leg the arc starts at.
    const OdGePoint3d leg1 = start == OdDbEntityGeometry::ocsAngle(normal, data->m_xLine1Point - data->m_center)
                                 ? data->m_xLine1Point
                                 : data->m_xLine2Point;
    const OdGePoint3d leg2 = leg1 == data->m_xLine1Point ? data->m_xLine2Point : data->m_xLine1Point;
    graphics.lines.push_back({leg1, arcStart});
    graphics.lines.push_back({leg2, arcEnd});
    // A zero radius or zero sweep gives no arc and no arrows, though the extension lines and text
    // are still placed.
    if (radius > 0.0 && sweep > 0.0)
    {
        graphics.arcs.push_back(OdGeCircArc3d(center, normal, OdDbEntityGeometry::ocsXAxis(normal), radius, start,
                                              start + sweep));
        const double size = arrowSize();
        // Each arrow has its tip on an arc end, length arrowSize along the tangent and half-width
        // a sixth of it, so a size of 0.18 gives a base 0.06 wide.
        const OdGeVector3d side1 = startDirection * (size / 6.0);
        // The first arrow's back lies along the counter-clockwise tangent and the second's along
        // the clockwise one, so both open into the arc.
        const OdGeVector3d along1 = normal.crossProduct(startDirection) * size;
        graphics.arrows.push_back({arcStart, arcStart + along1 + side1, arcStart + along1 - side1});
        const OdGeVector3d side2 = endDirection * (size / 6.0);
        const OdGeVector3d along2 = -normal.crossProduct(endDirection) * size;
        graphics.arrows.push_back({arcEnd, arcEnd + along2 + side2, arcEnd + along2 - side2});
    }
    const OdGeVector3d middle = OdDbEntityGeometry::ocsDirection(normal, start + 0.5 * sweep);
    // The text sits at the middle of the sweep, one text height outside the arc, running along the
    // tangent there.
    graphics.textPosition = center + middle * (radius + textHeight());
    graphics.textDirection = normal.crossProduct(middle).normal();
}

OdResult OdDb3PointAngularDimension::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult result = OdDbDimension::dwgInFields(filer);
    if (result != eOk)
        return result;
    // Reading and writing share fileFields, so both use one field order.
    OdDb3PointAngularDimensionImpl::fileFields(OdDbDwgFields::Reader(filer), *impl());
    return eOk;
}

void OdDb3PointAngularDimension::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbDimension::dwgOutFields(filer);
    OdDb3PointAngularDimensionImpl::fileFields(OdDbDwgFields::Writer(filer), *impl());
}

OdResult OdDb3PointAngularDimension::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbDimension::dxfInFields(filer);
    if (result != eOk)
        return result;
    if (!filer->atSubclassData(L"AcDb3PointAngularDimension"))
        return eBadDxfSequence;
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        // Codes 13, 14 and 15 fill the legs and centre; any other code is skipped.
        case 13: impl()->m_xLine1Point = filer->rdPoint3d(); break;
        case 14: impl()->m_xLine2Point = filer->rdPoint3d(); break;
        case 15: impl()->m_center = filer->rdPoint3d(); break;
        default: break;
        }
    });
    keepAsRead();
    return eOk;
}

void OdDb3PointAngularDimension::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbDimension::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDb3PointAngularDimension");
    // Written as 13, 14, 15, the codes dxfInFields reads back.
    filer->wrPoint3d(13, impl()->m_xLine1Point);
    filer->wrPoint3d(14, impl()->m_xLine2Point);
    filer->wrPoint3d(15, impl()->m_center);
}
