// Binary (native file) and DXF round trips of every entity kind, and DXF written by other programs.
#include "DxfRecord.h"
#include "EntitySamples.h"

#include "db/OdDbDatabase.h"
#include "io/OdMemoryStream.h"

#include <gtest/gtest.h>

#include <charconv>
#include <sstream>

using namespace entitysamples;

namespace
{
// The entity's record, and for old-style polylines the VERTEX records that follow it.
std::string dxfText(const OdDbEntity* entity)
{
    std::string text = mctest::DxfRecord::of(entity, entity->database()).text();
    // Vertex polylines write their vertices apart from the polyline record: each becomes a VERTEX
    // record, its type written first, appended after the polyline's text.
    if (const OdDbVertexPolyline* polyline = OdDbVertexPolyline::cast(entity).get())
        for (unsigned int i = 0; i < polyline->numVertices(); ++i)
            text += mctest::DxfRecord::written(entity->database(), [&](OdDbDxfFiler* filer) {
                        filer->wrString(0, L"VERTEX");
                        polyline->dxfOutVertex(filer, i);
                    }).text();
    return text;
}

// Splits at newlines; a last line without a newline is still kept.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

/// The same items: texts equal, numbers within a relative 1e-12 (angles travel as degrees).
void expectSameItems(const std::string& expected, const std::string& actual)
{
    // Lines are paired by position, so group codes and values must come in the same order and
    // number.
    const std::vector<std::string> a = lines(expected);
    const std::vector<std::string> b = lines(actual);
    ASSERT_EQ(a.size(), b.size()) << expected << "\n---\n" << actual;
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] == b[i])
            continue;
        // A line that differs must start with a number in both texts; otherwise the texts
        // themselves differ and the assertion fails.
        double x = 0.0, y = 0.0;
        const auto rx = std::from_chars(a[i].data(), a[i].data() + a[i].size(), x);
        const auto ry = std::from_chars(b[i].data(), b[i].data() + b[i].size(), y);
        ASSERT_TRUE(rx.ec == std::errc() && ry.ec == std::errc()) << "line " << i << ": " << a[i] << " / " << b[i];
        // Relative above magnitude 1 and absolute below it: for x = 250 the tolerance is 2.5e-10,
        // for x = 0.01 it is 1e-12. This absorbs the rounding of angles turned into degrees and
        // back.
        EXPECT_NEAR(x, y, 1e-12 * std::max(1.0, std::fabs(x))) << "line " << i;
    }
}

OdDbEntityPtr readDxf(const std::string& text, const OdRxClass* cls, OdResult& result)
{
    // A blank object of the requested class; the record is read into it without a database.
    OdDbEntityPtr entity = OdDbEntity::cast(cls->create().get());
    result = mctest::DxfRecord(text).readInto(entity, nullptr);
    // For vertex polylines a second reader walks the records of the same text and passes each to
    // dxfInVertex, stopping at the first result other than eOk.
    if (OdDbVertexPolyline* polyline = OdDbVertexPolyline::cast(entity).get())
        for (mctest::DxfRecordReader records(text, nullptr); result == eOk && records.next();)
            result = polyline->dxfInVertex(&records.filer());
    return entity;
}

