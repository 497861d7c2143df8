// Transforms, mirrors included: the transformed entity draws exactly the transformed samples of the
// original, arcs keep covering the mirrored points, and uneven scalings of circles give ellipses.
#include "EntitySamples.h"

#include "ge/OdGeMatrix3d.h"
#include "ge/OdGePlane.h"
#include "ge/OdGeScale3d.h"

#include <gtest/gtest.h>

using namespace entitysamples;

namespace
{
struct Transform
{
    std::string name;
    OdGeMatrix3d matrix;
};

// Lets gtest print a Transform parameter by its name and not by its matrix.
void PrintTo(const Transform& transform, std::ostream* out)
{
    *out << transform.name;
}

std::vector<Transform> transforms()
{
    // Four mirrors, each with determinant -1, plus one uniform scaling by 1.5 combined with a
    // rotation and a move, whose determinant is 1.5³ = 3.375.
    return {
        {"mirrorInYZPlaneAtX1", OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(1, 0, 0), OdGeVector3d::kXAxis))},
        {"mirrorInDiagonalPlane", OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(0, 2, 0), OdGeVector3d(1, 1, 0)))},
        {"mirrorInXYPlane", OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(0, 0, 1), OdGeVector3d::kZAxis))},
        {"mirrorThroughPoint", OdGeMatrix3d::mirroring(OdGePoint3d(2, -1, 3))},
        {"rotateScaleMove", OdGeMatrix3d::translation(OdGeVector3d(3, -2, 1)) *
                                OdGeMatrix3d::rotation(0.7, OdGeVector3d(1, 2, 3)) * OdGeMatrix3d::scaling(1.5)},
    };
}

std::vector<Kind> transformedKinds()
{
    // Adds the cases most likely to go wrong under mirrors: an arc sweeping across angle zero,
    // arcs and solids whose normal is (0,1,1), and an mline justified to kTop.
    return {
        {"line", [] { return line(); }},
        {"arc", [] { return arc(); }},
        {"arcAcrossZero", [] { return arc(5.5, 1.0); }},
        {"tiltedArc", [] { return arc(1.0, 4.0, OdGeVector3d(0, 1, 1)); }},
        {"circle", [] { return circle(); }},
        {"ellipseArc", [] { return ellipse(0.3, 2.5); }},
        {"polylineWithBulges", [] { return polyline(true); }},
        {"hatch", [] { return hatch(); }},
        {"edgeHatch", [] { return edgeHatch(); }},
        {"alignedDimension", [] { return alignedDimension(); }},
        {"rotatedDimension", [] { return rotatedDimension(); }},
        {"angularDimension", [] { return angularDimension(); }},
        {"mline", [] { return mline(Mline::kTop); }},
        {"spline", [] { return spline(); }},
        {"rationalSpline", [] { return spline(true); }},
        {"fitSpline", [] { return fitSpline(); }},
        {"face", [] { return face(); }},
        {"solid", [] { return solid(); }},
        {"tiltedSolid", [] { return solid(OdGeVector3d(0, 1, 1)); }},
        {"polyline2d", [] { return polyline2d(); }},
        {"polyline3d", [] { return polyline3d(); }},
        {"leader", [] { return leader(); }},
    };
}

/// Every point of from lies on to within the tolerance.
void expectOn(const std::vector<OdGePoint3d>& points, const std::vector<OdDbCurvePtr>& curves, const char* what)
{
    // Without this, an entity that yields no samples would pass vacuously.
    ASSERT_FALSE(points.empty());
    for (const OdGePoint3d& point : points)
        ASSERT_LT(distanceToCurves(point, curves), 1e-8)
            << what << " at " << point.x << ", " << point.y << ", " << point.z;
}

// The parameter is one sample kind paired with one transform.
struct EntityTransformTest : ::testing::TestWithParam<std::tuple<Kind, Transform>>
{
};
} // namespace

TEST_P(EntityTransformTest, TheTransformedEntityDrawsTheTransformedSamples)
{
    const Kind& kind = std::get<0>(GetParam());
    const OdGeMatrix3d& m = std::get<1>(GetParam()).matrix;
    OdDbEntityPtr original = kind.make();
    // Only |det| = 1 transforms check dimensions: the mirrors pass (det -1), and rotateScaleMove
    // (3.375) is skipped.
    if (original->isKindOf(OdDbDimension::desc()) && std::fabs(std::fabs(m.det()) - 1.0) > 1e-9)
        GTEST_SKIP() << "arrows and text keep their size under scaling; the definition points are checked below";
    // A second entity is built because original must stay untransformed for sampling.
    OdDbEntityPtr moved = kind.make();
    ASSERT_EQ(moved->transformBy(m), eOk);

    // Forward check: every transformed sample of the original must lie on the result.
    std::vector<OdGePoint3d> expected = samplesOf(curvesOf(original.get()));
    for (OdGePoint3d& point : expected)
        point.transformBy(m);
    expectOn(expected, curvesOf(moved.get()), "transformed sample of the original off the result");

    // Reverse check: the result's samples mapped back through the inverse must lie on the
    // original, so a result that draws extra or longer pieces fails too.
    std::vector<OdGePoint3d> back = samplesOf(curvesOf(moved.get()));
    const OdGeMatrix3d inverse = m.inverse();
    for (OdGePoint3d& point : back)
        point.transformBy(inverse);
    expectOn(back, curvesOf(original.get()), "sample of the result maps back off the original");
}

