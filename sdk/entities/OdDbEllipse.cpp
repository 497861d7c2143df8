// Ellipse entities: geometry, transforms, grips, drawing and filing.
#include "entities/OdDbEllipse.h"

#include "db/OdDbDwgFields.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbCurvePath.h"
#include "entities/OdDbEllipseImpl.h"
#include "entities/OdDbEntityGeometry.h"
#include "ge/OdGeArcGeometry.h"
#include "ge/OdGeEllipArc3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

#include <cmath>

// Registers OdDbEllipse as a subclass of OdDbCurve under the DXF name "ELLIPSE". Its factory
// returns a new ellipse through a smart pointer that attaches to the object without adding a
// reference.
OD_RX_DEFINE_MEMBERS_EX(OdDbEllipse, OdDbCurve,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbEllipse, kOdRxObjAttach); }, 0, 0, 0,
                        L"ELLIPSE", OdString(), 0)

OdDbEllipse::OdDbEllipse() : OdDbCurve(new OdDbEllipseImpl)
{
}

OdDbEllipseImpl* OdDbEllipse::impl() const
{
    // The static cast holds because the constructor always hands the base class an
    // OdDbEllipseImpl.
    return static_cast<OdDbEllipseImpl*>(m_pImpl);
}

void OdDbEllipse::set(const OdGePoint3d& center, const OdGeVector3d& unitNormal, const OdGeVector3d& majorAxis,
                      double radiusRatio, double startParam, double endParam)
{
    assertWriteEnabled();
    OdDbEllipseImpl* data = impl();
    data->m_center = center;
    // A zero normal falls back to the Z axis, so the cross product used for the minor axis never
    // collapses for that reason.
    data->m_normal = unitNormal.isZeroLength() ? OdGeVector3d::kZAxis : unitNormal.normal();
    // Removes the major axis's component along the normal. For example, with normal Z and
    // majorAxis (3,0,4), the stored axis is (3,0,0). The radius ratio and the parameters are
    // stored as given.
    data->m_majorAxis = majorAxis - data->m_normal * majorAxis.dotProduct(data->m_normal);
    data->m_radiusRatio = radiusRatio;
    data->m_startParam = startParam;
    data->m_endParam = endParam;
}

OdGePoint3d OdDbEllipse::center() const
{
    assertReadEnabled();
    return impl()->m_center;
}

void OdDbEllipse::setCenter(const OdGePoint3d& center)
{
    assertWriteEnabled();
    impl()->m_center = center;
}

OdGeVector3d OdDbEllipse::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

OdGeVector3d OdDbEllipse::majorAxis() const
{
    assertReadEnabled();
    return impl()->m_majorAxis;
}

OdGeVector3d OdDbEllipse::minorAxis() const
{
    assertReadEnabled();
    // The minor axis is normal × majorAxis scaled by the ratio. For example, major (2,0,0), normal
    // Z and ratio 0.5 give (0,1,0).
    return impl()->m_normal.crossProduct(impl()->m_majorAxis) * impl()->m_radiusRatio;
}

double OdDbEllipse::radiusRatio() const
{
    assertReadEnabled();
    return impl()->m_radiusRatio;
}

void OdDbEllipse::setRadiusRatio(double ratio)
{
    assertWriteEnabled();
    impl()->m_radiusRatio = ratio;
}

double OdDbEllipse::startParam() const
{
    assertReadEnabled();
    return impl()->m_startParam;
}

void OdDbEllipse::setStartParam(double param)
{
    assertWriteEnabled();
    impl()->m_startParam = param;
}

double OdDbEllipse::endParam() const
{
    assertReadEnabled();
    return impl()->m_endParam;
}

void OdDbEllipse::setEndParam(double param)
{
    assertWriteEnabled();
    impl()->m_endParam = param;
}

OdGeEllipArc3d OdDbEllipse::getGeEllipse() const
{
    assertReadEnabled();
    const OdDbEllipseImpl* data = impl();
    // The Ge curve takes separate radii. A major axis of length 4 with ratio 0.25 gives radii 4
    // and 1.
    const double majorRadius = data->m_majorAxis.length();
    return OdGeEllipArc3d(data->m_center, data->m_majorAxis, data->m_normal.crossProduct(data->m_majorAxis),
                          majorRadius, majorRadius * data->m_radiusRatio, data->m_startParam, data->m_endParam);
}

