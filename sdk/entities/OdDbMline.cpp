// Multilines: element geometry (miters, justification), transforms, explosion, drawing and filing.
#include "entities/OdDbMline.h"

#include "base/OdError.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbLine.h"
#include "entities/OdDbMlineImpl.h"
#include "ge/OdGeExtents3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

#include <algorithm>
#include <cmath>

// Stores a multiline as planar vertices plus a list of element offsets, and derives every
// element's geometry from these whenever it is asked for. vertexFrames gives each vertex a segment
// direction, a miter and a miter scale. elementPoint then places an element on that miter at its
// justified, scaled distance. getElementPoints, extents, explode, drawing and DXF output all go
// through this pair. Transforms fold the plane scale into the scale factor and negate the offsets
// under mirroring. DWG filing writes the stored fields in a fixed order. DXF output writes a
// direction, a miter and a distance for each vertex, and DXF input recovers the offsets from the
// first vertex.
OD_RX_DEFINE_MEMBERS_EX(OdDbMline, OdDbEntity, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbMline, kOdRxObjAttach); },
                        0, 0, 0, L"MLINE", OdString(), 0)

namespace
{
// Bits of DXF group 71. dxfOutFields sets kHasVerticesFlag whenever there is a vertex; dxfInFields
// ignores that bit and takes the vertices from the 11 groups.
constexpr OdInt16 kHasVerticesFlag = 1;
constexpr OdInt16 kClosedFlag = 2;
constexpr OdInt16 kSuppressStartCapsFlag = 4;
constexpr OdInt16 kSuppressEndCapsFlag = 8;

/// Per vertex: the direction of the segment leaving it and the miter the elements meet on.
struct VertexFrame
{
    // Unit direction of the segment leaving the vertex; at the last vertex of an open mline, it is
    // the previous segment's direction.
    OdGeVector3d direction;
    // Unit vector the elements are offset along: the left perpendicular at open ends, otherwise
    // the bisector of the two adjacent left perpendiculars.
    OdGeVector3d miter;
    /// Distance along the miter per unit of offset from the centre line.
    double miterScale = 1.0;
};

// Removes the component along normal, which must be unit length, so segment directions lie in the
// mline's plane even when vertices are off it.
OdGeVector3d inPlane(const OdGeVector3d& vector, const OdGeVector3d& normal)
{
    return vector - normal * vector.dotProduct(normal);
}

// Example with normal Z and the open vertices (0,0), (10,0), (10,10). Vertex 1 has previous left
// (0,1,0) and own left (-1,0,0), so the miter is (-0.707,0.707,0). Its cosine to the own left is
// 0.707, which makes miterScale 1.414, and an element at offset 1 lands at (9,1), one unit from
// both segments.
std::vector<VertexFrame> vertexFrames(const OdDbMlineImpl* data)
{
    const std::vector<OdGePoint3d>& v = data->m_vertices;
    const std::size_t count = v.size();
    // Every entry starts as the OCS X axis of the normal, which is what a lone vertex keeps.
    std::vector<OdGeVector3d> directions(count, OdDbEntityGeometry::ocsXAxis(data->m_normal));
    for (std::size_t i = 0; i + 1 < count; ++i)
        directions[i] = inPlane(v[i + 1] - v[i], data->m_normal).normal();
    // On a closed mline the last vertex's segment runs back to the first vertex; on an open one it
    // repeats the previous direction.
    if (count > 1)
        directions[count - 1] = data->m_closed ? inPlane(v[0] - v[count - 1], data->m_normal).normal()
                                               : directions[count - 2];
    std::vector<VertexFrame> frames(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        VertexFrame& frame = frames[i];
        frame.direction = directions[i];
        const OdGeVector3d left = data->m_normal.crossProduct(directions[i]);
        // Open ends and lone vertices use the plain perpendicular with miterScale 1.
        const bool end = !data->m_closed && (i == 0 || i + 1 == count);
        if (end || count < 2)
        {
            frame.miter = left;
            continue;
        }
        // For vertex 0 of a closed mline, (i + count - 1) % count wraps round to the last vertex's
        // direction.
        const OdGeVector3d previous = data->m_normal.crossProduct(directions[(i + count - 1) % count]);
        OdGeVector3d miter = previous + left;
        // A reversal has no bisector: the elements turn round on the perpendicular.
        frame.miter = miter.isZeroLength(OdGeTol(1e-9)) ? left : miter.normal();
        const double cosine = frame.miter.dotProduct(left);
        // Dividing by the cosine keeps each element at its full offset from both segments; when
        // the cosine is nearly zero the scale stays at 1.
        frame.miterScale = std::fabs(cosine) < 1e-9 ? 1.0 : 1.0 / cosine;
    }
    return frames;
}

// Offset of element from the vertices after justification and scale.
double elementDistance(const OdDbMlineImpl* data, std::size_t element)
{
    const std::vector<double>& offsets = data->m_elementOffsets;
    double shift = 0.0;
    // kTop shifts by the largest offset and kBottom by the smallest, so the vertices lie on the
    // top or bottom element; any other justification keeps the offsets. Example: offsets 0.5 and
    // -0.5 at scale 20 give 0 and -20 under kTop, and 20 and 0 under kBottom.
    if (!offsets.empty() && data->m_justification == Mline::kTop)
        shift = *std::max_element(offsets.begin(), offsets.end());
    else if (!offsets.empty() && data->m_justification == Mline::kBottom)
        shift = *std::min_element(offsets.begin(), offsets.end());
    // element must index into the offsets; every caller loops over them or checks the index first.
    return (offsets[element] - shift) * data->m_scale;
}

// Positive distances lie to the left of the direction of travel, because the miter is built from
// normal × direction.
OdGePoint3d elementPoint(const OdDbMlineImpl* data, const std::vector<VertexFrame>& frames, std::size_t vertex,
                         std::size_t element)
{
    const VertexFrame& frame = frames[vertex];
    return data->m_vertices[vertex] + frame.miter * (elementDistance(data, element) * frame.miterScale);
}
} // namespace

