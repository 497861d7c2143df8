// Explosion of multilines (into the lines of their elements) and polylines (into lines and arcs
// that run the same way), and of the other kinds that explode.
#include "EntitySamples.h"

#include "db/OdDbDwgClassTypes.h"
#include "entities/OdDbMInsertBlock.h"

#include <gtest/gtest.h>

using namespace entitysamples;

namespace
{
// One expected piece of an explosion: its class, its start and end points, and the point at its
// middle parameter, which tells an arc from a line and shows which way an arc runs.
struct Piece
{
    // A function rather than a class pointer; it is called when the piece's isA() is compared.
    const OdRxClass* (*cls)();
    OdGePoint3d start;
    OdGePoint3d end;
    /// A point in the middle of the piece's parameter range.
    OdGePoint3d middle;
};

const OdRxClass* lineClass()
{
    return OdDbLine::desc();
}
const OdRxClass* arcClass()
{
    return OdDbArc::desc();
}

// For a line the middle parameter gives the midpoint, computed here as start + (end − start) ×
// 0.5.
Piece straight(const OdGePoint3d& start, const OdGePoint3d& end)
{
    return {lineClass, start, end, start + (end - start) * 0.5};
}

// Vertices (0,0), (10,0) and (10,10), with the bulge on the first segment only; closing adds a
// third segment from (10,10) back to (0,0).
OdDbEntityPtr polylineWith(double bulge, bool closed)
{
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    polyline->addVertexAt(0, OdGePoint2d(0, 0), bulge);
    polyline->addVertexAt(1, OdGePoint2d(10, 0));
    polyline->addVertexAt(2, OdGePoint2d(10, 10));
    polyline->setClosed(closed);
    polyline->setLayer(L"Walls");
    return OdDbEntityPtr(polyline);
}
} // namespace

TEST(EntityExplodeTest, PiecesComeInOrderWithTheirGeometryAndProperties)
{
    struct Case
    {
        Kind kind;
        std::vector<Piece> pieces;
    };
    // Bulge 1 on (0,0)→(10,0) is a half circle of radius 5 about (5,0), counter-clockwise, so it
    // passes (5,−5). Bulge −1 runs clockwise through (5,5); the arc piece runs counter-clockwise
    // instead, so it starts at (10,0) and ends at (0,0). Multiline pieces list all segments of one
    // element before the next element's.
    const Case cases[] = {
        {{"mline, zero justification: each element, segment by segment", [] { return mline(); }},
         {straight({0, 0.5, 0}, {9.5, 0.5, 0}), straight({9.5, 0.5, 0}, {9.5, 10, 0}),
          straight({0, -0.5, 0}, {10.5, -0.5, 0}), straight({10.5, -0.5, 0}, {10.5, 10, 0})}},
        {{"mline, top justification, scale 2", [] { return mline(Mline::kTop, 2.0); }},
         {straight({0, 0, 0}, {10, 0, 0}), straight({10, 0, 0}, {10, 10, 0}), straight({0, -2, 0}, {12, -2, 0}),
          straight({12, -2, 0}, {12, 10, 0})}},
        {{"polyline with a counter-clockwise arc, closed", [] { return polylineWith(1.0, true); }},
         {{arcClass, {0, 0, 0}, {10, 0, 0}, {5, -5, 0}}, straight({10, 0, 0}, {10, 10, 0}),
          straight({10, 10, 0}, {0, 0, 0})}},
        {{"polyline with a clockwise arc: the arc runs counter-clockwise from its end", [] { return polylineWith(-1.0, false); }},
         {{arcClass, {10, 0, 0}, {0, 0, 0}, {5, 5, 0}}, straight({10, 0, 0}, {10, 10, 0})}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind.name);
        OdDbEntityPtr entity = c.kind.make();
        // Set on the entity so the loop can check that every piece takes the layer over.
        entity->setLayer(L"Walls");
        OdRxObjectPtrArray pieces;
        ASSERT_EQ(entity->explode(pieces), eOk);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (unsigned int i = 0; i < pieces.size(); ++i)
        {
            SCOPED_TRACE(i);
            const Piece& expected = c.pieces[i];
            ASSERT_EQ(pieces[i]->isA(), expected.cls());
            OdDbCurvePtr curve = OdDbCurve::cast(pieces[i].get());
            OdGePoint3d start, end, middle;
            double from = 0.0, to = 0.0;
            curve->getStartPoint(start);
            curve->getEndPoint(end);
            curve->getStartParam(from);
            curve->getEndParam(to);
            // The middle of the parameter range rather than the chord midpoint, so an arc's middle
            // lies on the arc and shows its direction.
            curve->getPointAtParam(0.5 * (from + to), middle);
            EXPECT_TRUE(start.isEqualTo(expected.start, OdGeTol(1e-9))) << start.x << ", " << start.y;
            EXPECT_TRUE(end.isEqualTo(expected.end, OdGeTol(1e-9))) << end.x << ", " << end.y;
            EXPECT_TRUE(middle.isEqualTo(expected.middle, OdGeTol(1e-9))) << middle.x << ", " << middle.y;
            EXPECT_EQ(curve->layer(), L"Walls");
            EXPECT_TRUE(curve->objectId().isNull()) << "exploded pieces are not database-resident";
        }
    }
}

TEST(EntityExplodeTest, HatchesExplodeIntoTheirBoundariesAndDimensionsIntoLinesArcsAndArrows)
{
    struct Case
    {
        Kind kind;
        std::size_t pieces;
    };
    // Only piece counts are checked here; each case's name says what its count is made of.
    const Case cases[] = {
        {{"hatch: one closed polyline per loop", [] { return hatch(); }}, 2},
        {{"aligned dimension: two extension lines, the dimension line, two arrows", [] { return alignedDimension(); }}, 5},
        {{"angular dimension: two extension lines, the arc, two arrows", [] { return angularDimension(); }}, 5},
        {{"face: a line per visible edge", [] { return face(); }}, 3},
        {{"solid: its outline as four lines", [] { return solid(); }}, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind.name);
        OdRxObjectPtrArray pieces;
        ASSERT_EQ(c.kind.make()->explode(pieces), eOk);
        EXPECT_EQ(pieces.size(), c.pieces);
    }
}

// The multiline's type number must map both ways, 19 must give the line class, and a number with
// no class gives null.
TEST(EntityExplodeTest, DwgObjectType47IsTheMultiline)
{
    EXPECT_EQ(odrxGetClassForDwgType(47), OdDbMline::desc());
    EXPECT_EQ(odrxGetDwgTypeForClass(OdDbMline::desc()), 47);
    EXPECT_EQ(odrxGetClassForDwgType(19), OdDbLine::desc());
    EXPECT_EQ(odrxGetClassForDwgType(9999), nullptr);
}

TEST(EntityExplodeTest, TheFormatsDwgObjectTypesNameTheEntityKinds)
{
    // Each pair is checked in both directions, so one number naming two classes or one class with
    // two numbers fails.
    const std::pair<int, const OdRxClass*> types[] = {
        {8, OdDbMInsertBlock::desc()}, {15, OdDb2dPolyline::desc()}, {16, OdDb3dPolyline::desc()},
        {28, OdDbFace::desc()},        {31, OdDbSolid::desc()},      {36, OdDbSpline::desc()},
        {45, OdDbLeader::desc()},
    };
    for (const auto& type : types)
    {
        EXPECT_EQ(odrxGetClassForDwgType(type.first), type.second) << type.first;
        EXPECT_EQ(odrxGetDwgTypeForClass(type.second), type.first) << type.first;
    }
}
