// Arc entities: geometry, transforms (with the elliptical fallback), grips, drawing and filing.
#include "entities/OdDbArc.h"

#include "db/OdDbDwgFields.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbArcImpl.h"
#include "entities/OdDbCurvePath.h"
#include "entities/OdDbEllipse.h"
#include "entities/OdDbEntityGeometry.h"
#include "ge/OdGeArcGeometry.h"
#include "ge/OdGeCircArc3d.h"
#include "ge/OdGeEllipArc3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

#include <cmath>

OD_RX_DEFINE_MEMBERS_EX(OdDbArc, OdDbCurve, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbArc, kOdRxObjAttach); },
                        0, 0, 0, L"ARC", OdString(), 0)

namespace
{
// Wraps any angle into [0, 2π). fmod keeps the sign of its argument, so a negative result is
// lifted by one turn: -π/2 becomes 3π/2. A tiny negative such as -1e-17 plus 2π rounds to exactly
// 2π, and the last line turns that into 0.
double normalizedAngle(double angle)
{
    angle = std::fmod(angle, Oda2PI);
    if (angle < 0.0)
        angle += Oda2PI;
    return angle >= Oda2PI ? 0.0 : angle;
}
} // namespace

OdDbArc::OdDbArc() : OdDbCurve(new OdDbArcImpl)
{
}

OdDbArc::OdDbArc(const OdGePoint3d& center, double radius, double startAngle, double endAngle,
                 const OdGeVector3d& normal)
    : OdDbArc()
{
    OdDbArcImpl* data = impl();
    data->m_center = center;
    data->m_radius = radius;
    // A zero vector has no direction, so it falls back to the Z axis. Any other vector is scaled
    // to unit length, which the object coordinate system derived from it relies on.
    data->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
    data->m_startAngle = startAngle;
    data->m_endAngle = endAngle;
}

OdDbArcImpl* OdDbArc::impl() const
{
    return static_cast<OdDbArcImpl*>(m_pImpl);
}

OdGePoint3d OdDbArc::center() const
{
    assertReadEnabled();
    return impl()->m_center;
}

void OdDbArc::setCenter(const OdGePoint3d& center)
{
    assertWriteEnabled();
    impl()->m_center = center;
}

double OdDbArc::radius() const
{
    assertReadEnabled();
    return impl()->m_radius;
}

void OdDbArc::setRadius(double radius)
{
    assertWriteEnabled();
    impl()->m_radius = radius;
}

OdGeVector3d OdDbArc::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

void OdDbArc::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled();
    impl()->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}

double OdDbArc::thickness() const
{
    assertReadEnabled();
    return impl()->m_thickness;
}

void OdDbArc::setThickness(double thickness)
{
    assertWriteEnabled();
    impl()->m_thickness = thickness;
}

double OdDbArc::startAngle() const
{
    assertReadEnabled();
    return impl()->m_startAngle;
}

void OdDbArc::setStartAngle(double angle)
{
    assertWriteEnabled();
    impl()->m_startAngle = angle;
}

double OdDbArc::endAngle() const
{
    assertReadEnabled();
    return impl()->m_endAngle;
}

void OdDbArc::setEndAngle(double angle)
{
    assertWriteEnabled();
    impl()->m_endAngle = angle;
}

double OdDbArc::totalAngle() const
{
    assertReadEnabled();
    return OdGeArcSweep(impl()->m_startAngle, impl()->m_endAngle);
}

OdGeCircArc3d OdDbArc::getGeArc() const
{
    assertReadEnabled();
    const OdDbArcImpl* data = impl();
    // The reference axis is the object coordinate system's X axis for this normal, so the entity's
    // angles keep their meaning as parameters of the geometric arc.
    return OdGeCircArc3d(data->m_center, data->m_normal, OdDbEntityGeometry::ocsXAxis(data->m_normal),
                         data->m_radius, data->m_startAngle, data->m_endAngle);
}

void OdDbArc::setFromGeArc(const OdGeCircArc3d& arc)
{
    assertWriteEnabled();
    OdDbArcImpl* data = impl();
    data->m_center = arc.center();
    data->m_radius = arc.radius();
    data->m_normal = arc.normal();
    // The geometric arc may measure from any reference axis. The start angle is therefore measured
    // again, from the actual start point against this normal's X axis, while the sweep is carried
    // over unchanged.
    const OdGeVector3d startDirection = arc.evalPoint(arc.startAng()) - arc.center();
    const double sweep = arc.endAng() - arc.startAng();
    data->m_startAngle = OdDbEntityGeometry::ocsAngle(data->m_normal, startDirection);
    // The end is start plus sweep, wrapped: a start of 5.5 with a sweep of 1.5 gives 7.0, stored
    // as about 0.717.
    data->m_endAngle = normalizedAngle(data->m_startAngle + sweep);
}

