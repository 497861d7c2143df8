// The edges of hatch boundary loops given edge by edge (lines, circular and elliptical arcs,
// splines): their DXF and binary filing, their drawn vertices and their transforms.
#pragma once

#include "base/OdResult.h"
#include "base/OdTypes.h"
#include "ge/OdGePoint2d.h"

#include <functional>
#include <vector>

class OdDbDwgFiler;
class OdDbDxfFiler;

/// One edge of a loop in the object coordinate system of the hatch's normal, as the file holds it.
/// Arcs and elliptical arcs keep their angles as filed: a clockwise edge files them mirrored (the
/// edge runs clockwise from the angle's mirror image), and an elliptical arc's angles are the
/// directions of its end points seen from the centre, measured from its major axis (not its
/// parameters).
struct OdDbHatchEdge
{
    enum Type : OdInt16
    {
        kLine = 1,
        kCircArc = 2,
        kEllipArc = 3,
        kSpline = 4,
    };

    OdInt16 type = kLine;
    /// A line's start; the centre of an arc or elliptical arc.
    OdGePoint2d start;
    /// A line's end.
    OdGePoint2d end;
    /// An elliptical arc's major axis (from the centre to its end).
    OdGeVector2d majorAxis;
    /// An arc's radius; an elliptical arc's ratio of minor to major axis.
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool counterClockwise = true;
    OdInt32 degree = 3;
    bool rational = false;
    bool periodic = false;
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<OdGePoint2d> controlPoints;
    std::vector<OdGePoint2d> fitPoints;
    OdGeVector2d startTangent;
    OdGeVector2d endTangent;
};

/// A map of the hatch's plane that is a similarity: points, the angle by which it turns
/// directions, its scale and whether it mirrors.
struct OdDbHatchPlaneMap
{
    std::function<OdGePoint2d(const OdGePoint2d&)> point;
    double rotation = 0.0;
    double scale = 1.0;
    bool mirror = false;

    OdGeVector2d vector(const OdGeVector2d& v) const { return point(OdGePoint2d::kOrigin + v) - point(OdGePoint2d::kOrigin); }
};

namespace OdDbHatchEdges
{
/// Reads one edge from its type (72) on. A spline edge may meet the loop's source count (97)
/// where a newer file has its fit point count: sources then answers it, else it stays -1.
OdResult dxfIn(OdDbDxfFiler* filer, OdDbHatchEdge& edge, OdInt32& sources);
/// The parameter of an elliptical arc edge's point in the direction angle from its major axis.
double ellipseParam(const OdDbHatchEdge& edge, double angle);
void dxfOut(OdDbDxfFiler* filer, const OdDbHatchEdge& edge);
void dwgIn(OdDbDwgFiler* filer, OdDbHatchEdge& edge);
void dwgOut(OdDbDwgFiler* filer, const OdDbHatchEdge& edge);
/// Appends the vertices that draw the edge up to (not including) its end: a line's start, an
/// arc's start with its bulge (a full circle as two halves), the chords of elliptical arcs and
/// splines.
void appendVertices(const OdDbHatchEdge& edge, std::vector<OdGePoint2d>& points, std::vector<double>& bulges);
/// Maps the edge by map.
void transform(OdDbHatchEdge& edge, const OdDbHatchPlaneMap& map);
} // namespace OdDbHatchEdges
