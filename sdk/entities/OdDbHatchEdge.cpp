// Hatch boundary edges: filing, drawn vertices and transforms.
#include "entities/OdDbHatchEdge.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbSplineImpl.h"
#include "ge/OdGe.h"

#include <algorithm>
#include <cmath>

namespace
{
// Chords per full turn of an elliptical arc.
constexpr int kEllipseChords = 64;

// Reads the next group code and tests it. On a mismatch the item is not pushed back, so callers
// stop with eBadDxfSequence rather than try another code.
bool expectItem(OdDbDxfFiler* filer, int code)
{
    return !filer->atEOF() && filer->nextItem() == code;
}

// The file stores vectors as points. Taking the offset from the origin converts one into the
// other, and dxfOut adds the origin back.
OdGeVector2d toVector(const OdGePoint2d& point)
{
    return point - OdGePoint2d::kOrigin;
}

// The sweep of an arc edge from its filed angles, in (0, 2 pi].
double sweepOf(const OdDbHatchEdge& edge)
{
    // std::fmod keeps the sign of the difference, so a negative one is lifted by a turn: 350 to 10
    // degrees gives -340, then 20. Equal angles, or angles a whole turn apart, give a full 2 pi
    // rather than zero.
    double sweep = std::fmod(edge.endAngle - edge.startAngle, Oda2PI);
    if (sweep <= 1e-12)
        sweep += Oda2PI;
    return sweep;
}

OdResult readLine(OdDbDxfFiler* filer, OdDbHatchEdge& edge)
{
    if (!expectItem(filer, 10))
        return eBadDxfSequence;
    edge.start = filer->rdPoint2d();
    if (!expectItem(filer, 11))
        return eBadDxfSequence;
    edge.end = filer->rdPoint2d();
    return eOk;
}

// Arcs (10, 40, 50, 51, 73) and elliptical arcs (10, 11, 40, 50, 51, 73), in any order.
OdResult readArc(OdDbDxfFiler* filer, OdDbHatchEdge& edge)
{
    // The loop counts items without checking which codes arrived. A repeated code therefore
    // overwrites its earlier value and still uses up one of the five or six reads.
    const int items = edge.type == OdDbHatchEdge::kEllipArc ? 6 : 5;
    for (int item = 0; item < items; ++item)
    {
        if (filer->atEOF())
            return eBadDxfSequence;
        switch (filer->nextItem())
        {
        case 10: edge.start = filer->rdPoint2d(); break;
        case 11: edge.majorAxis = toVector(filer->rdPoint2d()); break;
        case 40: edge.radius = filer->rdDouble(); break;
        case 50: edge.startAngle = filer->rdAngle(); break;
        case 51: edge.endAngle = filer->rdAngle(); break;
        case 73: edge.counterClockwise = filer->rdInt16() != 0; break;
        default: return eBadDxfSequence;
        }
    }
    return eOk;
}

OdResult readSpline(OdDbDxfFiler* filer, OdDbHatchEdge& edge, OdInt32& sources)
{
    // The header items must come in exactly this order. The default branch below can only be
    // reached by 96.
    const int heads[] = {94, 73, 74, 95, 96};
    OdInt32 knots = 0;
    OdInt32 controlPoints = 0;
    for (int code : heads)
    {
        if (!expectItem(filer, code))
            return eBadDxfSequence;
        switch (code)
        {
        case 94: edge.degree = filer->rdInt32(); break;
        case 73: edge.rational = filer->rdInt16() != 0; break;
        case 74: edge.periodic = filer->rdInt16() != 0; break;
        case 95: knots = filer->rdInt32(); break;
        default: controlPoints = filer->rdInt32(); break;
        }
    }
    for (OdInt32 i = 0; i < knots; ++i)
    {
        if (!expectItem(filer, 40))
            return eBadDxfSequence;
        edge.knots.push_back(filer->rdDouble());
    }
    for (OdInt32 i = 0; i < controlPoints; ++i)
    {
        if (!expectItem(filer, 10))
            return eBadDxfSequence;
        edge.controlPoints.push_back(filer->rdPoint2d());
        if (filer->atEOF())
            continue;
        // A weight (42) is optional after each point, so weights holds only the weights present.
        // Any other code is returned to the filer.
        if (filer->nextItem() == 42)
            edge.weights.push_back(filer->rdDouble());
        else
            filer->pushBackItem();
    }
    // Newer files go on with the fit point count (97), the fit points (11) and the tangents (12,
    // 13); in older ones a 97 here is already the loop's source count. What follows the 97 tells.
    if (filer->atEOF())
        return eOk;
    if (filer->nextItem() != 97)
    {
        filer->pushBackItem();
        return eOk;
    }
    const OdInt32 count = filer->rdInt32();
    if (filer->atEOF())
    {
        sources = count;
        return eOk;
    }
    // Peek at the next code and hand it back. Fit points (11), tangents (12, 13), another 97 or
    // the next edge's type (72) make this 97 the fit point count, as in "97 0, 72 1". Any other
    // code makes it the loop's source count.
    const int next = filer->nextItem();
    filer->pushBackItem();
    if (next != 11 && next != 12 && next != 13 && next != 97 && next != 72)
    {
        sources = count;
        return eOk;
    }
    // Fit points and tangents are taken by their codes until another code appears. The count read
    // above does not bound them.
    while (!filer->atEOF())
    {
        const int code = filer->nextItem();
        if (code == 11)
            edge.fitPoints.push_back(filer->rdPoint2d());
        else if (code == 12)
            edge.startTangent = toVector(filer->rdPoint2d());
        else if (code == 13)
            edge.endTangent = toVector(filer->rdPoint2d());
        else
        {
            filer->pushBackItem();
            break;
        }
    }
    return eOk;
}

void appendArc(const OdDbHatchEdge& edge, std::vector<OdGePoint2d>& points, std::vector<double>& bulges)
{
    const double sweep = sweepOf(edge);
    const double sign = edge.counterClockwise ? 1.0 : -1.0;
    // Clockwise edges file mirrored angles, so negating gives the real start. A clockwise arc
    // filed 0 to pi/2 starts at 0 and runs clockwise to -pi/2.
    const double start = sign * edge.startAngle;
    auto pointAt = [&](double angle) {
        return OdGePoint2d(edge.start.x + edge.radius * std::cos(angle), edge.start.y + edge.radius * std::sin(angle));
    };
    // A bulge of tan(sweep / 4) cannot express a whole turn, whose start and end coincide. A full
    // circle therefore becomes two half circles of bulge 1 (or -1), half a turn apart.
    if (sweep >= Oda2PI - 1e-12)
    {
        points.push_back(pointAt(start));
        bulges.push_back(sign);
        points.push_back(pointAt(start + sign * OdaPI));
        bulges.push_back(sign);
        return;
    }
    // Only the start is added; its bulge carries the arc to the end, which the next edge supplies.
    // A counterclockwise sweep of pi/2 gives tan(pi/8), about 0.414.
    points.push_back(pointAt(start));
    bulges.push_back(sign * std::tan(0.25 * sweep));
}

void appendEllipse(const OdDbHatchEdge& edge, std::vector<OdGePoint2d>& points, std::vector<double>& bulges)
{
    const double sign = edge.counterClockwise ? 1.0 : -1.0;
    // Filed directions become ellipse parameters, with clockwise ones negated first. This is
    // because the chords below step evenly in parameter, not in angle.
    const double start = OdDbHatchEdges::ellipseParam(edge, sign * edge.startAngle);
    double sweep = Oda2PI;
    // Full or partial is judged on the filed angles. A partial arc's parameter sweep is taken in
    // the edge's direction and wrapped as in sweepOf.
    if (sweepOf(edge) < Oda2PI - 1e-12)
    {
        sweep = std::fmod(sign * (OdDbHatchEdges::ellipseParam(edge, sign * edge.endAngle) - start), Oda2PI);
        if (sweep <= 1e-12)
            sweep += Oda2PI;
        if (!(sweep <= Oda2PI))
            sweep = Oda2PI; // not a number: a file's bad ratio or angle
    }
    // The minor axis is the major axis turned a quarter turn counterclockwise and scaled by the
    // ratio held in radius.
    const OdGeVector2d minor = OdGeVector2d(-edge.majorAxis.y, edge.majorAxis.x) * edge.radius;
    // There are 64 chords per whole turn, with at least 4. A quarter sweep gives 16 chords; a tiny
    // sweep still gives 4.
    const int chords = std::max(4, static_cast<int>(std::ceil(kEllipseChords * sweep / Oda2PI)));
    for (int i = 0; i < chords; ++i)
    {
        // i stops at chords - 1, so the end parameter is never emitted. Bulge 0 makes every vertex
        // the start of a straight chord.
        const double t = start + sign * sweep * i / chords;
        points.push_back(edge.start + edge.majorAxis * std::cos(t) + minor * std::sin(t));
        bulges.push_back(0.0);
    }
}

void appendSpline(const OdDbHatchEdge& edge, std::vector<OdGePoint2d>& points, std::vector<double>& bulges)
{
    // The spline entity's evaluation, in the plane.
    OdDbSplineImpl spline;
    // The filed 32-bit degree is clamped into the 16-bit range first; for example, -1 becomes 0.
    spline.m_degree = static_cast<OdInt16>(std::clamp<OdInt32>(edge.degree, 0, 0x7fff));
    spline.m_knots = edge.knots;
    spline.m_weights = edge.weights;
    for (const OdGePoint2d& point : edge.controlPoints)
        spline.m_controlPoints.emplace_back(point.x, point.y, 0.0);
    for (const OdGePoint2d& point : edge.fitPoints)
        spline.m_fitPoints.emplace_back(point.x, point.y, 0.0);
    std::vector<OdGePoint3d> samples;
    std::vector<double> params;
    spline.samples(samples, params);
    // Every sample but the last is kept, leaving the end to the next edge. Writing i + 1 keeps an
    // empty list from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < samples.size(); ++i)
    {
        points.emplace_back(samples[i].x, samples[i].y);
        bulges.push_back(0.0);
    }
}

void writePoint(OdDbDxfFiler* filer, int code, const OdGePoint2d& point)
{
    filer->wrPoint2d(code, point);
}
} // namespace

