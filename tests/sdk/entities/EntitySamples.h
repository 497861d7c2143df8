// Sample entities of every geometric kind, and sampling helpers that compare their geometry.
#pragma once

#include "entities/OdDb3PointAngularDimension.h"
#include "entities/OdDbAlignedDimension.h"
#include "entities/OdDbArc.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbEllipse.h"
#include "entities/OdDbHatch.h"
#include "entities/OdDbLine.h"
#include "entities/OdDbMline.h"
#include "entities/OdDbPoint.h"
#include "entities/OdDbPolyline.h"
#include "entities/OdDbRotatedDimension.h"
#include "entities/OdDb2dPolyline.h"
#include "entities/OdDb3dPolyline.h"
#include "entities/OdDbFace.h"
#include "entities/OdDbLeader.h"
#include "entities/OdDbSolid.h"
#include "entities/OdDbSpline.h"

#include "rx/OdRxClass.h"

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace entitysamples
{
using Maker = std::function<OdDbEntityPtr()>;

/// A named way to make a sample entity.
struct Kind
{
    // Printed by PrintTo and shown by SCOPED_TRACE; where a Kind is a value parameter its name
    // also becomes part of the generated test name, which gtest limits to letters, digits and
    // underscores.
    std::string name;
    // Each call builds a new entity, so a test that needs an untouched original next to a changed
    // one simply calls make twice.
    Maker make;
};

/// Test parameters print as their names.
inline void PrintTo(const Kind& kind, std::ostream* out)
{
    *out << kind.name;
}

// A straight segment from the origin to (10,0,0), whose two ends are its stretch points in that
// order.
inline OdDbEntityPtr line()
{
    // The new object goes into a typed smart pointer with kOdRxObjAttach and is then widened to
    // the entity pointer every maker returns.
    return OdDbEntityPtr(OdSmartPtr<OdDbLine>(new OdDbLine(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0)), kOdRxObjAttach));
}

// Centre at the origin and radius 5, with start and end as angles in radians; the default quarter
// from 0 to OdaPI2 runs from (5,0,0) to (0,5,0), and callers may pass start above end (5.5 to 1.0)
// for an arc that sweeps through angle zero.
inline OdDbEntityPtr arc(double start = 0.0, double end = OdaPI2, const OdGeVector3d& normal = OdGeVector3d::kZAxis)
{
    return OdDbEntityPtr(OdSmartPtr<OdDbArc>(new OdDbArc(OdGePoint3d(0, 0, 0), 5.0, start, end, normal), kOdRxObjAttach));
}

// Centre (1,2,0) and radius 3, so its quadrant points are (4,2,0), (1,5,0), (-2,2,0) and (1,-1,0).
inline OdDbEntityPtr circle()
{
    return OdDbEntityPtr(OdSmartPtr<OdDbCircle>(new OdDbCircle(OdGePoint3d(1, 2, 0), 3.0), kOdRxObjAttach));
}

// Defaults to the full ellipse from 0 to Oda2PI; callers pass narrower parameters for an
// elliptical arc.
inline OdDbEntityPtr ellipse(double start = 0.0, double end = Oda2PI)
{
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    // The major axis (4,0,0) with radius ratio 0.5 gives half-axes of 4 and 2, so the axis ends
    // are (±4,0,0) and (0,±2,0).
    ellipse->set(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(4, 0, 0), 0.5, start, end);
    return OdDbEntityPtr(ellipse);
}

/// (0,0) -> (10,0) with bulge 0.5, then (10,10), then back with bulge -0.3 when closed.
inline OdDbEntityPtr polyline(bool closed = false)
{
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    // A bulge belongs to the segment that starts at its vertex, so 0.5 curves the first segment
    // from (0,0) to (10,0).
    polyline->addVertexAt(0, OdGePoint2d(0, 0), 0.5);
    polyline->addVertexAt(1, OdGePoint2d(10, 0));
    // The last vertex's bulge only shapes the closing segment, so it is zero when the polyline
    // stays open.
    polyline->addVertexAt(2, OdGePoint2d(10, 10), closed ? -0.3 : 0.0);
    polyline->setClosed(closed);
    return OdDbEntityPtr(polyline);
}

