// Closed 2D contours: containment with the border counting as inside, concave notches, both
// orientations, translation, the overlap test and self-intersection.
#include "GeTestUtil.h"

#include "base/OdError.h"
#include "ge/Contour2D.h"

#include <algorithm>
#include <vector>

using FacetModeler::Contour2D;

namespace
{

// A counterclockwise 10-by-10 square with its corner at the origin.
const Contour2D kSquare({{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}});

// A "U": a notch from the top edge between x = 3 and x = 7 down to y = 3.
const std::vector<OdGePoint2d> kUShape = {{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {7.0, 10.0},
                                          {7.0, 3.0}, {3.0, 3.0},  {3.0, 10.0},  {0.0, 10.0}};

} // namespace

TEST(Contour2D, BorderCountsAsInside)
{
    const struct
    {
        const char* name;
        OdGePoint2d point;
        bool inside;
        bool onBorder;
    } cases[] = {
        {"interior", {5.0, 5.0}, true, false},
        {"on an edge", {0.0, 5.0}, true, true},
        {"on a corner", {10.0, 10.0}, true, true},
        {"on the bottom edge", {4.0, 0.0}, true, true},
        {"outside within the tolerance", {5.0, 10.0 + 1e-11}, true, true},
        {"outside beyond the tolerance", {5.0, 10.0 + 1e-9}, false, false},
        {"outside on an edge's extension", {12.0, 10.0}, false, false},
        {"far outside", {-3.0, 20.0}, false, false},
    };
    // Reversing the vertices gives a clockwise square, and containment must not change with
    // orientation.
    std::vector<OdGePoint2d> reversed = kSquare.vertices();
    std::reverse(reversed.begin(), reversed.end());
    const Contour2D clockwise(reversed);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kSquare.contains(c.point), c.inside);
        EXPECT_EQ(kSquare.isOn(c.point), c.onBorder);
        EXPECT_EQ(clockwise.contains(c.point), c.inside);
    }
    // With the looser tolerance of 1e-3, a point 5e-4 above the top edge counts as inside.
    EXPECT_TRUE(kSquare.contains(OdGePoint2d(5.0, 10.0005), OdGeTol(1e-3)));
}

TEST(Contour2D, ConcaveNotchIsOutside)
{
    const struct
    {
        const char* name;
        OdGePoint2d point;
        bool inside;
    } cases[] = {
        {"in the notch", {5.0, 5.0}, false},
        {"in the notch's mouth, level with the top", {5.0, 10.0}, false},
        {"on the notch's floor", {5.0, 3.0}, true},
        {"on the notch's side", {3.0, 6.0}, true},
        {"at the notch's inner corner", {7.0, 3.0}, true},
        {"in the left arm", {1.5, 8.0}, true},
        {"in the right arm, level with the notch floor", {8.5, 3.0}, true},
        {"in the base", {5.0, 1.0}, true},
        {"level with the floor, right of the shape", {11.0, 3.0}, false},
        {"level with the top, left of the shape", {-1.0, 10.0}, false},
        {"level with the floor, left of the shape", {-1.0, 3.0}, false},
    };
    std::vector<OdGePoint2d> reversed = kUShape;
    std::reverse(reversed.begin(), reversed.end());
    // Both orientations of the U must give the same answers.
    const Contour2D shapes[] = {Contour2D(kUShape), Contour2D(reversed)};
    for (const Contour2D& shape : shapes)
        for (const auto& c : cases)
        {
            // The sign of the area names the orientation in the trace.
            SCOPED_TRACE(::testing::Message() << c.name << (shape.signedArea() > 0 ? " (ccw)" : " (cw)"));
            EXPECT_EQ(shape.contains(c.point), c.inside);
        }
}

TEST(Contour2D, TranslateMovesTheFrame)
{
    Contour2D moved(kUShape);
    // After the shift, (105, -47) is the old notch floor point (5, 3) and stays inside. (105, -45)
    // is the old notch point (5, 5) and stays outside. The old base point (5, 1) is no longer
    // covered.
    moved.translate(100.0, -50.0);
    EXPECT_TRUE(moved.contains(OdGePoint2d(105.0, -47.0)));
    EXPECT_FALSE(moved.contains(OdGePoint2d(105.0, -45.0)));
    EXPECT_FALSE(moved.contains(OdGePoint2d(5.0, 1.0)));
    EXPECT_TRUE(
        moved.extents().isEqualTo(OdGeExtents2d(OdGePoint2d(100.0, -50.0), OdGePoint2d(110.0, -40.0))));
}

