// Hatch entities: loops and pattern, transforms, stretching, explosion, drawing and filing.
#include "entities/OdDbHatch.h"

#include "base/OdError.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbBulgeChain.h"
#include "entities/OdDbCurvePath.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbHatchImpl.h"
#include "entities/OdDbPolyline.h"
#include "ge/OdGeExtents3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

#include <cmath>

// Registers the class with the runtime type system under the DXF name "HATCH"; the factory lambda
// hands each new OdDbHatch to the smart pointer with kOdRxObjAttach.
OD_RX_DEFINE_MEMBERS_EX(OdDbHatch, OdDbEntity, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbHatch, kOdRxObjAttach); },
                        0, 0, 0, L"HATCH", OdString(), 0)

namespace
{
// setPattern compares names with this case-insensitively, so "solid" or "Solid" also make a solid
// fill.
const OdString kSolidName = L"SOLID";

// Places a loop in the hatch's plane: the hatch's normal and elevation with the loop's 2D points
// and bulges, always closed. Transforming, extents, grips, drawing and DXF output all go through
// this chain, and it holds copies, so changing it never changes the loop.
OdDbBulgeChain loopChain(const OdDbHatchImpl* data, const OdDbHatchLoopData& loop)
{
    OdDbBulgeChain chain;
    chain.normal = data->m_normal;
    chain.elevation = data->m_elevation;
    chain.points = loop.points;
    chain.bulges = loop.bulges;
    chain.closed = true;
    return chain;
}

// The vertex behind a flat stretch-point index: loop and position in it, or false.
bool locateVertex(const OdDbHatchImpl* data, int index, std::size_t& loopIndex, std::size_t& vertexIndex)
{
    // A negative index can never name a vertex.
    if (index < 0)
        return false;
    // Walks the loops in grip order, taking off each loop's vertex count. With loops of 4 and 3
    // vertices, index 5 skips loop 0 (remaining becomes 1) and lands on loop 1, vertex 1; index 7
    // runs past both loops and gives false.
    std::size_t remaining = static_cast<std::size_t>(index);
    for (std::size_t i = 0; i < data->m_loops.size(); ++i)
    {
        if (remaining < data->m_loops[i].points.size())
        {
            loopIndex = i;
            vertexIndex = remaining;
            return true;
        }
        remaining -= data->m_loops[i].points.size();
    }
    return false;
}

// Reads the next item and checks its code.
bool expectItem(OdDbDxfFiler* filer, int code)
{
    // At end of file nothing is read. A wrong code is still consumed, so callers must fail on
    // false rather than go on reading.
    return !filer->atEOF() && filer->nextItem() == code;
}

// Reads one boundary loop (from its 92 type item on).
OdResult readLoop(OdDbDxfFiler* filer, OdDbHatchLoopData& loop)
{
    // A loop always opens with group 92; its polyline bit chooses between the vertex form (72, 73,
    // 93, then vertices) and the edge form (93, then edges).
    if (!expectItem(filer, 92))
        return eBadDxfSequence;
    loop.type = filer->rdInt32();
    // A spline edge of an older file may have read the loop's source count.
    OdInt32 sources = -1;
    if ((loop.type & OdDbHatch::kPolyline) != 0)
    {
        bool hasBulges = false;
        OdInt32 count = -1;
        // The header items 72, 73 and 93 may come in any order; reading stops once 93 supplies the
        // vertex count, and any other code fails the loop.
        while (count < 0)
        {
            if (filer->atEOF())
                return eBadDxfSequence;
            switch (filer->nextItem())
            {
            case 72: hasBulges = filer->rdInt16() != 0; break;
            case 73: filer->rdInt16(); break; // polyline loops are closed in any case
            case 93: count = filer->rdInt32(); break;
            default: return eBadDxfSequence;
            }
        }
        for (OdInt32 i = 0; i < count; ++i)
        {
            if (!expectItem(filer, 10))
                return eBadDxfSequence;
            // Every vertex starts with a zero bulge, so points and bulges keep the same length
            // whether or not a 42 follows.
            loop.points.push_back(filer->rdPoint2d());
            loop.bulges.push_back(0.0);
            // With the 72 flag clear no 42 items are expected. With it set, a 42 right after the
            // vertex is taken as its bulge, and any other item is pushed back to be read as the
            // next 10 or as the 97.
            if (!hasBulges || filer->atEOF())
                continue;
            if (filer->nextItem() == 42)
                loop.bulges.back() = filer->rdDouble();
            else
                filer->pushBackItem();
        }
    }
    else
    {
        if (!expectItem(filer, 93))
            return eBadDxfSequence;
        const OdInt32 edges = filer->rdInt32();
        for (OdInt32 i = 0; i < edges; ++i)
        {
            OdDbHatchEdge edge;
            const OdResult result = OdDbHatchEdges::dxfIn(filer, edge, sources);
            if (result != eOk)
                return result;
            loop.edges.push_back(std::move(edge));
        }
        // The edges are kept for filing and transforms, and the vertex chain used by grips,
        // drawing and getLoopAt is rebuilt from them.
        loop.chainFromEdges();
    }
    // When no edge has read the source count, it must come next as group 97.
    if (sources < 0)
    {
        if (!expectItem(filer, 97))
            return eBadDxfSequence;
        sources = filer->rdInt32();
    }
    // Only the group code of each 330 source item is checked; the hatch keeps no source
    // references.
    for (OdInt32 i = 0; i < sources; ++i)
    {
        if (!expectItem(filer, 330))
            return eBadDxfSequence;
    }
    return eOk;
}

OdResult readPatternLine(OdDbDxfFiler* filer, OdDbHatchPatternLine& line)
{
    // The six items of a definition line must come in exactly this order; 79, handled by the
    // default branch, gives the number of 49 dash items after them. A line with 79 = 2 reads two
    // 49 values.
    const int codes[] = {53, 43, 44, 45, 46, 79};
    OdInt16 dashCount = 0;
    for (int code : codes)
    {
        if (!expectItem(filer, code))
            return eBadDxfSequence;
        switch (code)
        {
        case 53: line.angle = filer->rdAngle(); break;
        case 43: line.base.x = filer->rdDouble(); break;
        case 44: line.base.y = filer->rdDouble(); break;
        case 45: line.offset.x = filer->rdDouble(); break;
        case 46: line.offset.y = filer->rdDouble(); break;
        default: dashCount = filer->rdInt16(); break;
        }
    }
    for (OdInt16 i = 0; i < dashCount; ++i)
    {
        if (!expectItem(filer, 49))
            return eBadDxfSequence;
        line.dashes.push_back(filer->rdDouble());
    }
    return eOk;
}

// Continuous lines at the pattern angle and spacing, and at right angles for a double pattern.
std::vector<OdDbHatchPatternLine> userDefinedLines(const OdDbHatchImpl* data)
{
    std::vector<OdDbHatchPatternLine> lines;
    // One family for a single pattern and two for a double one; the second family is turned by
    // OdaPI2, a right angle.
    for (int family = 0; family < (data->m_patternDouble ? 2 : 1); ++family)
    {
        OdDbHatchPatternLine line;
        line.angle = data->m_patternAngle + family * OdaPI2;
        // The offset is the line direction's left normal scaled by the spacing. Angle 0 with scale
        // 2 gives (0, 2); angle π/2 gives (-2, 0). No dashes are added, so the lines are
        // continuous.
        line.offset.set(-std::sin(line.angle) * data->m_patternScale, std::cos(line.angle) * data->m_patternScale);
        lines.push_back(line);
    }
    return lines;
}

// Writes the items in the order readPatternLine demands.
void writePatternLine(OdDbDxfFiler* filer, const OdDbHatchPatternLine& line)
{
    filer->wrAngle(53, line.angle);
    filer->wrDouble(43, line.base.x);
    filer->wrDouble(44, line.base.y);
    filer->wrDouble(45, line.offset.x);
    filer->wrDouble(46, line.offset.y);
    filer->wrInt16(79, static_cast<OdInt16>(line.dashes.size()));
    for (double dash : line.dashes)
        filer->wrDouble(49, dash);
}
} // namespace

