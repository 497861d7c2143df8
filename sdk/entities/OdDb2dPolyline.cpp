// Old-style 2D polylines: bulge chains of their drawn vertices, transforms, drawing and filing.
#include "entities/OdDb2dPolyline.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDb2dPolylineImpl.h"
#include "entities/OdDbBulgeChain.h"
#include "entities/OdDbCurvePath.h"
#include "entities/OdDbEntityGeometry.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

// Registers the class under the DXF name POLYLINE, the same name the 3D polyline registers, with a
// creator that hands a new object to the smart pointer with kOdRxObjAttach.
OD_RX_DEFINE_MEMBERS_EX(OdDb2dPolyline, OdDbVertexPolyline,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDb2dPolyline, kOdRxObjAttach); }, 0, 0, 0,
                        L"POLYLINE", OdString(), 0)

OdDb2dPolyline::OdDb2dPolyline() : OdDbVertexPolyline(new OdDb2dPolylineImpl)
{
}

OdDb2dPolylineImpl* OdDb2dPolyline::impl() const
{
    // The cast holds because the constructor hands the base an OdDb2dPolylineImpl.
    return static_cast<OdDb2dPolylineImpl*>(m_pImpl);
}

namespace
{
// The chain of the vertices drawn (all with everything), in the polyline's plane.
OdDbBulgeChain chainOf(const OdDb2dPolylineImpl* data, const std::function<bool(const OdDbPolylineVertexData&)>& drawn)
{
    // Only x and y of each vertex go into the chain; the vertex z is dropped, and the chain's
    // plane comes from the polyline's normal and elevation.
    OdDbBulgeChain chain;
    chain.normal = data->m_normal;
    chain.elevation = data->m_elevation;
    chain.closed = (data->m_flags & OdDbVertexPolyline::kClosed) != 0;
    for (const OdDbPolylineVertexData& vertex : data->m_vertices)
    {
        // The predicate picks which vertices take part, so points and bulges stay parallel: entry
        // k of each belongs to the k-th vertex that passed.
        if (!drawn(vertex))
            continue;
        chain.points.emplace_back(vertex.point.x, vertex.point.y);
        chain.bulges.push_back(vertex.bulge);
    }
    return chain;
}
} // namespace

void OdDb2dPolyline::appendVertex(const OdGePoint2d& point, double bulge)
{
    OdDbPolylineVertexData vertex;
    // The z of a new vertex is 0; the plane's height comes from the elevation alone, and the
    // vertex's other fields keep their default values.
    vertex.point.set(point.x, point.y, 0.0);
    vertex.bulge = bulge;
    OdDbVertexPolyline::appendVertex(vertex);
}

double OdDb2dPolyline::elevation() const
{
    assertReadEnabled();
    return impl()->m_elevation;
}

void OdDb2dPolyline::setElevation(double elevation)
{
    assertWriteEnabled();
    impl()->m_elevation = elevation;
}

OdGeVector3d OdDb2dPolyline::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

void OdDb2dPolyline::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled();
    // A zero vector falls back to the Z axis and any other is scaled to unit length, so (0, 0, 5)
    // is stored as (0, 0, 1); the DXF reader's code 210 passes through here too.
    impl()->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}

double OdDb2dPolyline::thickness() const
{
    assertReadEnabled();
    return impl()->m_thickness;
}

void OdDb2dPolyline::setThickness(double thickness)
{
    assertWriteEnabled();
    impl()->m_thickness = thickness;
}

OdGePoint3d OdDb2dPolyline::worldPoint(const OdDbPolylineVertexData& vertex) const
{
    // The elevation replaces the vertex z: with the Z axis as normal and elevation 3, a vertex
    // stored as (1, 2, 7) lies at world (1, 2, 3).
    return OdDbEntityGeometry::ocsToWorld(impl()->m_normal,
                                          OdGePoint3d(vertex.point.x, vertex.point.y, impl()->m_elevation));
}

void OdDb2dPolyline::getCurvePath(OdDbCurvePath& path) const
{
    chainOf(impl(), [this](const OdDbPolylineVertexData& vertex) { return isDrawnVertex(vertex); }).appendTo(path);
}

