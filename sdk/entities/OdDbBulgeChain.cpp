// Segments, pieces, transforms and drawing of planar chains with bulges.
#include "entities/OdDbBulgeChain.h"

#include "entities/OdDbCurvePath.h"
#include "entities/OdDbEntityGeometry.h"
#include "ge/OdGeLineSeg3d.h"
#include "gi/OdGiGeometry.h"

#include <algorithm>
#include <cmath>

// Turns a planar chain of 2D vertices and bulges into world geometry. toWorld lifts a vertex
// through the normal's object coordinate system at the elevation, and toPlane projects a world
// point back. Segment i runs from vertex i to vertex i + 1, wrapping to vertex 0 when the chain is
// closed. It is an arc when its bulge is non-zero and segmentArc succeeds, and a straight line
// otherwise. appendTo, tessellate and draw all walk the segments by the same numSegments and
// segmentArc rules. transformBy rewrites the normal, the elevation and the points in place, but
// only after both of its checks pass.
OdGePoint3d OdDbBulgeChain::toWorld(const OdGePoint2d& point) const
{
    return OdDbEntityGeometry::ocsToWorld(normal, OdGePoint3d(point.x, point.y, elevation));
}

OdGePoint2d OdDbBulgeChain::toPlane(const OdGePoint3d& point) const
{
    const OdGePoint3d ocs = OdDbEntityGeometry::worldToOcs(normal, point);
    return OdGePoint2d(ocs.x, ocs.y);
}

std::size_t OdDbBulgeChain::numSegments() const
{
    // Fewer than two vertices give no segment; n vertices give n segments when closed and n - 1
    // when open, e.g. 3 vertices give 3 or 2.
    if (points.size() < 2)
        return 0;
    return closed ? points.size() : points.size() - 1;
}

double OdDbBulgeChain::bulgeAt(std::size_t index) const
{
    // A missing bulge counts as straight, so bulges may be shorter than points or empty.
    return index < bulges.size() ? bulges[index] : 0.0;
}

bool OdDbBulgeChain::hasBulges() const
{
    return std::any_of(bulges.begin(), bulges.end(), [](double bulge) { return bulge != 0.0; });
}

bool OdDbBulgeChain::segmentArc(std::size_t index, OdGeCircArc3d& arc) const
{
    const double bulge = bulgeAt(index);
    if (bulge == 0.0)
        return false;
    const OdGePoint3d start = worldPoint(index);
    // The modulo makes the closing segment of a closed chain end at vertex 0; with 4 vertices,
    // segment 3 ends at vertex 0.
    const OdGePoint3d end = worldPoint((index + 1) % points.size());
    // When setFromBulge answers false, the callers fall back to a straight segment.
    return arc.setFromBulge(start, end, bulge, normal);
}

void OdDbBulgeChain::appendTo(OdDbCurvePath& path) const
{
    if (points.size() == 1)
    {
        // A single vertex still gives one zero-length piece, so the path is not empty and
        // parameter 0 maps to that point.
        path.append(OdGeLineSeg3d(worldPoint(0), worldPoint(0)), 0.0, 0.0);
        return;
    }
    for (std::size_t i = 0; i < numSegments(); ++i)
    {
        // Segment i takes parameters i to i + 1, so a path parameter is a vertex index plus a
        // fraction.
        const double from = static_cast<double>(i);
        OdGeCircArc3d arc;
        if (segmentArc(i, arc))
            path.append(arc, from, from + 1.0);
        else
            path.append(OdGeLineSeg3d(worldPoint(i), worldPoint((i + 1) % points.size())), from, from + 1.0);
    }
}

bool OdDbBulgeChain::transformBy(const OdGeMatrix3d& m)
{
    const OdGeVector3d newNormal = OdDbEntityGeometry::transformedNormal(m, normal);
    if (newNormal.isZeroLength())
        return false;
    // Arcs stay circular only under a similarity of the plane, while straight chains accept any
    // non-collapsing map. Both checks come before any field changes, so a false result leaves the
    // chain as it was.
    if (hasBulges() && !OdDbEntityGeometry::isPlaneSimilarity(m, normal))
        return false;
    // The mapped origin of the object coordinate system fixes the elevation of a chain with no
    // vertices.
    OdGePoint3d origin = toWorld(OdGePoint2d::kOrigin);
    origin.transformBy(m);
    std::vector<OdGePoint3d> world;
    world.reserve(points.size());
    for (const OdGePoint2d& point : points)
        world.push_back(toWorld(point).transformBy(m));
    // The normal must be replaced first, because the elevation and toPlane are measured in the new
    // normal's coordinate system.
    normal = newNormal;
    // The elevation is the object z of the first mapped vertex; the other vertices are projected
    // into that plane.
    elevation = OdDbEntityGeometry::worldToOcs(normal, world.empty() ? origin : world.front()).z;
    for (std::size_t i = 0; i < world.size(); ++i)
        points[i] = toPlane(world[i]);
    // A negative determinant reverses the turning direction of every arc, so a bulge of 0.5
    // becomes -0.5.
    if (m.det() < 0.0)
    {
        for (double& bulge : bulges)
            bulge = -bulge;
    }
    return true;
}

void OdDbBulgeChain::tessellate(OdGePoint3dArray& result) const
{
    result.clear();
    if (points.empty())
        return;
    result.append(worldPoint(0));
    for (std::size_t i = 0; i < numSegments(); ++i)
    {
        // The closing segment ends at vertex 0, which is already the first result point, so it is
        // not appended again.
        const bool last = closed && i + 1 == numSegments();
        OdGeCircArc3d arc;
        if (segmentArc(i, arc))
        {
            const double sweep = arc.endAng() - arc.startAng();
            // Chords sweep at most pi/32, with at least two steps; a quarter arc (pi/2) gives 16
            // steps and 15 interior points before the end vertex.
            const int steps = std::max(2, static_cast<int>(std::ceil(sweep / (OdaPI / 32.0))));
            for (int step = 1; step < steps; ++step)
                result.append(arc.evalPoint(arc.startAng() + sweep * step / steps));
        }
        if (!last)
            result.append(worldPoint(i + 1));
    }
}

void OdDbBulgeChain::draw(OdGiGeometry& geometry) const
{
    OdGePoint3dArray straight;
    // Runs of straight segments go out as one polyline. The run is flushed before each arc and at
    // the end, so the output order follows the chain.
    auto flush = [&]() {
        if (straight.size() > 1)
            geometry.polyline(straight.size(), straight.getPtr());
        straight.clear();
    };
    if (points.size() == 1)
    {
        // A one-vertex chain is drawn as a zero-length polyline of two equal points.
        const OdGePoint3d dot[2] = {worldPoint(0), worldPoint(0)};
        geometry.polyline(2, dot);
        return;
    }
    for (std::size_t i = 0; i < numSegments(); ++i)
    {
        OdGeCircArc3d arc;
        if (segmentArc(i, arc))
        {
            flush();
            geometry.circularArc(arc.center(), arc.radius(), arc.normal(), arc.startPoint() - arc.center(),
                                 arc.endAng() - arc.startAng());
            continue;
        }
        // A new run starts with its segment's start point; each later segment adds only its end
        // point.
        if (straight.isEmpty())
            straight.append(worldPoint(i));
        straight.append(worldPoint((i + 1) % points.size()));
    }
    flush();
}