// Throws away the current vertex chain and rebuilds it from the edges, each edge appending its own
// vertices and bulges; an empty edge list leaves an empty chain.
void OdDbHatchLoopData::chainFromEdges()
{
    points.clear();
    bulges.clear();
    for (const OdDbHatchEdge& edge : edges)
        OdDbHatchEdges::appendVertices(edge, points, bulges);
}

// The data lives in an OdDbHatchImpl handed to OdDbEntity; impl() casts it back.
OdDbHatch::OdDbHatch() : OdDbEntity(new OdDbHatchImpl)
{
}

OdDbHatchImpl* OdDbHatch::impl() const
{
    // The constructor always hands the base an OdDbHatchImpl, which is what makes this static_cast
    // valid.
    return static_cast<OdDbHatchImpl*>(m_pImpl);
}

int OdDbHatch::numLoops() const
{
    assertReadEnabled();
    return static_cast<int>(impl()->m_loops.size());
}

void OdDbHatch::appendLoop(OdInt32 loopType, const OdGePoint2dArray& vertices, const OdGeDoubleArray& bulges)
{
    assertWriteEnabled();
    OdDbHatchLoopData loop;
    // The polyline bit is always set here, whatever loopType says.
    loop.type = loopType | kPolyline;
    loop.points = vertices.asVector();
    // Bulges default to zero. Extra bulges past the vertex count are ignored and missing ones stay
    // zero: four vertices with two bulges leave the last two segments straight.
    loop.bulges.assign(vertices.size(), 0.0);
    for (unsigned int i = 0; i < bulges.size() && i < vertices.size(); ++i)
        loop.bulges[i] = bulges[i];
    impl()->m_loops.push_back(std::move(loop));
}