TEST_P(EntityTransformTest, ArcsKeepTheImageOfTheirNormalAndStretchPointsFollow)
{
    const Kind& kind = std::get<0>(GetParam());
    const OdGeMatrix3d& m = std::get<1>(GetParam()).matrix;
    OdDbEntityPtr entity = kind.make();
    OdGePoint3dArray before;
    // The status is not checked, so an entity that gives no stretch points yields an empty before,
    // and the size check below then expects none after.
    entity->getStretchPoints(before);
    ASSERT_EQ(entity->transformBy(m), eOk);

    OdDbArcPtr arc = OdDbArc::cast(entity);
    if (!arc.isNull())
    {
        // The normal of a fresh copy is mapped through m and then made unit length before
        // comparing, so under a mirror the arc must carry the mirrored normal.
        OdGeVector3d expected = OdDbArc::cast(kind.make())->normal();
        expected.transformBy(m);
        EXPECT_TRUE(arc->normal().isEqualTo(expected.normal(), OdGeTol(1e-9)));
    }
    if (entity->isKindOf(OdDbArc::desc()) || entity->isKindOf(OdDbEllipse::desc()))
        return; // their stretch points are end points or the centre, checked through the samples
    OdGePoint3dArray after;
    entity->getStretchPoints(after);
    // Every other kind must give back the same number of stretch points, each the image of its old
    // one in the same order.
    ASSERT_EQ(after.size(), before.size());
    for (unsigned int i = 0; i < before.size(); ++i)
    {
        // A copy, because transformBy changes the point in place and before must stay untouched.
        OdGePoint3d point = before[i];
        EXPECT_TRUE(after[i].isEqualTo(point.transformBy(m), OdGeTol(1e-9))) << "stretch point " << i;
    }
}

// Every kind meets every transform: 22 kinds times 5 transforms gives 110 tests.
INSTANTIATE_TEST_SUITE_P(Kinds, EntityTransformTest,
                         ::testing::Combine(::testing::ValuesIn(transformedKinds()), ::testing::ValuesIn(transforms())),
                         [](const auto& info) {
                             // Joins the two names with an underscore, such as
                             // arcAcrossZero_mirrorThroughPoint, which is why both name lists are
                             // plain identifiers.
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

TEST(EntityUnevenScalingTest, CirclesAndArcsRefuseAndTheirTransformedCopyIsAnEllipse)
{
    // Doubles x and halves y about (1,1,0); the circle's centre (1,2,0) goes to (1,1.5,0), and its
    // radius 3 becomes half-axes of 6 and 1.5.
    const OdGeMatrix3d squash = OdGeMatrix3d::scaling(OdGeScale3d(2.0, 0.5, 1.0), OdGePoint3d(1, 1, 0));
    const Kind kinds[] = {{"circle", [] { return circle(); }}, {"arc", [] { return arc(0.5, 2.0); }}};
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        OdDbEntityPtr entity = kind.make();
        // A circle cannot stay a circle under this scaling, so the call is refused; the samples
        // below are then taken from this unchanged entity.
        EXPECT_EQ(entity->transformBy(squash), eNotApplicable);
        OdDbEntityPtr copy;
        // The copy is a new entity, which must be an ellipse that carries the squashed shape.
        ASSERT_EQ(entity->getTransformedCopy(squash, copy), eOk);
        ASSERT_TRUE(copy->isKindOf(OdDbEllipse::desc()));
        std::vector<OdGePoint3d> expected = samplesOf(curvesOf(entity.get()));
        for (OdGePoint3d& point : expected)
            point.transformBy(squash);
        expectOn(expected, curvesOf(copy.get()), "squashed sample off the ellipse");
    }
}

TEST(EntityUnevenScalingTest, PolylinesWithArcsRefuseWhileStraightOnesScale)
{
    const OdGeMatrix3d squash = OdGeMatrix3d::scaling(OdGeScale3d(2.0, 1.0, 1.0));
    // The sample's first segment carries bulge 0.5, so a stretch in x alone is refused.
    EXPECT_EQ(polyline()->transformBy(squash), eNotApplicable);
    OdDbPolylinePtr straight = OdDbPolyline::createObject();
    straight->addVertexAt(0, OdGePoint2d(1, 1));
    straight->addVertexAt(1, OdGePoint2d(2, 3));
    // With no bulges, (2,3) scaled by 2 in x lands at (4,3,0), which is what vertex 1 must read
    // back.
    ASSERT_EQ(straight->transformBy(squash), eOk);
    OdGePoint3d vertex;
    straight->getPointAt(1, vertex);
    EXPECT_TRUE(vertex.isEqualTo(OdGePoint3d(4, 3, 0)));
}