// The shared sample kinds, plus variants that set less common fields: a tilted normal, vertex
// widths, elevation with a downward normal, fit data, a spline frame vertex and dimension text.
// Every kind is then given a layer and a colour, so those common fields are checked too.
std::vector<Kind> filedKinds()
{
    std::vector<Kind> kinds = allKinds();
    kinds.push_back({"tiltedArc", [] { return arc(1.0, 4.0, OdGeVector3d(0, 1, 1)); }});
    kinds.push_back({"styledPolyline", [] {
                         OdDbEntityPtr entity = polyline(true);
                         OdDbPolylinePtr polyline = OdDbPolyline::cast(entity.get());
                         polyline->setWidthsAt(1, 0.5, 1.0);
                         polyline->setElevation(2.0);
                         polyline->setNormal(OdGeVector3d(0, 0, -1));
                         return entity;
                     }});
    kinds.push_back({"tiltedSolid", [] { return solid(OdGeVector3d(0, 1, 1)); }});
    kinds.push_back({"fitPointSpline", [] {
                         OdDbSplinePtr spline = OdDbSpline::createObject();
                         OdGePoint3dArray points;
                         points.append(OdGePoint3d(0, 0, 0));
                         points.append(OdGePoint3d(3, 2, 0));
                         points.append(OdGePoint3d(6, 0, 0));
                         spline->setFitData(points, 3, 1e-6, OdGeVector3d(1, 1, 0), OdGeVector3d(1, -1, 0));
                         return OdDbEntityPtr(spline);
                     }});
    kinds.push_back({"splineFitPolyline2d", [] {
                         // Frame control points are kept and written back, and not drawn.
                         OdDbEntityPtr entity = polyline2d();
                         OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(entity.get());
                         OdDbPolylineVertexData frame;
                         frame.point.set(4, 4, 0);
                         frame.flags = OdDbPolylineVertexData::kSplineFrameControlPoint;
                         polyline->appendVertex(frame);
                         polyline->setThickness(0.25);
                         return entity;
                     }});
    kinds.push_back({"dimensionWithText", [] {
                         OdDbEntityPtr entity = rotatedDimension();
                         OdDbDimensionPtr dimension = OdDbDimension::cast(entity.get());
                         dimension->setDimensionText(L"<> mm");
                         dimension->setTextPosition(OdGePoint3d(1, 9, 0));
                         // Only this kind sets the flag, which the native-file test checks by the
                         // kind's name.
                         dimension->setConstraintDynamic(true);
                         return entity;
                     }});
    for (Kind& kind : kinds)
    {
        // The previous maker is copied into the new lambda; capturing kind.make by reference would
        // make the lambda call itself.
        Maker plain = kind.make;
        kind.make = [plain] {
            OdDbEntityPtr entity = plain();
            entity->setLayer(L"Details");
            entity->setColorIndex(3);
            return entity;
        };
    }
    return kinds;
}

struct EntityFilingTest : ::testing::TestWithParam<Kind>
{
};
} // namespace

TEST_P(EntityFilingTest, TheNativeFileGivesBackTheSameEntity)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbEntityPtr entity = GetParam().make();
    // The handle is kept because it survives writing and reading, and it finds the entity again in
    // the loaded database.
    const OdDbObjectId id = db->addOdDbObject(entity);
    const OdDbHandle handle = entity->handle();
    // Drops the creating pointer; the expected text is taken from the object as opened through the
    // database.
    entity = OdDbEntityPtr();
    OdDbEntityPtr stored = OdDbEntity::cast(id.openObject().get());
    const std::string expected = dxfText(stored.get());
    // No pointer to the object is left open while the database is written.
    stored = OdDbEntityPtr();

    OdStaticRxObject<OdMemoryStream> stream;
    ASSERT_EQ(db->writeBinary(&stream), eOk);
    // Back to the start, since reading uses the same stream that was just written.
    stream.rewind();
    OdDbDatabasePtr loaded;
    ASSERT_EQ(OdDbDatabase::readBinary(&stream, loaded), eOk);
    OdDbEntityPtr back = OdDbEntity::cast(loaded->getOdDbObjectId(handle).openObject().get());
    ASSERT_FALSE(back.isNull());
    // A fresh maker call supplies the expected class, so a kind that reads back as another class
    // fails.
    EXPECT_EQ(back->isA(), GetParam().make()->isA());
    // An exact text comparison: the native file must keep every value unchanged, unlike the
    // tolerant DXF test.
    EXPECT_EQ(dxfText(back.get()), expected);
    OdDbDimensionPtr dimension = OdDbDimension::cast(back.get());
    if (!dimension.isNull())
    {
        // Only the dimensionWithText kind sets the flag, so every other dimension must read back
        // false.
        EXPECT_EQ(dimension->isConstraintDynamic(), GetParam().name == "dimensionWithText");
    }
}

