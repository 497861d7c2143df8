// Curves through their common interface: closest points and first derivatives on segments, circular
// and elliptical arcs; lengths, sample points, extents and the kind tests.
#include "GeTestUtil.h"

#include "ge/OdGeCircArc3d.h"
#include "ge/OdGeEllipArc3d.h"
#include "ge/OdGeLineSeg3d.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// √0.5 is both the cosine and the sine of π/4, used for points at 45°.
const double kHalfRoot2 = std::sqrt(0.5);

// Each factory builds a new curve on every call, so each case owns its own copy.
std::unique_ptr<OdGeCurve3d> line()
{
    return std::make_unique<OdGeLineSeg3d>(OdGePoint3d(0.0, 0.0, 0.0), OdGePoint3d(10.0, 0.0, 0.0));
}

// Centre (1,1), radius 2, angles 0..π/2: the arc runs from (3,1) to (1,3).
std::unique_ptr<OdGeCurve3d> quarterArc()
{
    return std::make_unique<OdGeCircArc3d>(OdGePoint3d(1.0, 1.0, 0.0), OdGeVector3d::kZAxis,
                                           OdGeVector3d::kXAxis, 2.0, 0.0, OdaPI2);
}

// With normal −Z, angles turn clockwise seen from +Z. Angle π/4 therefore lies at (h,−h), with h =
// √0.5.
std::unique_ptr<OdGeCurve3d> clockwiseArc()
{
    return std::make_unique<OdGeCircArc3d>(OdGePoint3d::kOrigin, -OdGeVector3d::kZAxis, OdGeVector3d::kXAxis,
                                           1.0, 0.0, OdaPI2);
}

std::unique_ptr<OdGeCurve3d> ellipse()
{
    return std::make_unique<OdGeEllipArc3d>(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                            4.0, 2.0);
}

std::unique_ptr<OdGeCurve3d> quarterEllipse()
{
    return std::make_unique<OdGeEllipArc3d>(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                            4.0, 2.0, 0.0, OdaPI2);
}

// The axes are not aligned with the coordinate axes and the parameter range is 1..5, so the
// closest-point search is tested off the easy orientations.
std::unique_ptr<OdGeCurve3d> tiltedEllipse()
{
    return std::make_unique<OdGeEllipArc3d>(OdGePoint3d(1.0, 2.0, 3.0), OdGeVector3d(1.0, 1.0, 0.0),
                                            OdGeVector3d::kZAxis, 3.0, 1.0, 1.0, 5.0);
}

} // namespace