// A single position off the XY plane, so any lost z shows up in the checks.
inline OdDbEntityPtr point()
{
    return OdDbEntityPtr(OdSmartPtr<OdDbPoint>(new OdDbPoint(OdGePoint3d(3, 4, 5)), kOdRxObjAttach));
}

/// A square loop with one bulged side and a triangular hole; a user-defined pattern.
inline OdDbEntityPtr hatch(bool solid = false)
{
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    // The solid fill uses the predefined pattern; otherwise a user-defined pattern at 45 degrees
    // (OdaPI/4) and scale 0.5 is used.
    if (solid)
        hatch->setPattern(OdDbHatch::kPreDefined, L"SOLID");
    else
    {
        hatch->setPattern(OdDbHatch::kUserDefined, L"_USER");
        hatch->setPatternAngle(OdaPI / 4.0);
        hatch->setPatternScale(0.5);
    }
    // The outer square gets one bulge per vertex, and only the second vertex has one (0.4), so
    // only the side from (4,0) to (4,4) curves.
    hatch->appendLoop(OdDbHatch::kExternal, {OdGePoint2d(0, 0), OdGePoint2d(4, 0), OdGePoint2d(4, 4), OdGePoint2d(0, 4)},
                      {0.0, 0.4, 0.0, 0.0});
    // The triangle follows the four outer vertices, so its points are stretch indices 4 to 6; no
    // bulges are given, so its sides stay straight.
    hatch->appendLoop(OdDbHatch::kDefault, {OdGePoint2d(1, 1), OdGePoint2d(2, 1), OdGePoint2d(1.5, 2)});
    return OdDbEntityPtr(hatch);
}

/// A loop given edge by edge (a line, half an ellipse, a spline, a line back) round a full circle.
inline OdDbEntityPtr edgeHatch()
{
    OdDbHatchPtr hatch = OdDbHatch::createObject();
    // The bottom and left edges never set a type, so they keep the edge's default type.
    OdDbHatchEdge bottom;
    bottom.start.set(0, 0);
    bottom.end.set(10, 0);
    OdDbHatchEdge ellipse;
    ellipse.type = OdDbHatchEdge::kEllipArc;
    // For this edge the start field holds the centre: with major axis (0,-3) the point at angle 0
    // is (10,0), where the bottom edge ends, and the point at OdaPI is (10,6), where the spline
    // begins.
    ellipse.start.set(10, 3);
    ellipse.majorAxis.set(0, -3);
    ellipse.radius = 0.5;
    ellipse.endAngle = OdaPI;
    OdDbHatchEdge spline;
    spline.type = OdDbHatchEdge::kSpline;
    // Four control points with eight knots, four 0s and four 1s, make a clamped cubic that starts
    // at (10,6) and ends at (0,6).
    spline.controlPoints = {OdGePoint2d(10, 6), OdGePoint2d(7, 9), OdGePoint2d(3, 9), OdGePoint2d(0, 6)};
    spline.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    OdDbHatchEdge left;
    // Runs from the spline's end at (0,6) down to (0,0), closing the loop where the bottom edge
    // starts.
    left.start.set(0, 6);
    left.end.set(0, 0);
    hatch->appendLoop(OdDbHatch::kExternal, {bottom, ellipse, spline, left});
    OdDbHatchEdge circle;
    circle.type = OdDbHatchEdge::kCircArc;
    // Here start is again the centre: a radius-1 circle at (5,3) sweeping the full 0 to Oda2PI
    // makes a round hole inside the 10 by 6 outer loop.
    circle.start.set(5, 3);
    circle.radius = 1.0;
    circle.endAngle = Oda2PI;
    hatch->appendLoop(OdDbHatch::kDefault, {circle});
    return OdDbEntityPtr(hatch);
}

