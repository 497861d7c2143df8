// Curve queries on lines, arcs, ellipses and polylines: first derivatives at points and
// parameters, closest points with and without extension, parameters and distances.
#include "EntitySamples.h"

#include <gtest/gtest.h>

using namespace entitysamples;

namespace
{
// Checks curve queries on sample entities. Each case names a Kind whose make() builds a fresh
// entity, which curveOf casts to OdDbCurve. The derivative test compares the derivative at a point
// with the derivative at the parameter getParamAtPoint returns for that point. The length test
// goes from a distance to a parameter and back, so each query is checked against another one
// rather than alone. The polyline fixture joins an arc segment and a straight segment so that both
// kinds of segment are covered.
OdDbCurvePtr curveOf(const OdDbEntityPtr& entity)
{
    return OdDbCurve::cast(entity.get());
}

/// (0,0) -> (10,0) with bulge 1 (a half circle below the X axis), then (10,10).
OdDbEntityPtr halfCirclePolyline()
{
    // Bulge 1 gives a half circle of radius 5 centred at (5, 0). Parameter 0 to 1 covers the arc
    // (length 5π) and 1 to 2 the straight segment (length 10).
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    polyline->addVertexAt(0, OdGePoint2d(0, 0), 1.0);
    polyline->addVertexAt(1, OdGePoint2d(10, 0));
    polyline->addVertexAt(2, OdGePoint2d(10, 10));
    return OdDbEntityPtr(polyline);
}
} // namespace