namespace OdDbHatchEdges
{
// With ratio r, the point at parameter t is centre + majorAxis cos t + r times the perpendicular
// of majorAxis times sin t. Its direction therefore satisfies tan a = r tan t, giving t =
// atan2(sin a, r cos a). Ratio 0.5 at 45 degrees gives about 63.4 degrees.
double ellipseParam(const OdDbHatchEdge& edge, double angle)
{
    return std::atan2(std::sin(angle), edge.radius * std::cos(angle));
}

OdResult dxfIn(OdDbDxfFiler* filer, OdDbHatchEdge& edge, OdInt32& sources)
{
    // The type (72) must come first and picks the reader. An unknown type fails, and only spline
    // edges can set sources.
    if (!expectItem(filer, 72))
        return eBadDxfSequence;
    edge.type = filer->rdInt16();
    switch (edge.type)
    {
    case OdDbHatchEdge::kLine: return readLine(filer, edge);
    case OdDbHatchEdge::kCircArc:
    case OdDbHatchEdge::kEllipArc: return readArc(filer, edge);
    case OdDbHatchEdge::kSpline: return readSpline(filer, edge, sources);
    default: return eBadDxfSequence;
    }
}

void dxfOut(OdDbDxfFiler* filer, const OdDbHatchEdge& edge)
{
    filer->wrInt16(72, edge.type);
    switch (edge.type)
    {
    case OdDbHatchEdge::kLine:
        writePoint(filer, 10, edge.start);
        writePoint(filer, 11, edge.end);
        return;
    case OdDbHatchEdge::kCircArc:
    case OdDbHatchEdge::kEllipArc:
        // Arc items go out in one fixed order, which readArc accepts because it takes them in any
        // order.
        writePoint(filer, 10, edge.start);
        if (edge.type == OdDbHatchEdge::kEllipArc)
            writePoint(filer, 11, OdGePoint2d::kOrigin + edge.majorAxis);
        filer->wrDouble(40, edge.radius);
        filer->wrAngle(50, edge.startAngle);
        filer->wrAngle(51, edge.endAngle);
        filer->wrInt16(73, edge.counterClockwise ? 1 : 0);
        return;
    // Any type other than 1 to 3 is written as a spline.
    default: break;
    }
    filer->wrInt32(94, edge.degree);
    filer->wrInt16(73, edge.rational ? 1 : 0);
    filer->wrInt16(74, edge.periodic ? 1 : 0);
    filer->wrInt32(95, static_cast<OdInt32>(edge.knots.size()));
    filer->wrInt32(96, static_cast<OdInt32>(edge.controlPoints.size()));
    for (double knot : edge.knots)
        filer->wrDouble(40, knot);
    for (std::size_t i = 0; i < edge.controlPoints.size(); ++i)
    {
        writePoint(filer, 10, edge.controlPoints[i]);
        if (i < edge.weights.size())
            filer->wrDouble(42, edge.weights[i]);
    }
    // The fit point count goes out even when it is zero. readSpline tells it apart from a source
    // count by the code that follows.
    filer->wrInt32(97, static_cast<OdInt32>(edge.fitPoints.size()));
    for (const OdGePoint2d& point : edge.fitPoints)
        writePoint(filer, 11, point);
    if (!edge.startTangent.isZeroLength())
        writePoint(filer, 12, OdGePoint2d::kOrigin + edge.startTangent);
    if (!edge.endTangent.isZeroLength())
        writePoint(filer, 13, OdGePoint2d::kOrigin + edge.endTangent);
}

void dwgIn(OdDbDwgFiler* filer, OdDbHatchEdge& edge)
{
    edge.type = filer->rdInt16();
    edge.start = filer->rdPoint2d();
    edge.end = filer->rdPoint2d();
    edge.majorAxis = filer->rdVector2d();
    edge.radius = filer->rdDouble();
    edge.startAngle = filer->rdDouble();
    edge.endAngle = filer->rdDouble();
    edge.counterClockwise = filer->rdBool();
    edge.degree = filer->rdInt32();
    edge.rational = filer->rdBool();
    edge.periodic = filer->rdBool();
    // Value by value: a damaged count runs into the end of the data, not into memory.
    const auto readDoubles = [filer](std::vector<double>& values) {
        // Clearing first keeps a reread edge from appending to old values. A zero or negative
        // count reads nothing.
        values.clear();
        for (OdInt32 count = filer->rdInt32(); count > 0; --count)
            values.push_back(filer->rdDouble());
    };
    const auto readPoints = [filer](std::vector<OdGePoint2d>& points) {
        points.clear();
        for (OdInt32 count = filer->rdInt32(); count > 0; --count)
            points.push_back(filer->rdPoint2d());
    };
    // Knots, weights, control points, then fit points: this is the same order as dwgOut's two
    // loops.
    readDoubles(edge.knots);
    readDoubles(edge.weights);
    readPoints(edge.controlPoints);
    readPoints(edge.fitPoints);
    edge.startTangent = filer->rdVector2d();
    edge.endTangent = filer->rdVector2d();
}

void dwgOut(OdDbDwgFiler* filer, const OdDbHatchEdge& edge)
{
    filer->wrInt16(edge.type);
    filer->wrPoint2d(edge.start);
    filer->wrPoint2d(edge.end);
    filer->wrVector2d(edge.majorAxis);
    filer->wrDouble(edge.radius);
    filer->wrDouble(edge.startAngle);
    filer->wrDouble(edge.endAngle);
    filer->wrBool(edge.counterClockwise);
    filer->wrInt32(edge.degree);
    filer->wrBool(edge.rational);
    filer->wrBool(edge.periodic);
    for (const std::vector<double>* values : {&edge.knots, &edge.weights})
    {
        filer->wrInt32(static_cast<OdInt32>(values->size()));
        for (double value : *values)
            filer->wrDouble(value);
    }
    for (const std::vector<OdGePoint2d>* points : {&edge.controlPoints, &edge.fitPoints})
    {
        filer->wrInt32(static_cast<OdInt32>(points->size()));
        for (const OdGePoint2d& point : *points)
            filer->wrPoint2d(point);
    }
    filer->wrVector2d(edge.startTangent);
    filer->wrVector2d(edge.endTangent);
}

void appendVertices(const OdDbHatchEdge& edge, std::vector<OdGePoint2d>& points, std::vector<double>& bulges)
{
    switch (edge.type)
    {
    case OdDbHatchEdge::kLine:
        // A line adds only its start, with bulge 0; its end is the next edge's start.
        points.push_back(edge.start);
        bulges.push_back(0.0);
        return;
    case OdDbHatchEdge::kCircArc: appendArc(edge, points, bulges); return;
    case OdDbHatchEdge::kEllipArc: appendEllipse(edge, points, bulges); return;
    default: appendSpline(edge, points, bulges); return;
    }
}

void transform(OdDbHatchEdge& edge, const OdDbHatchPlaneMap& map)
{
    // Every point field is mapped whatever the type. Vectors go through map.vector, the difference
    // of two mapped points, so a translation leaves them unchanged.
    edge.start = map.point(edge.start);
    edge.end = map.point(edge.end);
    for (OdGePoint2d& point : edge.controlPoints)
        point = map.point(point);
    for (OdGePoint2d& point : edge.fitPoints)
        point = map.point(point);
    edge.startTangent = map.vector(edge.startTangent);
    edge.endTangent = map.vector(edge.endTangent);
    edge.majorAxis = map.vector(edge.majorAxis);
    if (edge.type == OdDbHatchEdge::kCircArc)
    {
        // Directions turn by the rotation (a mirror also reflects them); filed angles of clockwise
        // edges are mirrored, and a mirror reverses the sense of the edge.
        const double sign = edge.counterClockwise ? 1.0 : -1.0;
        // Only a circular arc scales its radius. An elliptical arc's radius is a ratio, and its
        // size is carried by the mapped major axis.
        edge.radius *= map.scale;
        // Counterclockwise angles add the rotation and clockwise ones subtract it. A clockwise arc
        // filed 0 to pi/2 and turned by pi/2 really runs from pi/2 to 0, so it files -pi/2 to 0. A
        // mirror flips both signs.
        edge.startAngle += map.mirror ? -sign * map.rotation : sign * map.rotation;
        edge.endAngle += map.mirror ? -sign * map.rotation : sign * map.rotation;
    }
    // An elliptical arc's parameters are measured from its major axis, which turns with the plane;
    // a mirror runs them backwards, the filed (mirrored) angles stay.
    if (map.mirror && (edge.type == OdDbHatchEdge::kCircArc || edge.type == OdDbHatchEdge::kEllipArc))
        edge.counterClockwise = !edge.counterClockwise;
}
} // namespace OdDbHatchEdges