inline OdDbEntityPtr alignedDimension()
{
    // The two extension line origins, then the point the dimension line passes through, which is
    // the order of its stretch points.
    return OdDbEntityPtr(OdSmartPtr<OdDbAlignedDimension>(
        new OdDbAlignedDimension(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(10, 3, 0)), kOdRxObjAttach));
}

inline OdDbEntityPtr rotatedDimension()
{
    // Rotation 0 measures along x, with extension origins (0,0,0) and (10,4,0) and the dimension
    // line through (10,8,0).
    return OdDbEntityPtr(OdSmartPtr<OdDbRotatedDimension>(
        new OdDbRotatedDimension(0.0, OdGePoint3d(0, 0, 0), OdGePoint3d(10, 4, 0), OdGePoint3d(10, 8, 0)), kOdRxObjAttach));
}

inline OdDbEntityPtr angularDimension()
{
    // Angle vertex at the origin, extension line points (5,0,0) and (0,5,0), and (3,3,0) as the
    // point the arc passes through, in stretch point order.
    return OdDbEntityPtr(OdSmartPtr<OdDb3PointAngularDimension>(
        new OdDb3PointAngularDimension(OdGePoint3d(0, 0, 0), OdGePoint3d(5, 0, 0), OdGePoint3d(0, 5, 0),
                                       OdGePoint3d(3, 3, 0)),
        kOdRxObjAttach));
}

/// (0,0) -> (10,0) -> (10,10) with the standard elements.
inline OdDbEntityPtr mline(Mline::MlineJustification justification = Mline::kZero, double scale = 1.0)
{
    OdDbMlinePtr mline = OdDbMline::createObject();
    // Three vertices make two segments with a right-angled corner at (10,0,0).
    mline->appendSeg(OdGePoint3d(0, 0, 0));
    mline->appendSeg(OdGePoint3d(10, 0, 0));
    mline->appendSeg(OdGePoint3d(10, 10, 0));
    // Justification and scale are set after the vertices; kZero is the default, and the transform
    // suite uses kTop.
    mline->setJustification(justification);
    mline->setScale(scale);
    return OdDbEntityPtr(mline);
}

/// A clamped cubic through five control points; rational with a heavier middle point when asked.
inline OdDbEntityPtr spline(bool rational = false)
{
    OdDbSplinePtr spline = OdDbSpline::createObject();
    OdGePoint3dArray points;
    // Five control points, and the middle one and the next sit at z 1, so the curve leaves the XY
    // plane.
    for (const OdGePoint3d& point : {OdGePoint3d(0, 0, 0), OdGePoint3d(2, 4, 0), OdGePoint3d(5, 5, 1),
                                     OdGePoint3d(8, 1, 1), OdGePoint3d(10, 3, 0)})
        points.append(point);
    OdArray<double> knots;
    // Nine knots match five points plus degree 3 plus 1; four repeated end knots clamp the curve
    // so it starts at (0,0,0) and ends at (10,3,0), with one inner knot at 1.0 and a parameter
    // range of 0 to 2.5.
    for (double knot : {0.0, 0.0, 0.0, 0.0, 1.0, 2.5, 2.5, 2.5, 2.5})
        knots.append(knot);
    OdArray<double> weights;
    // Left empty for the plain spline; when rational, weight 3 on (5,5,1) pulls the curve toward
    // that point.
    if (rational)
        for (double weight : {1.0, 1.0, 3.0, 1.0, 1.0})
            weights.append(weight);
    spline->setNurbsData(3, points, knots, weights);
    return OdDbEntityPtr(spline);
}