TEST_P(EntityFilingTest, DxfGivesBackTheSameEntity)
{
    OdDbEntityPtr entity = GetParam().make();
    const std::string text = dxfText(entity.get());
    OdResult result = eOk;
    // The entity was never added to a database, so its text is read into a blank object of the
    // same class.
    OdDbEntityPtr back = readDxf(text, entity->isA(), result);
    ASSERT_EQ(result, eOk) << text;
    // Written out again and compared with tolerance, since every value has passed through text.
    expectSameItems(text, dxfText(back.get()));
    EXPECT_EQ(back->layer(), L"Details");
    EXPECT_EQ(back->colorIndex(), 3);

    OdGePoint3dArray before, after;
    // Grip points check the geometry apart from the DXF text.
    entity->getGripPoints(before);
    back->getGripPoints(after);
    ASSERT_EQ(before.size(), after.size());
    for (unsigned int i = 0; i < before.size(); ++i)
        EXPECT_TRUE(before[i].isEqualTo(after[i], OdGeTol(1e-9))) << "grip " << i;
}

INSTANTIATE_TEST_SUITE_P(Kinds, EntityFilingTest, ::testing::ValuesIn(filedKinds()),
                         [](const auto& info) { return info.param.name; });

TEST(EntityDxfReadingTest, DimensionKindsFollowTheirDxfType)
{
    // 0 must give a rotated dimension, and 1 and 5 with the extra bits 32 and 128 set must still
    // give the aligned and angular kinds; 6 must give null.
    EXPECT_EQ(OdDbDimension::classForDxfType(0), OdDbRotatedDimension::desc());
    EXPECT_EQ(OdDbDimension::classForDxfType(1 | 32), OdDbAlignedDimension::desc());
    EXPECT_EQ(OdDbDimension::classForDxfType(5 | 128), OdDb3PointAngularDimension::desc());
    EXPECT_EQ(OdDbDimension::classForDxfType(6), nullptr) << "ordinate dimensions are not modelled";
}

TEST(EntityDxfReadingTest, HatchEdgeLoopsOfLinesAndArcsBecomePolylineLoops)
{
    // One hatch loop of two edges: a line edge (type 1) from (0,0) to (10,0), then the edge each
    // test appends.
    const std::string prefix = "100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n"
                               "2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n2\n"
                               "72\n1\n10\n0\n20\n0\n11\n10\n21\n0\n";
    const std::string suffix = "97\n0\n75\n0\n76\n1\n98\n0\n";
    OdResult result = eOk;
    // An arc edge (type 2) about (5,0) of radius 5 from 0° to 180°, counter-clockwise (73 = 1): it
    // runs from (10,0) back to (0,0) through (5,5), so in the polyline loop vertex (10,0) gets
    // bulge tan(180° / 4) = 1.
    OdDbEntityPtr entity = readDxf(prefix + "72\n2\n10\n5\n20\n0\n40\n5\n50\n0\n51\n180\n73\n1\n" + suffix,
                                   OdDbHatch::desc(), result);
    ASSERT_EQ(result, eOk);
    OdDbHatchPtr hatch = OdDbHatch::cast(entity.get());
    ASSERT_EQ(hatch->numLoops(), 1);
    OdInt32 type = 0;
    OdGePoint2dArray vertices;
    OdGeDoubleArray bulges;
    hatch->getLoopAt(0, type, vertices, bulges);
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_TRUE(vertices[1].isEqualTo(OdGePoint2d(10, 0)));
    EXPECT_EQ(bulges[0], 0.0);
    EXPECT_NEAR(bulges[1], 1.0, 1e-12) << "a counter-clockwise half circle";
    EXPECT_TRUE(hatch->isSolidFill());

}

