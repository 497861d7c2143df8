// Stretch points of every entity kind come in their documented order, and moveStretchPointsAt moves
// exactly the points asked for.
#include "EntitySamples.h"

#include <gtest/gtest.h>

using namespace entitysamples;

namespace
{
// One stretch scenario: the points expected on first read, the indices to move, the offset and the
// points expected after the move, all in the entity's stretch order.
struct StretchCase
{
    Kind kind;
    std::vector<OdGePoint3d> points;
    std::vector<int> moved;
    OdGeVector3d offset;
    std::vector<OdGePoint3d> after;
};

std::vector<StretchCase> stretchCases()
{
    const OdGePoint3d o(0, 0, 0);
    // Worked cases: moving only the arc's start (5,0,0) by (1,0,0) gives (6,0,0) while the end
    // stays at (0,5,0); moving both ends by (1,2,0) shifts the whole arc; hatch index 5 is the
    // triangle's second point, since the square takes indices 0 to 3; the old 2D polyline takes
    // offset (1,1,5) but stays at z 1.5.
    return {
        {{"line: start, end", [] { return line(); }}, {o, {10, 0, 0}}, {1}, {0, 5, 0}, {o, {10, 5, 0}}},
        {{"arc: start, end (one end keeps the bulge)", [] { return arc(); }},
         {{5, 0, 0}, {0, 5, 0}}, {0}, {1, 0, 0}, {{6, 0, 0}, {0, 5, 0}}},
        {{"arc: both ends move the arc", [] { return arc(); }},
         {{5, 0, 0}, {0, 5, 0}}, {0, 1}, {1, 2, 0}, {{6, 2, 0}, {1, 7, 0}}},
        {{"circle: centre", [] { return circle(); }}, {{1, 2, 0}}, {0}, {1, 1, 0}, {{2, 3, 0}}},
        {{"ellipse: centre", [] { return ellipse(); }}, {o}, {0}, {0, 0, 2}, {{0, 0, 2}}},
        {{"polyline: vertices", [] { return polyline(); }},
         {o, {10, 0, 0}, {10, 10, 0}}, {1}, {1, 1, 0}, {o, {11, 1, 0}, {10, 10, 0}}},
        {{"point: position", [] { return point(); }}, {{3, 4, 5}}, {0}, {1, 0, 0}, {{4, 4, 5}}},
        {{"hatch: boundary vertices loop by loop", [] { return hatch(); }},
         {o, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {2, 1, 0}, {1.5, 2, 0}},
         {5},
         {0.5, 0, 0},
         {o, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {2.5, 1, 0}, {1.5, 2, 0}}},
        {{"aligned dimension: extension line origins, dimension line point", [] { return alignedDimension(); }},
         {o, {10, 0, 0}, {10, 3, 0}}, {1}, {2, 0, 0}, {o, {12, 0, 0}, {10, 3, 0}}},
        {{"rotated dimension: extension line origins, dimension line point", [] { return rotatedDimension(); }},
         {o, {10, 4, 0}, {10, 8, 0}}, {0, 2}, {0, -1, 0}, {{0, -1, 0}, {10, 4, 0}, {10, 7, 0}}},
        {{"angular dimension: centre, extension line points, arc point", [] { return angularDimension(); }},
         {o, {5, 0, 0}, {0, 5, 0}, {3, 3, 0}}, {3}, {1, 1, 0}, {o, {5, 0, 0}, {0, 5, 0}, {4, 4, 0}}},
        {{"mline: vertices", [] { return mline(); }},
         {o, {10, 0, 0}, {10, 10, 0}}, {2}, {0, 1, 0}, {o, {10, 0, 0}, {10, 11, 0}}},
        {{"spline: control points", [] { return spline(); }},
         {o, {2, 4, 0}, {5, 5, 1}, {8, 1, 1}, {10, 3, 0}}, {4}, {0, 0, 1}, {o, {2, 4, 0}, {5, 5, 1}, {8, 1, 1}, {10, 3, 1}}},
        {{"face: corners", [] { return face(); }},
         {o, {4, 0, 1}, {4, 3, 2}, {0, 3, 1}}, {2}, {1, 0, 0}, {o, {4, 0, 1}, {5, 3, 2}, {0, 3, 1}}},
        {{"solid: corners (world)", [] { return solid(); }},
         {{1, 2, 3}, {5, 2, 3}, {1, 5, 3}, {6, 5, 3}}, {1}, {0, 1, 0}, {{1, 2, 3}, {5, 3, 3}, {1, 5, 3}, {6, 5, 3}}},
        {{"old-style 2D polyline: vertices at the elevation, moved in its plane", [] { return polyline2d(); }},
         {{0, 0, 1.5}, {10, 0, 1.5}, {10, 10, 1.5}}, {0}, {1, 1, 5}, {{1, 1, 1.5}, {10, 0, 1.5}, {10, 10, 1.5}}},
        {{"3D polyline: vertices", [] { return polyline3d(); }},
         {o, {5, 0, 1}, {5, 5, 2}}, {1}, {0, 0, 1}, {o, {5, 0, 2}, {5, 5, 2}}},
        {{"leader: vertices", [] { return leader(); }},
         {o, {3, 3, 0}, {6, 3, 0}}, {2}, {1, 0, 0}, {o, {3, 3, 0}, {7, 3, 0}}},
    };
}

void expectPoints(const OdGePoint3dArray& actual, const std::vector<OdGePoint3d>& expected)
{
    // A fatal size mismatch leaves only this helper, so the caller's later checks still run; each
    // point is then compared within 1e-9, and its actual coordinates are printed on failure.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(actual[static_cast<unsigned int>(i)].isEqualTo(expected[i], OdGeTol(1e-9)))
            << "point " << i << ": " << actual[static_cast<unsigned int>(i)].x << ", "
            << actual[static_cast<unsigned int>(i)].y << ", " << actual[static_cast<unsigned int>(i)].z;
}
} // namespace

