// Lightweight polylines: vertex editing, geometry, transforms, explosion, drawing and filing.
#include "entities/OdDbPolyline.h"

#include "base/OdError.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbArc.h"
#include "entities/OdDbBulgeChain.h"
#include "entities/OdDbCurvePath.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbLine.h"
#include "entities/OdDbPolylineImpl.h"
#include "ge/OdGeLineSeg3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

#include <algorithm>

// Registers OdDbPolyline as a curve with the DXF name LWPOLYLINE.
OD_RX_DEFINE_MEMBERS_EX(OdDbPolyline, OdDbCurve,
                        []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbPolyline, kOdRxObjAttach); }, 0, 0, 0,
                        L"LWPOLYLINE", OdString(), 0)

namespace
{
// Copies normal, elevation, points, bulges and the closed flag into a fresh OdDbBulgeChain so
// segment counting, world points, arcs and drawing share one implementation; widths, thickness and
// the linetype generation flag are not part of the chain, and changes to the copy reach the
// polyline only where a caller writes them back.
OdDbBulgeChain chainOf(const OdDbPolylineImpl* data)
{
    OdDbBulgeChain chain;
    chain.normal = data->m_normal;
    chain.elevation = data->m_elevation;
    chain.points = data->m_points;
    chain.bulges = data->m_bulges;
    chain.closed = data->m_closed;
    return chain;
}

// Bits of DXF group 70; other bits are dropped on reading and never written.
constexpr OdInt16 kClosedFlag = 1;
constexpr OdInt16 kPlinegenFlag = 128;
} // namespace

OdDbPolyline::OdDbPolyline() : OdDbCurve(new OdDbPolylineImpl)
{
}

OdDbPolylineImpl* OdDbPolyline::impl() const
{
    return static_cast<OdDbPolylineImpl*>(m_pImpl);
}

void OdDbPolyline::checkIndex(unsigned int index) const
{
    // Throws instead of returning a code; an index is valid only below the vertex count, and every
    // per-vertex accessor shares this bound.
    if (index >= impl()->m_points.size())
        throw OdError_InvalidIndex();
}

unsigned int OdDbPolyline::numVerts() const
{
    assertReadEnabled();
    return static_cast<unsigned int>(impl()->m_points.size());
}

unsigned int OdDbPolyline::numSegments() const
{
    // The chain derives the count from the vertex count and the closed flag; unlike the public
    // accessors this private helper makes no read check of its own.
    return static_cast<unsigned int>(chainOf(impl()).numSegments());
}

void OdDbPolyline::addVertexAt(unsigned int index, const OdGePoint2d& point, double bulge, double startWidth,
                               double endWidth)
{
    assertWriteEnabled();
    OdDbPolylineImpl* data = impl();
    // index may equal the size, which appends; the same insertion in all four arrays keeps them
    // the same length, which every other method indexes on. Negative widths, as with the default
    // -1, become 0.
    if (index > data->m_points.size())
        throw OdError_InvalidIndex();
    data->m_points.insert(data->m_points.begin() + index, point);
    data->m_bulges.insert(data->m_bulges.begin() + index, bulge);
    data->m_startWidths.insert(data->m_startWidths.begin() + index, std::max(0.0, startWidth));
    data->m_endWidths.insert(data->m_endWidths.begin() + index, std::max(0.0, endWidth));
}

void OdDbPolyline::removeVertexAt(unsigned int index)
{
    assertWriteEnabled();
    checkIndex(index);
    OdDbPolylineImpl* data = impl();
    // All four arrays lose the entry together; the bulge and widths of the removed vertex go with
    // it, so the previous vertex's segment now runs to the next vertex with its own bulge.
    data->m_points.erase(data->m_points.begin() + index);
    data->m_bulges.erase(data->m_bulges.begin() + index);
    data->m_startWidths.erase(data->m_startWidths.begin() + index);
    data->m_endWidths.erase(data->m_endWidths.begin() + index);
}