void OdDbHatch::appendLoop(OdInt32 loopType, const std::vector<OdDbHatchEdge>& edges)
{
    assertWriteEnabled();
    OdDbHatchLoopData loop;
    // The polyline bit is cleared for an edge loop; chainFromEdges then derives its vertices.
    loop.type = loopType & ~kPolyline;
    loop.edges = edges;
    loop.chainFromEdges();
    impl()->m_loops.push_back(std::move(loop));
}

std::vector<OdDbHatchEdge> OdDbHatch::getLoopEdgesAt(int loopIndex) const
{
    assertReadEnabled();
    if (loopIndex < 0 || loopIndex >= numLoops())
        throw OdError_InvalidIndex();
    // Returns a copy, so changing it does not change the hatch.
    return impl()->m_loops[loopIndex].edges;
}

void OdDbHatch::getLoopAt(int loopIndex, OdInt32& loopType, OdGePoint2dArray& vertices, OdGeDoubleArray& bulges) const
{
    assertReadEnabled();
    if (loopIndex < 0 || loopIndex >= numLoops())
        throw OdError_InvalidIndex();
    const OdDbHatchLoopData& loop = impl()->m_loops[loopIndex];
    loopType = loop.type;
    vertices.clear();
    bulges.clear();
    // Bulges are indexed by vertex position, so this relies on every loop keeping one bulge per
    // point.
    for (std::size_t i = 0; i < loop.points.size(); ++i)
    {
        vertices.append(loop.points[i]);
        bulges.append(loop.bulges[i]);
    }
}

OdInt32 OdDbHatch::loopTypeAt(int loopIndex) const
{
    assertReadEnabled();
    if (loopIndex < 0 || loopIndex >= numLoops())
        throw OdError_InvalidIndex();
    return impl()->m_loops[loopIndex].type;
}

void OdDbHatch::removeLoopAt(int loopIndex)
{
    assertWriteEnabled();
    if (loopIndex < 0 || loopIndex >= static_cast<int>(impl()->m_loops.size()))
        throw OdError_InvalidIndex();
    impl()->m_loops.erase(impl()->m_loops.begin() + loopIndex);
}

void OdDbHatch::setPattern(HatchPatternType patternType, const OdString& patternName)
{
    assertWriteEnabled();
    OdDbHatchImpl* data = impl();
    data->m_patternType = static_cast<OdInt16>(patternType);
    data->m_patternName = patternName;
    // The solid flag is derived from the name alone; the pattern type is stored as given.
    data->m_solidFill = patternName.iCompare(kSolidName) == 0;
    data->m_patternLines.clear();
}

OdDbHatch::HatchPatternType OdDbHatch::patternType() const
{
    assertReadEnabled();
    return static_cast<HatchPatternType>(impl()->m_patternType);
}

OdString OdDbHatch::patternName() const
{
    assertReadEnabled();
    return impl()->m_patternName;
}

bool OdDbHatch::isSolidFill() const
{
    assertReadEnabled();
    return impl()->m_solidFill;
}

double OdDbHatch::patternAngle() const
{
    assertReadEnabled();
    return impl()->m_patternAngle;
}

void OdDbHatch::setPatternAngle(double angle)
{
    assertWriteEnabled();
    // Only the stored angle changes. Existing definition lines keep their own angles;
    // userDefinedLines reads this value when writing DXF.
    impl()->m_patternAngle = angle;
}

double OdDbHatch::patternScale() const
{
    assertReadEnabled();
    return impl()->m_patternScale;
}

void OdDbHatch::setPatternScale(double scale)
{
    assertWriteEnabled();
    // Existing definition lines are not rescaled.
    impl()->m_patternScale = scale;
}