/// A spline given by fit points only (no control points), with end tangents.
inline OdDbEntityPtr fitSpline()
{
    OdDbSplinePtr spline = OdDbSpline::createObject();
    OdGePoint3dArray points;
    for (const OdGePoint3d& point : {OdGePoint3d(0, 0, 0), OdGePoint3d(3, 2, 0), OdGePoint3d(6, 0, 1), OdGePoint3d(9, 3, 1)})
        points.append(point);
    // Degree 3, fit tolerance 1e-6, start tangent (1,1,0) and end tangent (1,-1,0) through four
    // fit points, two of them at z 1.
    spline->setFitData(points, 3, 1e-6, OdGeVector3d(1, 1, 0), OdGeVector3d(1, -1, 0));
    return OdDbEntityPtr(spline);
}

/// A warped four-cornered face with its second edge invisible.
inline OdDbEntityPtr face()
{
    // The four corners have z values 0, 1, 2 and 1, so the face does not lie in one plane.
    OdDbFacePtr face(new OdDbFace(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 1), OdGePoint3d(4, 3, 2), OdGePoint3d(0, 3, 1)),
                     kOdRxObjAttach);
    // Edge indices count from zero, so index 1 is the second edge.
    face->makeEdgeInvisibleAt(1);
    return OdDbEntityPtr(face);
}

/// A filled four-cornered area (corners crossed as the format has them), in a tilted plane when asked.
inline OdDbEntityPtr solid(const OdGeVector3d& normal = OdGeVector3d::kZAxis)
{
    OdDbSolidPtr solid = OdDbSolid::createObject();
    solid->setNormal(normal);
    // x is a unit vector perpendicular to the normal, and y = normal × x completes a right-handed
    // frame in the solid's plane; for the default Z normal the stretch test expects x = (1,0,0)
    // and y = (0,1,0).
    const OdGeVector3d x = normal.perpVector().normal();
    const OdGeVector3d y = normal.normal().crossProduct(x);
    const OdGePoint3d base(1, 2, 3);
    // The corners are base, base+4x, base+3y and base+5x+3y, so the third and fourth are swapped
    // against the walk round the edge; with the Z normal they are (1,2,3), (5,2,3), (1,5,3) and
    // (6,5,3).
    solid->setPointAt(0, base);
    solid->setPointAt(1, base + x * 4);
    solid->setPointAt(2, base + y * 3);
    solid->setPointAt(3, base + x * 5 + y * 3);
    return OdDbEntityPtr(solid);
}

/// An old-style 2D polyline: (0,0) -> (10,0) with bulge 0.5, then (10,10), back with bulge -0.3.
inline OdDbEntityPtr polyline2d()
{
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
    // The bulge 0.5 curves the first segment, and -0.3 on the last vertex curves the closing
    // segment that setClosed adds.
    polyline->appendVertex(OdGePoint2d(0, 0), 0.5);
    polyline->appendVertex(OdGePoint2d(10, 0));
    polyline->appendVertex(OdGePoint2d(10, 10), -0.3);
    polyline->setClosed(true);
    // The elevation puts every vertex at z 1.5, which is where its stretch points come back.
    polyline->setElevation(1.5);
    return OdDbEntityPtr(polyline);
}

inline OdDbEntityPtr polyline3d()
{
    // Each vertex is higher in z than the one before, so the path is not planar.
    OdDb3dPolylinePtr polyline = OdDb3dPolyline::createObject();
    polyline->appendVertex(OdGePoint3d(0, 0, 0));
    polyline->appendVertex(OdGePoint3d(5, 0, 1));
    polyline->appendVertex(OdGePoint3d(5, 5, 2));
    return OdDbEntityPtr(polyline);
}

inline OdDbEntityPtr leader()
{
    // Three vertices: a diagonal from the origin followed by a horizontal run to (6,3,0).
    OdDbLeaderPtr leader = OdDbLeader::createObject();
    leader->appendVertex(OdGePoint3d(0, 0, 0));
    leader->appendVertex(OdGePoint3d(3, 3, 0));
    leader->appendVertex(OdGePoint3d(6, 3, 0));
    return OdDbEntityPtr(leader);
}

