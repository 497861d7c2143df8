// Rotated dimensions: definition points, measurement along the rotation, layout and filing.
#include "entities/OdDbRotatedDimension.h"

#include "db/OdDbDxfFiler.h"
#include "entities/OdDbDimensionImpl.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbLinearDimensionLayout.h"
#include "rx/OdRxClass.h"

// Registers the rotated dimension class under the DXF name DIMENSION and implements it over an
// OdDbRotatedDimensionImpl held by the OdDbDimension base. The accessors read and write the two
// extension line origins, the dimension line point, the rotation and the oblique angle under the
// usual read and write checks. Measurement, graphics and the DXF point 10 are handed to
// OdDbLinearDimensionLayout together with the direction derived from the rotation. Transforms
// re-derive the rotation in the new plane, and each filer handles the base dimension's fields
// first and then appends this kind's fields.
OD_RX_DEFINE_MEMBERS_EX(OdDbRotatedDimension, OdDbDimension,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbRotatedDimension, kOdRxObjAttach); }, 0,
                        0, 0, L"DIMENSION", OdString(), 0)

OdDbRotatedDimension::OdDbRotatedDimension() : OdDbDimension(new OdDbRotatedDimensionImpl)
{
}

// Delegates to the default constructor first so the implementation object exists before the four
// fields are set; every other field keeps its default.
OdDbRotatedDimension::OdDbRotatedDimension(double rotation, const OdGePoint3d& xLine1Point,
                                           const OdGePoint3d& xLine2Point, const OdGePoint3d& dimLinePoint)
    : OdDbRotatedDimension()
{
    impl()->m_rotation = rotation;
    impl()->m_xLine1Point = xLine1Point;
    impl()->m_xLine2Point = xLine2Point;
    impl()->m_dimLinePoint = dimLinePoint;
}

OdDbRotatedDimensionImpl* OdDbRotatedDimension::impl() const
{
    // Valid because both constructors end up passing an OdDbRotatedDimensionImpl to the base.
    return static_cast<OdDbRotatedDimensionImpl*>(m_pImpl);
}

OdGeVector3d OdDbRotatedDimension::direction() const
{
    // The direction the measurement runs along: the rotation taken as an angle in the object
    // coordinate system of the stored normal and turned into a vector.
    return OdDbEntityGeometry::ocsDirection(impl()->m_normal, impl()->m_rotation);
}

OdGePoint3d OdDbRotatedDimension::xLine1Point() const
{
    assertReadEnabled();
    return impl()->m_xLine1Point;
}

void OdDbRotatedDimension::setXLine1Point(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_xLine1Point = point;
}

OdGePoint3d OdDbRotatedDimension::xLine2Point() const
{
    assertReadEnabled();
    return impl()->m_xLine2Point;
}

void OdDbRotatedDimension::setXLine2Point(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_xLine2Point = point;
}

OdGePoint3d OdDbRotatedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return impl()->m_dimLinePoint;
}

void OdDbRotatedDimension::setDimLinePoint(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_dimLinePoint = point;
}

double OdDbRotatedDimension::rotation() const
{
    assertReadEnabled();
    return impl()->m_rotation;
}

void OdDbRotatedDimension::setRotation(double angle)
{
    assertWriteEnabled();
    impl()->m_rotation = angle;
}

double OdDbRotatedDimension::oblique() const
{
    assertReadEnabled();
    return impl()->m_oblique;
}

void OdDbRotatedDimension::setOblique(double angle)
{
    assertWriteEnabled();
    impl()->m_oblique = angle;
}

std::vector<OdGePoint3d> OdDbRotatedDimension::definitionPoints() const
{
    // The order here (first origin, second origin, dimension line point) is the index order
    // setDefinitionPoints expects back.
    return {impl()->m_xLine1Point, impl()->m_xLine2Point, impl()->m_dimLinePoint};
}