TEST(OdGeCurve3d, ClosestPointAndFirstDerivative)
{
    const struct
    {
        const char* name;
        std::unique_ptr<OdGeCurve3d> curve;
        OdGePoint3d query;
        // With extend set, the closest point may lie beyond the curve's own parameter range.
        bool extend;
        double param;
        OdGePoint3d closest;
        OdGeVector3d deriv;
    } cases[] = {
        {"line interior", line(), OdGePoint3d(3.0, 4.0, 0.0), false, 0.3, OdGePoint3d(3.0, 0.0, 0.0),
         OdGeVector3d(10.0, 0.0, 0.0)},
        {"line before start", line(), OdGePoint3d(-5.0, 1.0, 0.0), false, 0.0, OdGePoint3d(0.0, 0.0, 0.0),
         OdGeVector3d(10.0, 0.0, 0.0)},
        {"line before start, extended", line(), OdGePoint3d(-5.0, 1.0, 0.0), true, -0.5,
         OdGePoint3d(-5.0, 0.0, 0.0), OdGeVector3d(10.0, 0.0, 0.0)},
        {"line past end, off plane", line(), OdGePoint3d(15.0, 0.0, 2.0), false, 1.0,
         OdGePoint3d(10.0, 0.0, 0.0), OdGeVector3d(10.0, 0.0, 0.0)},
        {"arc interior", quarterArc(), OdGePoint3d(5.0, 5.0, 3.0), false, OdaPI / 4.0,
         OdGePoint3d(1.0 + std::sqrt(2.0), 1.0 + std::sqrt(2.0), 0.0),
         OdGeVector3d(-std::sqrt(2.0), std::sqrt(2.0), 0.0)},
        {"arc, nearer end wins", quarterArc(), OdGePoint3d(1.0, -5.0, 0.0), false, 0.0,
         OdGePoint3d(3.0, 1.0, 0.0), OdGeVector3d(0.0, 2.0, 0.0)},
        {"arc extended to its circle", quarterArc(), OdGePoint3d(1.0, -5.0, 0.0), true, 1.5 * OdaPI,
         OdGePoint3d(1.0, -1.0, 0.0), OdGeVector3d(2.0, 0.0, 0.0)},
        {"arc centre gives the start", quarterArc(), OdGePoint3d(1.0, 1.0, 0.0), false, 0.0,
         OdGePoint3d(3.0, 1.0, 0.0), OdGeVector3d(0.0, 2.0, 0.0)},
        {"clockwise arc (normal -Z)", clockwiseArc(), OdGePoint3d(1.0, -1.0, 0.0), false, OdaPI / 4.0,
         OdGePoint3d(kHalfRoot2, -kHalfRoot2, 0.0), OdGeVector3d(-kHalfRoot2, -kHalfRoot2, 0.0)},
        {"ellipse on minor axis", ellipse(), OdGePoint3d(0.0, 5.0, 0.0), false, OdaPI2,
         OdGePoint3d(0.0, 2.0, 0.0), OdGeVector3d(-4.0, 0.0, 0.0)},
        {"ellipse on major axis", ellipse(), OdGePoint3d(6.0, 0.0, -1.0), false, 0.0,
         OdGePoint3d(4.0, 0.0, 0.0), OdGeVector3d(0.0, 2.0, 0.0)},
        {"ellipse just below the start", ellipse(), OdGePoint3d(6.0, -1e-6, 0.0), false, Oda2PI - 1e-6 / 6.0,
         OdGePoint3d(4.0, -1e-6 / 3.0, 0.0), OdGeVector3d(0.0, 2.0, 0.0)},
        {"elliptical arc, nearer end wins", quarterEllipse(), OdGePoint3d(-3.0, -3.0, 0.0), false, OdaPI2,
         OdGePoint3d(0.0, 2.0, 0.0), OdGeVector3d(-4.0, 0.0, 0.0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double param = c.curve->paramOf(c.query, c.extend);
        EXPECT_NEAR(param, c.param, 1e-9);
        EXPECT_TRUE(PointsNear(c.curve->closestPointTo(c.query, c.extend), c.closest, 1e-9));
        // The derivative is taken at the returned parameter, with a looser tolerance than the
        // points.
        EXPECT_TRUE(VectorsNear(c.curve->firstDeriv(param), c.deriv, 1e-6));
    }
}

TEST(OdGeCurve3d, ClosestPointIsTheNearestOfDenseSamples)
{
    std::unique_ptr<OdGeCurve3d> curves[] = {line(),    quarterArc(),     clockwiseArc(),
                                             ellipse(), quarterEllipse(), tiltedEllipse()};
    const OdGePoint3d queries[] = {OdGePoint3d(0.3, 0.2, 0.0),  OdGePoint3d(3.0, 3.0, 0.0),
                                   OdGePoint3d(-2.0, 1.0, 4.0), OdGePoint3d(5.0, -7.0, 1.0),
                                   OdGePoint3d(0.0, 0.0, 0.0),  OdGePoint3d(1.0, 2.0, 3.0)};
    std::vector<OdGePoint3d> samples;
    for (const auto& curve : curves)
    {
        // getSamplePoints replaces the vector's contents, so the one vector is reused for every
        // curve.
        curve->getSamplePoints(20001, samples);
        for (const OdGePoint3d& q : queries)
        {
            SCOPED_TRACE(::testing::Message() << "curve kind " << curve->type() << " query " << q);
            double nearest = 1e300;
            for (const OdGePoint3d& s : samples)
                nearest = std::min(nearest, s.distanceTo(q));
            const OdGePoint3d closest = curve->closestPointTo(q);
            EXPECT_TRUE(curve->isOn(closest, OdGeTol(1e-9)));
            // The closest point may be at most 1e-12 farther than the best of 20001 samples. It
            // may be at most 1e-5 nearer, which allows for the true minimum falling between two
            // samples.
            EXPECT_LE(closest.distanceTo(q), nearest + 1e-12);
            EXPECT_GE(closest.distanceTo(q), nearest - 1e-5);
        }
    }
}

TEST(OdGeCurve3d, Lengths)
{
    EXPECT_DOUBLE_EQ(line()->length(), 10.0);
    // The parameters are given in reverse order, yet the length is positive: (0.8 − 0.2) × 10 = 6.
    EXPECT_DOUBLE_EQ(line()->length(0.8, 0.2), 6.0);
    // A quarter of the circle of radius 2: 2π × 2 / 4 = π.
    EXPECT_NEAR(quarterArc()->length(), OdaPI, 1e-15);
    EXPECT_NEAR(ellipse()->length(), 19.37689644109535, 1e-11);
    // The quarter running from the major to the minor axis is exactly one fourth of the ellipse by
    // symmetry.
    EXPECT_NEAR(quarterEllipse()->length(), 19.37689644109535 / 4.0, 1e-11);
    const OdGeEllipArc3d circle(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 3.0, 3.0, 1.0,
                                2.5);
    // With equal radii, the length is radius × sweep: 3 × (2.5 − 1.0) = 4.5.
    EXPECT_NEAR(circle.length(), 4.5, 1e-12);
    const OdGeEllipArc3d flat(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 1.0, 0.001);
    EXPECT_NEAR(flat.length(), 4.000015588104688, 1e-10); // nearly the doubled major axis
}

namespace
{
// A point array that is not a std::vector, as module code passes its own arrays.
struct PointList
{
    void clear() { points.clear(); }
    void push_back(const OdGePoint3d& p) { points.push_back(p); }
    std::vector<OdGePoint3d> points;
};
} // namespace

TEST(OdGeCurve3d, SamplePointsSpanTheWholeInterval)
{
    std::vector<OdGePoint3d> pts;
    line()->getSamplePoints(3, pts);
    ASSERT_EQ(pts.size(), 3u);
    // Three samples include both ends, so they are half the segment apart.
    EXPECT_TRUE(PointsNear(pts[1], OdGePoint3d(5.0, 0.0, 0.0), 0.0));
    EXPECT_TRUE(PointsNear(pts[2], OdGePoint3d(10.0, 0.0, 0.0), 0.0));

    const OdGeCircArc3d circle(OdGePoint3d(1.0, 0.0, 0.0), OdGeVector3d::kZAxis, 2.0);
    circle.getSamplePoints(5, pts);
    ASSERT_EQ(pts.size(), 5u);
    // Five samples of a full circle fall at quarter turns, and the last repeats the first. pts[1]
    // at π/2 is (1,0) + 2(0,1) = (1,2).
    EXPECT_TRUE(PointsNear(pts[0], pts[4], 1e-12));
    EXPECT_TRUE(PointsNear(pts[1], OdGePoint3d(1.0, 2.0, 0.0), 1e-12));

    PointList list;
    quarterArc()->getSamplePoints(9, list);
    ASSERT_EQ(list.points.size(), 9u);
    EXPECT_TRUE(PointsNear(list.points.back(), OdGePoint3d(1.0, 3.0, 0.0), 1e-12));

    // One sample is just the start point. Zero samples must also clear what the earlier call left
    // in pts.
    line()->getSamplePoints(1, pts);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_TRUE(PointsNear(pts[0], OdGePoint3d::kOrigin, 0.0));
    line()->getSamplePoints(0, pts);
    EXPECT_TRUE(pts.empty());
}

TEST(OdGeCurve3d, ExtentsAreExact)
{
    const struct
    {
        const char* name;
        std::unique_ptr<OdGeCurve3d> curve;
        OdGePoint3d min;
        OdGePoint3d max;
    } cases[] = {
        {"segment", std::make_unique<OdGeLineSeg3d>(OdGePoint3d(3.0, -1.0, 2.0), OdGePoint3d(-1.0, 4.0, 2.0)),
         OdGePoint3d(-1.0, -1.0, 2.0), OdGePoint3d(3.0, 4.0, 2.0)},
        {"arc over the top",
         std::make_unique<OdGeCircArc3d>(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.0,
                                         OdaPI / 4.0, 3.0 * OdaPI / 4.0),
         OdGePoint3d(-kHalfRoot2, kHalfRoot2, 0.0), OdGePoint3d(kHalfRoot2, 1.0, 0.0)},
        {"arc across angle zero",
         std::make_unique<OdGeCircArc3d>(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.0,
                                         -OdaPI / 4.0, OdaPI / 4.0),
         OdGePoint3d(kHalfRoot2, -kHalfRoot2, 0.0), OdGePoint3d(1.0, kHalfRoot2, 0.0)},
        {"circle in the YZ plane",
         std::make_unique<OdGeCircArc3d>(OdGePoint3d(5.0, 0.0, 0.0), OdGeVector3d::kXAxis, 2.0),
         OdGePoint3d(5.0, -2.0, -2.0), OdGePoint3d(5.0, 2.0, 2.0)},
        {"ellipse turned 90 degrees",
         std::make_unique<OdGeEllipArc3d>(OdGePoint3d(), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, 4.0,
                                          2.0),
         OdGePoint3d(-2.0, -4.0, 0.0), OdGePoint3d(2.0, 4.0, 0.0)},
        {"ellipse turned 45 degrees",
         std::make_unique<OdGeEllipArc3d>(OdGePoint3d(), OdGeVector3d(1.0, 1.0, 0.0),
                                          OdGeVector3d(-1.0, 1.0, 0.0), 4.0, 2.0),
         OdGePoint3d(-std::sqrt(10.0), -std::sqrt(10.0), 0.0),
         OdGePoint3d(std::sqrt(10.0), std::sqrt(10.0), 0.0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const OdGeExtents3d ext = c.curve->geomExtents();
        EXPECT_TRUE(PointsNear(ext.minPoint(), c.min, 1e-12));
        EXPECT_TRUE(PointsNear(ext.maxPoint(), c.max, 1e-12));
    }
}

TEST(OdGeCurve3d, KindTestsAndPolymorphicCopies)
{
    const auto seg = line();
    // type() gives the exact kind, while isKindOf also accepts the kinds it derives from.
    EXPECT_EQ(seg->type(), OdGe::kLineSeg3d);
    EXPECT_TRUE(seg->isKindOf(OdGe::kLinearEnt3d));
    EXPECT_TRUE(seg->isKindOf(OdGe::kCurve3d));
    EXPECT_FALSE(seg->isKindOf(OdGe::kCircArc3d));

    const auto arc = quarterArc();
    EXPECT_EQ(arc->type(), OdGe::kCircArc3d);
    EXPECT_TRUE(arc->isKindOf(OdGe::kConic3d));
    EXPECT_FALSE(arc->isKindOf(OdGe::kEllipArc3d));
    EXPECT_EQ(ellipse()->type(), OdGe::kEllipArc3d);

    // copy yields a new object of the same concrete kind, owned by the caller.
    const std::unique_ptr<OdGeCurve3d> copy = arc->copy();
    ASSERT_EQ(copy->type(), OdGe::kCircArc3d);
    EXPECT_DOUBLE_EQ(static_cast<const OdGeCircArc3d&>(*copy).radius(), 2.0);
    EXPECT_TRUE(PointsNear(copy->endPoint(), OdGePoint3d(1.0, 3.0, 0.0), 1e-15));
}
