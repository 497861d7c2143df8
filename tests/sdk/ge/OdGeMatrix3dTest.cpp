// 4x4 matrices: conjugation into another coordinate system, mirrors, inversion, rotation about an
// axis through a point, coordinate-system alignment and the shape predicates.
#include "GeTestUtil.h"

#include "ge/OdGe.h"
#include "ge/OdGeMatrix3d.h"
#include "ge/OdGePlane.h"
#include "ge/OdGeScale3d.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

// A block transform as references carry it: scale, rotation about Z, insertion point.
OdGeMatrix3d blockTransform()
{
    // The rightmost factor acts first. A point is scaled by 2.5 about the origin, then turned 0.7
    // radians about Z, then moved to (100, -20, 3).
    return OdGeMatrix3d::translation(OdGeVector3d(100.0, -20.0, 3.0)) *
           OdGeMatrix3d::rotation(0.7, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(2.5);
}

// Pairs a transform with the label that SCOPED_TRACE reports when a check on it fails.
struct NamedMatrix
{
    const char* name;
    OdGeMatrix3d m;
};

// Every entry is invertible, which the inverse and determinant tests rely on. The mirror and the
// negative Y scale make some determinants negative.
std::vector<NamedMatrix> sampleTransforms()
{
    return {
        {"identity", OdGeMatrix3d::kIdentity},
        {"translation", OdGeMatrix3d::translation(OdGeVector3d(1.0, -2.0, 3.5))},
        {"rotation about a point",
         OdGeMatrix3d::rotation(1.1, OdGeVector3d(1.0, 2.0, 2.0), OdGePoint3d(4.0, 5.0, 6.0))},
        {"uniform scaling", OdGeMatrix3d::scaling(0.001, OdGePoint3d(7.0, 0.0, 0.0))},
        {"non-uniform scaling",
         OdGeMatrix3d::scaling(OdGeScale3d(2.0, -3.0, 0.5), OdGePoint3d(1.0, 1.0, 1.0))},
        {"mirror",
         OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(2.0, 0.0, 0.0), OdGeVector3d(1.0, 1.0, 0.0)))},
        {"block transform", blockTransform()},
    };
}

} // namespace

TEST(OdGeMatrix3d, ProductAppliesTheRightOperandFirst)
{
    const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(1.0, 0.0, 0.0));
    const OdGeMatrix3d turn = OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kZAxis);
    OdGePoint3d p(1.0, 0.0, 0.0);
    // move * turn applies turn first: (1, 0, 0) goes to (0, 1, 0), then shifts by +1 in X to (1,
    // 1, 0). The other order would give (0, 2, 0).
    EXPECT_TRUE(PointsNear(p.transformBy(move * turn), OdGePoint3d(1.0, 1.0, 0.0)));

    OdGeMatrix3d pre = turn;
    // preMultBy puts its argument on the left and postMultBy puts it on the right, so both calls
    // build move * turn. A tolerance of 0 demands identical entries.
    pre.preMultBy(move);
    OdGeMatrix3d post = move;
    post.postMultBy(turn);
    EXPECT_TRUE(MatricesNear(pre, move * turn, 0.0));
    EXPECT_TRUE(MatricesNear(post, move * turn, 0.0));
}

TEST(OdGeMatrix3d, ConjugationAppliesABlockSpaceTransformInWorldSpace)
{
    // B * M * B^-1 moves world points as M moves the corresponding block points.
    const OdGeMatrix3d b = blockTransform();
    const OdGePoint3d blockPoints[] = {OdGePoint3d(0.0, 0.0, 0.0), OdGePoint3d(1.0, 2.0, 3.0),
                                       OdGePoint3d(-4.0, 0.5, 0.0)};
    for (const auto& t : sampleTransforms())
    {
        SCOPED_TRACE(t.name);
        // Reading from the right, worldM takes a world point back into block space, applies the
        // block-space transform there, then carries the point out again.
        const OdGeMatrix3d worldM = b * t.m * b.inverse();
        for (const OdGePoint3d& p : blockPoints)
        {
            OdGePoint3d viaBlock = p;
            // transformBy returns the point, so the chained calls apply t.m first and then b.
            viaBlock.transformBy(t.m).transformBy(b);
            OdGePoint3d viaWorld = p;
            viaWorld.transformBy(b).transformBy(worldM);
            EXPECT_TRUE(PointsNear(viaWorld, viaBlock, 1e-9));
        }
        // The translation of the conjugate moves a stretch point as the block-space offset does.
        if (std::string(t.name) == "translation")
        {
            OdGeVector3d offset = t.m.translation();
            // The conjugate's translation equals the block-space offset carried by B as a vector.
            // That offset is scaled and turned but not moved by the insertion point, because
            // vectors ignore translation.
            EXPECT_TRUE(VectorsNear(worldM.translation(), offset.transformBy(b)));
        }
    }
}