TEST(OdDbCurveTest, FirstDerivativeAtAPointIsTheTangentByTheCurvesParameter)
{
    struct Case
    {
        Kind kind;
        OdGePoint3d point;
        OdGeVector3d derivative;
    };
    // Derivatives are taken with respect to each curve's own parameter. The radius-5 arc at angle
    // π/2 gives (-5 sin, 5 cos) = (-5, 0), and the ellipse point (0, 2) gives (-4, 0). On the
    // polyline, one parameter unit spans 10 along the line and 5π along the half circle, whose
    // lowest point moves in +X.
    const Case cases[] = {
        {{"line (parameter is the distance)", [] { return line(); }}, {4, 0, 0}, {1, 0, 0}},
        {{"arc (parameter is the angle)", [] { return arc(0.0, OdaPI); }}, {0, 5, 0}, {-5, 0, 0}},
        {{"ellipse (parametric angle)", [] { return ellipse(); }}, {0, 2, 0}, {-4, 0, 0}},
        {{"polyline straight segment", [] { return halfCirclePolyline(); }}, {10, 5, 0}, {0, 10, 0}},
        {{"polyline arc segment (half turn per unit)", [] { return halfCirclePolyline(); }}, {5, -5, 0}, {5 * OdaPI, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind.name);
        OdDbCurvePtr curve = curveOf(c.kind.make());
        OdGeVector3d derivative;
        ASSERT_EQ(curve->getFirstDeriv(c.point, derivative), eOk);
        EXPECT_TRUE(derivative.isEqualTo(c.derivative, OdGeTol(1e-9)))
            << derivative.x << ", " << derivative.y << ", " << derivative.z;
        double param = 0.0;
        ASSERT_EQ(curve->getParamAtPoint(c.point, param), eOk);
        OdGeVector3d byParam;
        ASSERT_EQ(curve->getFirstDeriv(param, byParam), eOk);
        EXPECT_TRUE(byParam.isEqualTo(derivative, OdGeTol(1e-12)));
    }
}

TEST(OdDbCurveTest, APointOffTheCurveHasNoDerivative)
{
    OdGeVector3d derivative;
    EXPECT_EQ(curveOf(line())->getFirstDeriv(OdGePoint3d(4, 1, 0), derivative), eInvalidInput);
    EXPECT_EQ(curveOf(arc())->getFirstDeriv(10.0, derivative), eInvalidInput) << "parameter beyond the arc";
}

TEST(OdDbCurveTest, ClosestPointsWithAndWithoutExtension)
{
    struct Case
    {
        Kind kind;
        OdGePoint3d query;
        bool extend;
        OdGePoint3d closest;
    };
    // Without extension, a query whose foot falls outside the curve snaps to the nearer end: for
    // the arc from 0 to π, (1, -10) is nearer (5, 0) than (-5, 0). With extension, the full
    // circle, the full ellipse or the line through the polyline's last segment is used, so (10,
    // 15) lies on the curve itself.
    const Case cases[] = {
        {{"line, inside", [] { return line(); }}, {4, 3, 0}, false, {4, 0, 0}},
        {{"line, beyond the start", [] { return line(); }}, {-5, 2, 0}, false, {0, 0, 0}},
        {{"line extended", [] { return line(); }}, {-5, 2, 0}, true, {-5, 0, 0}},
        {{"arc, beyond its end", [] { return arc(0.0, OdaPI); }}, {1, -10, 0}, false, {5, 0, 0}},
        {{"arc extended to its circle", [] { return arc(0.0, OdaPI); }}, {0, -10, 0}, true, {0, -5, 0}},
        {{"ellipse arc, beyond its start", [] { return ellipse(0.0, OdaPI); }}, {3, -10, 0}, false, {4, 0, 0}},
        {{"ellipse arc extended", [] { return ellipse(0.0, OdaPI); }}, {0, -10, 0}, true, {0, -2, 0}},
        {{"polyline arc segment", [] { return halfCirclePolyline(); }}, {5, -8, 0}, false, {5, -5, 0}},
        {{"polyline, beyond its end", [] { return halfCirclePolyline(); }}, {10, 15, 0}, false, {10, 10, 0}},
        {{"polyline extended past its last segment", [] { return halfCirclePolyline(); }}, {10, 15, 0}, true, {10, 15, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind.name);
        OdGePoint3d closest;
        ASSERT_EQ(curveOf(c.kind.make())->getClosestPointTo(c.query, closest, c.extend), eOk);
        EXPECT_TRUE(closest.isEqualTo(c.closest, OdGeTol(1e-9))) << closest.x << ", " << closest.y << ", " << closest.z;
    }
}

TEST(OdDbCurveTest, ParametersPointsAndDistancesAgree)
{
    struct Case
    {
        Kind kind;
        double startParam;
        double endParam;
        double length;
    };
    // Arcs here have radius 5, so each arc's length is 5 times its swept angle. The arc across
    // zero reports 2.5π as its end, above a full turn, so its parameters keep increasing across
    // the seam. The circle's 6π means a radius of 3.
    const Case cases[] = {
        {{"line", [] { return line(); }}, 0.0, 10.0, 10.0},
        {{"arc", [] { return arc(); }}, 0.0, OdaPI2, 5.0 * OdaPI2},
        {{"arc across zero", [] { return arc(1.5 * OdaPI, 0.5 * OdaPI); }}, 1.5 * OdaPI, 2.5 * OdaPI, 5.0 * OdaPI},
        {{"circle", [] { return circle(); }}, 0.0, Oda2PI, 6.0 * OdaPI},
        {{"polyline", [] { return halfCirclePolyline(); }}, 0.0, 2.0, 5.0 * OdaPI + 10.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind.name);
        OdDbCurvePtr curve = curveOf(c.kind.make());
        double start = 0.0, end = 0.0, length = 0.0;
        ASSERT_EQ(curve->getStartParam(start), eOk);
        ASSERT_EQ(curve->getEndParam(end), eOk);
        EXPECT_NEAR(start, c.startParam, 1e-12);
        EXPECT_NEAR(end, c.endParam, 1e-12);
        ASSERT_EQ(curve->getDistAtParam(end, length), eOk);
        EXPECT_NEAR(length, c.length, 1e-9);
        // Half the length mapped to a parameter and back must give the same distance, which checks
        // getParamAtDist against getDistAtParam.
        double middle = 0.0;
        ASSERT_EQ(curve->getParamAtDist(0.5 * length, middle), eOk);
        double half = 0.0;
        ASSERT_EQ(curve->getDistAtParam(middle, half), eOk);
        EXPECT_NEAR(half, 0.5 * length, 1e-9);
    }
}

TEST(OdDbCurveTest, ClosedCurvesAnswerClosed)
{
    EXPECT_TRUE(curveOf(circle())->isClosed());
    EXPECT_TRUE(curveOf(ellipse())->isClosed());
    EXPECT_TRUE(curveOf(polyline(true))->isClosed());
    EXPECT_FALSE(curveOf(polyline(false))->isClosed());
    EXPECT_FALSE(curveOf(arc())->isClosed());
}
