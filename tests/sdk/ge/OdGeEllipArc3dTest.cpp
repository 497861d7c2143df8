// Elliptical arcs: construction, and transformations that change the axes (non-uniform scaling,
// mirroring) while the arc keeps covering the image points.
#include "GeTestUtil.h"

#include "ge/OdGeCircArc3d.h"
#include "ge/OdGeEllipArc3d.h"
#include "ge/OdGePlane.h"
#include "ge/OdGeScale3d.h"

#include <cmath>
#include <vector>

TEST(OdGeEllipArc3d, TransformedArcCoversTheImagePoints)
{
    // The axes (1,1,0) and (−1,1,0) are not unit length. The radii are 3 and 1, and the parameters
    // run 0.5..4.
    const OdGeEllipArc3d arc(OdGePoint3d(1.0, 2.0, 0.0), OdGeVector3d(1.0, 1.0, 0.0),
                             OdGeVector3d(-1.0, 1.0, 0.0), 3.0, 1.0, 0.5, 4.0);
    const struct
    {
        const char* name;
        OdGeMatrix3d m;
        bool reversed;
    } cases[] = {
        {"rotation", OdGeMatrix3d::rotation(1.0, OdGeVector3d::kZAxis, OdGePoint3d(3.0, 3.0, 0.0)), false},
        {"non-uniform scaling", OdGeMatrix3d::scaling(OdGeScale3d(1.0, 4.0, 1.0)), false},
        {"scaling that swaps the axes", OdGeMatrix3d::scaling(OdGeScale3d(0.1, 10.0, 1.0)), false},
        {"vertical mirror",
         OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis)), true},
        {"mirroring scale", OdGeMatrix3d::scaling(OdGeScale3d(-2.0, 1.0, 1.0)), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OdGeEllipArc3d moved = arc;
        ASSERT_TRUE(moved.transformBy(c.m));
        std::vector<OdGePoint3d> samples;
        arc.getSamplePoints(33, samples);
        for (OdGePoint3d p : samples)
            EXPECT_TRUE(moved.isOn(p.transformBy(c.m), OdGeTol(1e-9))) << "image " << p << " is off the arc";
        OdGePoint3d start = arc.startPoint();
        OdGePoint3d end = arc.endPoint();
        start.transformBy(c.m);
        end.transformBy(c.m);
        EXPECT_TRUE(PointsNear(moved.startPoint(), c.reversed ? end : start));
        EXPECT_TRUE(PointsNear(moved.endPoint(), c.reversed ? start : end));
        EXPECT_GE(moved.majorRadius(), moved.minorRadius());
        EXPECT_NEAR(moved.majorAxis().dotProduct(moved.minorAxis()), 0.0, 1e-12);
        EXPECT_NEAR(moved.majorAxis().length(), 1.0, 1e-12);
        // The normal follows the image of the old normal, also under a mirror.
        OdGeVector3d normalImage = arc.normal();
        normalImage.transformBy(c.m);
        // Only the side is checked, through a positive dot product, because normalImage is not
        // normalised.
        EXPECT_GT(moved.normal().dotProduct(normalImage), 0.0);
    }
}

TEST(OdGeEllipArc3d, CircleScaledNonUniformlyBecomesAnEllipse)
{
    // The full circle of radius 2 becomes a full ellipse. Stretching Y by 3 gives radii 6 along Y
    // and 2 along X.
    OdGeEllipArc3d e(OdGeCircArc3d(OdGePoint3d(1.0, 0.0, 0.0), OdGeVector3d::kZAxis, 2.0));
    ASSERT_TRUE(e.transformBy(OdGeMatrix3d::scaling(OdGeScale3d(1.0, 3.0, 1.0))));
    EXPECT_NEAR(e.majorRadius(), 6.0, 1e-12);
    EXPECT_NEAR(e.minorRadius(), 2.0, 1e-12);
    // The major axis may come out as +Y or −Y, so its components are compared as absolute values.
    EXPECT_TRUE(VectorsNear(OdGeVector3d(std::fabs(e.majorAxis().x), std::fabs(e.majorAxis().y), 0.0),
                            OdGeVector3d::kYAxis));
    EXPECT_TRUE(e.isFullEllipse());
}

TEST(OdGeEllipArc3d, FlatteningToASegmentIsRefused)
{
    OdGeEllipArc3d e(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 2.0, 1.0);
    // A zero Y scale would squash the ellipse onto a segment. The call must fail and leave the
    // minor radius untouched.
    EXPECT_FALSE(e.transformBy(OdGeMatrix3d::scaling(OdGeScale3d(1.0, 0.0, 1.0))));
    EXPECT_EQ(e.minorRadius(), 1.0);
}

TEST(OdGeEllipArc3d, AxesAreMadeOrthonormal)
{
    // The minor axis (1,3,0) is not perpendicular to the major one. Removing its part along X
    // leaves (0,3,0), which should normalise to Y.
    const OdGeEllipArc3d e(OdGePoint3d(), OdGeVector3d(2.0, 0.0, 0.0), OdGeVector3d(1.0, 3.0, 0.0), 2.0, 1.0);
    EXPECT_TRUE(VectorsNear(e.majorAxis(), OdGeVector3d::kXAxis));
    EXPECT_TRUE(VectorsNear(e.minorAxis(), OdGeVector3d::kYAxis));
    EXPECT_TRUE(VectorsNear(e.normal(), OdGeVector3d::kZAxis));
}