// Hands a new OdDbMlineImpl to the base entity; impl() casts m_pImpl back to it.
OdDbMline::OdDbMline() : OdDbEntity(new OdDbMlineImpl)
{
}

OdDbMlineImpl* OdDbMline::impl() const
{
    return static_cast<OdDbMlineImpl*>(m_pImpl);
}

int OdDbMline::numVertices() const
{
    assertReadEnabled();
    return static_cast<int>(impl()->m_vertices.size());
}

void OdDbMline::appendSeg(const OdGePoint3d& point)
{
    assertWriteEnabled();
    impl()->m_vertices.push_back(point);
}

void OdDbMline::removeLastSeg(OdGePoint3d& lastPoint)
{
    assertWriteEnabled();
    // Throws on an empty mline instead of returning a point.
    if (impl()->m_vertices.empty())
        throw OdError_InvalidIndex();
    lastPoint = impl()->m_vertices.back();
    impl()->m_vertices.pop_back();
}

OdGePoint3d OdDbMline::vertexAt(int index) const
{
    assertReadEnabled();
    if (index < 0 || index >= static_cast<int>(impl()->m_vertices.size()))
        throw OdError_InvalidIndex();
    return impl()->m_vertices[index];
}

void OdDbMline::moveVertexAt(int index, const OdGePoint3d& point)
{
    assertWriteEnabled();
    if (index < 0 || index >= static_cast<int>(impl()->m_vertices.size()))
        throw OdError_InvalidIndex();
    impl()->m_vertices[index] = point;
}

OdGeVector3d OdDbMline::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

void OdDbMline::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled();
    // A zero vector falls back to the Z axis and any other is stored at unit length, which inPlane
    // and the cross products in vertexFrames rely on.
    impl()->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}