bool OdDbHatch::patternDouble() const
{
    assertReadEnabled();
    return impl()->m_patternDouble;
}

void OdDbHatch::setPatternDouble(bool isDouble)
{
    assertWriteEnabled();
    impl()->m_patternDouble = isDouble;
}

int OdDbHatch::numPatternDefinitions() const
{
    assertReadEnabled();
    return static_cast<int>(impl()->m_patternLines.size());
}

void OdDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
                                       double& offsetY, OdGeDoubleArray& dashes) const
{
    assertReadEnabled();
    if (index < 0 || index >= numPatternDefinitions())
        throw OdError_InvalidIndex();
    const OdDbHatchPatternLine& line = impl()->m_patternLines[index];
    angle = line.angle;
    baseX = line.base.x;
    baseY = line.base.y;
    offsetX = line.offset.x;
    offsetY = line.offset.y;
    dashes.clear();
    for (double dash : line.dashes)
        dashes.append(dash);
}

void OdDbHatch::appendPatternDefinition(double angle, double baseX, double baseY, double offsetX, double offsetY,
                                        const OdGeDoubleArray& dashes)
{
    assertWriteEnabled();
    OdDbHatchPatternLine line;
    line.angle = angle;
    line.base.set(baseX, baseY);
    line.offset.set(offsetX, offsetY);
    line.dashes = dashes.asVector();
    impl()->m_patternLines.push_back(std::move(line));
}

OdDbHatch::HatchStyle OdDbHatch::hatchStyle() const
{
    assertReadEnabled();
    return static_cast<HatchStyle>(impl()->m_hatchStyle);
}

void OdDbHatch::setHatchStyle(HatchStyle style)
{
    assertWriteEnabled();
    impl()->m_hatchStyle = static_cast<OdInt16>(style);
}

bool OdDbHatch::associative() const
{
    assertReadEnabled();
    return impl()->m_associative;
}

void OdDbHatch::setAssociative(bool associative)
{
    assertWriteEnabled();
    impl()->m_associative = associative;
}

double OdDbHatch::elevation() const
{
    assertReadEnabled();
    return impl()->m_elevation;
}

void OdDbHatch::setElevation(double elevation)
{
    assertWriteEnabled();
    impl()->m_elevation = elevation;
}

OdGeVector3d OdDbHatch::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

void OdDbHatch::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled();
    // A zero-length normal falls back to the Z axis; any other is stored at unit length.
    impl()->m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
}

int OdDbHatch::numSeedPoints() const
{
    assertReadEnabled();
    return static_cast<int>(impl()->m_seedPoints.size());
}

OdGePoint2d OdDbHatch::getSeedPointAt(int index) const
{
    assertReadEnabled();
    if (index < 0 || index >= numSeedPoints())
        throw OdError_InvalidIndex();
    return impl()->m_seedPoints[index];
}

void OdDbHatch::appendSeedPoint(const OdGePoint2d& point)
{
    assertWriteEnabled();
    impl()->m_seedPoints.push_back(point);
}

OdResult OdDbHatch::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbHatchImpl* data = impl();
    OdDbBulgeChain plane;
    plane.normal = data->m_normal;
    plane.elevation = data->m_elevation;
    // Each loop is transformed as a chain before anything is stored, so a loop that cannot be
    // transformed leaves the hatch unchanged.
    std::vector<OdDbBulgeChain> chains;
    for (const OdDbHatchLoopData& loop : data->m_loops)
    {
        chains.push_back(loopChain(data, loop));
        if (!chains.back().transformBy(transform))
            return eNotApplicable;
    }
    // The empty plane is transformed as well, so the new normal is known even without loops; when
    // loops exist, the first transformed chain supplies the new elevation.
    OdDbBulgeChain moved = plane;
    if (!moved.transformBy(transform))
        return eNotApplicable;
    if (!chains.empty())
        moved.elevation = chains.front().elevation;
    // Points and directions of the pattern and the seeds follow the plane.
    auto mapPoint = [&](const OdGePoint2d& point) { return moved.toPlane(plane.toWorld(point).transformBy(transform)); };
    auto mapVector = [&](const OdGeVector2d& vector) {
        return mapPoint(OdGePoint2d::kOrigin + vector) - mapPoint(OdGePoint2d::kOrigin);
    };
    auto mapAngle = [&](double angle) {
        const OdGeVector2d direction = mapVector(OdGeVector2d(std::cos(angle), std::sin(angle)));
        double mapped = std::atan2(direction.y, direction.x);
        return mapped < 0.0 ? mapped + Oda2PI : mapped;
    };
    // transformEdges checks every arc before it changes any edge, so a false return still leaves
    // the hatch untouched. Nothing after it can fail.
    if (!transformEdges(mapPoint))
        return eNotApplicable;
    // Dash lengths and the pattern scale are lengths in the plane, so they scale by the
    // transform's scale within the old normal's plane.
    const double scale = OdDbEntityGeometry::planeScale(transform, data->m_normal);
    for (OdDbHatchPatternLine& line : data->m_patternLines)
    {
        line.angle = mapAngle(line.angle);
        line.base = mapPoint(line.base);
        line.offset = mapVector(line.offset);
        for (double& dash : line.dashes)
            dash *= scale;
    }
    for (OdGePoint2d& seed : data->m_seedPoints)
        seed = mapPoint(seed);
    data->m_patternAngle = mapAngle(data->m_patternAngle);
    data->m_patternScale *= scale;
    // Polyline loops take their transformed chains. Edge loops were already rebuilt from their
    // transformed edges and are skipped.
    for (std::size_t i = 0; i < chains.size(); ++i)
    {
        OdDbHatchLoopData& loop = data->m_loops[i];
        if (!loop.edges.empty())
            continue;
        loop.points = chains[i].points;
        loop.bulges = chains[i].bulges;
    }
    // Stored last, because planeScale above reads the old normal from data.
    data->m_normal = moved.normal;
    data->m_elevation = moved.elevation;
    return eOk;
}

