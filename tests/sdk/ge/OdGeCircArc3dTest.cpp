// Circular arcs: construction through points and from polyline bulges, angle normalisation, and
// transformation, mirrors above all (a mirrored arc covers the mirrored points).
#include "GeTestUtil.h"

#include "ge/OdGeCircArc3d.h"
#include "ge/OdGePlane.h"
#include "ge/OdGeScale3d.h"

#include <cmath>
#include <vector>

namespace
{

// Every image of a sample of `before` lies on `after`, and the ends map onto the ends (swapped when
// the transformation reverses the arc).
void expectImageCovered(const OdGeCircArc3d& before, const OdGeMatrix3d& m, const OdGeCircArc3d& after,
                        bool reversed)
{
    // Judging by the sampling test, the 33 samples include both ends, so the interior and both
    // endpoints of `before` are all checked.
    std::vector<OdGePoint3d> samples;
    before.getSamplePoints(33, samples);
    // p is taken by value because transformBy changes the point it is called on. A reference would
    // overwrite the samples.
    for (OdGePoint3d p : samples)
        EXPECT_TRUE(after.isOn(p.transformBy(m), OdGeTol(1e-9))) << "image " << p << " is off the arc";
    OdGePoint3d start = before.startPoint();
    OdGePoint3d end = before.endPoint();
    start.transformBy(m);
    end.transformBy(m);
    // A transformation that reverses the direction of travel sends the old end to the new start,
    // hence the swap.
    EXPECT_TRUE(PointsNear(after.startPoint(), reversed ? end : start));
    EXPECT_TRUE(PointsNear(after.endPoint(), reversed ? start : end));
    // The sweep must survive unchanged. Every matrix passed here maps a circle to a circle of the
    // same angular extent.
    EXPECT_NEAR(after.endAng() - after.startAng(), before.endAng() - before.startAng(), 1e-12);
}

} // namespace