void OdDbEllipse::setFromGe(const OdGeEllipArc3d& ellipse)
{
    OdDbEllipseImpl* data = impl();
    // Rebuilds the stored form from the Ge curve: the unit major direction times the major radius
    // gives the axis vector back.
    data->m_center = ellipse.center();
    data->m_majorAxis = ellipse.majorAxis() * ellipse.majorRadius();
    data->m_normal = ellipse.normal();
    // A zero major radius would divide by zero, so the ratio falls back to 1 in that case.
    data->m_radiusRatio = ellipse.majorRadius() == 0.0 ? 1.0 : ellipse.minorRadius() / ellipse.majorRadius();
    data->m_startParam = ellipse.startAng();
    data->m_endParam = ellipse.endAng();
    // A closed Ge ellipse is stored as the full range 0 to 2*pi, whatever angles it reports.
    if (ellipse.isFullEllipse())
    {
        data->m_startParam = 0.0;
        data->m_endParam = Oda2PI;
    }
}

void OdDbEllipse::getCurvePath(OdDbCurvePath& path) const
{
    const OdGeEllipArc3d ellipse = getGeEllipse();
    // The path gets a single segment over the Ge curve's own start and end angles.
    path.append(ellipse, ellipse.startAng(), ellipse.endAng());
}

OdResult OdDbEllipse::subTransformBy(const OdGeMatrix3d& transform)
{
    OdGeEllipArc3d ellipse = getGeEllipse();
    // If the Ge curve cannot take the transform, nothing is stored and the entity keeps its old
    // geometry.
    if (!ellipse.transformBy(transform))
        return eNotApplicable;
    setFromGe(ellipse);
    return eOk;
}

OdResult OdDbEllipse::subGetStretchPoints(OdGePoint3dArray& points) const
{
    // The centre is the only stretch point, at index 0.
    points.append(impl()->m_center);
    return eOk;
}

OdResult OdDbEllipse::subMoveStretchPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    // Every index is checked before anything moves, so a bad index leaves the ellipse unchanged.
    for (int index : indices)
    {
        if (index != 0)
            return eInvalidIndex;
    }
    // Index 0 moves the centre once, however often it appears in the list.
    if (!indices.isEmpty())
        impl()->m_center += offset;
    return eOk;
}

OdResult OdDbEllipse::subGetGripPoints(OdGePoint3dArray& points) const
{
    const OdDbEllipseImpl* data = impl();
    const OdGeVector3d minor = data->m_normal.crossProduct(data->m_majorAxis) * data->m_radiusRatio;
    // This order fixes the grip indices read by subMoveGripPointsAt: 0 centre, 1 and 2 the major
    // ends, 3 and 4 the minor ends.
    points.append(data->m_center);
    points.append(data->m_center + data->m_majorAxis);
    points.append(data->m_center - data->m_majorAxis);
    points.append(data->m_center + minor);
    points.append(data->m_center - minor);
    return eOk;
}

