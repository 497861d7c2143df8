// Clipping of segments and lines against a screen box, borders included.
#include "GeTestUtil.h"

#include "ge/OdGeClip2d.h"

#include <limits>

namespace
{
// The box spans x 0..100 and y 0..50 and is shared by both tests.
const OdGeExtents2d kBox(OdGePoint2d(0.0, 0.0), OdGePoint2d(100.0, 50.0));
}

TEST(OdGeClip2d, Segments)
{
    const struct
    {
        const char* name;
        OdGePoint2d start;
        OdGePoint2d end;
        bool visible;
        OdGePoint2d clippedStart;
        // The clipped ends are only read when visible is true.
        OdGePoint2d clippedEnd;
    } cases[] = {
        {"inside", {10.0, 10.0}, {20.0, 30.0}, true, {10.0, 10.0}, {20.0, 30.0}},
        {"leaving on the right", {50.0, 25.0}, {150.0, 25.0}, true, {50.0, 25.0}, {100.0, 25.0}},
        {"crossing diagonally", {-10.0, -10.0}, {110.0, 110.0}, true, {0.0, 0.0}, {50.0, 50.0}},
        {"entering from the top, reversed", {50.0, 80.0}, {50.0, 20.0}, true, {50.0, 50.0}, {50.0, 20.0}},
        {"missing", {-10.0, 60.0}, {10.0, 80.0}, false, {}, {}},
        {"ending short of the box", {-20.0, 10.0}, {-1.0, 10.0}, false, {}, {}},
        {"touching a corner", {90.0, 60.0}, {110.0, 40.0}, true, {100.0, 50.0}, {100.0, 50.0}},
        {"along the bottom border", {-5.0, 0.0}, {20.0, 0.0}, true, {0.0, 0.0}, {20.0, 0.0}},
        {"a point inside", {5.0, 5.0}, {5.0, 5.0}, true, {5.0, 5.0}, {5.0, 5.0}},
        {"a point outside", {-5.0, 5.0}, {-5.0, 5.0}, false, {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OdGePoint2d a;
        OdGePoint2d b;
        // The result must match visibility exactly. a and b are only checked when something was
        // visible.
        ASSERT_EQ(OdGeClip2d::clipSegment(kBox, c.start, c.end, a, b), c.visible);
        if (!c.visible)
            continue;
        EXPECT_TRUE(a.isEqualTo(c.clippedStart, OdGeTol(1e-12))) << a;
        EXPECT_TRUE(b.isEqualTo(c.clippedEnd, OdGeTol(1e-12))) << b;
    }
}

TEST(OdGeClip2d, UnboundedLines)
{
    OdGePoint2d entry;
    OdGePoint2d exit;
    // Entry and exit follow the direction of travel. Moving in −X from x = 500, the line enters at
    // x = 100 and leaves at x = 0. The direction's length does not matter for the points.
    ASSERT_TRUE(OdGeClip2d::clipLine(kBox, OdGePoint2d(500.0, 10.0), OdGeVector2d(-3.0, 0.0), entry, exit));
    EXPECT_TRUE(entry.isEqualTo(OdGePoint2d(100.0, 10.0))) << entry;
    EXPECT_TRUE(exit.isEqualTo(OdGePoint2d(0.0, 10.0))) << exit;

    EXPECT_FALSE(OdGeClip2d::clipLine(kBox, OdGePoint2d(0.0, 60.0), OdGeVector2d(1.0, 0.0), entry, exit));
    // A zero direction must give false even from a point inside the box.
    EXPECT_FALSE(OdGeClip2d::clipLine(kBox, OdGePoint2d(5.0, 5.0), OdGeVector2d(), entry, exit));

    // Touching a corner only: one point, entry == exit.
    ASSERT_TRUE(OdGeClip2d::clipLine(kBox, OdGePoint2d(90.0, 60.0), OdGeVector2d(1.0, -1.0), entry, exit));
    EXPECT_TRUE(entry.isEqualTo(exit));

    // clipParams narrows an existing parameter interval. Starting from (−∞, ∞) clips the whole
    // line.
    double t0 = -std::numeric_limits<double>::infinity();
    double t1 = std::numeric_limits<double>::infinity();
    ASSERT_TRUE(OdGeClip2d::clipParams(kBox, OdGePoint2d(0.0, 0.0), OdGeVector2d(2.0, 1.0), t0, t1));
    EXPECT_DOUBLE_EQ(t0, 0.0);
    // Along (0,0) + t(2,1), x reaches 100 and y reaches 50 both at t = 50. t0 stays at 0 because
    // both lower borders are met at t = 0.
    EXPECT_DOUBLE_EQ(t1, 50.0); // leaves through the top-right corner
    double u0 = 0.0;
    double u1 = 1.0;
    // A default-constructed box gives false here, even for the bounded interval 0..1.
    EXPECT_FALSE(OdGeClip2d::clipParams(OdGeExtents2d(), OdGePoint2d(), OdGeVector2d(1.0, 0.0), u0, u1));
}
