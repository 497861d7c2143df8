// Planes: normals from spanning vectors, signed distance, projection and parameters.
#include "GeTestUtil.h"

#include "ge/OdGePlane.h"

TEST(OdGePlane, SpannedByALineAndZIsVertical)
{
    // The reflection plane of a flip: through a point, spanned by the line direction and Z.
    const OdGePlane plane(OdGePoint3d(1.0, 1.0, 0.0), OdGeVector3d(3.0, 0.0, 0.0), OdGeVector3d::kZAxis);
    // The spanning vectors give a normal of (3, 0, 0) × Z = (0, -3, 0), which normalizes to -Y.
    // The point (7, 4, 9) is 3 units from the plane y = 1 on the side opposite that normal, hence
    // -3. Its closest point keeps x and z and sets y to 1.
    EXPECT_TRUE(VectorsNear(plane.normal(), -OdGeVector3d::kYAxis));
    EXPECT_NEAR(plane.signedDistanceTo(OdGePoint3d(7.0, 4.0, 9.0)), -3.0, 1e-15);
    EXPECT_TRUE(PointsNear(plane.closestPointTo(OdGePoint3d(7.0, 4.0, 9.0)), OdGePoint3d(7.0, 1.0, 9.0)));
    EXPECT_TRUE(plane.isOn(OdGePoint3d(-5.0, 1.0, 2.0)));
}

TEST(OdGePlane, ParamOfInvertsEvalPointForSkewAxes)
{
    const OdGePlane plane(OdGePoint3d(1.0, 2.0, 3.0), OdGeVector3d(2.0, 0.0, 0.0),
                          OdGeVector3d(1.0, 1.0, 1.0));
    // paramOf drops the component along the normal and inverts evalPoint even for axes that are
    // not orthogonal. The 2.0 offset along the normal therefore leaves (0.25, -4) unchanged.
    const OdGePoint2d uv = plane.paramOf(plane.evalPoint(0.25, -4.0) + plane.normal() * 2.0);
    EXPECT_NEAR(uv.x, 0.25, 1e-12);
    EXPECT_NEAR(uv.y, -4.0, 1e-12);
}

TEST(OdGePlane, NormalConstructorBuildsAnOrthonormalFrame)
{
    const OdGePlane plane(OdGePoint3d(0.0, 0.0, 5.0), OdGeVector3d(0.0, 0.0, 2.0));
    OdGePoint3d origin;
    OdGeVector3d u;
    OdGeVector3d v;
    // A plane built from a Z normal gets world X and Y as its axes. The coefficients c = 1 and d =
    // -5 show that the normal is stored at unit length.
    plane.get(origin, u, v);
    EXPECT_TRUE(VectorsNear(u, OdGeVector3d::kXAxis));
    EXPECT_TRUE(VectorsNear(v, OdGeVector3d::kYAxis));
    double a, b, c, d;
    plane.getCoefficients(a, b, c, d);
    EXPECT_DOUBLE_EQ(c, 1.0);
    EXPECT_DOUBLE_EQ(d, -5.0);
    // Two parallel spanning vectors span no plane, so the result is invalid.
    EXPECT_FALSE(OdGePlane(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kXAxis * 2.0).isValid());
}