bool OdDbHatch::transformEdges(const std::function<OdGePoint2d(const OdGePoint2d&)>& mapPoint)
{
    OdDbHatchPlaneMap map;
    map.point = mapPoint;
    // x and y are the images of the unit axes. Rotation comes from x's direction, scale from x's
    // length, and a negative cross product marks a mirror.
    const OdGeVector2d x = map.vector(OdGeVector2d::kXAxis);
    const OdGeVector2d y = map.vector(OdGeVector2d::kYAxis);
    map.rotation = std::atan2(x.y, x.x);
    map.scale = x.length();
    map.mirror = x.x * y.y - x.y * y.x < 0.0;
    // Similar means the axis images have equal length and are perpendicular, both within a
    // relative 1e-9. Scaling by 2 maps the axes to (2, 0) and (0, 2), which is similar; scaling by
    // (2, 1) gives lengths 2 and 1, which is not.
    const bool similar = std::fabs(x.length() - y.length()) <= 1e-9 * x.length() &&
                         std::fabs(x.dotProduct(y)) <= 1e-9 * x.length() * y.length();
    // Only circular and elliptical arc edges need a similarity; line and spline edges pass any
    // map. All edges are checked before any is changed.
    for (const OdDbHatchLoopData& loop : impl()->m_loops)
        for (const OdDbHatchEdge& edge : loop.edges)
            if (!similar && (edge.type == OdDbHatchEdge::kCircArc || edge.type == OdDbHatchEdge::kEllipArc))
                return false;
    for (OdDbHatchLoopData& loop : impl()->m_loops)
    {
        if (loop.edges.empty())
            continue;
        for (OdDbHatchEdge& edge : loop.edges)
            OdDbHatchEdges::transform(edge, map);
        loop.chainFromEdges();
    }
    return true;
}

// Adds each loop's world extents to one box. With no loops the box stays invalid and the result is
// eNotApplicable.
OdResult OdDbHatch::subGetGeomExtents(OdGeExtents3d& extents) const
{
    OdGeExtents3d box;
    for (const OdDbHatchLoopData& loop : impl()->m_loops)
    {
        OdDbCurvePath path;
        loopChain(impl(), loop).appendTo(path);
        box.addExt(path.extents());
    }
    if (!box.isValidExtents())
        return eNotApplicable;
    extents = box;
    return eOk;
}

OdResult OdDbHatch::subGetGripPoints(OdGePoint3dArray& points) const
{
    // The points are appended loop by loop in vertex order, the same flat order locateVertex
    // decodes.
    for (const OdDbHatchLoopData& loop : impl()->m_loops)
    {
        const OdDbBulgeChain chain = loopChain(impl(), loop);
        for (std::size_t i = 0; i < chain.points.size(); ++i)
            points.append(chain.worldPoint(i));
    }
    return eOk;
}