OdString OdDbMline::styleName() const
{
    assertReadEnabled();
    return impl()->m_styleName;
}

void OdDbMline::setStyleName(const OdString& name)
{
    assertWriteEnabled();
    impl()->m_styleName = name;
}

OdDbObjectId OdDbMline::style() const
{
    assertReadEnabled();
    return impl()->m_styleId;
}

void OdDbMline::setStyle(const OdDbObjectId& styleId)
{
    assertWriteEnabled();
    impl()->m_styleId = styleId;
}

OdArray<double> OdDbMline::elementOffsets() const
{
    assertReadEnabled();
    OdArray<double> offsets;
    for (double offset : impl()->m_elementOffsets)
        offsets.append(offset);
    return offsets;
}

void OdDbMline::setElementOffsets(const OdArray<double>& offsets)
{
    assertWriteEnabled();
    // Replaces all offsets; their order is the element order used by getElementPoints, explode,
    // drawing and filing.
    impl()->m_elementOffsets = offsets.asVector();
}

double OdDbMline::scale() const
{
    assertReadEnabled();
    return impl()->m_scale;
}

void OdDbMline::setScale(double scale)
{
    assertWriteEnabled();
    // The scale multiplies every offset in elementDistance; a scale of 0 puts every element on the
    // vertices.
    impl()->m_scale = scale;
}

Mline::MlineJustification OdDbMline::justification() const
{
    assertReadEnabled();
    return static_cast<Mline::MlineJustification>(impl()->m_justification);
}

void OdDbMline::setJustification(Mline::MlineJustification justification)
{
    assertWriteEnabled();
    impl()->m_justification = static_cast<OdInt16>(justification);
}

bool OdDbMline::closedMline() const
{
    assertReadEnabled();
    return impl()->m_closed;
}

void OdDbMline::setClosedMline(bool closed)
{
    assertWriteEnabled();
    impl()->m_closed = closed;
}

bool OdDbMline::supressStartCaps() const
{
    assertReadEnabled();
    return impl()->m_suppressStartCaps;
}

void OdDbMline::setSupressStartCaps(bool suppress)
{
    assertWriteEnabled();
    impl()->m_suppressStartCaps = suppress;
}

bool OdDbMline::supressEndCaps() const
{
    assertReadEnabled();
    return impl()->m_suppressEndCaps;
}

void OdDbMline::setSupressEndCaps(bool suppress)
{
    assertWriteEnabled();
    impl()->m_suppressEndCaps = suppress;
}

OdResult OdDbMline::getElementPoints(int elementIndex, OdGePoint3dArray& points) const
{
    assertReadEnabled();
    const OdDbMlineImpl* data = impl();
    if (elementIndex < 0 || elementIndex >= static_cast<int>(data->m_elementOffsets.size()))
        return eInvalidIndex;
    // Frames are computed anew on each call, so the points follow every change to the vertices,
    // offsets, scale or justification.
    const std::vector<VertexFrame> frames = vertexFrames(data);
    // points is cleared first and then gets one point per vertex, none at all for an mline without
    // vertices.
    points.clear();
    for (std::size_t i = 0; i < data->m_vertices.size(); ++i)
        points.append(elementPoint(data, frames, i, static_cast<std::size_t>(elementIndex)));
    return eOk;
}

