// 3D vectors: angles about a reference axis and about a normal, projection, finiteness, rotation,
// direction tests, the arbitrary-axis rule and tolerance handling.
#include "GeTestUtil.h"

#include "ge/OdGe.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeVector2d.h"
#include "ge/OdGeVector3d.h"

#include <cmath>
#include <limits>

// The angle runs counter-clockwise as seen from the tip of the reference, in [0, 2π). Reversing
// the reference turns a quarter turn into 3π/2. A reference tilted toward X still gives the same
// side, and a zero vector gives 0.
TEST(OdGeVector3d, AngleToWithReferenceCoversAFullTurn)
{
    const OdGeVector3d x = OdGeVector3d::kXAxis;
    const OdGeVector3d z = OdGeVector3d::kZAxis;
    const struct
    {
        const char* name;
        OdGeVector3d from;
        OdGeVector3d to;
        OdGeVector3d reference;
        double expected;
    } cases[] = {
        {"same direction", x, x, z, 0.0},
        {"quarter counter-clockwise", x, OdGeVector3d::kYAxis, z, OdaPI2},
        {"half turn", x, -x, z, OdaPI},
        {"three quarters", x, -OdGeVector3d::kYAxis, z, 1.5 * OdaPI},
        {"reference reversed", x, OdGeVector3d::kYAxis, -z, 1.5 * OdaPI},
        {"lengths do not matter", x * 3.0, OdGeVector3d(1.0, 1.0, 0.0) * 0.2, z, OdaPI / 4.0},
        {"reference not perpendicular", x, -OdGeVector3d::kYAxis, OdGeVector3d(0.3, 0.0, 1.0), 1.5 * OdaPI},
        {"just below a full turn", x, OdGeVector3d(1.0, -1e-9, 0.0), z, Oda2PI - 1e-9},
        {"zero vector", OdGeVector3d(), x, z, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double angle = c.from.angleTo(c.to, c.reference);
        EXPECT_NEAR(angle, c.expected, 1e-12);
        // Every result, including the case just short of a full turn, must stay within [0, 2π).
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, Oda2PI);
    }
}

// angleAbout projects both vectors onto the plane perpendicular to the normal before measuring.
// (1, 0, 2) and (0, 1, -5) become X and Y, which are a quarter turn apart. A turn of -1e-300 gives
// 0 rather than 2π, and a zero normal gives 0.
TEST(OdGeVector3d, AngleAboutANormalMeasuresTheProjectionsOntoItsPlane)
{
    const OdGeVector3d x = OdGeVector3d::kXAxis;
    const OdGeVector3d y = OdGeVector3d::kYAxis;
    const OdGeVector3d z = OdGeVector3d::kZAxis;
    const struct
    {
        const char* name;
        OdGeVector3d from;
        OdGeVector3d to;
        OdGeVector3d normal;
        double expected;
    } cases[] = {
        {"quarter counter-clockwise", x, y, z, OdaPI2},
        {"normal reversed", x, y, -z * 3.0, 1.5 * OdaPI},
        // angleTo with a reference would answer the 3D angle here (about 1.99).
        {"components along the normal do not count", OdGeVector3d(1.0, 0.0, 2.0), OdGeVector3d(0.0, 1.0, -5.0), z, OdaPI2},
        {"just below a full turn", x, OdGeVector3d(1.0, -1e-9, 0.0), z, Oda2PI - 1e-9},
        {"a tiny negative turn is no full turn", x, OdGeVector3d(1.0, -1e-300, 0.0), z, 0.0},
        {"zero normal", x, y, OdGeVector3d(), 0.0},
        {"a vector along the normal", z, y, z, 0.0},
        {"zero vector", OdGeVector3d(), y, z, 0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const double angle = c.from.angleAbout(c.to, c.normal);
        EXPECT_NEAR(angle, c.expected, 1e-12);
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, Oda2PI);
    }

    // Rotating about the normal and measuring about it give back the angle, out of plane too.
    const OdGeVector3d axis(0.2, -0.3, 1.0);
    const OdGeVector3d arm(2.0, 1.0, 0.5);
    for (double angle : {0.3, 2.5, 4.0, 6.0})
    {
        OdGeVector3d turned = arm;
        turned.rotateBy(angle, axis);
        // The arm is not perpendicular to the axis, yet angleAbout about that axis still returns
        // the angle that rotateBy turned.
        EXPECT_NEAR(arm.angleAbout(turned, axis), angle, 1e-12) << angle;
    }
}