OdResult OdDbHatch::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    OdDbHatchImpl* data = impl();
    std::size_t loopIndex = 0;
    std::size_t vertexIndex = 0;
    // Every index is validated before anything moves, so one bad index changes nothing.
    for (int index : indices)
    {
        if (!locateVertex(data, index, loopIndex, vertexIndex))
            return eInvalidIndex;
    }
    OdDbBulgeChain plane;
    plane.normal = data->m_normal;
    plane.elevation = data->m_elevation;
    for (int index : indices)
    {
        // Each occurrence of an index adds the offset again, so an index given twice moves its
        // vertex twice.
        locateVertex(data, index, loopIndex, vertexIndex);
        // A moved vertex of a loop given by edges leaves the loop a chain of its vertices.
        data->m_loops[loopIndex].edges.clear();
        OdGePoint2d& point = data->m_loops[loopIndex].points[vertexIndex];
        // The offset is added in world coordinates and the result is brought back into the plane's
        // 2D coordinates with toPlane.
        point = plane.toPlane(plane.toWorld(point) + offset);
    }
    return eOk;
}

OdResult OdDbHatch::subExplode(OdRxObjectPtrArray& entitySet) const
{
    const OdDbHatchImpl* data = impl();
    // One closed polyline per loop carrying the hatch's properties, normal, elevation, vertices
    // and bulges; edge loops give their derived vertices. The fill and pattern are not carried
    // over.
    for (const OdDbHatchLoopData& loop : data->m_loops)
    {
        OdDbPolylinePtr polyline = OdDbPolyline::createObject();
        polyline->setPropertiesFrom(this);
        polyline->setNormal(data->m_normal);
        polyline->setElevation(data->m_elevation);
        for (std::size_t i = 0; i < loop.points.size(); ++i)
            polyline->addVertexAt(static_cast<unsigned int>(i), loop.points[i], loop.bulges[i]);
        polyline->setClosed(true);
        entitySet.append(OdRxObjectPtr(polyline.get()));
    }
    return eOk;
}

bool OdDbHatch::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    const OdDbHatchImpl* data = impl();
    OdGiSubEntityTraits& traits = worldDraw->subEntityTraits();
    // The previous fill type is saved and restored at the end, so drawing leaves the traits as it
    // found them.
    const OdGiFillType previousFill = traits.fillType();
    traits.setFillType(data->m_solidFill ? kOdGiFillAlways : kOdGiFillNever);
    for (const OdDbHatchLoopData& loop : data->m_loops)
    {
        const OdDbBulgeChain chain = loopChain(data, loop);
        // A pattern fill draws only the boundary chains, not the pattern lines.
        if (!data->m_solidFill)
        {
            chain.draw(worldDraw->geometry());
            continue;
        }
        OdGePoint3dArray outline;
        chain.tessellate(outline);
        // A polygon needs at least three points to bound an area; smaller outlines are skipped.
        if (outline.size() > 2)
            worldDraw->geometry().polygon(outline.size(), outline.getPtr());
    }
    traits.setFillType(previousFill);
    return true;
}

OdResult OdDbHatch::dwgInFields(OdDbDwgFiler* filer)
{
    // The fields must be read in exactly the order dwgOutFields writes them.
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    OdDbHatchImpl* data = impl();
    data->m_elevation = filer->rdDouble();
    data->m_normal = filer->rdVector3d();
    data->m_patternName = filer->rdString();
    data->m_solidFill = filer->rdBool();
    data->m_associative = filer->rdBool();
    data->m_hatchStyle = filer->rdInt16();
    data->m_patternType = filer->rdInt16();
    data->m_patternAngle = filer->rdDouble();
    data->m_patternScale = filer->rdDouble();
    data->m_patternDouble = filer->rdBool();
    const OdInt32 lineCount = filer->rdInt32();
    // A negative count stops reading with eInvalidData, keeping whatever was read before it.
    if (lineCount < 0)
        return eInvalidData;
    // Lists are cleared before they are refilled, so reading into an existing hatch does not
    // append to its old data.
    data->m_patternLines.clear();
    for (OdInt32 i = 0; i < lineCount; ++i)
    {
        OdDbHatchPatternLine line;
        line.angle = filer->rdDouble();
        line.base = filer->rdPoint2d();
        line.offset = filer->rdVector2d();
        const OdInt32 dashCount = filer->rdInt32();
        if (dashCount < 0)
            return eInvalidData;
        for (OdInt32 d = 0; d < dashCount; ++d)
            line.dashes.push_back(filer->rdDouble());
        data->m_patternLines.push_back(std::move(line));
    }
    const OdInt32 loopCount = filer->rdInt32();
    if (loopCount < 0)
        return eInvalidData;
    data->m_loops.clear();
    for (OdInt32 i = 0; i < loopCount; ++i)
    {
        OdDbHatchLoopData loop;
        loop.type = filer->rdInt32();
        const OdInt32 vertexCount = filer->rdInt32();
        if (vertexCount < 0)
            return eInvalidData;
        for (OdInt32 v = 0; v < vertexCount; ++v)
        {
            loop.points.push_back(filer->rdPoint2d());
            loop.bulges.push_back(filer->rdDouble());
        }
        // The vertex chain is taken as filed, not rebuilt from the edges.
        const OdInt32 edgeCount = filer->rdInt32();
        if (edgeCount < 0)
            return eInvalidData;
        for (OdInt32 e = 0; e < edgeCount; ++e)
        {
            OdDbHatchEdge edge;
            OdDbHatchEdges::dwgIn(filer, edge);
            loop.edges.push_back(std::move(edge));
        }
        data->m_loops.push_back(std::move(loop));
    }
    const OdInt32 seedCount = filer->rdInt32();
    if (seedCount < 0)
        return eInvalidData;
    data->m_seedPoints.clear();
    for (OdInt32 i = 0; i < seedCount; ++i)
        data->m_seedPoints.push_back(filer->rdPoint2d());
    return eOk;
}