OdResult OdDbMline::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbMlineImpl* data = impl();
    const OdGeVector3d normal = OdDbEntityGeometry::transformedNormal(transform, data->m_normal);
    // Only a transform that acts on the plane as a similarity keeps the miters valid; for any
    // other transform, or when the normal collapses, nothing is changed and eNotApplicable is
    // returned.
    if (normal.isZeroLength() || !OdDbEntityGeometry::isPlaneSimilarity(transform, data->m_normal))
        return eNotApplicable;
    // Folding the plane scale into m_scale leaves the stored offsets untouched while element
    // distances grow or shrink with the vertices.
    data->m_scale *= OdDbEntityGeometry::planeScale(transform, data->m_normal);
    for (OdGePoint3d& vertex : data->m_vertices)
        vertex.transformBy(transform);
    data->m_normal = normal;
    if (transform.det() < 0.0)
    {
        // Left and right of the direction of travel swap: so do the offsets and top and bottom.
        for (double& offset : data->m_elementOffsets)
            offset = -offset;
        if (data->m_justification != Mline::kZero)
            data->m_justification = data->m_justification == Mline::kTop ? Mline::kBottom : Mline::kTop;
    }
    return eOk;
}

OdResult OdDbMline::subGetGeomExtents(OdGeExtents3d& extents) const
{
    const OdDbMlineImpl* data = impl();
    // An mline without vertices has no extents.
    if (data->m_vertices.empty())
        return eNotApplicable;
    const std::vector<VertexFrame> frames = vertexFrames(data);
    OdGeExtents3d box;
    // Element points already include the miter stretch, so the box reaches the outer corners as
    // well as the vertices.
    for (std::size_t i = 0; i < data->m_vertices.size(); ++i)
    {
        box.addPoint(data->m_vertices[i]);
        for (std::size_t e = 0; e < data->m_elementOffsets.size(); ++e)
            box.addPoint(elementPoint(data, frames, i, e));
    }
    extents = box;
    return eOk;
}

OdResult OdDbMline::subGetGripPoints(OdGePoint3dArray& points) const
{
    // Appends one grip per vertex, index for index, which is what subMoveGripPointsAt expects.
    for (const OdGePoint3d& vertex : impl()->m_vertices)
        points.append(vertex);
    return eOk;
}

OdResult OdDbMline::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    OdDbMlineImpl* data = impl();
    // Every index is checked before any vertex moves, so one bad index leaves the mline unchanged;
    // a repeated index moves its vertex once per occurrence.
    for (int index : indices)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= data->m_vertices.size())
            return eInvalidIndex;
    }
    for (int index : indices)
        data->m_vertices[index] += offset;
    return eOk;
}

OdResult OdDbMline::subExplode(OdRxObjectPtrArray& entitySet) const
{
    const OdDbMlineImpl* data = impl();
    const std::size_t count = data->m_vertices.size();
    // Fewer than two vertices explode to nothing and still return eOk.
    if (count < 2)
        return eOk;
    const std::vector<VertexFrame> frames = vertexFrames(data);
    // A closed mline adds the segment from the last vertex back to the first, reached through (s +
    // 1) % count.
    const std::size_t segments = data->m_closed ? count : count - 1;
    for (std::size_t e = 0; e < data->m_elementOffsets.size(); ++e)
    {
        for (std::size_t s = 0; s < segments; ++s)
        {
            OdDbLinePtr line = OdDbLine::createObject();
            // Each line takes this entity's common properties and lies in its plane.
            line->setPropertiesFrom(this);
            line->setStartPoint(elementPoint(data, frames, s, e));
            line->setEndPoint(elementPoint(data, frames, (s + 1) % count, e));
            line->setNormal(data->m_normal);
            entitySet.append(OdRxObjectPtr(line.get()));
        }
    }
    return eOk;
}

bool OdDbMline::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    const OdDbMlineImpl* data = impl();
    const std::vector<VertexFrame> frames = vertexFrames(data);
    for (std::size_t e = 0; e < data->m_elementOffsets.size(); ++e)
    {
        OdGePoint3dArray points;
        for (std::size_t i = 0; i < data->m_vertices.size(); ++i)
            points.append(elementPoint(data, frames, i, e));
        // A closed element repeats its first point to close the polyline; an open mline with one
        // vertex draws nothing.
        if (data->m_closed && !points.isEmpty())
            points.append(points.first());
        if (points.size() > 1)
            worldDraw->geometry().polyline(points.size(), points.getPtr());
    }
    // Returning true means no viewport-dependent drawing is requested.
    return true;
}