TEST(OdGeVector3d, OrthoProjectDropsTheComponentAlongTheNormal)
{
    OdGeVector3d v(1.0, 2.0, 3.0);
    v.orthoProject(OdGeVector3d(0.0, 0.0, -4.0));
    EXPECT_TRUE(VectorsNear(v, OdGeVector3d(1.0, 2.0, 0.0)));
    v.orthoProject(OdGeVector3d(1.0, 1.0, 0.0));
    // The component along (1, 1, 0) is (3 / 2)(1, 1, 0) = (1.5, 1.5, 0). Subtracting it from (1,
    // 2, 0) leaves (-0.5, 0.5, 0).
    EXPECT_TRUE(VectorsNear(v, OdGeVector3d(-0.5, 0.5, 0.0)));
    v.orthoProject(OdGeVector3d());
    EXPECT_TRUE(VectorsNear(v, OdGeVector3d(-0.5, 0.5, 0.0))) << "a zero normal changes nothing";
}

TEST(OdGeVector3d, FinitenessLooksAtEveryCoordinate)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Very large but finite coordinates still count as finite. Infinity or NaN in any coordinate,
    // of a vector or a point, does not.
    EXPECT_TRUE(OdGeVector3d(1e308, -1e308, 0.0).isFinite());
    EXPECT_FALSE(OdGeVector3d(0.0, 0.0, inf).isFinite());
    EXPECT_FALSE(OdGeVector3d(std::nan(""), 0.0, 0.0).isFinite());
    EXPECT_TRUE(OdGePoint3d(1.0, 2.0, 3.0).isFinite());
    EXPECT_FALSE(OdGePoint3d(0.0, -inf, 0.0).isFinite());
}

TEST(OdGeVector3d, AngleToWithoutReferenceIsUnsignedAndAccurateNearZero)
{
    // Without a reference the angle is unsigned, so -Y lies π/2 from X rather than 3π/2.
    EXPECT_NEAR(OdGeVector3d::kXAxis.angleTo(-OdGeVector3d::kYAxis), OdaPI2, 1e-15);
    // acos of a dot product loses everything at this angle; the result must not.
    EXPECT_NEAR(OdGeVector3d::kXAxis.angleTo(OdGeVector3d(1.0, 1e-9, 0.0)), 1e-9, 1e-20);
}

TEST(OdGeVector3d, RotateByFollowsTheRightHandRule)
{
    OdGeVector3d v = OdGeVector3d::kXAxis;
    // The axis has length 5, and the result shows that only its direction counts.
    v.rotateBy(OdaPI2, OdGeVector3d::kZAxis * 5.0);
    EXPECT_TRUE(VectorsNear(v, OdGeVector3d::kYAxis));

    OdGeVector3d w(1.0, 0.0, 0.0);
    w.rotateBy(2.0 * OdaPI / 3.0, OdGeVector3d(1.0, 1.0, 1.0));
    EXPECT_TRUE(VectorsNear(w, OdGeVector3d::kYAxis)); // a third of a turn about the diagonal cycles axes

    OdGeVector3d unchanged(1.0, 2.0, 3.0);
    unchanged.rotateBy(1.0, OdGeVector3d());
    // Rotating about a zero axis leaves the vector exactly as it was.
    EXPECT_TRUE(VectorsNear(unchanged, OdGeVector3d(1.0, 2.0, 3.0), 0.0));
}

TEST(OdGeVector3d, DirectionTestsUseTheVectorTolerance)
{
    const OdGeVector3d x = OdGeVector3d::kXAxis;
    // Under the default vector tolerance a deviation of 1e-11 still counts as the same direction,
    // while 1e-8 does not. A zero vector is neither codirectional, parallel nor perpendicular to
    // anything.
    const struct
    {
        const char* name;
        OdGeVector3d a;
        OdGeVector3d b;
        bool codirectional;
        bool parallel;
        bool perpendicular;
    } cases[] = {
        {"same", x, x * 7.0, true, true, false},
        {"within tolerance", x, OdGeVector3d(1.0, 1e-11, 0.0), true, true, false},
        {"beyond tolerance", x, OdGeVector3d(1.0, 1e-8, 0.0), false, false, false},
        {"opposite", x, -x, false, true, false},
        {"perpendicular", x, OdGeVector3d(0.0, 0.0, 2.0), false, false, true},
        {"zero vector is nothing", x, OdGeVector3d(), false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.isCodirectionalTo(c.b), c.codirectional);
        EXPECT_EQ(c.a.isParallelTo(c.b), c.parallel);
        EXPECT_EQ(c.a.isPerpendicularTo(c.b), c.perpendicular);
    }
    // An explicit tolerance of 1e-6 accepts the 1e-8 deviation that the default rejects.
    EXPECT_TRUE(x.isCodirectionalTo(OdGeVector3d(1.0, 1e-8, 0.0), OdGeTol(1e-6)));
}