TEST(Contour2D, DegenerateContours)
{
    // A contour without vertices contains nothing, not even the origin.
    EXPECT_FALSE(Contour2D().contains(OdGePoint2d()));
    // A two-vertex contour behaves as a segment: points on it are inside, and points off it are
    // not.
    const Contour2D twoPoints({{0.0, 0.0}, {4.0, 0.0}});
    EXPECT_TRUE(twoPoints.contains(OdGePoint2d(2.0, 0.0)));
    EXPECT_FALSE(twoPoints.contains(OdGePoint2d(2.0, 0.5)));
    EXPECT_TRUE(Contour2D({{1.0, 1.0}}).contains(OdGePoint2d(1.0, 1.0)));
    // Index 2 is past the last of the two vertices.
    EXPECT_THROW(twoPoints.vertexAt(2), OdError_InvalidIndex);
    // Self-overlapping outline (a pentagram): the non-zero rule keeps the centre inside.
    const Contour2D star({{0.0, 10.0}, {5.9, -8.1}, {-9.5, 3.1}, {9.5, 3.1}, {-5.9, -8.1}});
    EXPECT_TRUE(star.contains(OdGePoint2d(0.0, 0.0)));
    // (9, 9) lies outside every point of the star.
    EXPECT_FALSE(star.contains(OdGePoint2d(9.0, 9.0)));
}

TEST(Contour2D, RectangleFromExtents)
{
    OdGeExtents2d box;
    // The box is built from two opposite corners given in any order.
    box.addPoint(OdGePoint2d(4.0, -1.0)).addPoint(OdGePoint2d(-2.0, 3.0));
    const Contour2D rect = Contour2D::rectangle(box);
    ASSERT_EQ(rect.numVerts(), 4u);
    EXPECT_GT(rect.signedArea(), 0.0);
    // The box is 6 wide and 4 high, so the area is 24, and its positive sign shows
    // counterclockwise order.
    EXPECT_DOUBLE_EQ(rect.signedArea(), 24.0);
    EXPECT_TRUE(rect.contains(OdGePoint2d(-2.0, 0.0)));
    // Empty extents give an empty contour.
    EXPECT_TRUE(Contour2D::rectangle(OdGeExtents2d()).isEmpty());
}

TEST(Contour2D, Overlaps)
{
    const Contour2D uShape(kUShape);
    const struct
    {
        const char* name;
        // Held by reference: kSquare and uShape outlive the table.
        const Contour2D& base;
        Contour2D other;
        bool overlaps;
    } cases[] = {
        {"apart", kSquare, Contour2D({{20.0, 0.0}, {30.0, 0.0}, {30.0, 10.0}}), false},
        {"crossing", kSquare, Contour2D({{5.0, 5.0}, {15.0, 5.0}, {15.0, 15.0}, {5.0, 15.0}}), true},
        {"touching along an edge", kSquare, Contour2D({{10.0, 0.0}, {20.0, 0.0}, {20.0, 10.0}, {10.0, 10.0}}),
         true},
        {"touching at a corner", kSquare, Contour2D({{10.0, 10.0}, {20.0, 10.0}, {20.0, 20.0}}), true},
        {"inside", kSquare, Contour2D({{2.0, 2.0}, {4.0, 2.0}, {4.0, 4.0}}), true},
        {"around", kSquare, Contour2D({{-5.0, -5.0}, {50.0, -5.0}, {50.0, 50.0}, {-5.0, 50.0}}), true},
        {"in the notch of a U, boxes overlapping", uShape,
         Contour2D({{4.0, 5.0}, {6.0, 5.0}, {6.0, 8.0}, {4.0, 8.0}}), false},
        {"empty", kSquare, Contour2D(), false},
    };
    // Overlap must be symmetric, so every case is checked in both directions.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.base.overlaps(c.other), c.overlaps);
        EXPECT_EQ(c.other.overlaps(c.base), c.overlaps);
    }
}

TEST(Contour2D, SelfIntersection)
{
    const struct
    {
        const char* name;
        std::vector<OdGePoint2d> vertices;
        bool selfIntersecting;
    } cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false},
        {"concave U", kUShape, false},
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, false},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true},
        {"a vertex on a far edge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, true},
        {"an edge folding back", {{0, 0}, {10, 0}, {5, 0}, {5, 5}}, true},
        {"a repeated vertex", {{0, 0}, {10, 0}, {10, 0}, {0, 10}}, true},
        {"collinear triangle", {{0, 0}, {5, 0}, {10, 0}}, true},
        {"two vertices", {{0, 0}, {10, 0}}, false},
    };
    // A repeated vertex and a collinear triangle count as self-intersecting, while a two-vertex
    // contour does not.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Contour2D(c.vertices).isSelfIntersecting(), c.selfIntersecting);
    }
}