void OdDbArc::getCurvePath(OdDbCurvePath& path) const
{
    const OdGeCircArc3d arc = getGeArc();
    path.append(arc, arc.startAng(), arc.endAng());
}

OdResult OdDbArc::subTransformBy(const OdGeMatrix3d& transform)
{
    OdGeCircArc3d arc = getGeArc();
    // A transform the circular arc cannot follow returns before anything is written, leaving the
    // entity unchanged.
    if (!arc.transformBy(transform))
        return eNotApplicable;
    // Thickness is scaled while m_normal still holds the old normal. setFromGeArc on the next line
    // replaces that normal, so this step must come first.
    impl()->m_thickness *= OdDbEntityGeometry::normalScale(transform, impl()->m_normal);
    setFromGeArc(arc);
    return eOk;
}

OdResult OdDbArc::subGetTransformedCopy(const OdGeMatrix3d& transform, OdSmartPtr<OdDbEntity>& copy) const
{
    // This transformed arc only tests whether the result stays circular; when it does, the base
    // class makes the copy.
    OdGeCircArc3d arc = getGeArc();
    if (arc.transformBy(transform))
        return OdDbCurve::subGetTransformedCopy(transform, copy);
    // Otherwise the same arc, taken as an ellipse with equal radii, is transformed so that an
    // uneven scale can make it elliptical.
    OdGeEllipArc3d ellipse(getGeArc());
    if (!ellipse.transformBy(transform))
        return eNotApplicable;
    OdSmartPtr<OdDbEllipse> result = OdDbEllipse::createObject();
    result->setPropertiesFrom(this);
    // The major axis is passed scaled by the major radius, and the ratio as minor over major:
    // radii 4 and 2 give 0.5.
    result->set(ellipse.center(), ellipse.normal(), ellipse.majorAxis() * ellipse.majorRadius(),
                ellipse.minorRadius() / ellipse.majorRadius(), ellipse.startAng(), ellipse.endAng());
    copy = result;
    return eOk;
}

OdResult OdDbArc::subGetStretchPoints(OdGePoint3dArray& points) const
{
    const OdGeCircArc3d arc = getGeArc();
    // This order gives stretch index 0 to the start point and 1 to the end point, as moveArcPoints
    // reads them.
    points.append(arc.startPoint());
    points.append(arc.endPoint());
    return eOk;
}

OdResult OdDbArc::subMoveStretchPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    return moveArcPoints(indices, offset, 2);
}

OdResult OdDbArc::subGetGripPoints(OdGePoint3dArray& points) const
{
    const OdGeCircArc3d arc = getGeArc();
    points.append(arc.startPoint());
    points.append(arc.endPoint());
    // The middle grip lies at the halfway parameter: angles 0 and π/2 put it at π/4.
    points.append(arc.evalPoint(0.5 * (arc.startAng() + arc.endAng())));
    points.append(arc.center());
    return eOk;
}

OdResult OdDbArc::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    return moveArcPoints(indices, offset, 4);
}

