// Rendering: the primitives each kind of entity draws (counted in the SVG), colours at known spots
// of the picture (Y up, block transforms with rotation, scale and mirror, colour rules), fitting
// the extents into the picture, and the render command's files.
#include "ToolsTestSupport.h"

#include "McDemoBuilder.h"
#include "McRenderer.h"

#include "db/OdDbBlockTable.h"
#include "entities/OdDb2dPolyline.h"
#include "entities/OdDb3dPolyline.h"
#include "entities/OdDbEllipse.h"
#include "entities/OdDbFace.h"
#include "entities/OdDbLeader.h"
#include "entities/OdDbMInsertBlock.h"
#include "entities/OdDbSolid.h"
#include "entities/OdDbSpline.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace
{
using B = McDemoBuilder;
// A quarter turn in radians (pi / 2), used as the rotation of references; positive turns
// counterclockwise, as the spot cases below trace.
constexpr double kQuarterTurn = 1.57079632679489661923;
// Palette indices with the colours the spot cases expect: 1 red, 3 green and 5 blue; 7 is the
// foreground, black on a light background and white on a dark one.
constexpr OdUInt16 kRed = 1;
constexpr OdUInt16 kGreen = 3;
constexpr OdUInt16 kBlue = 5;
constexpr OdUInt16 kForeground = 7;

// Corners counterclockwise from the lower left (x, y); square(5, 5, 20) spans (5, 5)-(25, 25).
std::vector<OdGePoint2d> square(double x, double y, double side)
{
    return {OdGePoint2d(x, y), OdGePoint2d(x + side, y), OdGePoint2d(x + side, y + side), OdGePoint2d(x, y + side)};
}

// ---- primitives per entity kind, counted in the SVG ------------------------------------------------

struct PrimitiveCase
{
    // Case name, printed by PrintTo and used as the test's own name by the instantiation below, so
    // it must be unique and made only of letters, digits and underscores.
    const char* what;
    // Adds the case's entities to a fresh builder; the same builder feeds both the written file
    // and the in-process renderer.
    std::function<void(McDemoBuilder&)> build;
    int polylines; ///< lines, arcs, circles, outlines
    int paths;     ///< filled areas
    // text elements: texts and attribute values
    int texts;
};

// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os)
{
    *os << c.what;
}

class McRendererPrimitiveTest : public ::testing::TestWithParam<PrimitiveCase>
{
};

// Runs the render command on a written copy of the drawing and counts the SVG's elements by name.
// It then builds a renderer in process on the same database and expects its primitive count to
// match the sum, tying the in-process count to what the file holds.
TEST_P(McRendererPrimitiveTest, SvgHoldsOneElementPerPrimitive)
{
    QTemporaryDir dir;
    McDemoBuilder builder;
    GetParam().build(builder);
    const QString drawing = dir.filePath(QStringLiteral("drawing.mcd"));
    const QString picture = dir.filePath(QStringLiteral("picture.svg"));
    toolstest::writeDrawing(builder.database().get(), drawing);
    const toolstest::McellRun run = toolstest::runMcell({QStringLiteral("render"), drawing, QStringLiteral("-o"), picture});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QMap<QString, int> counts = toolstest::svgElementCounts(picture);
    ASSERT_FALSE(counts.isEmpty()) << "not an SVG file";
    // Exactly one rect, so no entity kind may be drawn as a rect; any extra one would break this
    // count.
    EXPECT_EQ(counts.value(QStringLiteral("rect")), 1) << "the background";
    EXPECT_EQ(counts.value(QStringLiteral("polyline")), GetParam().polylines);
    EXPECT_EQ(counts.value(QStringLiteral("path")), GetParam().paths);
    EXPECT_EQ(counts.value(QStringLiteral("text")), GetParam().texts);
    // No block id and default options; only the count is read here, not the picture.
    const McRenderer renderer(builder.database().get(), OdDbObjectId(), McRenderOptions());
    EXPECT_EQ(renderer.primitiveCount(), GetParam().polylines + GetParam().paths + GetParam().texts);
}

// BOX: a line and a circle, so its drawn extents are (0, 0)-(4, 3), plus an attribute definition.
// The grid case draws 12 polylines and no text, so the definition itself adds nothing to the
// picture; texts come only from the references' attributes.
void addBox(McDemoBuilder& builder)
{
    builder.defineBlock(L"BOX", OdGePoint3d::kOrigin,
                        {B::line(OdGePoint2d(0, 0), OdGePoint2d(4, 0)), B::circle(OdGePoint2d(2, 2), 1.0),
                         B::attributeDefinition(L"ID", L"Identifier", L"?", OdGePoint2d(0, -2), 1.0)});
}

/// BOX repeated in columns x rows, 10 apart.
void addBoxGrid(McDemoBuilder& builder, OdUInt16 columns, OdUInt16 rows)
{
    // BOX must exist before the lookup by name below.
    addBox(builder);
    // A grid reference made directly, not through the builder's insert, so it carries no
    // attributes; that is why the grid case counts no texts.
    OdDbMInsertBlockPtr grid = OdDbMInsertBlock::createObject();
    grid->setBlockTableRecord(OdDbBlockTable::cast(builder.database()->getBlockTableId().openObject())->getAt(L"BOX"));
    grid->setColumns(columns);
    grid->setRows(rows);
    grid->setColumnSpacing(10);
    grid->setRowSpacing(10);
    builder.addToModelSpace(grid.get());
}

// A cubic (degree 3) with four control points and the clamped knot vector of four 0s and four 1s:
// a single curve segment, expected as one polyline.
OdDbEntityPtr sampleSpline()
{
    OdDbSplinePtr spline = OdDbSpline::createObject();
    OdGePoint3dArray points;
    for (const OdGePoint3d& point : {OdGePoint3d(0, 0, 0), OdGePoint3d(2, 4, 0), OdGePoint3d(5, 5, 0), OdGePoint3d(8, 1, 0)})
        points.append(point);
    OdArray<double> knots;
    for (double knot : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        knots.append(knot);
    spline->setNurbsData(3, points, knots);
    return OdDbEntityPtr(spline);
}

// Each row: name, entities to build, then the expected polyline, path and text elements.
const PrimitiveCase kPrimitiveCases[] = {
    {"Line", [](McDemoBuilder& b) { b.addToModelSpace(B::line(OdGePoint2d(0, 0), OdGePoint2d(10, 5)).get()); }, 1, 0, 0},
    {"Circle", [](McDemoBuilder& b) { b.addToModelSpace(B::circle(OdGePoint2d(0, 0), 3).get()); }, 1, 0, 0},
    {"Arc", [](McDemoBuilder& b) { b.addToModelSpace(B::arc(OdGePoint2d(0, 0), 3, 0, 2).get()); }, 1, 0, 0},
    {"Ellipse",
     [](McDemoBuilder& b) {
         OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
         ellipse->set(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d(4, 0, 0), 0.5);
         b.addToModelSpace(ellipse.get());
     },
     1, 0, 0},
    {"ClosedPolyline", [](McDemoBuilder& b) { b.addToModelSpace(B::polyline(square(0, 0, 5), true).get()); }, 1, 0, 0},
    {"PolylineWithABulge",
     [](McDemoBuilder& b) {
         // The bulge of 1.0 makes the first segment a half circle and 0.0 keeps the second
         // straight; the case expects two polylines for the two segments.
         b.addToModelSpace(
             B::polyline({OdGePoint2d(0, 0), OdGePoint2d(5, 0), OdGePoint2d(5, 5)}, false, B::kByLayer, {1.0, 0.0}).get());
     },
     2, 0, 0},
    {"SolidHatch", [](McDemoBuilder& b) { b.addToModelSpace(B::solidHatch(square(0, 0, 5)).get()); }, 0, 1, 0},
    {"Text", [](McDemoBuilder& b) { b.addToModelSpace(B::text(OdGePoint2d(0, 0), 2.5, L"hello").get()); }, 0, 0, 1},
    {"ReferenceDrawsItsBlockAndAttributes",
     [](McDemoBuilder& b) {
         addBox(b);
         // Line and circle of BOX plus the attribute value A1: 2 polylines and 1 text; the quarter
         // turn must not change the counts.
         b.insert(L"BOX", {OdGePoint3d(10, 10, 0), kQuarterTurn}, {{L"ID", L"A1"}});
     },
     2, 0, 1},
    {"NestedReferences",
     [](McDemoBuilder& b) {
         addBox(b);
         // Counts: PAIR's circle plus line and circle for each of the two BOX references gives 5
         // polylines; the 2 texts are one attribute value per BOX reference, the mirrored one
         // included.
         b.defineBlock(L"PAIR", OdGePoint3d::kOrigin, {B::circle(OdGePoint2d(0, 0), 9)});
         b.insertInto(L"PAIR", L"BOX", {OdGePoint3d(0, 0, 0)});
         b.insertInto(L"PAIR", L"BOX", {OdGePoint3d(20, 0, 0), 0.0, OdGeScale3d(-1, 1, 1)});
         b.insert(L"PAIR", {OdGePoint3d(5, 5, 0)});
     },
     5, 0, 2},
    {"Spline", [](McDemoBuilder& b) { b.addToModelSpace(sampleSpline().get()); }, 1, 0, 0},
    {"Face",
     [](McDemoBuilder& b) {
         // Four corners in outline order; a face is expected as one outline, not a filled area.
         OdDbFacePtr face(new OdDbFace(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(4, 3, 0), OdGePoint3d(0, 3, 0)),
                          kOdRxObjAttach);
         b.addToModelSpace(face.get());
     },
     1, 0, 0},
    {"Solid",
     [](McDemoBuilder& b) {
         // The corners are in the SOLID order, where the third and fourth corners are swapped
         // relative to the outline, so this is the 4 x 3 rectangle. A solid is expected as one
         // filled path.
         OdDbSolidPtr solid(new OdDbSolid(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(0, 3, 0), OdGePoint3d(4, 3, 0)),
                            kOdRxObjAttach);
         b.addToModelSpace(solid.get());
     },
     0, 1, 0},
    {"OldStylePolylineWithABulge",
     [](McDemoBuilder& b) {
         OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
         // The bulge sits on the first vertex, so only the first segment is an arc; the expected
         // counts match the lightweight polyline case.
         polyline->appendVertex(OdGePoint2d(0, 0), 1.0);
         polyline->appendVertex(OdGePoint2d(5, 0));
         polyline->appendVertex(OdGePoint2d(5, 5));
         b.addToModelSpace(polyline.get());
     },
     2, 0, 0},
    {"ThreeDPolyline",
     [](McDemoBuilder& b) {
         OdDb3dPolylinePtr polyline = OdDb3dPolyline::createObject();
         // The z values differ per vertex; the case expects a single polyline regardless.
         polyline->appendVertex(OdGePoint3d(0, 0, 0));
         polyline->appendVertex(OdGePoint3d(5, 0, 1));
         polyline->appendVertex(OdGePoint3d(5, 5, 2));
         b.addToModelSpace(polyline.get());
     },
     1, 0, 0},
    {"Leader",
     [](McDemoBuilder& b) {
         // Expected as one polyline through the vertices and one filled area.
         OdDbLeaderPtr leader = OdDbLeader::createObject();
         leader->appendVertex(OdGePoint3d(0, 0, 0));
         leader->appendVertex(OdGePoint3d(3, 3, 0));
         leader->appendVertex(OdGePoint3d(6, 3, 0));
         b.addToModelSpace(leader.get());
     },
     1, 1, 0},
    {"GridReferenceDrawsItsBlockPerCell", [](McDemoBuilder& b) { addBoxGrid(b, 3, 2); }, 12, 0, 0},
    {"InvisibleEntityDrawsNothing",
     [](McDemoBuilder& b) {
         // The invisible line must be skipped; only the circle is counted.
         OdDbEntityPtr line = B::line(OdGePoint2d(0, 0), OdGePoint2d(1, 1));
         line->setVisibility(OdDb::kInvisible);
         b.addToModelSpace(line.get());
         b.addToModelSpace(B::circle(OdGePoint2d(0, 0), 1).get());
     },
     1, 0, 0},
};

// Names each instance after its case's what field.
INSTANTIATE_TEST_SUITE_P(Kinds, McRendererPrimitiveTest, ::testing::ValuesIn(kPrimitiveCases),
                         [](const ::testing::TestParamInfo<PrimitiveCase>& info) { return std::string(info.param.what); });
// ---- colours at known spots ---------------------------------------------------------------------

/// The frame (0, 0)-(100, 100) in palette colour 8 fills a 200 x 200 picture without margin:
/// world (x, y) is pixel (2x, 200 - 2y).
struct SpotCase
{
    const char* what;
    std::function<void(McDemoBuilder&)> build;
    // Must lie inside the frame and away from any outline, so that only fills decide the pixel's
    // colour.
    OdGePoint2d spot; ///< world point sampled
    QColor expected;
    // Colour of the picture's background; also decides whether the foreground colour is drawn
    // black or white.
    QColor background = Qt::white;
};

void PrintTo(const SpotCase& c, std::ostream* os)
{
    *os << c.what;
}

class McRendererSpotTest : public ::testing::TestWithParam<SpotCase>
{
};

/// Block SQ: a 10 x 10 square filled "by block", base point at its lower left corner.
void addSquareBlock(McDemoBuilder& builder)
{
    // The base point at the lower left means the insertion point is the square's corner, which the
    // spot cases' arithmetic relies on.
    builder.defineBlock(L"SQ", OdGePoint3d::kOrigin, {B::solidHatch(square(0, 0, 10))});
}

// The frame from the struct's comment pins the extents to exactly (0, 0)-(100, 100), so with 200 x
// 200 and no margin the scale is 2 and y is flipped. The test checks both the renderer's mapping
// and the sampled colour; (15, 15) becomes pixel (30, 170).
TEST_P(McRendererSpotTest, PixelHasTheExpectedColour)
{
    McDemoBuilder builder;
    builder.addToModelSpace(B::polyline(square(0, 0, 100), true, 8).get());
    GetParam().build(builder);
    McRenderOptions options;
    options.width = 200;
    options.height = 200;
    options.margin = 0;
    options.background = GetParam().background;
    const McRenderer renderer(builder.database().get(), OdDbObjectId(), options);
    // If anything in a case reached outside the frame, the extents would grow and every pixel
    // position below would shift, so this is asserted first.
    ASSERT_EQ(renderer.extents(), QRectF(0, 0, 100, 100));
    const QImage image = renderer.toImage();
    // Casts truncate; the spots use whole numbers or halves that double to whole pixels.
    const QPoint pixel(static_cast<int>(2 * GetParam().spot.x), static_cast<int>(200 - 2 * GetParam().spot.y));
    EXPECT_EQ(renderer.worldToDevice().map(QPointF(GetParam().spot.x, GetParam().spot.y)).toPoint(), pixel);
    // name() compares #rrggbb only, so alpha plays no part.
    EXPECT_EQ(image.pixelColor(pixel).name(), GetParam().expected.name()) << "at pixel " << pixel.x() << ", " << pixel.y();
}

const SpotCase kSpotCases[] = {
    {"FilledAreaLowerLeftIsAtTheBottom", [](McDemoBuilder& b) { b.addToModelSpace(B::solidHatch(square(5, 5, 20), kRed).get()); },
     OdGePoint2d(15, 15), Qt::red},
    {"UpperHalfIsEmpty", [](McDemoBuilder& b) { b.addToModelSpace(B::solidHatch(square(5, 5, 20), kRed).get()); },
     OdGePoint2d(15, 85), Qt::white},
    {"RotatedReference",
     [](McDemoBuilder& b) {
         addSquareBlock(b);
         // SQ turned a quarter about (50, 20) lands at x in [40, 50], y in [20, 30]; (45, 25) lies
         // inside it, and (55, 25), where the unturned square would be, must stay white in the
         // next case.
         b.insert(L"SQ", {OdGePoint3d(50, 20, 0), kQuarterTurn}, {}, kGreen);
     },
     OdGePoint2d(45, 25), Qt::green},
    {"RotatedReferenceLeavesItsOriginalPlace",
     [](McDemoBuilder& b) {
         addSquareBlock(b);
         b.insert(L"SQ", {OdGePoint3d(50, 20, 0), kQuarterTurn}, {}, kGreen);
     },
     OdGePoint2d(55, 25), Qt::white},
    {"MirroredReference",
     [](McDemoBuilder& b) {
         addSquareBlock(b);
         // The x scale of -1 mirrors SQ to x in [40, 50], y in [50, 60], so (45, 55) is inside and
         // (55, 55) is not.
         b.insert(L"SQ", {OdGePoint3d(50, 50, 0), 0.0, OdGeScale3d(-1, 1, 1)}, {}, kBlue);
     },
     OdGePoint2d(45, 55), Qt::blue},
    {"MirroredReferenceLeavesItsOriginalPlace",
     [](McDemoBuilder& b) {
         addSquareBlock(b);
         b.insert(L"SQ", {OdGePoint3d(50, 50, 0), 0.0, OdGeScale3d(-1, 1, 1)}, {}, kBlue);
     },
     OdGePoint2d(55, 55), Qt::white},
    {"ScaledReference",
     [](McDemoBuilder& b) {
         addSquareBlock(b);
         // Scale 2 at (10, 60) gives x in [10, 30], y in [60, 80]; (28, 78) lies near the far
         // corner that only the scaling reaches.
         b.insert(L"SQ", {OdGePoint3d(10, 60, 0), 0.0, OdGeScale3d(2, 2, 1)}, {}, kRed);
     },
     OdGePoint2d(28, 78), Qt::red},
    {"NestedReferencesCompose",
     [](McDemoBuilder& b) {
         // The green given to the OUTER reference is the colour expected on the nested square's
         // fill.
         addSquareBlock(b);
         b.defineBlock(L"OUTER", OdGePoint3d::kOrigin, {});
         b.insertInto(L"OUTER", L"SQ", {OdGePoint3d(10, 0, 0)});
         // OUTER turned a quarter about (70, 30): SQ lands at x in [60, 70], y in [40, 50].
         b.insert(L"OUTER", {OdGePoint3d(70, 30, 0), kQuarterTurn}, {}, kGreen);
     },
     OdGePoint2d(65, 45), Qt::green},
    {"TrueColour",
     [](McDemoBuilder& b) {
         OdDbEntityPtr area = B::solidHatch(square(40, 40, 20));
         // A true colour set directly must come out with exactly these RGB values.
         area->setColor(OdCmColor::fromRGB(10, 120, 200));
         b.addToModelSpace(area.get());
     },
     OdGePoint2d(50, 50), QColor(10, 120, 200)},
    {"PaletteColour",
     [](McDemoBuilder& b) { b.addToModelSpace(B::solidHatch(square(40, 40, 20), 30).get()); }, OdGePoint2d(50, 50),
     QColor(static_cast<QRgb>(OdCmEntityColor::lookUpRGB(30)))},
    {"ForegroundIsBlackOnLight",
     [](McDemoBuilder& b) { b.addToModelSpace(B::solidHatch(square(40, 40, 20), kForeground).get()); },
     OdGePoint2d(50, 50), Qt::black},
    {"ForegroundIsWhiteOnDark",
     [](McDemoBuilder& b) { b.addToModelSpace(B::solidHatch(square(40, 40, 20), B::kByLayer).get()); },
     OdGePoint2d(50, 50), Qt::white, QColor(20, 20, 20)},
    {"DarkBackground", [](McDemoBuilder&) {}, OdGePoint2d(50, 50), QColor(20, 20, 20), QColor(20, 20, 20)},
};

INSTANTIATE_TEST_SUITE_P(Spots, McRendererSpotTest, ::testing::ValuesIn(kSpotCases),
                         [](const ::testing::TestParamInfo<SpotCase>& info) { return std::string(info.param.what); });

// ---- fitting ------------------------------------------------------------------------------------

TEST(McRendererFitTest, ExtentsFillTheWidthLessTheMarginAndSetTheHeight)
{
    // Only the width is given, so the height is derived. The extents are 100 x 50, and 400 less
    // two margins of 20 leaves 360, a scale of 3.6. The height is then 50 x 3.6 + 40 = 220. (10,
    // 20) maps to (20, 220 - 20), and (110, 70) to (20 + 360, 200 - 180).
    McDemoBuilder builder;
    builder.addToModelSpace(B::polyline({OdGePoint2d(10, 20), OdGePoint2d(110, 20), OdGePoint2d(110, 70)}, false).get());
    McRenderOptions options;
    options.width = 400;
    options.margin = 20;
    const McRenderer renderer(builder.database().get(), OdDbObjectId(), options);
    EXPECT_EQ(renderer.extents(), QRectF(10, 20, 100, 50));
    EXPECT_EQ(renderer.size(), QSize(400, 220));
    EXPECT_EQ(renderer.worldToDevice().map(QPointF(10, 20)), QPointF(20, 200));
    EXPECT_EQ(renderer.worldToDevice().map(QPointF(110, 70)), QPointF(380, 20));
}

TEST(McRendererFitTest, ExtentsCoverEveryCellOfAGridReference)
{
    // Three columns 10 apart put the last cell at x = 20, so x ends at 20 + 4 = 24. Two rows put
    // the last at y = 10, so y ends at 10 + 3 = 13.
    McDemoBuilder builder;
    addBoxGrid(builder, 3, 2);
    const McRenderer renderer(builder.database().get(), OdDbObjectId(), McRenderOptions());
    EXPECT_EQ(renderer.extents(), QRectF(0, 0, 24, 13)) << "BOX spans (0, 0)-(4, 3); the cells are 10 apart";
}

TEST(McRendererFitTest, GivenSizeCentresTheDrawing)
{
    // 300 x 100 less margins of 10 leaves 280 x 80; the smaller scale, 8, makes the square 80 x
    // 80. It is centred across, (300 - 80) / 2 = 110 to 190, and fills the height from pixel row
    // 90 up to 10.
    McDemoBuilder builder;
    builder.addToModelSpace(B::polyline(square(0, 0, 10), true).get());
    McRenderOptions options;
    options.width = 300;
    options.height = 100;
    options.margin = 10;
    const McRenderer renderer(builder.database().get(), OdDbObjectId(), options);
    EXPECT_EQ(renderer.size(), QSize(300, 100));
    EXPECT_EQ(renderer.worldToDevice().map(QPointF(0, 0)), QPointF(110, 90));
    EXPECT_EQ(renderer.worldToDevice().map(QPointF(10, 10)), QPointF(190, 10));
}

TEST(McRendererFitTest, TextCountsWithItsFontBox)
{
    McDemoBuilder builder;
    // Text of height 10. QRectF's bottom is the larger y, the top of the text in world Y-up, and
    // its top is the smaller y, below the baseline.
    builder.addToModelSpace(B::text(OdGePoint2d(0, 0), 10.0, L"WIDE TEXT").get());
    const McRenderer renderer(builder.database().get(), OdDbObjectId(), McRenderOptions());
    EXPECT_NEAR(renderer.extents().bottom(), 13.0, 3.0) << "above the cap height by the ascent";
    EXPECT_LT(renderer.extents().top(), 0.0) << "the descent";
    EXPECT_GT(renderer.extents().width(), 60.0) << "nine characters, most wider than half the height";
}

TEST(McRendererFitTest, EmptyDrawingGivesABackgroundPicture)
{
    McDemoBuilder builder;
    McRenderOptions options;
    options.width = 40;
    // With nothing to fit, the test expects width 40 to give a height of 30, and the centre pixel
    // to show the background.
    const McRenderer renderer(builder.database().get(), OdDbObjectId(), options);
    EXPECT_EQ(renderer.primitiveCount(), 0);
    EXPECT_EQ(renderer.size(), QSize(40, 30));
    const QImage image = renderer.toImage();
    EXPECT_EQ(image.pixelColor(20, 15), QColor(Qt::white));
}

// ---- the render command's files -----------------------------------------------------------------

TEST(McRenderCommandTest, PngHasTheAskedSizeAndOnlyTheNamedBlock)
{
    QTemporaryDir dir;
    // SQ is defined but never placed. Model space holds a blue square at (0, 0)-(10, 10) and a RED
    // reference whose red square spans (20, 0)-(30, 10).
    McDemoBuilder builder;
    addSquareBlock(builder);
    builder.defineBlock(L"RED", OdGePoint3d::kOrigin, {B::solidHatch(square(0, 0, 10), kRed)});
    builder.addToModelSpace(B::solidHatch(square(0, 0, 10), kBlue).get());
    builder.insert(L"RED", {OdGePoint3d(20, 0, 0)});
    const QString drawing = dir.filePath(QStringLiteral("drawing.mcd"));
    toolstest::writeDrawing(builder.database().get(), drawing);

    struct Render
    {
        QStringList extra;
        QColor centre;
    };
    // Without --block, the centre pixel maps to world x = 15, the gap between the two squares, so
    // it is white. With --block RED, the red square alone fills the picture, so the centre is red.
    for (const Render& render : {Render{{}, Qt::white}, Render{{QStringLiteral("--block"), QStringLiteral("RED")}, Qt::red}})
    {
        // Both runs write the same file; the second overwrites the first before it is read.
        const QString picture = dir.filePath(QStringLiteral("picture.png"));
        // The width and height are given in both option spellings, as a separate value and with
        // '='.
        const toolstest::McellRun run = toolstest::runMcell(QStringList{QStringLiteral("render"), drawing, QStringLiteral("-o"),
                                                                        picture, QStringLiteral("--width"), QStringLiteral("90"),
                                                                        QStringLiteral("--height=60")} +
                                                            render.extra);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage image(picture);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(90, 60));
        EXPECT_EQ(image.pixelColor(45, 30).name(), render.centre.name()) << render.extra.join(' ').toStdString();
        bool blue = false;
        // A scan of every pixel: the blue square may appear only when model space is rendered.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                blue = blue || image.pixelColor(x, y) == QColor(Qt::blue);
        EXPECT_EQ(blue, render.extra.isEmpty()) << "model space shows its blue square, the block alone does not";
    }
}

TEST(McRenderCommandTest, SvgHoldsTheDrawingTexts)
{
    QTemporaryDir dir;
    McDemoBuilder builder;
    builder.defineBlock(L"TAG", OdGePoint3d::kOrigin,
                        {B::circle(OdGePoint2d(0, 0), 3), B::attributeDefinition(L"NO", L"Number", L"0", OdGePoint2d(-1, -1), 2)});
    builder.insert(L"TAG", {OdGePoint3d(0, 0, 0)}, {{L"NO", L"17"}});
    builder.insert(L"TAG", {OdGePoint3d(10, 0, 0)});
    // The ampersand and angle brackets must survive SVG escaping; svgTexts reads the file with an
    // XML reader, which undoes the escaping.
    builder.addToModelSpace(B::text(OdGePoint2d(0, -10), 2, L"Title & <more>").get());
    const QString drawing = dir.filePath(QStringLiteral("drawing.mcd"));
    const QString picture = dir.filePath(QStringLiteral("picture.svg"));
    toolstest::writeDrawing(builder.database().get(), drawing);
    const toolstest::McellRun run = toolstest::runMcell({QStringLiteral("render"), drawing, QStringLiteral("-o"), picture});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Document order: the two references' attribute values in insertion order, then the
    // model-space text.
    EXPECT_EQ(toolstest::svgTexts(picture), (QStringList{QStringLiteral("17"), QStringLiteral("0"), QStringLiteral("Title & <more>")}));
}
} // namespace