OdResult OdDbMline::dwgInFields(OdDbDwgFiler* filer)
{
    // Base entity data comes first; a failure there stops before any mline field is read.
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    OdDbMlineImpl* data = impl();
    const OdInt32 vertexCount = filer->rdInt32();
    // Negative counts are rejected as invalid data.
    if (vertexCount < 0)
        return eInvalidData;
    data->m_vertices.clear();
    for (OdInt32 i = 0; i < vertexCount; ++i)
        data->m_vertices.push_back(filer->rdPoint3d());
    // The order must match dwgOutFields item for item; the normal is stored as read, without the
    // normalising that setNormal applies.
    data->m_normal = filer->rdVector3d();
    data->m_styleName = filer->rdString();
    data->m_styleId = filer->rdHardPointerId();
    const OdInt32 elementCount = filer->rdInt32();
    if (elementCount < 0)
        return eInvalidData;
    data->m_elementOffsets.clear();
    for (OdInt32 i = 0; i < elementCount; ++i)
        data->m_elementOffsets.push_back(filer->rdDouble());
    data->m_scale = filer->rdDouble();
    data->m_justification = filer->rdInt16();
    data->m_closed = filer->rdBool();
    data->m_suppressStartCaps = filer->rdBool();
    data->m_suppressEndCaps = filer->rdBool();
    return eOk;
}

void OdDbMline::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    const OdDbMlineImpl* data = impl();
    // Each count precedes its list, so dwgInFields knows how many items to read.
    filer->wrInt32(static_cast<OdInt32>(data->m_vertices.size()));
    for (const OdGePoint3d& vertex : data->m_vertices)
        filer->wrPoint3d(vertex);
    filer->wrVector3d(data->m_normal);
    filer->wrString(data->m_styleName);
    filer->wrHardPointerId(data->m_styleId);
    filer->wrInt32(static_cast<OdInt32>(data->m_elementOffsets.size()));
    for (double offset : data->m_elementOffsets)
        filer->wrDouble(offset);
    filer->wrDouble(data->m_scale);
    filer->wrInt16(data->m_justification);
    filer->wrBool(data->m_closed);
    filer->wrBool(data->m_suppressStartCaps);
    filer->wrBool(data->m_suppressEndCaps);
}