void OdDbHatch::dwgOutFields(OdDbDwgFiler* filer) const
{
    // The field order here is the order dwgInFields reads.
    OdDbEntity::dwgOutFields(filer);
    const OdDbHatchImpl* data = impl();
    filer->wrDouble(data->m_elevation);
    filer->wrVector3d(data->m_normal);
    filer->wrString(data->m_patternName);
    filer->wrBool(data->m_solidFill);
    filer->wrBool(data->m_associative);
    filer->wrInt16(data->m_hatchStyle);
    filer->wrInt16(data->m_patternType);
    filer->wrDouble(data->m_patternAngle);
    filer->wrDouble(data->m_patternScale);
    filer->wrBool(data->m_patternDouble);
    filer->wrInt32(static_cast<OdInt32>(data->m_patternLines.size()));
    for (const OdDbHatchPatternLine& line : data->m_patternLines)
    {
        filer->wrDouble(line.angle);
        filer->wrPoint2d(line.base);
        filer->wrVector2d(line.offset);
        filer->wrInt32(static_cast<OdInt32>(line.dashes.size()));
        for (double dash : line.dashes)
            filer->wrDouble(dash);
    }
    filer->wrInt32(static_cast<OdInt32>(data->m_loops.size()));
    for (const OdDbHatchLoopData& loop : data->m_loops)
    {
        filer->wrInt32(loop.type);
        filer->wrInt32(static_cast<OdInt32>(loop.points.size()));
        for (std::size_t v = 0; v < loop.points.size(); ++v)
        {
            filer->wrPoint2d(loop.points[v]);
            filer->wrDouble(loop.bulges[v]);
        }
        filer->wrInt32(static_cast<OdInt32>(loop.edges.size()));
        for (const OdDbHatchEdge& edge : loop.edges)
            OdDbHatchEdges::dwgOut(filer, edge);
    }
    filer->wrInt32(static_cast<OdInt32>(data->m_seedPoints.size()));
    for (const OdGePoint2d& seed : data->m_seedPoints)
        filer->wrPoint2d(seed);
}

