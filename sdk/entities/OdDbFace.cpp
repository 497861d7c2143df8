// Face entities: corners, invisible edges, transforms, drawing and filing.
#include "entities/OdDbFace.h"

#include "base/OdError.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbFaceImpl.h"
#include "ge/OdGeExtents3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

// Registers OdDbFace as an entity under the DXF name "3DFACE". Its factory returns a new face
// attached without an added reference.
OD_RX_DEFINE_MEMBERS_EX(OdDbFace, OdDbEntity, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbFace, kOdRxObjAttach); },
                        0, 0, 0, L"3DFACE", OdString(), 0)

namespace
{
// Every corner and edge accessor passes through here: indices outside 0 to 3 throw
// OdError_InvalidIndex instead of indexing the four-element array.
void checkCorner(int index)
{
    if (index < 0 || index > 3)
        throw OdError_InvalidIndex();
}
} // namespace

OdDbFace::OdDbFace() : OdDbEntity(new OdDbFaceImpl)
{
}

// Delegating to the default constructor creates the data object before the corners are stored.
OdDbFace::OdDbFace(const OdGePoint3d& pt0, const OdGePoint3d& pt1, const OdGePoint3d& pt2, const OdGePoint3d& pt3)
    : OdDbFace()
{
    impl()->m_points[0] = pt0;
    impl()->m_points[1] = pt1;
    impl()->m_points[2] = pt2;
    impl()->m_points[3] = pt3;
}

OdDbFaceImpl* OdDbFace::impl() const
{
    return static_cast<OdDbFaceImpl*>(m_pImpl);
}

OdGePoint3d OdDbFace::getVertexAt(int index) const
{
    assertReadEnabled();
    checkCorner(index);
    return impl()->m_points[index];
}

void OdDbFace::setVertexAt(int index, const OdGePoint3d& point)
{
    assertWriteEnabled();
    checkCorner(index);
    impl()->m_points[index] = point;
}

bool OdDbFace::isEdgeVisibleAt(int index) const
{
    assertReadEnabled();
    checkCorner(index);
    // Bit i set means edge i, from corner i to corner (i+1) mod 4, is hidden. For example, a value
    // of 5 hides edges 0 and 2.
    return (impl()->m_invisibleEdges & (1 << index)) == 0;
}

void OdDbFace::makeEdgeVisibleAt(int index)
{
    assertWriteEnabled();
    checkCorner(index);
    // Bit operations yield int, so the result is cast back to the stored 16-bit width.
    impl()->m_invisibleEdges = static_cast<OdInt16>(impl()->m_invisibleEdges & ~(1 << index));
}

void OdDbFace::makeEdgeInvisibleAt(int index)
{
    assertWriteEnabled();
    checkCorner(index);
    impl()->m_invisibleEdges = static_cast<OdInt16>(impl()->m_invisibleEdges | (1 << index));
}

OdResult OdDbFace::subTransformBy(const OdGeMatrix3d& transform)
{
    // Each corner is mapped on its own, so any matrix succeeds.
    for (OdGePoint3d& point : impl()->m_points)
        point.transformBy(transform);
    return eOk;
}

OdResult OdDbFace::subGetGeomExtents(OdGeExtents3d& extents) const
{
    // The extents are reset first, so earlier contents of the argument do not widen the box.
    extents = OdGeExtents3d();
    for (const OdGePoint3d& point : impl()->m_points)
        extents.addPoint(point);
    return eOk;
}

OdResult OdDbFace::subGetGripPoints(OdGePoint3dArray& points) const
{
    for (const OdGePoint3d& point : impl()->m_points)
        points.append(point);
    return eOk;
}

OdResult OdDbFace::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    // All indices are checked before any corner moves. A repeated index moves its corner once per
    // occurrence.
    for (int index : indices)
    {
        if (index < 0 || index > 3)
            return eInvalidIndex;
    }
    for (int index : indices)
        impl()->m_points[index] += offset;
    return eOk;
}

OdResult OdDbFace::subExplode(OdRxObjectPtrArray& entitySet) const
{
    // Edge visibility is read through the accessors, which check each index.
    const bool visible[4] = {isEdgeVisibleAt(0), isEdgeVisibleAt(1), isEdgeVisibleAt(2), isEdgeVisibleAt(3)};
    OdDbEntityGeometry::appendEdgeLines(this, impl()->m_points, visible, entitySet);
    return eOk;
}

bool OdDbFace::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    const OdDbFaceImpl* data = impl();
    // With every edge visible, a single closed polyline is drawn, zero-length edges included.
    if (data->m_invisibleEdges == 0)
    {
        // One outline: the closing edge is drawn by repeating the first corner.
        const OdGePoint3d outline[5] = {data->m_points[0], data->m_points[1], data->m_points[2], data->m_points[3],
                                        data->m_points[0]};
        worldDraw->geometry().polyline(5, outline);
        return true;
    }
    // Otherwise each edge is drawn separately, skipping hidden ones and those whose two corners
    // coincide.
    for (int i = 0; i < 4; ++i)
    {
        const OdGePoint3d edge[2] = {data->m_points[i], data->m_points[(i + 1) % 4]};
        if ((data->m_invisibleEdges & (1 << i)) == 0 && edge[0] != edge[1])
            worldDraw->geometry().polyline(2, edge);
    }
    return true;
}

OdResult OdDbFace::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    // Four corners and then the edge flags, in the same order dwgOutFields writes them.
    for (OdGePoint3d& point : impl()->m_points)
        point = filer->rdPoint3d();
    impl()->m_invisibleEdges = filer->rdInt16();
    return eOk;
}

void OdDbFace::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    for (const OdGePoint3d& point : impl()->m_points)
        filer->wrPoint3d(point);
    filer->wrInt16(impl()->m_invisibleEdges);
}

OdResult OdDbFace::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    if (!filer->atSubclassData(L"AcDbFace"))
        return eBadDxfSequence;
    OdDbFaceImpl* data = impl();
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        // Codes 10 to 13 map to corners 0 to 3. A missing code leaves that corner at its current
        // value.
        if (code >= 10 && code <= 13)
            data->m_points[code - 10] = filer->rdPoint3d();
        else if (code == 70)
            data->m_invisibleEdges = filer->rdInt16();
    });
    return eOk;
}

void OdDbFace::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbFaceImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbFace");
    for (int i = 0; i < 4; ++i)
        filer->wrPoint3d(10 + i, data->m_points[i]);
    // Code 70 is written only when some edge is hidden. A reader without it keeps the flags at
    // their current value, which is 0 for a new face.
    if (data->m_invisibleEdges != 0)
        filer->wrInt16(70, data->m_invisibleEdges);
}