TEST(OdGeVector3d, ZeroLengthAndEqualityUseTheGlobalToleranceByDefault)
{
    EXPECT_TRUE(OdGeVector3d(1e-11, 0.0, 0.0).isZeroLength());
    EXPECT_FALSE(OdGeVector3d(1e-9, 0.0, 0.0).isZeroLength());
    EXPECT_TRUE(OdGeVector3d(1.0, 2.0, 3.0) == OdGeVector3d(1.0, 2.0, 3.0 + 1e-11));

    // gTol is shared global state, so it is saved and restored. Using EXPECT rather than ASSERT
    // ensures the restore runs even on failure, and later tests see the default tolerance.
    const OdGeTol saved = OdGeContext::gTol;
    OdGeContext::gTol.setEqualVector(1e-6);
    EXPECT_TRUE(OdGeVector3d(1e-7, 0.0, 0.0).isZeroLength());
    OdGeContext::gTol = saved;
    EXPECT_FALSE(OdGeVector3d(1e-7, 0.0, 0.0).isZeroLength());
}

TEST(OdGeVector3d, NormalLeavesAZeroVectorUnchanged)
{
    // (0, 3, 4) has length 5, so its unit vector is (0, 0.6, 0.8).
    EXPECT_TRUE(VectorsNear(OdGeVector3d(0.0, 3.0, 4.0).normal(), OdGeVector3d(0.0, 0.6, 0.8), 1e-15));
    EXPECT_TRUE(VectorsNear(OdGeVector3d().normal(), OdGeVector3d(), 0.0));
    OdGeVector3d tiny(1e-12, 0.0, 0.0);
    // A vector of length 1e-12 counts as zero length, so normalize leaves it unchanged instead of
    // scaling it to 1.
    tiny.normalize();
    EXPECT_EQ(tiny.x, 1e-12);
}

TEST(OdGeVector3d, PerpVectorFollowsTheArbitraryAxisRule)
{
    const struct
    {
        const char* name;
        OdGeVector3d normal;
        OdGeVector3d expectedXAxis;
    } cases[] = {
        {"world Z gives world X", OdGeVector3d::kZAxis, OdGeVector3d::kXAxis},
        {"negative Z gives negative X", -OdGeVector3d::kZAxis, -OdGeVector3d::kXAxis},
        {"near Z uses the Y axis", OdGeVector3d(0.01, 0.0, 1.0), OdGeVector3d(1.0, 0.0, -0.01).normal()},
        {"world X uses the Z axis", OdGeVector3d::kXAxis, OdGeVector3d::kYAxis},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const OdGeVector3d perp = c.normal.perpVector();
        EXPECT_NEAR(perp.dotProduct(c.normal), 0.0, 1e-15);
        EXPECT_TRUE(VectorsNear(perp.normal(), c.expectedXAxis, 1e-12));
    }
}

TEST(OdGeVector3d, MirrorAndTransformIgnoreTranslation)
{
    OdGeVector3d v(1.0, 2.0, 3.0);
    // Mirroring in the plane with normal Z negates z. The following translation leaves the vector
    // as it is, because vectors ignore translation.
    v.mirror(OdGeVector3d(0.0, 0.0, 5.0));
    EXPECT_TRUE(VectorsNear(v, OdGeVector3d(1.0, 2.0, -3.0)));
    v.transformBy(OdGeMatrix3d::translation(OdGeVector3d(10.0, 10.0, 10.0)));
    EXPECT_TRUE(VectorsNear(v, OdGeVector3d(1.0, 2.0, -3.0)));
}

TEST(OdGeVector2d, AngleToIsCounterClockwiseInAFullTurn)
{
    // 2D angles run counter-clockwise in [0, 2π), so (0, -2) lies 3π/2 from X. A turn of -1e-300
    // must still stay below 2π.
    EXPECT_NEAR(OdGeVector2d::kXAxis.angleTo(OdGeVector2d(0.0, -2.0)), 1.5 * OdaPI, 1e-15);
    EXPECT_NEAR(OdGeVector2d(0.0, -1.0).angle(), 1.5 * OdaPI, 1e-15);
    EXPECT_EQ(OdGeVector2d::kXAxis.angleTo(OdGeVector2d::kXAxis), 0.0);
    EXPECT_LT(OdGeVector2d::kXAxis.angleTo(OdGeVector2d(1.0, -1e-300)), Oda2PI);
}