TEST(EntityDxfReadingTest, HatchEdgeLoopsKeepTheirEllipticalAndSplineEdges)
{
    const std::string prefix = "100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n210\n0\n220\n0\n230\n1\n"
                               "2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n1\n93\n2\n"
                               "72\n1\n10\n0\n20\n0\n11\n10\n21\n0\n";
    // A cubic edge with clamped knots 0,0,0,0,1,1,1,1 and control points (10,0), (7,5), (3,5),
    // (0,0). At t = 0.5 it lies at x = (10 + 3·7 + 3·3 + 0) / 8 = 5 and y = (0 + 15 + 15 + 0) / 8
    // = 3.75, the middle the spline cases expect.
    const std::string spline = "72\n4\n94\n3\n73\n0\n74\n0\n95\n8\n96\n4\n40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n"
                               "40\n1\n40\n1\n10\n10\n20\n0\n10\n7\n20\n5\n10\n3\n20\n5\n10\n0\n20\n0\n";
    struct Case
    {
        const char* what;
        std::string secondEdge;
        OdInt16 type;
        OdGePoint2d middle; ///< the vertex half way along the second edge
    };
    // The elliptical edge has centre (5,0), major axis (5,0) and ratio 0.5, running 0° to 180°, so
    // its point at 90° is (5,0) + 0.5 × 5 × (0,1) = (5, 2.5).
    const Case cases[] = {
        {"half an ellipse, counter-clockwise", "72\n3\n10\n5\n20\n0\n11\n5\n21\n0\n40\n0.5\n50\n0\n51\n180\n73\n1\n97\n0\n",
         OdDbHatchEdge::kEllipArc, OdGePoint2d(5, 2.5)},
        {"a spline of a newer file (fit point count, then the source count)", spline + "97\n0\n97\n0\n",
         OdDbHatchEdge::kSpline, OdGePoint2d(5, 3.75)},
        {"a spline of an older file (the source count right after it)", spline + "97\n0\n", OdDbHatchEdge::kSpline,
         OdGePoint2d(5, 3.75)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts at a value other than eOk, so the check below passes only if readDxf sets the
        // result.
        OdResult result = eNotImplemented;
        OdDbEntityPtr entity = readDxf(prefix + c.secondEdge + "75\n0\n76\n1\n98\n0\n", OdDbHatch::desc(), result);
        ASSERT_EQ(result, eOk);
        OdDbHatchPtr hatch = OdDbHatch::cast(entity.get());
        ASSERT_EQ(hatch->numLoops(), 1);
        const std::vector<OdDbHatchEdge> edges = hatch->getLoopEdgesAt(0);
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_EQ(edges[1].type, c.type);
        OdInt32 type = 0;
        OdGePoint2dArray vertices;
        OdGeDoubleArray bulges;
        hatch->getLoopAt(0, type, vertices, bulges);
        // Vertex 0 is (0,0) and vertex 1 is (10,0), where the curved edge starts; the index 1 +
        // (size − 1) / 2 picks the vertex half way through the chords that follow it.
        ASSERT_GT(vertices.size(), 5u) << "the curved edge drawn as chords";
        EXPECT_TRUE(vertices[1].isEqualTo(OdGePoint2d(10, 0), OdGeTol(1e-9)));
        EXPECT_TRUE(vertices[1 + (vertices.size() - 1) / 2].isEqualTo(c.middle, OdGeTol(1e-9)))
            << vertices[1 + (vertices.size() - 1) / 2].x << ", " << vertices[1 + (vertices.size() - 1) / 2].y;
        const std::string written = dxfText(hatch.get());
        // Group codes are written right-aligned to three characters, hence the leading spaces; an
        // edge count of 2 followed directly by a line edge shows the loop was written back as its
        // edges.
        EXPECT_NE(written.find(" 93\n2\n 72\n1\n"), std::string::npos) << "written back edge by edge:\n" << written;
    }
}

TEST(EntityDxfReadingTest, AMissingSubclassMarkerIsABadSequence)
{
    OdResult result = eOk;
    // A circle's record read into a line: the AcDbLine subclass marker never comes, and the read
    // must report eBadDxfSequence.
    readDxf("100\nAcDbEntity\n8\n0\n100\nAcDbCircle\n10\n1\n20\n2\n30\n0\n40\n3\n", OdDbLine::desc(), result);
    EXPECT_EQ(result, eBadDxfSequence);
}