OdResult OdDbHatch::dxfInFields(OdDbDxfFiler* filer)
{
    OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    if (!filer->atSubclassData(L"AcDbHatch"))
        return eBadDxfSequence;
    OdDbHatchImpl* data = impl();
    // All three lists are cleared up front; items then refill them until a code ends the subclass.
    data->m_loops.clear();
    data->m_patternLines.clear();
    data->m_seedPoints.clear();
    while (!filer->atEOF())
    {
        const int code = filer->nextItem();
        if (OdDbEntityGeometry::endsSubclass(code))
        {
            // A non-negative ending code belongs to whatever reads next, so it is pushed back.
            if (code >= 0)
                filer->pushBackItem();
            break;
        }
        switch (code)
        {
        // Only the z of the 10 point is used as the elevation; dxfOutFields writes x and y as 0.
        case 10: data->m_elevation = filer->rdPoint3d().z; break;
        case 210: data->m_normal = filer->rdVector3d().normal(); break;
        case 2: data->m_patternName = filer->rdString(); break;
        // The solid flag is taken as filed, not derived from the name in group 2.
        case 70: data->m_solidFill = filer->rdInt16() != 0; break;
        case 71: data->m_associative = filer->rdInt16() != 0; break;
        case 75: data->m_hatchStyle = filer->rdInt16(); break;
        case 76: data->m_patternType = filer->rdInt16(); break;
        case 52: data->m_patternAngle = filer->rdAngle(); break;
        case 41: data->m_patternScale = filer->rdDouble(); break;
        case 77: data->m_patternDouble = filer->rdInt16() != 0; break;
        case 91:
        {
            const OdInt32 count = filer->rdInt32();
            for (OdInt32 i = 0; i < count; ++i)
            {
                OdDbHatchLoopData loop;
                if ((result = readLoop(filer, loop)) != eOk)
                    return result;
                data->m_loops.push_back(std::move(loop));
            }
            break;
        }
        case 78:
        {
            const OdInt16 count = filer->rdInt16();
            for (OdInt16 i = 0; i < count; ++i)
            {
                OdDbHatchPatternLine line;
                if ((result = readPatternLine(filer, line)) != eOk)
                    return result;
                data->m_patternLines.push_back(std::move(line));
            }
            break;
        }
        case 98:
        {
            const OdInt32 count = filer->rdInt32();
            for (OdInt32 i = 0; i < count; ++i)
            {
                if (!expectItem(filer, 10))
                    return eBadDxfSequence;
                data->m_seedPoints.push_back(filer->rdPoint2d());
            }
            break;
        }
        default: break; // pixel size, gradient and other display settings are not modelled
        }
    }
    // A zero-length normal falls back to the Z axis.
    if (data->m_normal.isZeroLength())
        data->m_normal = OdGeVector3d::kZAxis;
    return eOk;
}

void OdDbHatch::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbHatchImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbHatch");
    // The elevation travels as the z of a point whose x and y are 0.
    filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, data->m_elevation));
    filer->wrVector3d(210, data->m_normal);
    filer->wrString(2, data->m_patternName);
    filer->wrInt16(70, data->m_solidFill ? 1 : 0);
    filer->wrInt16(71, data->m_associative ? 1 : 0);
    filer->wrInt32(91, static_cast<OdInt32>(data->m_loops.size()));
    for (const OdDbHatchLoopData& loop : data->m_loops)
    {
        // Edge loops are written in edge form with the polyline bit cleared and a source count of
        // 0.
        if (!loop.edges.empty())
        {
            filer->wrInt32(92, loop.type & ~kPolyline);
            filer->wrInt32(93, static_cast<OdInt32>(loop.edges.size()));
            for (const OdDbHatchEdge& edge : loop.edges)
                OdDbHatchEdges::dxfOut(filer, edge);
            filer->wrInt32(97, 0);
            continue;
        }
        // When no bulge is non-zero, the 72 flag is 0 and no 42 items are written.
        const bool hasBulges = loopChain(data, loop).hasBulges();
        filer->wrInt32(92, loop.type | kPolyline);
        filer->wrInt16(72, hasBulges ? 1 : 0);
        // Loops are always closed, so 73 is always 1.
        filer->wrInt16(73, 1);
        filer->wrInt32(93, static_cast<OdInt32>(loop.points.size()));
        for (std::size_t i = 0; i < loop.points.size(); ++i)
        {
            filer->wrPoint2d(10, loop.points[i]);
            if (hasBulges)
                filer->wrDouble(42, loop.bulges[i]);
        }
        filer->wrInt32(97, 0);
    }
    filer->wrInt16(75, data->m_hatchStyle);
    filer->wrInt16(76, data->m_patternType);
    // The angle, scale, double flag and definition lines are written only for a pattern fill.
    if (!data->m_solidFill)
    {
        filer->wrAngle(52, data->m_patternAngle);
        filer->wrDouble(41, data->m_patternScale);
        filer->wrInt16(77, data->m_patternDouble ? 1 : 0);
        // A user-defined pattern without definition lines gets lines made from its angle, scale
        // and double flag; they are written but not stored on the hatch.
        const std::vector<OdDbHatchPatternLine> lines =
            data->m_patternLines.empty() && data->m_patternType == kUserDefined ? userDefinedLines(data)
                                                                                : data->m_patternLines;
        filer->wrInt16(78, static_cast<OdInt16>(lines.size()));
        for (const OdDbHatchPatternLine& line : lines)
            writePatternLine(filer, line);
    }
    // Seed points close the subclass as a 98 count followed by one 10 point each, matching the 98
    // case of dxfInFields.
    filer->wrInt32(98, static_cast<OdInt32>(data->m_seedPoints.size()));
    for (const OdGePoint2d& seed : data->m_seedPoints)
        filer->wrPoint2d(10, seed);
}
