// Axis-aligned boxes in 2D and 3D: growing, validity, containment and transformation.
#include "GeTestUtil.h"

#include "ge/OdGe.h"
#include "ge/OdGeExtents2d.h"
#include "ge/OdGeExtents3d.h"

#include <cmath>

TEST(OdGeExtents3d, GrowsFromInvalid)
{
    OdGeExtents3d ext;
    EXPECT_FALSE(ext.isValidExtents());
    EXPECT_FALSE(OdGeExtents3d::kInvalid.isValidExtents());
    // Adding an invalid box must not make an invalid box valid. Adding one point gives a valid box
    // of zero size.
    ext.addExt(OdGeExtents3d());
    EXPECT_FALSE(ext.isValidExtents());
    ext.addPoint(OdGePoint3d(1.0, 2.0, 3.0));
    EXPECT_TRUE(ext.isValidExtents());
    EXPECT_TRUE(PointsNear(ext.minPoint(), ext.maxPoint(), 0.0));
    ext.addExt(OdGeExtents3d(OdGePoint3d(-1.0, 5.0, 0.0), OdGePoint3d(0.0, 6.0, 1.0)));
    EXPECT_TRUE(PointsNear(ext.minPoint(), OdGePoint3d(-1.0, 2.0, 0.0), 0.0));
    EXPECT_TRUE(PointsNear(ext.maxPoint(), OdGePoint3d(1.0, 6.0, 3.0), 0.0));
    // A point 1e-11 past max x still counts as contained, but one 0.1 past does not.
    EXPECT_TRUE(ext.contains(OdGePoint3d(1.0 + 1e-11, 6.0, 3.0)));
    EXPECT_FALSE(ext.contains(OdGePoint3d(1.1, 6.0, 3.0)));
}

TEST(OdGeExtents3d, TransformTakesTheBoxOfTheCorners)
{
    OdGeExtents3d ext(OdGePoint3d(0.0, 0.0, 0.0), OdGePoint3d(1.0, 1.0, 1.0));
    // Turning the unit cube 45° about Z sends (1,0) to (h,h), (0,1) to (−h,h) and (1,1) to (0,2h).
    // Their box is x −h..h and y 0..2h.
    ext.transformBy(OdGeMatrix3d::rotation(OdaPI / 4.0, OdGeVector3d::kZAxis));
    const double h = std::sqrt(0.5);
    EXPECT_TRUE(PointsNear(ext.minPoint(), OdGePoint3d(-h, 0.0, 0.0), 1e-12));
    EXPECT_TRUE(PointsNear(ext.maxPoint(), OdGePoint3d(h, 2.0 * h, 1.0), 1e-12));

    OdGeExtents3d invalid;
    // Transforming an invalid box must leave it invalid.
    invalid.transformBy(OdGeMatrix3d::scaling(2.0));
    EXPECT_FALSE(invalid.isValidExtents());
}

TEST(OdGeExtents2d, FrameFromTwoCornersAndDisjointness)
{
    OdGeExtents2d frame;
    // The corners are sorted coordinate by coordinate, so their order does not matter.
    frame.comparingSet(OdGePoint2d(5.0, -1.0), OdGePoint2d(-5.0, 1.0));
    EXPECT_TRUE(frame.isEqualTo(OdGeExtents2d(OdGePoint2d(-5.0, -1.0), OdGePoint2d(5.0, 1.0))));
    // Boxes meeting only at the corner (5,1) are not disjoint; a gap of 0.1 makes them so.
    EXPECT_FALSE(frame.isDisjoint(OdGeExtents2d(OdGePoint2d(5.0, 1.0), OdGePoint2d(6.0, 2.0))));
    EXPECT_TRUE(frame.isDisjoint(OdGeExtents2d(OdGePoint2d(5.1, 1.0), OdGePoint2d(6.0, 2.0))));
    // The default, invalid box counts as disjoint from a valid frame.
    EXPECT_TRUE(frame.isDisjoint(OdGeExtents2d()));
    frame.expandBy(OdGeVector2d(-1.0, 1.0));
    // (6,2) lies inside only if the right side grows to 6, despite the −1 in the vector's x.
    EXPECT_TRUE(frame.contains(OdGePoint2d(6.0, 2.0)));
}