void OdDbRotatedDimension::setDefinitionPoints(const std::vector<OdGePoint3d>& points)
{
    // Expects at least three points, in the order definitionPoints returns them.
    impl()->m_xLine1Point = points[0];
    impl()->m_xLine2Point = points[1];
    impl()->m_dimLinePoint = points[2];
}

OdGePoint3d OdDbRotatedDimension::dxfDefinitionPoint() const
{
    // Derived, not stored: the end of the dimension line at the second extension line, found from
    // the stored points and the direction.
    return OdDbLinearDimensionLayout::secondLineEnd(*impl(), direction());
}

void OdDbRotatedDimension::setDxfDefinitionPoint(const OdGePoint3d& point)
{
    // Brings the DXF point 10 back into the stored dimension line point through the layout helper,
    // the counterpart of dxfDefinitionPoint.
    OdDbLinearDimensionLayout::setDimLineThrough(*impl(), point);
}

double OdDbRotatedDimension::computeMeasurement() const
{
    return OdDbLinearDimensionLayout::measure(*impl(), direction());
}

void OdDbRotatedDimension::buildGraphics(OdDbDimensionGraphics& graphics) const
{
    OdDbLinearDimensionLayout::build(*impl(), direction(), arrowSize(), textHeight(), graphics);
}

void OdDbRotatedDimension::transformKindData(const OdGeMatrix3d& transform, const OdGeVector3d& oldNormal)
{
    // Turns the rotation into a direction in the plane of the old normal, maps that vector, then
    // measures its angle again in the plane of the stored normal. For example, a quarter turn
    // about Z with the normal unchanged sends rotation 0 (along X) to a direction along Y, read
    // back as pi/2.
    OdGeVector3d turned = OdDbEntityGeometry::ocsDirection(oldNormal, impl()->m_rotation);
    turned.transformBy(transform);
    impl()->m_rotation = OdDbEntityGeometry::ocsAngle(impl()->m_normal, turned);
}

OdResult OdDbRotatedDimension::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult result = OdDbDimension::dwgInFields(filer);
    if (result != eOk)
        return result;
    // Reading and writing share the one fileFields routine, so both directions keep the same field
    // order.
    OdDbRotatedDimensionImpl::fileFields(OdDbDwgFields::Reader(filer), *impl());
    return eOk;
}

void OdDbRotatedDimension::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbDimension::dwgOutFields(filer);
    OdDbRotatedDimensionImpl::fileFields(OdDbDwgFields::Writer(filer), *impl());
}

OdResult OdDbRotatedDimension::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbDimension::dxfInFields(filer);
    if (result != eOk)
        return result;
    // The aligned dimension subclass must be present; without it the entity is rejected with
    // eBadDxfSequence.
    if (!filer->atSubclassData(L"AcDbAlignedDimension"))
        return eBadDxfSequence;
    // Group codes not listed are skipped, and a field whose code is absent keeps its current
    // value.
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        case 13: impl()->m_xLine1Point = filer->rdPoint3d(); break;
        case 14: impl()->m_xLine2Point = filer->rdPoint3d(); break;
        case 50: impl()->m_rotation = filer->rdAngle(); break;
        case 52: impl()->m_oblique = filer->rdAngle(); break;
        default: break;
        }
    });
    // The (empty) rotated subclass marker is optional for readers.
    filer->atSubclassData(L"AcDbRotatedDimension");
    keepAsRead();
    return eOk;
}

void OdDbRotatedDimension::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbDimension::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbAlignedDimension");
    filer->wrPoint3d(13, impl()->m_xLine1Point);
    filer->wrPoint3d(14, impl()->m_xLine2Point);
    filer->wrAngle(50, impl()->m_rotation);
    // Written only when nonzero; a reader that finds no 52 keeps the oblique value it already has.
    if (impl()->m_oblique != 0.0)
        filer->wrAngle(52, impl()->m_oblique);
    // The rotated subclass marker ends the entity and carries no items of its own.
    filer->wrSubclassMarker(L"AcDbRotatedDimension");
}