TEST(OdGeMatrix3d, InverseRoundTripsAndDeterminantsMultiply)
{
    for (const auto& t : sampleTransforms())
    {
        SCOPED_TRACE(t.name);
        EXPECT_FALSE(t.m.isSingular());
        EXPECT_TRUE(MatricesNear(t.m * t.m.inverse(), OdGeMatrix3d::kIdentity, 1e-12));
        EXPECT_TRUE(MatricesNear(t.m.inverse() * t.m, OdGeMatrix3d::kIdentity, 1e-12));
        OdGeMatrix3d inverted = t.m;
        inverted.invert();
        // The in-place invert must give exactly the same entries as inverse().
        EXPECT_TRUE(MatricesNear(inverted, t.m.inverse(), 0.0));
        EXPECT_NEAR(t.m.inverse().det() * t.m.det(), 1.0, 1e-12);
        // det(AB) = det(A) det(B). The determinant of blockTransform is 2.5 cubed = 15.625, and
        // the check uses a looser 1e-9 against these larger values.
        EXPECT_NEAR((t.m * blockTransform()).det(), t.m.det() * blockTransform().det(), 1e-9);
    }
}

TEST(OdGeMatrix3d, InverseOfAProjectiveMatrix)
{
    OdGeMatrix3d m = blockTransform();
    // Nonzero entries in row 3 make the matrix projective, which isAffine confirms before the
    // inverse is checked.
    m.entry[3][0] = 0.01;
    m.entry[3][2] = -0.02;
    ASSERT_FALSE(m.isAffine());
    EXPECT_TRUE(MatricesNear(m * m.inverse(), OdGeMatrix3d::kIdentity, 1e-12));
}