OdResult OdDbEllipse::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    for (int index : indices)
    {
        if (index < 0 || index > 4)
            return eInvalidIndex;
    }
    if (indices.isEmpty())
        return eOk;
    OdDbEllipseImpl* data = impl();
    // When the centre is among the indices, the whole ellipse moves and the other indices are
    // ignored. Otherwise only the first index is used.
    if (indices.contains(0))
    {
        data->m_center += offset;
        return eOk;
    }
    // Only the offset's part in the ellipse's plane counts. With normal Z, an offset (1,0,5) acts
    // as (1,0,0).
    const OdGeVector3d inPlane = offset - data->m_normal * offset.dotProduct(data->m_normal);
    const double majorRadius = data->m_majorAxis.length();
    double minorRadius = majorRadius * data->m_radiusRatio;
    const OdGeVector3d majorDirection = data->m_majorAxis.normal();
    const OdGeVector3d minorDirection = data->m_normal.crossProduct(majorDirection);
    OdGeVector3d majorAxis = data->m_majorAxis;
    const int index = indices[0];
    if (index == 1 || index == 2)
    {
        // The dragged end fixes the new major axis (its direction may turn); the minor radius stays.
        majorAxis = (index == 1 ? data->m_majorAxis : -data->m_majorAxis) + inPlane;
        // For grip 2 the dragged point is centre − majorAxis. Negating keeps the axis on its old
        // side. For example, with major (4,0,0), dragging grip 2 by (−1,0,0) gives −(−5,0,0) =
        // (5,0,0).
        if (index == 2)
            majorAxis = -majorAxis;
    }
    else
    {
        // The new minor radius is the projection of the dragged minor end on the minor direction,
        // so sideways motion is dropped. For example, with radius 2, dragging grip 4 by (0,−1,0)
        // along a (0,1,0) direction gives (0,−3,0), radius 3.
        const OdGeVector3d minor = (index == 3 ? minorDirection : -minorDirection) * minorRadius + inPlane;
        minorRadius = std::fabs(minor.dotProduct(minorDirection));
    }
    const double newMajor = majorAxis.length();
    // A collapsed axis is refused with eInvalidInput before anything is stored.
    if (newMajor == 0.0 || minorRadius == 0.0)
        return eInvalidInput;
    OdGeEllipArc3d ellipse(data->m_center, majorAxis, data->m_normal.crossProduct(majorAxis), newMajor, minorRadius,
                           data->m_startParam, data->m_endParam);
    if (minorRadius > newMajor)
    {
        // The axes swap roles: re-parametrise so that the longer one is the major axis again.
        ellipse.transformBy(OdGeMatrix3d::kIdentity);
    }
    // Stores the result, with the ratio recomputed as minor over major radius.
    setFromGe(ellipse);
    return eOk;
}

bool OdDbEllipse::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    // Draws the stored ellipse as a single Ge elliptical arc built fresh on each call.
    worldDraw->geometry().ellipArc(getGeEllipse());
    return true;
}

OdResult OdDbEllipse::dwgInFields(OdDbDwgFiler* filer)
{
    // Base entity fields come first; on failure the ellipse data is not touched.
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    // Reading and writing share one field list, so the binary order cannot drift between
    // dwgInFields and dwgOutFields.
    OdDbEllipseImpl::fileFields(OdDbDwgFields::Reader(filer), *impl());
    return eOk;
}

void OdDbEllipse::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    OdDbEllipseImpl::fileFields(OdDbDwgFields::Writer(filer), *impl());
}

OdResult OdDbEllipse::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    // The AcDbEllipse subclass marker must come next, otherwise reading stops with
    // eBadDxfSequence.
    if (!filer->atSubclassData(L"AcDbEllipse"))
        return eBadDxfSequence;
    OdDbEllipseImpl* data = impl();
    // Items may come in any order. Unknown codes are skipped, and a missing code leaves the field
    // at its current value.
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        case 10: data->m_center = filer->rdPoint3d(); break;
        case 11: data->m_majorAxis = filer->rdVector3d(); break;
        case 210: data->m_normal = filer->rdVector3d().normal(); break;
        case 40: data->m_radiusRatio = filer->rdDouble(); break;
        case 41: data->m_startParam = filer->rdDouble(); break;
        case 42: data->m_endParam = filer->rdDouble(); break;
        default: break;
        }
    });
    // A zero normal read from the file is replaced by the Z axis once all items are in.
    if (data->m_normal.isZeroLength())
        data->m_normal = OdGeVector3d::kZAxis;
    return eOk;
}

void OdDbEllipse::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbEllipseImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbEllipse");
    // Written in the order 10, 11, 210, 40, 41, 42. The reader accepts any order.
    filer->wrPoint3d(10, data->m_center);
    filer->wrVector3d(11, data->m_majorAxis);
    filer->wrVector3d(210, data->m_normal);
    filer->wrDouble(40, data->m_radiusRatio);
    filer->wrDouble(41, data->m_startParam);
    filer->wrDouble(42, data->m_endParam);
}
