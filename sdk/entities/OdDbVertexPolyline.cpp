// Old-style polylines: the shared vertex list, its VERTEX and SEQEND records and its binary filing.
#include "entities/OdDbVertexPolyline.h"

#include "base/OdError.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbVertexPolylineImpl.h"
#include "rx/OdRxClass.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(OdDbVertexPolyline, OdDbCurve)

bool OdDbPolylineVertexData::operator==(const OdDbPolylineVertexData& other) const
{
    // All six fields are compared exactly, so vertices that differ only by rounding are unequal,
    // and the tangent counts even when kHasTangent is clear.
    return point == other.point && startWidth == other.startWidth && endWidth == other.endWidth &&
           bulge == other.bulge && tangent == other.tangent && flags == other.flags;
}

// The base keeps the pointer as m_pImpl and impl() casts it back with static_cast, so each kind
// must pass an OdDbVertexPolylineImpl or a class derived from it.
OdDbVertexPolyline::OdDbVertexPolyline(OdDbVertexPolylineImpl* impl) : OdDbCurve(impl)
{
}

OdDbVertexPolylineImpl* OdDbVertexPolyline::impl() const
{
    return static_cast<OdDbVertexPolylineImpl*>(m_pImpl);
}

unsigned int OdDbVertexPolyline::numVertices() const
{
    assertReadEnabled();
    return static_cast<unsigned int>(impl()->m_vertices.size());
}

OdDbPolylineVertexData OdDbVertexPolyline::vertexAt(unsigned int index) const
{
    assertReadEnabled();
    // Valid indices run from 0 to size - 1; on an empty polyline every index throws.
    if (index >= impl()->m_vertices.size())
        throw OdError_InvalidIndex();
    // Returns a copy, so editing the result leaves the polyline unchanged; setVertexAt writes a
    // vertex back.
    return impl()->m_vertices[index];
}

void OdDbVertexPolyline::appendVertex(const OdDbPolylineVertexData& vertex)
{
    assertWriteEnabled();
    impl()->m_vertices.push_back(vertex);
}

void OdDbVertexPolyline::setVertexAt(unsigned int index, const OdDbPolylineVertexData& vertex)
{
    assertWriteEnabled();
    // Same range check as vertexAt: setVertexAt only replaces a vertex and never grows the list.
    if (index >= impl()->m_vertices.size())
        throw OdError_InvalidIndex();
    impl()->m_vertices[index] = vertex;
}

OdInt16 OdDbVertexPolyline::polylineFlags() const
{
    assertReadEnabled();
    return impl()->m_flags;
}

bool OdDbVertexPolyline::isClosed() const
{
    assertReadEnabled();
    return (impl()->m_flags & kClosed) != 0;
}

void OdDbVertexPolyline::setClosed(bool closed)
{
    assertWriteEnabled();
    // Only bit 1 changes and the other bits are kept: flags 6 become 7 when closed and 6 again
    // when reopened. The cast is needed because the bit operations yield int.
    impl()->m_flags = static_cast<OdInt16>(closed ? impl()->m_flags | kClosed : impl()->m_flags & ~kClosed);
}

OdInt16 OdDbVertexPolyline::curveType() const
{
    assertReadEnabled();
    return impl()->m_curveType;
}

bool OdDbVertexPolyline::isDrawnVertex(const OdDbPolylineVertexData& vertex) const
{
    // Without the spline-fit bit every vertex is drawn, even one flagged as a frame control point.
    if ((impl()->m_flags & kSplineFit) == 0)
        return true;
    // On a spline-fit polyline a vertex with flags 16 is left out and one with flags 8 is drawn.
    return (vertex.flags & OdDbPolylineVertexData::kSplineFrameControlPoint) == 0;
}

bool OdDbVertexPolyline::readCommonItem(OdDbDxfFiler* filer, int code)
{
    switch (code)
    {
    case 70: impl()->m_flags = filer->rdInt16(); return true;
    case 75: impl()->m_curveType = filer->rdInt16(); return true;
    default: return false;
    }
}

void OdDbVertexPolyline::writeCommonItems(OdDbDxfFiler* filer) const
{
    filer->wrInt16(70, impl()->m_flags);
    // Curve type 0 is not written, so a reader starting from the default 0 gets the same value
    // back.
    if (impl()->m_curveType != 0)
        filer->wrInt16(75, impl()->m_curveType);
}

OdResult OdDbVertexPolyline::subGetGripPoints(OdGePoint3dArray& points) const
{
    // Points are appended to the caller's array, one per stored vertex, frame control points
    // included.
    for (const OdDbPolylineVertexData& vertex : impl()->m_vertices)
        points.append(worldPoint(vertex));
    return eOk;
}