TEST(OdGeMatrix3d, SingularityDoesNotDependOnTheScale)
{
    // The singular check does not compare the raw determinant with a fixed bound. scaling(1e-6)
    // has a determinant of 1e-18 and is still invertible.
    EXPECT_FALSE(OdGeMatrix3d::scaling(1e-6).isSingular());
    EXPECT_FALSE(OdGeMatrix3d::scaling(1e6).isSingular());
    EXPECT_TRUE(OdGeMatrix3d::scaling(OdGeScale3d(1.0, 1.0, 0.0)).isSingular());
    OdGeMatrix3d flat;
    // The Z axis (1, 1, 0) lies in the plane of the X and Y axes, so the three axes are dependent.
    flat.setCoordSystem(OdGePoint3d(5.0, 5.0, 5.0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                        OdGeVector3d(1.0, 1.0, 0.0));
    EXPECT_TRUE(flat.isSingular());
    // The unchecked inverse of a singular matrix is the identity; the checked one reports it.
    EXPECT_TRUE(MatricesNear(flat.inverse(), OdGeMatrix3d::kIdentity, 0.0));
    OdGeMatrix3d result = blockTransform();
    // The checked inverse returns false and leaves its output argument exactly as it was.
    EXPECT_FALSE(flat.inverse(result));
    EXPECT_TRUE(MatricesNear(result, blockTransform(), 0.0));
}

TEST(OdGeMatrix3d, MirrorHasNegativeDeterminantAndFixesThePlane)
{
    // The first plane is given by a point and two spanning vectors, the other two by a point and a
    // normal.
    const OdGePlane planes[] = {
        OdGePlane(OdGePoint3d(3.0, 1.0, 0.0), OdGeVector3d(2.0, -1.0, 0.0), OdGeVector3d::kZAxis),
        OdGePlane(OdGePoint3d(0.0, 0.0, 4.0), OdGeVector3d::kZAxis),
        OdGePlane(OdGePoint3d(-1.0, 2.0, 3.0), OdGeVector3d(1.0, 2.0, 3.0)),
    };
    for (const OdGePlane& plane : planes)
    {
        const OdGeMatrix3d m = OdGeMatrix3d::mirroring(plane);
        EXPECT_NEAR(m.det(), -1.0, 1e-12);
        EXPECT_TRUE(m.isUniScaledOrtho());
        // Reflecting twice returns every point, so a mirror is its own inverse.
        EXPECT_TRUE(MatricesNear(m * m, OdGeMatrix3d::kIdentity, 1e-12));
        OdGePoint3d onPlane = plane.evalPoint(2.0, -3.0);
        EXPECT_TRUE(PointsNear(OdGePoint3d(onPlane).transformBy(m), onPlane));
        const OdGePoint3d off = onPlane + plane.normal() * 1.5;
        // A point 1.5 units along the normal lands 1.5 units on the other side of the plane.
        EXPECT_TRUE(PointsNear(OdGePoint3d(off).transformBy(m), onPlane - plane.normal() * 1.5));
    }
    // Reflecting through a point negates all three axes, which also gives a determinant of -1.
    EXPECT_NEAR(OdGeMatrix3d::mirroring(OdGePoint3d(1.0, 2.0, 3.0)).det(), -1.0, 1e-15);
    EXPECT_LT(OdGeMatrix3d::scaling(OdGeScale3d(-1.0, 1.0, 1.0)).det(), 0.0);
}

TEST(OdGeMatrix3d, RotationAboutAnAxisThroughAPoint)
{
    const struct
    {
        const char* name;
        double angle;
        OdGeVector3d axis;
        OdGePoint3d center;
        OdGePoint3d from;
        OdGePoint3d to;
    } cases[] = {
        {"quarter about Z at origin", OdaPI2, OdGeVector3d::kZAxis, OdGePoint3d::kOrigin,
         OdGePoint3d(1.0, 0.0, 0.0), OdGePoint3d(0.0, 1.0, 0.0)},
        {"quarter about Z off origin", OdaPI2, OdGeVector3d::kZAxis, OdGePoint3d(2.0, 2.0, 0.0),
         OdGePoint3d(3.0, 2.0, 5.0), OdGePoint3d(2.0, 3.0, 5.0)},
        {"negative angle", -OdaPI2, OdGeVector3d::kZAxis * 3.0, OdGePoint3d(2.0, 2.0, 0.0),
         OdGePoint3d(3.0, 2.0, 0.0), OdGePoint3d(2.0, 1.0, 0.0)},
        {"about X", OdaPI2, OdGeVector3d::kXAxis, OdGePoint3d(0.0, 1.0, 1.0), OdGePoint3d(0.0, 2.0, 1.0),
         OdGePoint3d(0.0, 1.0, 2.0)},
        {"center is fixed", 1.234, OdGeVector3d(1.0, -2.0, 0.5), OdGePoint3d(9.0, 8.0, 7.0),
         OdGePoint3d(9.0, 8.0, 7.0), OdGePoint3d(9.0, 8.0, 7.0)},
        {"zero axis is the identity", 1.0, OdGeVector3d(), OdGePoint3d(1.0, 1.0, 1.0),
         OdGePoint3d(5.0, 0.0, 0.0), OdGePoint3d(5.0, 0.0, 0.0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const OdGeMatrix3d m = OdGeMatrix3d::rotation(c.angle, c.axis, c.center);
        OdGePoint3d p = c.from;
        EXPECT_TRUE(PointsNear(p.transformBy(m), c.to, 1e-12));
        EXPECT_NEAR(m.det(), 1.0, 1e-12);
        OdGePoint3d q = c.from;
        // Rotating a point directly must agree with transforming it by the rotation matrix.
        EXPECT_TRUE(PointsNear(q.rotateBy(c.angle, c.axis, c.center), c.to, 1e-12));
    }
}

TEST(OdGeMatrix3d, CoordinateSystemsAndAlignment)
{
    const OdGePoint3d origin(10.0, 20.0, 0.0);
    const OdGeVector3d x(0.0, 2.0, 0.0);
    const OdGeVector3d y(-2.0, 0.0, 0.0);
    const OdGeVector3d z(0.0, 0.0, 2.0);
    OdGeMatrix3d cs;
    // The axes have length 2, with X along world Y and Y along world -X. They remain mutually
    // perpendicular and are read back exactly.
    cs.setCoordSystem(origin, x, y, z);
    EXPECT_TRUE(PointsNear(cs.getCsOrigin(), origin, 0.0));
    EXPECT_TRUE(VectorsNear(cs.getCsXAxis(), x, 0.0));
    EXPECT_TRUE(VectorsNear(cs.getCsYAxis(), y, 0.0));
    EXPECT_TRUE(VectorsNear(cs.getCsZAxis(), z, 0.0));
    EXPECT_TRUE(cs.isUniScaledOrtho());
    // scale() reports 2 because every axis has length 2.
    EXPECT_DOUBLE_EQ(cs.scale(), 2.0);

    // A block with base point (1, 1, 0) inserted at origin, scaled 2 and turned a quarter.
    const OdGeMatrix3d insert =
        OdGeMatrix3d::alignCoordSys(OdGePoint3d(1.0, 1.0, 0.0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                    OdGeVector3d::kZAxis, origin, x, y, z);
    // alignCoordSys maps the first system onto the second, so the base point goes to origin. The
    // corner lies one unit along the source X axis and lands at origin + x = (10, 22, 0).
    OdGePoint3d base(1.0, 1.0, 0.0);
    EXPECT_TRUE(PointsNear(base.transformBy(insert), origin));
    OdGePoint3d corner(2.0, 1.0, 0.0);
    EXPECT_TRUE(PointsNear(corner.transformBy(insert), OdGePoint3d(10.0, 22.0, 0.0)));
}

TEST(OdGeMatrix3d, PlaneToWorldUsesTheArbitraryAxisRule)
{
    const OdGeVector3d normal(0.0, 0.0, -1.0);
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(normal);
    // By the arbitrary-axis rule, the normal (0, 0, -1) gets -X as its X axis. A determinant of 1
    // keeps the frame right-handed, and worldToPlane is its inverse.
    EXPECT_TRUE(VectorsNear(toWorld.getCsXAxis(), -OdGeVector3d::kXAxis));
    EXPECT_TRUE(VectorsNear(toWorld.getCsZAxis(), normal));
    EXPECT_NEAR(toWorld.det(), 1.0, 1e-15);
    EXPECT_TRUE(MatricesNear(toWorld * OdGeMatrix3d::worldToPlane(normal), OdGeMatrix3d::kIdentity, 1e-15));
}

TEST(OdGeMatrix3d, ShapePredicates)
{
    const struct
    {
        const char* name;
        OdGeMatrix3d m;
        bool scaledOrtho;
        bool uniScaledOrtho;
    } cases[] = {
        {"rotation and uniform scale", blockTransform(), true, true},
        {"mirror", OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(), OdGeVector3d(1.0, 1.0, 1.0))), true,
         true},
        {"non-uniform scale", OdGeMatrix3d::scaling(OdGeScale3d(1.0, 2.0, 1.0)), true, false},
        {"shear",
         OdGeMatrix3d().setCoordSystem(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d(1.0, 1.0, 0.0),
                                       OdGeVector3d::kZAxis),
         false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.m.isScaledOrtho(), c.scaledOrtho);
        EXPECT_EQ(c.m.isUniScaledOrtho(), c.uniScaledOrtho);
    }
}

TEST(OdGeMatrix3d, IdentityTestWithinTolerance)
{
    // With the default tolerance, a rotation of 1e-12 radians still equals the identity but one of
    // 1e-8 does not. A shift of 1e-11 is also equal under ==.
    EXPECT_TRUE(OdGeMatrix3d::rotation(1e-12, OdGeVector3d::kZAxis).isEqualTo(OdGeMatrix3d::kIdentity));
    EXPECT_FALSE(OdGeMatrix3d::rotation(1e-8, OdGeVector3d::kZAxis).isEqualTo(OdGeMatrix3d::kIdentity));
    EXPECT_TRUE(OdGeMatrix3d::translation(OdGeVector3d(1e-11, 0.0, 0.0)) == OdGeMatrix3d::kIdentity);
    // Even under the tolerance (1e-10, 1e-2), a translation of 1e-3 does not count as the
    // identity.
    EXPECT_FALSE(OdGeMatrix3d::translation(OdGeVector3d(1e-3, 0.0, 0.0))
                     .isEqualTo(OdGeMatrix3d::kIdentity, OdGeTol(1e-10, 1e-2)));
}

// isProportional compares magnitudes, so the mirroring scale (-1, 1, 1) counts as proportional. A
// difference of 1e-11 between factors passes; one of 1e-9 does not.
TEST(OdGeScale3d, ProportionalIgnoresMirroringSigns)
{
    const struct
    {
        OdGeScale3d scale;
        bool proportional;
    } cases[] = {
        {OdGeScale3d(2.0), true},
        {OdGeScale3d(-1.0, 1.0, 1.0), true},
        {OdGeScale3d(1.0, 1.0 + 1e-11, 1.0), true},
        {OdGeScale3d(1.0, 1.0 + 1e-9, 1.0), false},
        {OdGeScale3d(1.0, 1.0, 2.0), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale.sy);
        EXPECT_EQ(c.scale.isProportional(), c.proportional);
    }
}