void OdDbPolyline::getPointAt(unsigned int index, OdGePoint2d& point) const
{
    assertReadEnabled();
    checkIndex(index);
    point = impl()->m_points[index];
}

void OdDbPolyline::getPointAt(unsigned int index, OdGePoint3d& point) const
{
    assertReadEnabled();
    checkIndex(index);
    // Lifts the 2D vertex into world coordinates through the chain, which uses the normal and
    // elevation.
    point = chainOf(impl()).worldPoint(index);
}

void OdDbPolyline::setPointAt(unsigned int index, const OdGePoint2d& point)
{
    assertWriteEnabled();
    checkIndex(index);
    impl()->m_points[index] = point;
}

double OdDbPolyline::getBulgeAt(unsigned int index) const
{
    assertReadEnabled();
    checkIndex(index);
    return impl()->m_bulges[index];
}

void OdDbPolyline::setBulgeAt(unsigned int index, double bulge)
{
    assertWriteEnabled();
    checkIndex(index);
    impl()->m_bulges[index] = bulge;
}

void OdDbPolyline::getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const
{
    assertReadEnabled();
    checkIndex(index);
    startWidth = impl()->m_startWidths[index];
    endWidth = impl()->m_endWidths[index];
}

void OdDbPolyline::setWidthsAt(unsigned int index, double startWidth, double endWidth)
{
    assertWriteEnabled();
    checkIndex(index);
    impl()->m_startWidths[index] = startWidth;
    impl()->m_endWidths[index] = endWidth;
}

OdResult OdDbPolyline::getConstantWidth(double& width) const
{
    assertReadEnabled();
    const OdDbPolylineImpl* data = impl();
    if (data->m_points.empty())
    {
        width = 0.0;
        return eOk;
    }
    // Every start and every end width must exactly equal the first start width. Example: starts
    // {2, 2} and ends {2, 3} answer eNotApplicable; an empty polyline answers eOk with width 0.
    const double first = data->m_startWidths.front();
    auto same = [first](double w) { return w == first; };
    if (!std::all_of(data->m_startWidths.begin(), data->m_startWidths.end(), same) ||
        !std::all_of(data->m_endWidths.begin(), data->m_endWidths.end(), same))
        return eNotApplicable;
    width = first;
    return eOk;
}

void OdDbPolyline::setConstantWidth(double width)
{
    assertWriteEnabled();
    std::fill(impl()->m_startWidths.begin(), impl()->m_startWidths.end(), width);
    std::fill(impl()->m_endWidths.begin(), impl()->m_endWidths.end(), width);
}

OdDbPolyline::SegType OdDbPolyline::segType(unsigned int index) const
{
    assertReadEnabled();
    const OdDbPolylineImpl* data = impl();
    // The checks run in order: no vertices give kEmpty, a single vertex kPoint, an index at or
    // past the segment count kEmpty; only then is the segment itself inspected.
    if (data->m_points.empty())
        return kEmpty;
    if (data->m_points.size() == 1)
        return kPoint;
    if (index >= numSegments())
        return kEmpty;
    const OdGePoint2d& start = data->m_points[index];
    // The modulo wraps the closing segment of a closed polyline back to vertex 0.
    const OdGePoint2d& end = data->m_points[(index + 1) % data->m_points.size()];
    // Coincident ends are tested before the bulge, so a zero-length segment with a bulge is
    // kCoincident, not kArc.
    if (start.isEqualTo(end))
        return kCoincident;
    return data->m_bulges[index] != 0.0 ? kArc : kLine;
}

OdResult OdDbPolyline::getLineSegAt(unsigned int index, OdGeLineSeg3d& segment) const
{
    const SegType type = segType(index);
    // A coincident segment also yields a line, of zero length, between its two world points.
    if (type != kLine && type != kCoincident)
        return eNotApplicable;
    const OdDbBulgeChain chain = chainOf(impl());
    segment.set(chain.worldPoint(index), chain.worldPoint((index + 1) % chain.points.size()));
    return eOk;
}