TEST(OdGeCircArc3d, MirroredArcCoversTheMirroredPointsInReverse)
{
    // Centre (2,1,0), radius 1.5, running from 0.3 to 2.0 rad, a sweep of 1.7 rad.
    const OdGeCircArc3d arc(OdGePoint3d(2.0, 1.0, 0.0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.5, 0.3,
                            2.0);
    const struct
    {
        const char* name;
        OdGePlane plane;
        OdGeVector3d expectedNormal;
    } cases[] = {
        {"vertical plane (a flip in the drawing plane)",
         OdGePlane(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis),
         OdGeVector3d::kZAxis},
        {"oblique vertical plane",
         OdGePlane(OdGePoint3d(1.0, 3.0, 0.0), OdGeVector3d(1.0, 2.0, 0.0), OdGeVector3d::kZAxis),
         OdGeVector3d::kZAxis},
        {"the arc's own plane", OdGePlane(OdGePoint3d(0.0, 0.0, 0.0), OdGeVector3d::kZAxis),
         -OdGeVector3d::kZAxis},
        {"tilted plane", OdGePlane(OdGePoint3d(0.0, 0.0, 1.0), OdGeVector3d(1.0, 0.5, 2.0)), OdGeVector3d()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const OdGeMatrix3d m = OdGeMatrix3d::mirroring(c.plane);
        OdGeCircArc3d mirrored = arc;
        // transformBy works in place and reports success. Every case must succeed, since a mirror
        // keeps circles circular.
        ASSERT_TRUE(mirrored.transformBy(m));
        expectImageCovered(arc, m, mirrored, true);
        // The normal is the image of the old normal, so a flip in the drawing plane keeps it at +Z.
        OdGeVector3d normalImage = arc.normal();
        normalImage.transformBy(m);
        // normalImage.normal() takes the unit vector of the image. Mirroring in the arc's own
        // plane sends +Z to -Z, which is the third case's expectation.
        EXPECT_TRUE(VectorsNear(mirrored.normal(), normalImage.normal()));
        if (!c.expectedNormal.isZeroLength())
        {
            EXPECT_TRUE(VectorsNear(mirrored.normal(), c.expectedNormal));
        }
        // Whatever the mirror, the start angle must come back inside [0, 2π).
        EXPECT_GE(mirrored.startAng(), 0.0);
        EXPECT_LT(mirrored.startAng(), Oda2PI);
        EXPECT_DOUBLE_EQ(mirrored.radius(), 1.5);

        // Mirroring twice gives the original arc back.
        ASSERT_TRUE(mirrored.transformBy(m));
        // A mirror is its own inverse, so the second application must restore the original arc. It
        // is therefore compared under the identity, not reversed, because the two reversals
        // cancel.
        expectImageCovered(arc, OdGeMatrix3d::kIdentity, mirrored, false);
    }
}

TEST(OdGeCircArc3d, SimilaritiesKeepTheSenseOfTravel)
{
    // The start 5.0 lies after the end 1.0, so the end wraps to 1 + 2π. The sweep becomes 2π − 4 ≈
    // 2.28 rad, and the arc crosses angle zero.
    const OdGeCircArc3d arc(OdGePoint3d(2.0, 1.0, 0.0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.5, 5.0,
                            1.0);
    const struct
    {
        const char* name;
        OdGeMatrix3d m;
        double radius;
    } cases[] = {
        {"rotation about a tilted axis",
         OdGeMatrix3d::rotation(0.8, OdGeVector3d(1.0, 1.0, 1.0), OdGePoint3d(4.0, 0.0, 1.0)), 1.5},
        {"uniform scaling", OdGeMatrix3d::scaling(3.0, OdGePoint3d(-1.0, -1.0, 0.0)), 4.5},
        {"scaling only across the arc's plane", OdGeMatrix3d::scaling(OdGeScale3d(2.0, 2.0, 7.0)), 3.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OdGeCircArc3d moved = arc;
        ASSERT_TRUE(moved.transformBy(c.m));
        expectImageCovered(arc, c.m, moved, false);
        EXPECT_NEAR(moved.radius(), c.radius, 1e-12);
    }
}

TEST(OdGeCircArc3d, NonUniformScalingInItsPlaneIsRefused)
{
    OdGeCircArc3d arc(OdGePoint3d(2.0, 1.0, 0.0), OdGeVector3d::kZAxis, 1.0);
    // Stretching only X would turn the circle into an ellipse, which a circular arc cannot hold.
    // The call must fail and leave centre and radius exactly as they were (tolerance 0).
    EXPECT_FALSE(arc.transformBy(OdGeMatrix3d::scaling(OdGeScale3d(2.0, 1.0, 1.0))));
    EXPECT_TRUE(PointsNear(arc.center(), OdGePoint3d(2.0, 1.0, 0.0), 0.0));
    EXPECT_EQ(arc.radius(), 1.0);
}

TEST(OdGeCircArc3d, FullCircleStaysFullUnderMirror)
{
    OdGeCircArc3d circle(OdGePoint3d(1.0, 1.0, 0.0), OdGeVector3d::kZAxis, 2.0);
    ASSERT_TRUE(circle.isFullCircle());
    // The plane through the origin with normal X sends (1,1,0) to (-1,1,0). The image of +Z is
    // still +Z, and a full circle has no ends to swap.
    ASSERT_TRUE(circle.mirror(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis)));
    EXPECT_TRUE(circle.isFullCircle());
    EXPECT_TRUE(PointsNear(circle.center(), OdGePoint3d(-1.0, 1.0, 0.0)));
    EXPECT_TRUE(VectorsNear(circle.normal(), OdGeVector3d::kZAxis));
}

TEST(OdGeCircArc3d, AnglesAreNormalisedToOneTurn)
{
    const struct
    {
        double start;
        double end;
        // expectedEnd may exceed 2π, and the start is never altered. Across the cases, end − start
        // falls in (0, 2π]. For example, 1.0 .. 0.5 gives 0.5 + 2π, and 0 .. 5π gives a sweep of
        // 5π − 4π = π.
        double expectedEnd;
    } cases[] = {
        {0.0, OdaPI2, OdaPI2},
        {1.0, 0.5, 0.5 + Oda2PI},                   // end before start wraps forward
        {-OdaPI2, OdaPI2, OdaPI2},                  // start is kept as given
        {0.0, Oda2PI, Oda2PI},                      // full circle
        {1.0, 1.0, 1.0 + Oda2PI},                   // equal angles: full circle
        {OdaPI2, OdaPI2 + Oda2PI, OdaPI2 + Oda2PI}, // a turn computed with rounding stays full
        {0.0, 5.0 * OdaPI, OdaPI},                  // more than a turn is reduced
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.start << " .. " << c.end);
        OdGeCircArc3d arc;
        arc.setAngles(c.start, c.end);
        // The start angle must come back exactly, even when negative.
        EXPECT_DOUBLE_EQ(arc.startAng(), c.start);
        EXPECT_NEAR(arc.endAng(), c.expectedEnd, 1e-12);
    }
}

TEST(OdGeCircArc3d, ReferenceVectorIsMadePerpendicular)
{
    // The normal (0,0,2) is expected as unit +Z. The reference (1,0,5) loses its Z part, which is
    // along the normal, leaving (1,0,0).
    const OdGeCircArc3d arc(OdGePoint3d(), OdGeVector3d(0.0, 0.0, 2.0), OdGeVector3d(1.0, 0.0, 5.0), 1.0, 0.0,
                            1.0);
    EXPECT_TRUE(VectorsNear(arc.normal(), OdGeVector3d::kZAxis));
    EXPECT_TRUE(VectorsNear(arc.refVec(), OdGeVector3d::kXAxis));
    // A reference vector parallel to the normal has no component in the plane. The expected
    // fallback is the X axis.
    const OdGeCircArc3d fallback(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kZAxis, 1.0, 0.0, 1.0);
    EXPECT_TRUE(VectorsNear(fallback.refVec(), OdGeVector3d::kXAxis));
}

TEST(OdGeCircArc3d, ThroughThreePoints)
{
    OdGeCircArc3d arc;
    // The three points lie on the radius-3 circle about (0,0,1) in the plane z = 1. Passing
    // through the top point makes a counter-clockwise half turn of sweep π.
    ASSERT_TRUE(
        arc.setThrough(OdGePoint3d(3.0, 0.0, 1.0), OdGePoint3d(0.0, 3.0, 1.0), OdGePoint3d(-3.0, 0.0, 1.0)));
    EXPECT_TRUE(PointsNear(arc.center(), OdGePoint3d(0.0, 0.0, 1.0)));
    EXPECT_NEAR(arc.radius(), 3.0, 1e-12);
    EXPECT_TRUE(VectorsNear(arc.normal(), OdGeVector3d::kZAxis));
    EXPECT_NEAR(arc.endAng() - arc.startAng(), OdaPI, 1e-12);
    EXPECT_TRUE(PointsNear(arc.startPoint(), OdGePoint3d(3.0, 0.0, 1.0)));
    EXPECT_TRUE(PointsNear(arc.endPoint(), OdGePoint3d(-3.0, 0.0, 1.0)));

    // Through the lower point instead: the arc runs clockwise seen from +Z.
    ASSERT_TRUE(
        arc.setThrough(OdGePoint3d(3.0, 0.0, 0.0), OdGePoint3d(0.0, -3.0, 0.0), OdGePoint3d(0.0, 3.0, 0.0)));
    EXPECT_TRUE(VectorsNear(arc.normal(), -OdGeVector3d::kZAxis));
    EXPECT_NEAR(arc.endAng() - arc.startAng(), 1.5 * OdaPI, 1e-12);
    EXPECT_TRUE(arc.isOn(OdGePoint3d(-3.0, 0.0, 0.0)));

    // The copy lets the test check that the failing calls below leave the arc untouched.
    const OdGeCircArc3d before = arc;
    EXPECT_FALSE(
        arc.setThrough(OdGePoint3d(0.0, 0.0, 0.0), OdGePoint3d(1.0, 1.0, 1.0), OdGePoint3d(2.0, 2.0, 2.0)));
    EXPECT_FALSE(
        arc.setThrough(OdGePoint3d(1.0, 0.0, 0.0), OdGePoint3d(0.0, 1.0, 0.0), OdGePoint3d(1.0, 0.0, 0.0)));
    EXPECT_TRUE(PointsNear(arc.center(), before.center(), 0.0));
}

TEST(OdGeCircArc3d, FromPolylineBulge)
{
    const struct
    {
        const char* name;
        // The bulge is tan(sweep/4), and its sign picks the direction. The arc's midpoint lies
        // bulge × half-chord from the chord's midpoint. Here the half-chord is 1, so onArc has y =
        // −bulge for counter-clockwise arcs. For example, tan(π/8) = √2 − 1 gives a quarter
        // circle.
        double bulge;
        OdGePoint3d onArc;
        OdGeVector3d normal;
        double sweep;
    } cases[] = {
        {"half circle counter-clockwise", 1.0, OdGePoint3d(1.0, -1.0, 0.0), OdGeVector3d::kZAxis, OdaPI},
        {"half circle clockwise", -1.0, OdGePoint3d(1.0, 1.0, 0.0), -OdGeVector3d::kZAxis, OdaPI},
        {"quarter circle", std::tan(OdaPI / 8.0), OdGePoint3d(1.0, -(std::sqrt(2.0) - 1.0), 0.0),
         OdGeVector3d::kZAxis, OdaPI2},
        {"three quarters", std::tan(3.0 * OdaPI / 8.0), OdGePoint3d(1.0, -(1.0 + std::sqrt(2.0)), 0.0),
         OdGeVector3d::kZAxis, 1.5 * OdaPI},
        {"almost straight", 1e-6, OdGePoint3d(1.0, -1e-6, 0.0), OdGeVector3d::kZAxis, 4e-6},
    };
    const OdGePoint3d start(0.0, 0.0, 0.0);
    const OdGePoint3d end(2.0, 0.0, 0.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OdGeCircArc3d arc;
        ASSERT_TRUE(arc.setFromBulge(start, end, c.bulge));
        EXPECT_TRUE(PointsNear(arc.startPoint(), start));
        EXPECT_TRUE(PointsNear(arc.endPoint(), end));
        // Evaluating at the mean of the two angles gives the arc's midpoint, whatever its
        // direction.
        EXPECT_TRUE(PointsNear(arc.evalPoint(0.5 * (arc.startAng() + arc.endAng())), c.onArc, 1e-9));
        EXPECT_TRUE(VectorsNear(arc.normal(), c.normal));
        EXPECT_NEAR(arc.endAng() - arc.startAng(), c.sweep, 1e-9);
    }
    OdGeCircArc3d arc;
    // A zero bulge describes a straight segment, not an arc. Coincident ends give no chord; both
    // must be refused.
    EXPECT_FALSE(arc.setFromBulge(start, end, 0.0));
    EXPECT_FALSE(arc.setFromBulge(start, start, 1.0));
}