OdResult OdDbVertexPolyline::dxfInVertex(OdDbDxfFiler* filer)
{
    assertWriteEnabled();
    // The vertex's own entity items (handle, owner, layer) are the polyline's: only the vertex
    // subclasses are read. Files without subclass markers give the same codes.
    OdDbPolylineVertexData vertex;
    // Entity and subclass items such as 5, 330, 8 and 100 fall to the default case and are
    // ignored, so the vertex takes only its own fields.
    while (!filer->atEOF())
    {
        const int code = filer->nextItem();
        if (code >= 1000)
            break;
        switch (code)
        {
        case 10: vertex.point = filer->rdPoint3d(); break;
        case 40: vertex.startWidth = filer->rdDouble(); break;
        case 41: vertex.endWidth = filer->rdDouble(); break;
        case 42: vertex.bulge = filer->rdDouble(); break;
        case 50: vertex.tangent = filer->rdAngle(); break;
        // The tangent (50) is stored whenever it is present, whatever the flags say.
        case 70: vertex.flags = filer->rdInt16(); break;
        default: break;
        }
    }
    // Exactly one vertex is appended per call, even if no item was read (a default vertex at the
    // origin), so vertices keep the order of their VERTEX records.
    impl()->m_vertices.push_back(vertex);
    return eOk;
}

void OdDbVertexPolyline::dxfOutVertex(OdDbDxfFiler* filer, unsigned int index) const
{
    assertReadEnabled();
    // at() throws std::out_of_range for a bad index, not OdError_InvalidIndex as vertexAt does.
    const OdDbPolylineVertexData& vertex = impl()->m_vertices.at(index);
    // The vertex record takes its owner and layer from the polyline, because the vertex data holds
    // neither.
    filer->wrObjectId(330, objectId());
    filer->wrSubclassMarker(L"AcDbEntity");
    filer->wrString(8, layer());
    filer->wrSubclassMarker(L"AcDbVertex");
    filer->wrSubclassMarker(vertexSubclass());
    filer->wrPoint3d(10, vertex.point);
    // Widths and bulge are written only when non-zero; dxfInVertex starts each from 0, so zeros
    // survive the round trip.
    if (vertex.startWidth != 0.0)
        filer->wrDouble(40, vertex.startWidth);
    if (vertex.endWidth != 0.0)
        filer->wrDouble(41, vertex.endWidth);
    if (vertex.bulge != 0.0)
        filer->wrDouble(42, vertex.bulge);
    filer->wrInt16(70, vertex.flags);
    // The tangent goes out only when flag 2 is set; otherwise dxfInVertex reads it back as 0.
    if ((vertex.flags & OdDbPolylineVertexData::kHasTangent) != 0)
        filer->wrAngle(50, vertex.tangent);
}

void OdDbVertexPolyline::dxfOutSequenceEnd(OdDbDxfFiler* filer) const
{
    assertReadEnabled();
    filer->wrObjectId(330, objectId());
    filer->wrSubclassMarker(L"AcDbEntity");
    filer->wrString(8, layer());
}

OdResult OdDbVertexPolyline::dwgInFields(OdDbDwgFiler* filer)
{
    // If the base fails, nothing of this class is read and the old vertices stay.
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    OdDbVertexPolylineImpl* data = impl();
    // The order must match dwgOutFields: flags, curve type, count, then each vertex's point,
    // widths, bulge, tangent and flags.
    data->m_flags = filer->rdInt16();
    data->m_curveType = filer->rdInt16();
    const OdInt32 count = filer->rdInt32();
    // Reading replaces the list; a count of zero or less leaves it empty.
    data->m_vertices.clear();
    for (OdInt32 i = 0; i < count; ++i)
    {
        OdDbPolylineVertexData vertex;
        vertex.point = filer->rdPoint3d();
        vertex.startWidth = filer->rdDouble();
        vertex.endWidth = filer->rdDouble();
        vertex.bulge = filer->rdDouble();
        // Here the tangent is a plain double; the DXF path uses rdAngle and wrAngle.
        vertex.tangent = filer->rdDouble();
        vertex.flags = filer->rdInt16();
        data->m_vertices.push_back(vertex);
    }
    return eOk;
}

void OdDbVertexPolyline::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    const OdDbVertexPolylineImpl* data = impl();
    filer->wrInt16(data->m_flags);
    filer->wrInt16(data->m_curveType);
    filer->wrInt32(static_cast<OdInt32>(data->m_vertices.size()));
    for (const OdDbPolylineVertexData& vertex : data->m_vertices)
    {
        filer->wrPoint3d(vertex.point);
        filer->wrDouble(vertex.startWidth);
        filer->wrDouble(vertex.endWidth);
        filer->wrDouble(vertex.bulge);
        filer->wrDouble(vertex.tangent);
        filer->wrInt16(vertex.flags);
    }
}