/// Every kind once.
inline std::vector<Kind> allKinds()
{
    // Each entry wraps its maker in a lambda, so every make() call builds a new entity, and the
    // names are single identifiers so they can serve as test names.
    return {
        {"line", [] { return line(); }},
        {"arc", [] { return arc(); }},
        {"circle", [] { return circle(); }},
        {"ellipse", [] { return ellipse(0.3, 2.5); }},
        {"polyline", [] { return polyline(true); }},
        {"point", [] { return point(); }},
        {"hatch", [] { return hatch(); }},
        {"solidHatch", [] { return hatch(true); }},
        {"edgeHatch", [] { return edgeHatch(); }},
        {"alignedDimension", [] { return alignedDimension(); }},
        {"rotatedDimension", [] { return rotatedDimension(); }},
        {"angularDimension", [] { return angularDimension(); }},
        {"mline", [] { return mline(); }},
        {"spline", [] { return spline(); }},
        {"rationalSpline", [] { return spline(true); }},
        {"fitSpline", [] { return fitSpline(); }},
        {"face", [] { return face(); }},
        {"solid", [] { return solid(); }},
        {"polyline2d", [] { return polyline2d(); }},
        {"polyline3d", [] { return polyline3d(); }},
        {"leader", [] { return leader(); }},
    };
}

/// The curves that draw an entity: the entity itself when it is a curve, else the curves of its
/// explosion (followed down through exploded hatches).
inline std::vector<OdDbCurvePtr> curvesOf(const OdDbEntity* entity)
{
    std::vector<OdDbCurvePtr> curves;
    // The cast gives a null pointer for an entity that is not a curve, which sends it down the
    // explode path.
    OdDbCurvePtr curve = OdDbCurve::cast(entity);
    if (!curve.isNull())
    {
        curves.push_back(curve);
        return curves;
    }
    OdRxObjectPtrArray pieces;
    // When explode fails, the result stays empty, and expectOn then fails on its empty-sample
    // assertion.
    if (entity->explode(pieces) != eOk)
        return curves;
    for (const OdRxObjectPtr& piece : pieces)
    {
        // Recurses because pieces such as those of an exploded hatch may themselves not be curves,
        // so they are exploded again until only curves remain.
        const std::vector<OdDbCurvePtr> more = curvesOf(OdDbEntity::cast(piece.get()).get());
        curves.insert(curves.end(), more.begin(), more.end());
    }
    return curves;
}

/// count points evenly spread over the parameter range of each curve.
inline std::vector<OdGePoint3d> samplesOf(const std::vector<OdDbCurvePtr>& curves, int count = 17)
{
    std::vector<OdGePoint3d> samples;
    for (const OdDbCurvePtr& curve : curves)
    {
        double start = 0.0;
        double end = 0.0;
        // A curve that does not report both parameter ends adds no samples.
        if (curve->getStartParam(start) != eOk || curve->getEndParam(end) != eOk)
            continue;
        for (int i = 0; i < count; ++i)
        {
            OdGePoint3d point;
            // Parameter i of count-1 steps runs from start to end inclusive; with the default 17
            // and the spline's range 0 to 2.5 the step is 2.5/16 = 0.15625, and points that fail
            // to evaluate are left out.
            if (curve->getPointAtParam(start + (end - start) * i / (count - 1), point) == eOk)
                samples.push_back(point);
        }
    }
    return samples;
}

/// The distance from point to the nearest of the curves.
inline double distanceToCurves(const OdGePoint3d& point, const std::vector<OdDbCurvePtr>& curves)
{
    // Starts at infinity, so with no curves, or none that finds a closest point, the distance
    // fails any tolerance check.
    double best = std::numeric_limits<double>::infinity();
    for (const OdDbCurvePtr& curve : curves)
    {
        OdGePoint3d closest;
        if (curve->getClosestPointTo(point, closest) == eOk)
            best = std::min(best, closest.distanceTo(point));
    }
    return best;
}
} // namespace entitysamples
