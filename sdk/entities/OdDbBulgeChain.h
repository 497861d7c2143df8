// Planar chains of vertices with bulges (polylines, hatch boundaries, multiline elements): their
// segments, pieces, transforms and drawing. An implementation helper of the entity classes.
#pragma once

#include "ge/OdGeCircArc3d.h"
#include "ge/OdGeMatrix3d.h"
#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3dArray.h"

#include <vector>

class OdDbCurvePath;
class OdGiGeometry;

/// Vertices (object coordinates of the normal, at the elevation) and the bulge of the segment
/// starting at each vertex; closed chains have a segment from the last vertex back to the first.
struct OdDbBulgeChain
{
    OdGeVector3d normal = OdGeVector3d::kZAxis;
    double elevation = 0.0;
    std::vector<OdGePoint2d> points;
    std::vector<double> bulges;
    bool closed = false;

    /// The world point of a vertex position.
    OdGePoint3d toWorld(const OdGePoint2d& point) const;
    /// The vertex position of a world point (projected into the plane).
    OdGePoint2d toPlane(const OdGePoint3d& point) const;
    OdGePoint3d worldPoint(std::size_t index) const { return toWorld(points[index]); }
    std::size_t numSegments() const;
    /// The bulge of vertex index (0 when bulges are not given).
    double bulgeAt(std::size_t index) const;
    bool hasBulges() const;
    /// The arc of segment index; false for a straight or zero-length segment.
    bool segmentArc(std::size_t index, OdGeCircArc3d& arc) const;
    /// Appends the segments as pieces with parameters i to i + 1.
    void appendTo(OdDbCurvePath& path) const;
    /// Maps the chain in place. False (the chain unchanged) when the plane collapses, or when an
    /// arc segment would become elliptical (the plane is not mapped by a similarity). A mirroring
    /// negates the bulges (see OdDbEntityGeometry::transformedNormal).
    bool transformBy(const OdGeMatrix3d& m);
    /// World points along the chain, arcs divided into short chords (a closed chain does not repeat
    /// its first point).
    void tessellate(OdGePoint3dArray& points) const;
    /// Sends the segments as polylines and circular arcs.
    void draw(OdGiGeometry& geometry) const;
};
