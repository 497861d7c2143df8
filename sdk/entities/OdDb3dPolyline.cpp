// Old-style 3D polylines: straight pieces through their drawn vertices, transforms, drawing and
// filing.
#include "entities/OdDb3dPolyline.h"

#include "db/OdDbDxfFiler.h"
#include "entities/OdDbCurvePath.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbVertexPolylineImpl.h"
#include "ge/OdGeLineSeg3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

// Registers the class under the DXF name POLYLINE, the same name the 2D polyline registers, with a
// creator that hands a new object to the smart pointer with kOdRxObjAttach.
OD_RX_DEFINE_MEMBERS_EX(OdDb3dPolyline, OdDbVertexPolyline,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDb3dPolyline, kOdRxObjAttach); }, 0, 0, 0,
                        L"POLYLINE", OdString(), 0)

OdDb3dPolyline::OdDb3dPolyline() : OdDbVertexPolyline(new OdDbVertexPolylineImpl)
{
    // New polylines carry the 3D polyline flag from the start.
    impl()->m_flags = k3dPolyline;
}

OdDbVertexPolylineImpl* OdDb3dPolyline::impl() const
{
    return static_cast<OdDbVertexPolylineImpl*>(m_pImpl);
}

void OdDb3dPolyline::appendVertex(const OdGePoint3d& point)
{
    OdDbPolylineVertexData vertex;
    vertex.point = point;
    // Vertices added here carry the 3D vertex flag.
    vertex.flags = OdDbPolylineVertexData::k3dVertex;
    OdDbVertexPolyline::appendVertex(vertex);
}

OdGePoint3dArray OdDb3dPolyline::drawnPoints() const
{
    OdGePoint3dArray points;
    for (const OdDbPolylineVertexData& vertex : impl()->m_vertices)
        if (isDrawnVertex(vertex))
            points.append(vertex.point);
    // Closing repeats the first point only when at least two are drawn: three drawn vertices give
    // four points and three segments.
    if ((impl()->m_flags & kClosed) != 0 && points.size() > 1)
        points.append(OdGePoint3d(points[0]));
    return points;
}

void OdDb3dPolyline::getCurvePath(OdDbCurvePath& path) const
{
    const OdGePoint3dArray points = drawnPoints();
    for (unsigned int i = 1; i < points.size(); ++i)
        path.append(OdGeLineSeg3d(points[i - 1], points[i]), i - 1.0, i);
    path.setExtendsEndSegments(true);
}

OdResult OdDb3dPolyline::subTransformBy(const OdGeMatrix3d& transform)
{
    // Every vertex is transformed, drawn or not, and the transform never fails.
    for (OdDbPolylineVertexData& vertex : impl()->m_vertices)
        vertex.point.transformBy(transform);
    return eOk;
}

OdResult OdDb3dPolyline::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    std::vector<OdDbPolylineVertexData>& vertices = impl()->m_vertices;
    // Every index is checked before any vertex moves, so a bad index returns eInvalidIndex with
    // nothing changed; a repeated index moves its vertex once per occurrence.
    for (int index : indices)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
            return eInvalidIndex;
    }
    for (int index : indices)
        vertices[index].point += offset;
    return eOk;
}

bool OdDb3dPolyline::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    const OdGePoint3dArray points = drawnPoints();
    // Fewer than two drawn points draw nothing, but the call still returns true.
    if (points.size() > 1)
        worldDraw->geometry().polyline(points.size(), points.getPtr());
    return true;
}

OdResult OdDb3dPolyline::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    if (!filer->atSubclassData(L"AcDb3dPolyline"))
        return eBadDxfSequence;
    // Vertices from before the read are dropped; only the shared items are read for this subclass.
    impl()->m_vertices.clear();
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) { readCommonItem(filer, code); });
    return eOk;
}

void OdDb3dPolyline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDb3dPolyline");
    filer->wrInt16(66, 1);
    // Code 10 is always the origin, since 3D vertices hold their own positions.
    filer->wrPoint3d(10, OdGePoint3d::kOrigin);
    writeCommonItems(filer);
}