OdResult OdDbArc::moveArcPoints(const OdArray<int>& indices, const OdGeVector3d& offset, int gripCount)
{
    // Every index is checked before anything changes, so one bad index leaves the arc untouched.
    for (int index : indices)
    {
        if (index < 0 || index >= gripCount)
            return eInvalidIndex;
    }
    if (indices.isEmpty())
        return eOk;
    OdDbArcImpl* data = impl();
    const bool moveStart = indices.contains(0);
    const bool moveEnd = indices.contains(1);
    const bool moveMid = indices.contains(2);
    // The whole arc moves by the full offset, including any part along the normal, in three cases:
    // the centre grip is selected, both ends and the middle are selected, or both ends are
    // selected when only the two stretch points exist.
    if (indices.contains(3) || (moveStart && moveEnd && (moveMid || gripCount == 2)))
    {
        data->m_center += offset;
        return eOk;
    }
    // In every other case only the in-plane part of the offset counts: (1, 2, 3) with the Z axis
    // as normal becomes (1, 2, 0).
    const OdGeVector3d inPlane = offset - data->m_normal * offset.dotProduct(data->m_normal);
    const OdGeCircArc3d arc = getGeArc();
    const OdGePoint3d start = arc.startPoint() + (moveStart ? inPlane : OdGeVector3d());
    const OdGePoint3d end = arc.endPoint() + (moveEnd ? inPlane : OdGeVector3d());
    OdGeCircArc3d moved;
    bool made = false;
    if (moveMid)
        made = moved.setThrough(start, arc.evalPoint(0.5 * (arc.startAng() + arc.endAng())) + inPlane, end);
    else
        made = moved.setFromBulge(start, end, std::tan(0.25 * (arc.endAng() - arc.startAng())), data->m_normal);
    // A failed construction returns before any field is written.
    if (!made)
        return eInvalidInput;
    if (moved.normal().dotProduct(data->m_normal) < 0.0)
    {
        // The arc now turns the other way about the entity's normal: keep the normal, swap the ends.
        const OdGeVector3d normal = data->m_normal;
        // Measuring from the moved end to the moved start makes the counter-clockwise sweep about
        // the kept normal cover the same points.
        const OdGeVector3d from = moved.endPoint() - moved.center();
        const OdGeVector3d to = moved.startPoint() - moved.center();
        data->m_center = moved.center();
        data->m_radius = moved.radius();
        data->m_startAngle = OdDbEntityGeometry::ocsAngle(normal, from);
        data->m_endAngle = OdDbEntityGeometry::ocsAngle(normal, to);
        return eOk;
    }
    setFromGeArc(moved);
    return eOk;
}

bool OdDbArc::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    const OdGeCircArc3d arc = getGeArc();
    worldDraw->geometry().circularArc(arc.center(), arc.radius(), arc.normal(), arc.startPoint() - arc.center(),
                                      arc.endAng() - arc.startAng());
    return true;
}

OdResult OdDbArc::dwgInFields(OdDbDwgFiler* filer)
{
    // Base entity fields come first; if they fail, no arc field is read.
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    // Reader and writer share the one field list in OdDbArcImpl::fileFields, so their order cannot
    // drift apart.
    OdDbArcImpl::fileFields(OdDbDwgFields::Reader(filer), *impl());
    return eOk;
}

void OdDbArc::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    OdDbArcImpl::fileFields(OdDbDwgFields::Writer(filer), *impl());
}

OdResult OdDbArc::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    if (!filer->atSubclassData(L"AcDbCircle"))
        return eBadDxfSequence;
    OdDbArcImpl* data = impl();
    OdGePoint3d ocsCenter;
    // One reader serves both subclass groups. Unknown codes are skipped, and a missing code leaves
    // its field at its current value.
    auto readItem = [&](int code) {
        switch (code)
        {
        case 39: data->m_thickness = filer->rdDouble(); break;
        case 10: ocsCenter = filer->rdPoint3d(); break;
        case 40: data->m_radius = filer->rdDouble(); break;
        case 210: data->m_normal = filer->rdVector3d().normal(); break;
        case 50: data->m_startAngle = filer->rdAngle(); break;
        case 51: data->m_endAngle = filer->rdAngle(); break;
        default: break;
        }
    };
    OdDbEntityGeometry::readSubclassItems(filer, readItem);
    if (!filer->atSubclassData(L"AcDbArc"))
        return eBadDxfSequence;
    OdDbEntityGeometry::readSubclassItems(filer, readItem);
    // The centre is converted only after both groups are read, since the conversion needs the
    // final normal; a zero normal falls back to the Z axis first.
    if (data->m_normal.isZeroLength())
        data->m_normal = OdGeVector3d::kZAxis;
    data->m_center = OdDbEntityGeometry::ocsToWorld(data->m_normal, ocsCenter);
    return eOk;
}

void OdDbArc::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbArcImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbCircle");
    // Zero thickness and a Z-axis normal are left out; on a fresh arc these are the values that
    // stand when the codes are absent.
    if (data->m_thickness != 0.0)
        filer->wrDouble(39, data->m_thickness);
    // The centre is written in the normal's object coordinate system, which is the conversion
    // dxfInFields undoes.
    filer->wrPoint3d(10, OdDbEntityGeometry::worldToOcs(data->m_normal, data->m_center));
    filer->wrDouble(40, data->m_radius);
    if (data->m_normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, data->m_normal);
    filer->wrSubclassMarker(L"AcDbArc");
    filer->wrAngle(50, data->m_startAngle);
    filer->wrAngle(51, data->m_endAngle);
}
