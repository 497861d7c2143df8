// Line entities: geometry, transforms, stretching, drawing and filing.
#include "entities/OdDbLine.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbCurvePath.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbLineImpl.h"
#include "ge/OdGeLineSeg3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

OD_RX_DEFINE_MEMBERS_EX(OdDbLine, OdDbCurve, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbLine, kOdRxObjAttach); },
                        0, 0, 0, L"LINE", OdString(), 0)

OdDbLine::OdDbLine() : OdDbCurve(new OdDbLineImpl)
{
}

// Delegates to the default constructor first, so the data object exists before the end points are
// set. The normal stays the Z axis and the thickness stays 0.
OdDbLine::OdDbLine(const OdGePoint3d& start, const OdGePoint3d& end) : OdDbLine()
{
    impl()->m_start = start;
    impl()->m_end = end;
}

// The constructor always creates m_pImpl as an OdDbLineImpl, so this static cast holds for every
// line.
OdDbLineImpl* OdDbLine::impl() const
{
    return static_cast<OdDbLineImpl*>(m_pImpl);
}

OdGePoint3d OdDbLine::startPoint() const
{
    assertReadEnabled();
    return impl()->m_start;
}

void OdDbLine::setStartPoint(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_start = point;
}

OdGePoint3d OdDbLine::endPoint() const
{
    assertReadEnabled();
    return impl()->m_end;
}

void OdDbLine::setEndPoint(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_end = point;
}

OdGeVector3d OdDbLine::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

void OdDbLine::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled();
    // A zero vector falls back to the Z axis. Any other vector is stored at unit length, so
    // (0,0,5) is kept as (0,0,1).
    impl()->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}

double OdDbLine::thickness() const
{
    assertReadEnabled();
    return impl()->m_thickness;
}

void OdDbLine::setThickness(double thickness)
{
    assertWriteEnabled();
    impl()->m_thickness = thickness;
}

void OdDbLine::getCurvePath(OdDbCurvePath& path) const
{
    const OdDbLineImpl* data = impl();
    // The parameter runs from 0 to the line's length. For example, start (0,0,0) and end (3,4,0)
    // give the range 0 to 5.
    path.append(OdGeLineSeg3d(data->m_start, data->m_end), 0.0, data->m_start.distanceTo(data->m_end));
}

OdResult OdDbLine::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbLineImpl* data = impl();
    // The normal is transformed as a copy, so the stored normal survives when its image collapses
    // to zero length.
    OdGeVector3d normal = data->m_normal;
    normal.transformBy(transform);
    data->m_start.transformBy(transform);
    data->m_end.transformBy(transform);
    if (!normal.isZeroLength())
    {
        // Thickness follows the scaling along the extrusion: a uniform scale of 2 turns the unit
        // normal into a vector of length 2 and so doubles the thickness. When the image has zero
        // length, the normal and thickness keep their old values while the end points still move.
        data->m_thickness *= normal.length();
        data->m_normal = normal.normal();
    }
    return eOk;
}

OdResult OdDbLine::subGetGripPoints(OdGePoint3dArray& points) const
{
    points.append(impl()->m_start);
    points.append(impl()->m_end);
    return eOk;
}

OdResult OdDbLine::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    // Every index is checked before any point moves, so one invalid index leaves both ends
    // unchanged.
    for (int index : indices)
    {
        if (index < 0 || index > 1)
            return eInvalidIndex;
    }
    for (int index : indices)
    {
        // A repeated index moves its point once per occurrence.
        OdGePoint3d& point = index == 0 ? impl()->m_start : impl()->m_end;
        point += offset;
    }
    return eOk;
}

bool OdDbLine::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    const OdGePoint3d points[2] = {impl()->m_start, impl()->m_end};
    // Only the segment is drawn; thickness and normal play no part in the drawing.
    worldDraw->geometry().polyline(2, points);
    return true;
}

OdResult OdDbLine::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    OdDbLineImpl* data = impl();
    data->m_start = filer->rdPoint3d();
    data->m_end = filer->rdPoint3d();
    // The DWG normal is stored exactly as read, without the unit-length step that setNormal
    // applies.
    data->m_normal = filer->rdVector3d();
    data->m_thickness = filer->rdDouble();
    return eOk;
}

void OdDbLine::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    const OdDbLineImpl* data = impl();
    filer->wrPoint3d(data->m_start);
    filer->wrPoint3d(data->m_end);
    filer->wrVector3d(data->m_normal);
    filer->wrDouble(data->m_thickness);
}

OdResult OdDbLine::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    if (!filer->atSubclassData(L"AcDbLine"))
        return eBadDxfSequence;
    OdDbLineImpl* data = impl();
    // Codes that are absent leave the current values, so a LINE without 39 or 210 keeps the
    // thickness and normal it had before reading. Unknown codes are ignored.
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        case 39: data->m_thickness = filer->rdDouble(); break;
        case 10: data->m_start = filer->rdPoint3d(); break;
        case 11: data->m_end = filer->rdPoint3d(); break;
        case 210: data->m_normal = filer->rdVector3d(); break;
        default: break;
        }
    });
    return eOk;
}

void OdDbLine::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbLineImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbLine");
    // Thickness 0 and a Z axis normal are the defaults and are not written. A line created fresh
    // and then read back gets these same defaults.
    if (data->m_thickness != 0.0)
        filer->wrDouble(39, data->m_thickness);
    filer->wrPoint3d(10, data->m_start);
    filer->wrPoint3d(11, data->m_end);
    if (data->m_normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, data->m_normal);
}