TEST(EntityStretchPointsTest, PointsComeInTheDocumentedOrderAndMoveAsAsked)
{
    for (const StretchCase& c : stretchCases())
    {
        SCOPED_TRACE(c.kind.name);
        // A new entity per case, so one case's move cannot leak into the next.
        OdDbEntityPtr entity = c.kind.make();
        OdGePoint3dArray points;
        ASSERT_EQ(entity->getStretchPoints(points), eOk);
        expectPoints(points, c.points);

        OdArray<int> indices;
        for (int index : c.moved)
            indices.append(index);
        ASSERT_EQ(entity->moveStretchPointsAt(indices, c.offset), eOk);
        // Cleared so the second read is compared from an empty array, not mixed with the points of
        // the first read.
        points.clear();
        ASSERT_EQ(entity->getStretchPoints(points), eOk);
        expectPoints(points, c.after);
    }
}

TEST(EntityStretchPointsTest, AnIndexPastTheLastPointIsRefusedAndChangesNothing)
{
    for (const StretchCase& c : stretchCases())
    {
        SCOPED_TRACE(c.kind.name);
        OdDbEntityPtr entity = c.kind.make();
        OdArray<int> indices;
        indices.append(0);
        // The index equal to the point count is one past the last, and it is paired with the valid
        // index 0, so the check below also shows that point 0 did not move before the refusal.
        indices.append(static_cast<int>(c.points.size()));
        EXPECT_EQ(entity->moveStretchPointsAt(indices, OdGeVector3d(1, 1, 1)), eInvalidIndex);
        OdGePoint3dArray points;
        ASSERT_EQ(entity->getStretchPoints(points), eOk);
        // Every stretch point must still equal the fresh entity's, so the refused call left the
        // whole entity as it was.
        expectPoints(points, c.points);
    }
}

TEST(EntityStretchPointsTest, GripPointsAddTheirExtraPointsAfterTheStretchPoints)
{
    struct GripCase
    {
        Kind kind;
        std::vector<OdGePoint3d> grips;
    };
    // Grip points start with the stretch points and then add more: the arc's middle at 45 degrees
    // is (5√0.5, 5√0.5, 0) and its centre comes last; the circle's quadrants are at radius 3 from
    // (1,2,0); the ellipse's axis ends are at ±4 and ±2; the dimension adds its text position.
    const GripCase cases[] = {
        {{"arc: start, end, middle, centre", [] { return arc(); }},
         {{5, 0, 0}, {0, 5, 0}, {5 * std::sqrt(0.5), 5 * std::sqrt(0.5), 0}, {0, 0, 0}}},
        {{"circle: centre, quadrants", [] { return circle(); }},
         {{1, 2, 0}, {4, 2, 0}, {1, 5, 0}, {-2, 2, 0}, {1, -1, 0}}},
        {{"ellipse: centre, axis ends", [] { return ellipse(); }},
         {{0, 0, 0}, {4, 0, 0}, {-4, 0, 0}, {0, 2, 0}, {0, -2, 0}}},
        {{"aligned dimension: definition points, text", [] { return alignedDimension(); }},
         {{0, 0, 0}, {10, 0, 0}, {10, 3, 0}, {5, 3.18, 0}}},
    };
    for (const GripCase& c : cases)
    {
        SCOPED_TRACE(c.kind.name);
        OdGePoint3dArray grips;
        // The temporary entity from make() lives until the end of this full expression, which
        // covers the getGripPoints call.
        ASSERT_EQ(c.kind.make()->getGripPoints(grips), eOk);
        expectPoints(grips, c.grips);
    }
}

TEST(EntityStretchPointsTest, MovingAGripReshapesTheEntity)
{
    // A circle's quadrant sets the radius; an arc's middle makes it run through the moved point.
    OdDbCirclePtr circle = OdDbCircle::cast(entitysamples::circle());
    // Grip 1 is the quadrant (4,2,0); moved by (2,0,0) it lands at (6,2,0), 5 away from the fixed
    // centre (1,2,0), so the radius becomes 5.
    ASSERT_EQ(circle->moveGripPointsAt(OdArray<int>{1}, OdGeVector3d(2, 0, 0)), eOk);
    EXPECT_NEAR(circle->radius(), 5.0, 1e-12);
    EXPECT_TRUE(circle->center().isEqualTo(OdGePoint3d(1, 2, 0)));

    // A half arc from angle 0 to OdaPI runs from (5,0,0) to (-5,0,0), and its middle grip 2 is at
    // (0,5,0).
    OdDbArcPtr arc = OdDbArc::cast(entitysamples::arc(0.0, OdaPI));
    // The middle moves to (0,10,0) while both ends stay, so the arc must be rebuilt through
    // (5,0,0), (0,10,0) and (-5,0,0).
    ASSERT_EQ(arc->moveGripPointsAt(OdArray<int>{2}, OdGeVector3d(0, 5, 0)), eOk);
    OdGePoint3d start, end;
    arc->getStartPoint(start);
    arc->getEndPoint(end);
    EXPECT_TRUE(start.isEqualTo(OdGePoint3d(5, 0, 0), OdGeTol(1e-9)));
    EXPECT_TRUE(end.isEqualTo(OdGePoint3d(-5, 0, 0), OdGeTol(1e-9)));
    double param = 0.0;
    // getParamAtPoint succeeding for (0,10,0) is taken to mean that the point lies on the reshaped
    // arc.
    EXPECT_EQ(arc->getParamAtPoint(OdGePoint3d(0, 10, 0), param), eOk) << "the arc runs through the moved middle";
}