OdResult OdDbPolyline::getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const
{
    if (segType(index) != kArc)
        return eNotApplicable;
    // segType has already ruled out straight segments, but the chain can still decline to build
    // the arc, which also gives eNotApplicable.
    return chainOf(impl()).segmentArc(index, arc) ? eOk : eNotApplicable;
}

bool OdDbPolyline::isClosed() const
{
    assertReadEnabled();
    return impl()->m_closed;
}

void OdDbPolyline::setClosed(bool closed)
{
    assertWriteEnabled();
    impl()->m_closed = closed;
}

bool OdDbPolyline::hasPlinegen() const
{
    assertReadEnabled();
    return impl()->m_plinegen;
}

void OdDbPolyline::setPlinegen(bool plinegen)
{
    assertWriteEnabled();
    impl()->m_plinegen = plinegen;
}

double OdDbPolyline::elevation() const
{
    assertReadEnabled();
    return impl()->m_elevation;
}

void OdDbPolyline::setElevation(double elevation)
{
    assertWriteEnabled();
    impl()->m_elevation = elevation;
}

double OdDbPolyline::thickness() const
{
    assertReadEnabled();
    return impl()->m_thickness;
}

void OdDbPolyline::setThickness(double thickness)
{
    assertWriteEnabled();
    impl()->m_thickness = thickness;
}

OdGeVector3d OdDbPolyline::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

void OdDbPolyline::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled();
    impl()->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}

bool OdDbPolyline::hasBulges() const
{
    assertReadEnabled();
    return chainOf(impl()).hasBulges();
}

bool OdDbPolyline::hasWidth() const
{
    assertReadEnabled();
    const OdDbPolylineImpl* data = impl();
    auto nonZero = [](double w) { return w != 0.0; };
    return std::any_of(data->m_startWidths.begin(), data->m_startWidths.end(), nonZero) ||
           std::any_of(data->m_endWidths.begin(), data->m_endWidths.end(), nonZero);
}

void OdDbPolyline::getCurvePath(OdDbCurvePath& path) const
{
    const OdDbBulgeChain chain = chainOf(impl());
    chain.appendTo(path);
    // Open polylines let the path extend their end segments; a closed one has no free ends to
    // extend.
    path.setExtendsEndSegments(!chain.closed);
}

OdResult OdDbPolyline::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbPolylineImpl* data = impl();
    OdDbBulgeChain chain = chainOf(data);
    // Both scales are measured against the old normal, so they must be taken before the chain
    // transform replaces it.
    const double widthScale = OdDbEntityGeometry::planeScale(transform, data->m_normal);
    const double thicknessScale = OdDbEntityGeometry::normalScale(transform, data->m_normal);
    // On failure nothing has been written back yet, so the polyline stays as it was.
    if (!chain.transformBy(transform))
        return eNotApplicable;
    data->m_normal = chain.normal;
    data->m_elevation = chain.elevation;
    data->m_points = chain.points;
    data->m_bulges = chain.bulges;
    data->m_thickness *= thicknessScale;
    // Widths scale with the plane and thickness with the normal; the closed and linetype
    // generation flags stay untouched.
    for (double& width : data->m_startWidths)
        width *= widthScale;
    for (double& width : data->m_endWidths)
        width *= widthScale;
    return eOk;
}

OdResult OdDbPolyline::subGetGripPoints(OdGePoint3dArray& points) const
{
    const OdDbBulgeChain chain = chainOf(impl());
    for (std::size_t i = 0; i < chain.points.size(); ++i)
        points.append(chain.worldPoint(i));
    return eOk;
}

