// Aligned dimensions: definition points, measurement, layout and filing.
#include "entities/OdDbAlignedDimension.h"

#include "db/OdDbDxfFiler.h"
#include "entities/OdDbDimensionImpl.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbLinearDimensionLayout.h"
#include "rx/OdRxClass.h"

// Registers the class under the DXF name DIMENSION with a creator that hands a new object to the
// smart pointer with kOdRxObjAttach.
OD_RX_DEFINE_MEMBERS_EX(OdDbAlignedDimension, OdDbDimension,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbAlignedDimension, kOdRxObjAttach); }, 0,
                        0, 0, L"DIMENSION", OdString(), 0)

OdDbAlignedDimension::OdDbAlignedDimension() : OdDbDimension(new OdDbAlignedDimensionImpl)
{
}

OdDbAlignedDimension::OdDbAlignedDimension(const OdGePoint3d& xLine1Point, const OdGePoint3d& xLine2Point,
                                           const OdGePoint3d& dimLinePoint)
    : OdDbAlignedDimension()
{
    impl()->m_xLine1Point = xLine1Point;
    impl()->m_xLine2Point = xLine2Point;
    impl()->m_dimLinePoint = dimLinePoint;
}

OdDbAlignedDimensionImpl* OdDbAlignedDimension::impl() const
{
    // The cast holds because every constructor passes an OdDbAlignedDimensionImpl.
    return static_cast<OdDbAlignedDimensionImpl*>(m_pImpl);
}

OdGePoint3d OdDbAlignedDimension::xLine1Point() const
{
    assertReadEnabled();
    return impl()->m_xLine1Point;
}

void OdDbAlignedDimension::setXLine1Point(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_xLine1Point = point;
}

OdGePoint3d OdDbAlignedDimension::xLine2Point() const
{
    assertReadEnabled();
    return impl()->m_xLine2Point;
}

void OdDbAlignedDimension::setXLine2Point(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_xLine2Point = point;
}

OdGePoint3d OdDbAlignedDimension::dimLinePoint() const
{
    assertReadEnabled();
    return impl()->m_dimLinePoint;
}

void OdDbAlignedDimension::setDimLinePoint(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_dimLinePoint = point;
}

double OdDbAlignedDimension::oblique() const
{
    assertReadEnabled();
    return impl()->m_oblique;
}

void OdDbAlignedDimension::setOblique(double angle)
{
    assertWriteEnabled();
    impl()->m_oblique = angle;
}

std::vector<OdGePoint3d> OdDbAlignedDimension::definitionPoints() const
{
    // The order is 0 first extension line origin, 1 second origin, 2 dimension line point;
    // setDefinitionPoints reads the same order back.
    return {impl()->m_xLine1Point, impl()->m_xLine2Point, impl()->m_dimLinePoint};
}

void OdDbAlignedDimension::setDefinitionPoints(const std::vector<OdGePoint3d>& points)
{
    // The vector needs at least three entries; unlike the setters, no write check is made.
    impl()->m_xLine1Point = points[0];
    impl()->m_xLine2Point = points[1];
    impl()->m_dimLinePoint = points[2];
}

OdGePoint3d OdDbAlignedDimension::dxfDefinitionPoint() const
{
    // DXF code 10 is derived, not stored: it is the dimension line's end at the second extension
    // line, with the line laid along the aligned direction between the two origins.
    return OdDbLinearDimensionLayout::secondLineEnd(*impl(), OdDbLinearDimensionLayout::alignedDirection(*impl()));
}

void OdDbAlignedDimension::setDxfDefinitionPoint(const OdGePoint3d& point)
{
    // Reading code 10 does not store the point; the dimension line point is moved so the line
    // passes through it.
    OdDbLinearDimensionLayout::setDimLineThrough(*impl(), point);
}

double OdDbAlignedDimension::computeMeasurement() const
{
    // The measured value is the distance taken along the aligned direction, the same direction the
    // layout uses for code 10.
    return OdDbLinearDimensionLayout::measure(*impl(), OdDbLinearDimensionLayout::alignedDirection(*impl()));
}

void OdDbAlignedDimension::buildGraphics(OdDbDimensionGraphics& graphics) const
{
    // The layout shares the same direction and draws with this dimension's arrow size and text
    // height.
    OdDbLinearDimensionLayout::build(*impl(), OdDbLinearDimensionLayout::alignedDirection(*impl()), arrowSize(),
                                     textHeight(), graphics);
}

OdResult OdDbAlignedDimension::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult result = OdDbDimension::dwgInFields(filer);
    // If the base fails, none of this class's fields are read.
    if (result != eOk)
        return result;
    // Reading and writing share fileFields, so both use one field order.
    OdDbAlignedDimensionImpl::fileFields(OdDbDwgFields::Reader(filer), *impl());
    return eOk;
}

void OdDbAlignedDimension::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbDimension::dwgOutFields(filer);
    OdDbAlignedDimensionImpl::fileFields(OdDbDwgFields::Writer(filer), *impl());
}

OdResult OdDbAlignedDimension::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbDimension::dxfInFields(filer);
    if (result != eOk)
        return result;
    if (!filer->atSubclassData(L"AcDbAlignedDimension"))
        return eBadDxfSequence;
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        // Codes 13, 14 and 52 fill the origins and oblique angle; any other code is skipped.
        case 13: impl()->m_xLine1Point = filer->rdPoint3d(); break;
        case 14: impl()->m_xLine2Point = filer->rdPoint3d(); break;
        case 52: impl()->m_oblique = filer->rdAngle(); break;
        default: break;
        }
    });
    keepAsRead();
    return eOk;
}

void OdDbAlignedDimension::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbDimension::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbAlignedDimension");
    filer->wrPoint3d(13, impl()->m_xLine1Point);
    filer->wrPoint3d(14, impl()->m_xLine2Point);
    // The oblique angle is written only when nonzero, matching the zero a reader keeps when 52 is
    // absent.
    if (impl()->m_oblique != 0.0)
        filer->wrAngle(52, impl()->m_oblique);
}
