// Splines: points of B-splines by their knots (rational ones pulled toward heavy control points),
// fit-point splines through every fit point, and the control polygon of data that makes no
// B-spline.
#include "EntitySamples.h"

#include <gtest/gtest.h>

using namespace entitysamples;

namespace
{
// Tolerance for the point comparisons below.
const OdGeTol kTol(1e-9, 1e-9);

// A cubic with control points (0, 0), (2, 4), (6, 4) and (8, 0). The empty default weights are
// passed as they are; only the weighted test checks isRational.
OdDbSplinePtr cubic(const OdArray<double>& knots, const OdArray<double>& weights = OdArray<double>())
{
    OdDbSplinePtr spline = OdDbSpline::createObject();
    OdGePoint3dArray points;
    for (const OdGePoint3d& point : {OdGePoint3d(0, 0, 0), OdGePoint3d(2, 4, 0), OdGePoint3d(6, 4, 0), OdGePoint3d(8, 0, 0)})
        points.append(point);
    spline->setNurbsData(3, points, knots, weights);
    return spline;
}

// Four repeated knots at each end give a single clamped Bezier segment whose parameter runs from 0
// to 2.
OdArray<double> bezierKnots()
{
    OdArray<double> knots;
    for (double knot : {0.0, 0.0, 0.0, 0.0, 2.0, 2.0, 2.0, 2.0})
        knots.append(knot);
    return knots;
}
} // namespace

TEST(SplineTest, ABSplineRunsOverItsKnotsThroughTheBezierPoints)
{
    OdDbSplinePtr spline = cubic(bezierKnots());
    double start = -1.0, end = -1.0;
    ASSERT_EQ(spline->getStartParam(start), eOk);
    ASSERT_EQ(spline->getEndParam(end), eOk);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(end, 2.0);
    OdGePoint3d point;
    // Parameter 1 is the middle of [0, 2], where the Bezier point is (P0 + 3 P1 + 3 P2 + P3) / 8.
    // That gives x = (0 + 6 + 18 + 8) / 8 = 4 and y = (0 + 12 + 12 + 0) / 8 = 3.
    ASSERT_EQ(spline->getPointAtParam(1.0, point), eOk);
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(4, 3, 0), kTol)) << point.x << ", " << point.y;
    ASSERT_EQ(spline->getEndPoint(point), eOk);
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(8, 0, 0), kTol));
}

TEST(SplineTest, AHeavierControlPointPullsTheCurve)
{
    OdArray<double> weights;
    // The inner two control points weigh four times as much as the ends.
    for (double weight : {1.0, 4.0, 4.0, 1.0})
        weights.append(weight);
    OdDbSplinePtr spline = cubic(bezierKnots(), weights);
    EXPECT_TRUE(spline->isRational());
    OdGePoint3d point;
    ASSERT_EQ(spline->getPointAtParam(1.0, point), eOk);
    // (w1 P1 + ... ) / sum: (1*0 + 3*4*2 + 3*4*6 + 1*8) / (1 + 12 + 12 + 1) in x, 3*4*4*2 / 26 in y.
    EXPECT_TRUE(point.isEqualTo(OdGePoint3d(104.0 / 26.0, 96.0 / 26.0, 0), kTol)) << point.x << ", " << point.y;
}

TEST(SplineTest, AFitPointSplinePassesThroughEveryFitPoint)
{
    OdDbEntityPtr entity = fitSpline();
    OdDbSplinePtr spline = OdDbSpline::cast(entity);
    // The loop relies on fit point i lying at parameter i.
    for (int i = 0; i < spline->numFitPoints(); ++i)
    {
        OdGePoint3d point;
        ASSERT_EQ(spline->getPointAtParam(i, point), eOk);
        EXPECT_TRUE(point.isEqualTo(spline->fitPointAt(i), kTol)) << i;
    }
    OdGePoint3d middle;
    // Halfway between the first two fit points, the curve must stay more than 1e-3 away from (1.5,
    // 1), which the message calls the chord.
    ASSERT_EQ(spline->getPointAtParam(0.5, middle), eOk);
    EXPECT_GT(middle.distanceTo(OdGePoint3d(1.5, 1, 0)), 1e-3) << "a curve, not the chord";
}

TEST(SplineTest, KnotsThatMakeNoBSplineDrawTheControlPolygon)
{
    // The third knot, 0.5, is smaller than the second, 1.0, so the knots do not make a valid
    // B-spline.
    OdArray<double> knots;
    for (double knot : {0.0, 1.0, 0.5, 2.0, 2.0, 2.0, 2.0, 2.0})
        knots.append(knot);
    OdDbSplinePtr spline = cubic(knots);
    OdGePoint3dArray samples;
    spline->getSamplePoints(samples);
    // The samples are exactly the four control points, so the second one is (2, 4).
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_TRUE(samples[1].isEqualTo(OdGePoint3d(2, 4, 0), kTol));
}