OdResult OdDb2dPolyline::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDb2dPolylineImpl* data = impl();
    // Every vertex is taken, so chain entry i matches m_vertices[i] in the write-back loop below.
    OdDbBulgeChain chain = chainOf(data, [](const OdDbPolylineVertexData&) { return true; });
    // Both scales are found from the old normal, so they must be computed before transformBy
    // replaces the chain's normal.
    const double widthScale = OdDbEntityGeometry::planeScale(transform, data->m_normal);
    const double thicknessScale = OdDbEntityGeometry::normalScale(transform, data->m_normal);
    // On failure nothing has been written back yet, so the polyline keeps its old geometry.
    if (!chain.transformBy(transform))
        return eNotApplicable;
    data->m_normal = chain.normal;
    data->m_elevation = chain.elevation;
    data->m_thickness *= thicknessScale;
    // Widths scale with the plane and thickness along the normal: when planeScale gives 2, a width
    // of 0.5 becomes 1.0.
    data->m_defaultStartWidth *= widthScale;
    data->m_defaultEndWidth *= widthScale;
    for (std::size_t i = 0; i < data->m_vertices.size(); ++i)
    {
        OdDbPolylineVertexData& vertex = data->m_vertices[i];
        // The stored z of each vertex is kept as it was; only x and y take the transformed values.
        vertex.point.set(chain.points[i].x, chain.points[i].y, vertex.point.z);
        vertex.bulge = chain.bulges[i];
        vertex.startWidth *= widthScale;
        vertex.endWidth *= widthScale;
    }
    return eOk;
}

OdResult OdDb2dPolyline::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    OdDb2dPolylineImpl* data = impl();
    // Every index is checked before any vertex moves, so a bad index returns eInvalidIndex with
    // nothing changed.
    for (int index : indices)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= data->m_vertices.size())
            return eInvalidIndex;
    }
    for (int index : indices)
    {
        OdDbPolylineVertexData& vertex = data->m_vertices[index];
        // The offset is applied in world space and the result taken back into the plane; a
        // repeated index moves its vertex once per occurrence.
        const OdGePoint3d moved = OdDbEntityGeometry::worldToOcs(data->m_normal, worldPoint(vertex) + offset);
        vertex.point.set(moved.x, moved.y, vertex.point.z);
    }
    return eOk;
}

bool OdDb2dPolyline::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    chainOf(impl(), [this](const OdDbPolylineVertexData& vertex) { return isDrawnVertex(vertex); })
        .draw(worldDraw->geometry());
    return true;
}

OdResult OdDb2dPolyline::dwgInFields(OdDbDwgFiler* filer)
{
    // If the base fails, none of this class's fields are read.
    const OdResult result = OdDbVertexPolyline::dwgInFields(filer);
    if (result != eOk)
        return result;
    OdDb2dPolylineImpl* data = impl();
    // The read order must match the write order in dwgOutFields.
    data->m_elevation = filer->rdDouble();
    data->m_normal = filer->rdVector3d();
    data->m_thickness = filer->rdDouble();
    data->m_defaultStartWidth = filer->rdDouble();
    data->m_defaultEndWidth = filer->rdDouble();
    return eOk;
}

void OdDb2dPolyline::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbVertexPolyline::dwgOutFields(filer);
    const OdDb2dPolylineImpl* data = impl();
    filer->wrDouble(data->m_elevation);
    filer->wrVector3d(data->m_normal);
    filer->wrDouble(data->m_thickness);
    filer->wrDouble(data->m_defaultStartWidth);
    filer->wrDouble(data->m_defaultEndWidth);
}

OdResult OdDb2dPolyline::dxfInFields(OdDbDxfFiler* filer)
{
    // The entity-level items are read here, then this class's subclass marker must follow.
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    if (!filer->atSubclassData(L"AcDb2dPolyline"))
        return eBadDxfSequence;
    OdDb2dPolylineImpl* data = impl();
    // Vertices from before the read are dropped.
    data->m_vertices.clear();
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        // Items shared with the other vertex polylines are handled first; any code neither handles
        // is skipped.
        if (readCommonItem(filer, code))
            return;
        switch (code)
        {
        // Only the z of code 10 is kept, as the elevation.
        case 10: data->m_elevation = filer->rdPoint3d().z; break;
        case 39: data->m_thickness = filer->rdDouble(); break;
        case 40: data->m_defaultStartWidth = filer->rdDouble(); break;
        case 41: data->m_defaultEndWidth = filer->rdDouble(); break;
        case 210: setNormal(filer->rdVector3d()); break;
        default: break;
        }
    });
    return eOk;
}

void OdDb2dPolyline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDb2dPolylineImpl* data = impl();
    filer->wrSubclassMarker(L"AcDb2dPolyline");
    // Code 66 is always written as 1.
    filer->wrInt16(66, 1);
    filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, data->m_elevation));
    // Thickness, widths and normal are written only when they differ from the defaults the data
    // starts with, so a reader that meets none of them keeps the same values.
    if (data->m_thickness != 0.0)
        filer->wrDouble(39, data->m_thickness);
    // The shared items come between 39 and 40.
    writeCommonItems(filer);
    if (data->m_defaultStartWidth != 0.0)
        filer->wrDouble(40, data->m_defaultStartWidth);
    if (data->m_defaultEndWidth != 0.0)
        filer->wrDouble(41, data->m_defaultEndWidth);
    if (data->m_normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, data->m_normal);
}