OdResult OdDbMline::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    // Everything after the entity data must start at the AcDbMline subclass marker.
    if (!filer->atSubclassData(L"AcDbMline"))
        return eBadDxfSequence;
    OdDbMlineImpl* data = impl();
    // Vertices are rebuilt from the 11 groups; the offsets are kept unless 41 groups are found at
    // the first vertex.
    data->m_vertices.clear();
    // The element offsets come back from the first vertex: distance along its miter times the
    // miter's cosine to the segment's perpendicular.
    std::vector<double> firstDistances;
    OdGeVector3d firstDirection;
    OdGeVector3d firstMiter;
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        case 2: data->m_styleName = filer->rdString(); break;
        case 340: data->m_styleId = filer->rdObjectId(); break;
        case 40: data->m_scale = filer->rdDouble(); break;
        case 70: data->m_justification = filer->rdInt16(); break;
        case 71:
        {
            const OdInt16 flags = filer->rdInt16();
            data->m_closed = (flags & kClosedFlag) != 0;
            data->m_suppressStartCaps = (flags & kSuppressStartCapsFlag) != 0;
            data->m_suppressEndCaps = (flags & kSuppressEndCapsFlag) != 0;
            break;
        }
        case 210: data->m_normal = filer->rdVector3d().normal(); break;
        case 11: data->m_vertices.push_back(filer->rdPoint3d()); break;
        case 12:
            // Groups 12 and 13 are kept only while exactly one vertex has been read, that is, for
            // the first vertex.
            if (data->m_vertices.size() == 1)
                firstDirection = filer->rdVector3d();
            break;
        case 13:
            if (data->m_vertices.size() == 1)
                firstMiter = filer->rdVector3d();
            break;
        case 74:
        {
            // The first parameter of each element is its distance along the miter; dashes follow.
            const OdInt16 count = filer->rdInt16();
            // Reads at most count 41 groups; at any other code it pushes the item back so the
            // outer reader sees it next.
            for (OdInt16 i = 0; i < count && !filer->atEOF(); ++i)
            {
                if (filer->nextItem() != 41)
                {
                    filer->pushBackItem();
                    break;
                }
                const double parameter = filer->rdDouble();
                // Only the first parameter of each element at the first vertex is kept, in element
                // order.
                if (i == 0 && data->m_vertices.size() == 1)
                    firstDistances.push_back(parameter);
            }
            break;
        }
        default: break; // 10 (the first vertex again), counts, area fill parameters
        }
    });
    // A zero normal falls back to the Z axis.
    if (data->m_normal.isZeroLength())
        data->m_normal = OdGeVector3d::kZAxis;
    if (!firstDistances.empty())
    {
        // Example: at an open start with direction (1,0,0), normal Z and miter (0,1,0), the cosine
        // is 1, so a distance of 2 at scale 2 gives offset 1. A scale of 0 is divided out as 1,
        // and a cosine of 0 is treated as 1.
        const OdGeVector3d left = data->m_normal.crossProduct(firstDirection.normal());
        const double cosine = firstMiter.normal().dotProduct(left);
        const double scale = data->m_scale == 0.0 ? 1.0 : data->m_scale;
        data->m_elementOffsets.clear();
        for (double distance : firstDistances)
            data->m_elementOffsets.push_back(distance * (cosine == 0.0 ? 1.0 : cosine) / scale);
    }
    return eOk;
}

void OdDbMline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbMlineImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbMline");
    filer->wrString(2, data->m_styleName);
    filer->wrObjectId(340, data->m_styleId);
    filer->wrDouble(40, data->m_scale);
    filer->wrInt16(70, data->m_justification);
    const OdInt16 flags = static_cast<OdInt16>((data->m_vertices.empty() ? 0 : kHasVerticesFlag) |
                                               (data->m_closed ? kClosedFlag : 0) |
                                               (data->m_suppressStartCaps ? kSuppressStartCapsFlag : 0) |
                                               (data->m_suppressEndCaps ? kSuppressEndCapsFlag : 0));
    filer->wrInt16(71, flags);
    // Both counts are written as 16-bit values.
    filer->wrInt16(72, static_cast<OdInt16>(data->m_vertices.size()));
    filer->wrInt16(73, static_cast<OdInt16>(data->m_elementOffsets.size()));
    // Group 10 repeats the first vertex, or gives the origin when there is none; dxfInFields skips
    // it.
    filer->wrPoint3d(10, data->m_vertices.empty() ? OdGePoint3d::kOrigin : data->m_vertices.front());
    filer->wrVector3d(210, data->m_normal);
    const std::vector<VertexFrame> frames = vertexFrames(data);
    for (std::size_t i = 0; i < data->m_vertices.size(); ++i)
    {
        filer->wrPoint3d(11, data->m_vertices[i]);
        // For each vertex this writes the direction and miter from vertexFrames, then one 74/41/75
        // block per element. Each block holds a single parameter, the justified and scaled
        // distance along the miter, and no area fill parameters.
        filer->wrVector3d(12, frames[i].direction);
        filer->wrVector3d(13, frames[i].miter);
        for (std::size_t e = 0; e < data->m_elementOffsets.size(); ++e)
        {
            filer->wrInt16(74, 1);
            filer->wrDouble(41, elementDistance(data, e) * frames[i].miterScale);
            filer->wrInt16(75, 0);
        }
    }
}
