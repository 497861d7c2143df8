// The recording viewport drawing: primitives in world coordinates under pushed model transforms,
// each with the traits in force when it was drawn, and the configured view.
#include "ge/OdGeMatrix3d.h"
#include "gi/OdGiRecordingViewportDraw.h"

#include <gtest/gtest.h>

namespace
{
using Kind = OdGiRecordingViewportDraw::Primitive::Kind;

// In each case a circle and a polygon are drawn under the pushed model transform and a polyline
// after the pop. All three must be recorded in world coordinates.
TEST(RecordingViewportDrawTest, PrimitivesAreRecordedInWorldCoordinates)
{
    struct Case
    {
        const char* name;
        OdGeMatrix3d transform;
        OdGePoint3d center;
        double radius;
    };
    const Case cases[] = {
        {"no transform", OdGeMatrix3d(), OdGePoint3d(1, 0, 0), 2.0},
        {"moved", OdGeMatrix3d::translation(OdGeVector3d(5, 5, 0)), OdGePoint3d(6, 5, 0), 2.0},
        {"scaled", OdGeMatrix3d::scaling(3.0), OdGePoint3d(3, 0, 0), 6.0},
    };
    for (const Case& one : cases)
    {
        SCOPED_TRACE(one.name);
        OdGiRecordingViewportDraw draw;
        // The identity case pushes nothing, so each pop below is paired only with a push.
        const bool pushed = !one.transform.isEqualTo(OdGeMatrix3d());
        if (pushed)
            draw.geometry().pushModelTransform(one.transform);
        draw.geometry().circle(OdGePoint3d(1, 0, 0), 2.0, OdGeVector3d::kZAxis);
        const OdGePoint3d square[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        draw.geometry().polygon(3, square);
        if (pushed)
            draw.geometry().popModelTransform();
        draw.geometry().polyline(2, square);

        ASSERT_EQ(draw.primitives().size(), 3u);
        const auto& circle = draw.primitives()[0];
        EXPECT_TRUE(circle.center.isEqualTo(one.center));
        // Scaling by 3 moves the center (1, 0, 0) to (3, 0, 0) and the radius 2 to 6.
        EXPECT_DOUBLE_EQ(circle.radius, one.radius);
        OdGePoint3d corner = square[2];
        EXPECT_TRUE(draw.primitives()[1].points[2].isEqualTo(corner.transformBy(one.transform)));
        // The polyline drawn after the pop keeps its model coordinates.
        EXPECT_TRUE(draw.primitives()[2].points[1].isEqualTo(square[1])); // after the pop
        EXPECT_EQ(draw.count(Kind::kPolygon), 1u);
    }
}

TEST(RecordingViewportDrawTest, TraitsAndViewAreThoseSet)
{
    OdGiRecordingViewportDraw draw;
    OdGiSubEntityTraits& traits = draw.subEntityTraits();
    traits.setTrueColor(OdCmEntityColor(127, 127, 127));
    traits.setFillType(kOdGiFillAlways);
    traits.setTransparency(OdCmTransparency(255));
    traits.setLineWeight(0);
    traits.setNoMaterial();
    const OdGePoint3d points[] = {{0, 0, 0}, {1, 1, 0}};
    draw.geometry().polyline(2, points);
    traits.setColor(2);
    draw.geometry().polyline(2, points);

    // Each primitive keeps a copy of the traits in force when it was drawn. The later setColor(2)
    // therefore changes only the second primitive.
    const auto& first = draw.primitives()[0].traits;
    EXPECT_EQ(first.color, OdCmEntityColor(127, 127, 127));
    EXPECT_EQ(first.fillType, kOdGiFillAlways);
    // A transparency of 255 counts as solid.
    EXPECT_TRUE(first.transparency.isSolid());
    EXPECT_TRUE(first.noMaterial);
    EXPECT_EQ(draw.primitives()[1].traits.color.colorIndex(), 2);

    draw.setPixelsPerUnit(4.0, 8.0);
    draw.setViewDir(OdGeVector3d(1, 0, 0));
    draw.setCameraUpVector(OdGeVector3d(0, 0, 1));
    OdGePoint2d density;
    // The pixel density and the view settings are read back through viewport(). clear then drops
    // every recorded primitive.
    draw.viewport().getNumPixelsInUnitSquare(OdGePoint3d(), density);
    EXPECT_EQ(density.x, 4.0);
    EXPECT_EQ(density.y, 8.0);
    EXPECT_EQ(draw.viewport().viewDir(), OdGeVector3d(1, 0, 0));
    EXPECT_EQ(draw.viewport().getCameraUpVector(), OdGeVector3d(0, 0, 1));
    draw.clear();
    EXPECT_TRUE(draw.primitives().empty());
}
} // namespace