OdResult OdDbPolyline::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    OdDbPolylineImpl* data = impl();
    // Every index is checked before any vertex moves, so one bad index changes nothing.
    for (int index : indices)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= data->m_points.size())
            return eInvalidIndex;
    }
    // The chain is a snapshot taken before the moves, so a repeated index gets the same result
    // instead of twice the offset; toPlane brings each moved world point back into the polyline's
    // plane coordinates.
    const OdDbBulgeChain chain = chainOf(data);
    for (int index : indices)
        data->m_points[index] = chain.toPlane(chain.worldPoint(index) + offset);
    return eOk;
}

OdResult OdDbPolyline::subExplode(OdRxObjectPtrArray& entitySet) const
{
    const OdDbPolylineImpl* data = impl();
    const OdDbBulgeChain chain = chainOf(data);
    // One entity per segment, including the closing segment of a closed polyline; each copies the
    // polyline's properties and thickness.
    for (std::size_t i = 0; i < chain.numSegments(); ++i)
    {
        OdGeCircArc3d arc;
        OdDbEntityPtr piece;
        // When the chain builds an arc for the segment it becomes an OdDbArc; otherwise the
        // segment becomes a line.
        if (chain.segmentArc(i, arc))
        {
            OdSmartPtr<OdDbArc> arcEntity = OdDbArc::createObject();
            arcEntity->setPropertiesFrom(this);
            if (arc.normal().dotProduct(data->m_normal) < 0.0)
            {
                // A clockwise segment: the same points, counter-clockwise about the polyline's normal.
                arc.set(arc.center(), -arc.normal(), arc.endPoint() - arc.center(), arc.radius(), 0.0,
                        arc.endAng() - arc.startAng());
            }
            // The arc entity takes its normal from the geometric arc, which after the flip above
            // points to the same side as the polyline's normal.
            arcEntity->setFromGeArc(arc);
            arcEntity->setThickness(data->m_thickness);
            piece = arcEntity;
        }
        else
        {
            OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
            line->setPropertiesFrom(this);
            line->setStartPoint(chain.worldPoint(i));
            // The modulo sends the closing segment's end back to vertex 0.
            line->setEndPoint(chain.worldPoint((i + 1) % chain.points.size()));
            line->setNormal(data->m_normal);
            line->setThickness(data->m_thickness);
            piece = line;
        }
        entitySet.append(OdRxObjectPtr(piece.get()));
    }
    return eOk;
}

bool OdDbPolyline::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    chainOf(impl()).draw(worldDraw->geometry());
    return true;
}

OdResult OdDbPolyline::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    OdDbPolylineImpl* data = impl();
    // A negative count is rejected before the arrays are cleared, so the old vertices survive an
    // eInvalidData return.
    const OdInt32 count = filer->rdInt32();
    if (count < 0)
        return eInvalidData;
    data->m_points.clear();
    data->m_bulges.clear();
    data->m_startWidths.clear();
    data->m_endWidths.clear();
    for (OdInt32 i = 0; i < count; ++i)
    {
        // The per-vertex order, point, bulge, start width, end width, must match dwgOutFields; the
        // flags, elevation, thickness and normal follow the vertices.
        data->m_points.push_back(filer->rdPoint2d());
        data->m_bulges.push_back(filer->rdDouble());
        data->m_startWidths.push_back(filer->rdDouble());
        data->m_endWidths.push_back(filer->rdDouble());
    }
    data->m_closed = filer->rdBool();
    data->m_plinegen = filer->rdBool();
    data->m_elevation = filer->rdDouble();
    data->m_thickness = filer->rdDouble();
    data->m_normal = filer->rdVector3d();
    return eOk;
}

void OdDbPolyline::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    const OdDbPolylineImpl* data = impl();
    filer->wrInt32(static_cast<OdInt32>(data->m_points.size()));
    for (std::size_t i = 0; i < data->m_points.size(); ++i)
    {
        filer->wrPoint2d(data->m_points[i]);
        filer->wrDouble(data->m_bulges[i]);
        filer->wrDouble(data->m_startWidths[i]);
        filer->wrDouble(data->m_endWidths[i]);
    }
    filer->wrBool(data->m_closed);
    filer->wrBool(data->m_plinegen);
    filer->wrDouble(data->m_elevation);
    filer->wrDouble(data->m_thickness);
    filer->wrVector3d(data->m_normal);
}

OdResult OdDbPolyline::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    if (!filer->atSubclassData(L"AcDbPolyline"))
        return eBadDxfSequence;
    OdDbPolylineImpl* data = impl();
    // Cleared first because group 10 appends; without this, reading into a used polyline would add
    // to its old vertices.
    data->m_points.clear();
    data->m_bulges.clear();
    data->m_startWidths.clear();
    data->m_endWidths.clear();
    // Group 43 comes before the vertices, so its width becomes the default for each vertex read
    // afterwards. Example: 43 of 0.5 then two 10 groups without 40 or 41 give both vertices widths
    // 0.5.
    double constantWidth = 0.0;
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        case 70:
        {
            const OdInt16 flags = filer->rdInt16();
            data->m_closed = (flags & kClosedFlag) != 0;
            data->m_plinegen = (flags & kPlinegenFlag) != 0;
            break;
        }
        case 43: constantWidth = filer->rdDouble(); break;
        case 38: data->m_elevation = filer->rdDouble(); break;
        case 39: data->m_thickness = filer->rdDouble(); break;
        case 10:
            // Each vertex starts with its position; the widths and bulge that follow belong to it.
            data->m_points.push_back(filer->rdPoint2d());
            data->m_bulges.push_back(0.0);
            data->m_startWidths.push_back(constantWidth);
            data->m_endWidths.push_back(constantWidth);
            break;
        case 40:
            // Groups 40, 41 and 42 amend the most recent vertex; with no vertex read yet they are
            // ignored.
            if (!data->m_startWidths.empty())
                data->m_startWidths.back() = filer->rdDouble();
            break;
        case 41:
            if (!data->m_endWidths.empty())
                data->m_endWidths.back() = filer->rdDouble();
            break;
        case 42:
            if (!data->m_bulges.empty())
                data->m_bulges.back() = filer->rdDouble();
            break;
        case 210: data->m_normal = filer->rdVector3d().normal(); break;
        default: break; // 90 (the count follows from the vertices), 91 vertex identifiers
        }
    });
    // A zero normal falls back to the Z axis, as in setNormal.
    if (data->m_normal.isZeroLength())
        data->m_normal = OdGeVector3d::kZAxis;
    return eOk;
}

void OdDbPolyline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbPolylineImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbPolyline");
    // The count is written for readers, though dxfInFields counts the vertices itself.
    filer->wrInt32(90, static_cast<OdInt32>(data->m_points.size()));
    filer->wrInt16(70, static_cast<OdInt16>((data->m_closed ? kClosedFlag : 0) | (data->m_plinegen ? kPlinegenFlag : 0)));
    double constantWidth = 0.0;
    // With every width equal, a single 43 replaces the per-vertex 40 and 41 groups, and an
    // all-zero width writes neither, matching the 0 that dxfInFields assumes.
    const bool constant = getConstantWidth(constantWidth) == eOk;
    if (constant && constantWidth != 0.0)
        filer->wrDouble(43, constantWidth);
    if (data->m_elevation != 0.0)
        filer->wrDouble(38, data->m_elevation);
    if (data->m_thickness != 0.0)
        filer->wrDouble(39, data->m_thickness);
    for (std::size_t i = 0; i < data->m_points.size(); ++i)
    {
        filer->wrPoint2d(10, data->m_points[i]);
        if (!constant)
        {
            filer->wrDouble(40, data->m_startWidths[i]);
            filer->wrDouble(41, data->m_endWidths[i]);
        }
        // A zero bulge is left out, matching the 0 each new vertex gets on reading.
        if (data->m_bulges[i] != 0.0)
            filer->wrDouble(42, data->m_bulges[i]);
    }
    if (data->m_normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, data->m_normal);
}
