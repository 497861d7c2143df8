// Block references in rows and columns: cells placed along the reference's rotated axes (not
// scaled), drawing, extents and explosion per cell, transforms that carry the grid (mirrors turn a
// spacing's sign), the drawing file and cloning; and deep cloning of every entity kind.
#include "../db/BlockTestDrawing.h"
#include "../db/CloneTestObjects.h"
#include "DxfRecord.h"
#include "EntitySamples.h"
#include "RecordingWorldDraw.h"

#include "db/OdDbIdMapping.h"
#include "dxf/OdDbDxfFile.h"
#include "entities/OdDbMInsertBlock.h"
#include "ge/OdGeExtents3d.h"
#include "ge/OdGePlane.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace blocktest;
using namespace entitytest;

namespace
{
constexpr double kPi = 3.14159265358979323846;
// Tolerance for every point, vector and extents comparison in these tests.
const OdGeTol kTol(1e-9, 1e-9);

/// Block "B" with a line from (0, 0) to (1, 0); a grid of 3 columns and 2 rows of it at (10, 0),
/// turned a quarter and scaled by 2 (the spacings are not scaled).
struct GridDrawing : Drawing
{
    // The block every cell draws; the constructor appends its single line before the grid is
    // built.
    OdDbObjectId block = addBlock(L"B");
    // Id of the grid reference in model space, set once the constructor appends it.
    OdDbObjectId grid;

    GridDrawing()
    {
        // In block coordinates the line runs from (0, 0) to (1, 0). The scale of 2 makes it (0, 0)
        // to (2, 0), and the quarter turn makes it (0, 0) to (0, 2). So each cell's copy runs two
        // units up from the cell's origin.
        OdDbLinePtr line(new OdDbLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)), kOdRxObjAttach);
        open<OdDbBlockTableRecord>(block, OdDb::kForWrite)->appendOdDbEntity(line);
        OdDbMInsertBlockPtr reference = OdDbMInsertBlock::createObject();
        reference->setBlockTableRecord(block);
        reference->setPosition(OdGePoint3d(10, 0, 0));
        reference->setRotation(kPi / 2);
        reference->setScaleFactors(OdGeScale3d(2));
        reference->setColumns(3);
        reference->setRows(2);
        // The spacings are set after the scale and stay unscaled. Columns step 5 along the turned
        // X axis (0, 1) and rows step 4 along the turned Y axis (-1, 0).
        reference->setColumnSpacing(5);
        reference->setRowSpacing(4);
        grid = open<OdDbBlockTableRecord>(modelSpace(), OdDb::kForWrite)->appendOdDbEntity(reference);
    }
    // Opens the grid reference again on every call, for read unless a mode is given.
    OdDbMInsertBlockPtr ref(OdDb::OpenMode mode = OdDb::kForRead) const { return open<OdDbMInsertBlock>(grid, mode); }
};

/// The start points of the lines an entity explodes into, sorted.
std::vector<OdGePoint3d> lineStarts(const OdDbEntity* entity)
{
    // Only the parts that are lines are kept. Sorting the start points makes the result
    // independent of the order in which explode returns the parts.
    OdRxObjectPtrArray parts;
    EXPECT_EQ(entity->explode(parts), eOk);
    std::vector<OdGePoint3d> starts;
    for (const OdRxObjectPtr& part : parts)
        if (OdDbLinePtr line = OdDbLine::cast(part))
            starts.push_back(line->startPoint());
    std::sort(starts.begin(), starts.end(), [](const OdGePoint3d& a, const OdGePoint3d& b) {
        // Compares x, then y, then z. Coordinates within 1e-6 count as equal, so the next
        // coordinate decides and rounding noise cannot reorder the points.
        const double keys[3][2] = {{a.x, b.x}, {a.y, b.y}, {a.z, b.z}};
        for (const auto& key : keys)
            if (std::fabs(key[0] - key[1]) > 1e-6)
                return key[0] < key[1];
        return false;
    });
    return starts;
}

// Both lists must already be in the same order, as lineStarts leaves them. A size mismatch stops
// the helper before any point is compared.
void expectSamePoints(const std::vector<OdGePoint3d>& expected, const std::vector<OdGePoint3d>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(expected[i].isEqualTo(actual[i], kTol))
            << i << ": " << actual[i].x << ", " << actual[i].y << ", " << actual[i].z;
}
} // namespace

TEST(MInsertBlock, CellsGoAlongTheTurnedAxesUnscaledAndEachDrawsTheBlock)
{
    GridDrawing drawing;
    OdDbMInsertBlockPtr grid = drawing.ref();
    // The first argument is the row and the second the column. Two columns times 5 along (0, 1)
    // give (0, 10), and one row times 4 along (-1, 0) gives (-4, 0). The sum is (-4, 10, 0), with
    // no factor of 2 from the scale.
    EXPECT_TRUE(grid->cellOffset(1, 2).isEqualTo(OdGeVector3d(-4, 10, 0), kTol));
    // Columns go up (the turned X axis), rows to the left (the turned Y axis).
    expectSamePoints({{6, 0, 0}, {6, 5, 0}, {6, 10, 0}, {10, 0, 0}, {10, 5, 0}, {10, 10, 0}}, lineStarts(grid.get()));

    // Six polylines, one per cell of the 3-by-2 grid, show that each cell draws the block's line.
    RecordingWorldDraw draw;
    ASSERT_TRUE(grid->worldDraw(&draw));
    EXPECT_EQ(std::count(draw.log.begin(), draw.log.end(), "polyline"), 6);

    // X runs from 6 (second row, 10 - 4) to 10 (first row). Y runs from 0 to 12, because the top
    // column starts at y = 10 and its line rises 2.
    OdGeExtents3d extents;
    ASSERT_EQ(grid->getGeomExtents(extents), eOk);
    EXPECT_TRUE(extents.isEqualTo(OdGeExtents3d(OdGePoint3d(6, 0, 0), OdGePoint3d(10, 12, 0)), kTol));
}

TEST(MInsertBlock, TransformsCarryTheGridAndMirrorsTurnASpacingsSign)
{
    // One similarity (rotation, uniform scale 1.5 and translation), a mirror in the plane x = 1,
    // and a mirror in an oblique plane through (0, 2, 0).
    const OdGeMatrix3d transforms[] = {
        OdGeMatrix3d::translation(OdGeVector3d(3, -2, 1)) * OdGeMatrix3d::rotation(0.7, OdGeVector3d::kZAxis) *
            OdGeMatrix3d::scaling(1.5),
        OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(1, 0, 0), OdGeVector3d::kXAxis)),
        OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d(0, 2, 0), OdGeVector3d(1, 1, 0))),
    };
    for (const OdGeMatrix3d& m : transforms)
    {
        // A fresh grid for each matrix, so that every transform starts from the same state.
        GridDrawing drawing;
        // The expected result maps the exploded cells one by one. Transforming the reference must
        // move every cell exactly as the matrix moves points.
        std::vector<OdGePoint3d> expected = lineStarts(drawing.ref().get());
        for (OdGePoint3d& point : expected)
            point.transformBy(m);
        // Mapping changes the order, so the points are sorted again to line up with the sorted
        // output of lineStarts.
        std::sort(expected.begin(), expected.end(), [](const OdGePoint3d& a, const OdGePoint3d& b) {
            return std::fabs(a.x - b.x) > 1e-6 ? a.x < b.x : (std::fabs(a.y - b.y) > 1e-6 ? a.y < b.y : a.z < b.z);
        });
        ASSERT_EQ(drawing.ref(OdDb::kForWrite)->transformBy(m), eOk);
        expectSamePoints(expected, lineStarts(drawing.ref().get()));
    }
}

TEST(MInsertBlock, TheDrawingFileAndCloningKeepTheGrid)
{
    GridDrawing drawing;
    std::string text;
    ASSERT_EQ(OdDbDxfFile::write(drawing.db, text), eOk);
    // The grid fields are searched only after the reference's subclass marker, so group codes of
    // other objects cannot match.
    const std::size_t marker = text.find("AcDbMInsertBlock\n");
    ASSERT_NE(marker, std::string::npos);
    // Group 70 holds the 3 columns, 71 the 2 rows, 44 the column spacing 5.0 and 45 the row
    // spacing 4.0, in that order.
    EXPECT_NE(text.find(" 70\n3\n 71\n2\n 44\n5.0\n 45\n4.0\n", marker), std::string::npos);
    OdDbDatabasePtr back;
    OdDbDrawingMessages messages;
    ASSERT_EQ(OdDbDxfFile::read(text, back, messages), eOk);
    // The reference is found in the read database by its handle from the written one.
    OdDbMInsertBlockPtr read = open<OdDbMInsertBlock>(back->getOdDbObjectId(drawing.ref()->handle()));
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read->columns(), 3);
    EXPECT_EQ(read->rows(), 2);
    EXPECT_EQ(read->rowSpacing(), 4.0);

    // Deep clone into the same model space; cloneOf looks up the copy's id in the mapping.
    OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
    drawing.db->deepCloneObjects({drawing.grid}, drawing.modelSpace(), *mapping);
    OdDbMInsertBlockPtr clone = open<OdDbMInsertBlock>(clonetest::cloneOf(*mapping, drawing.grid));
    ASSERT_FALSE(clone.isNull());
    // The clone explodes to the same six cell starts, so columns, rows and spacings survived
    // cloning.
    expectSamePoints(lineStarts(drawing.ref().get()), lineStarts(clone.get()));
}

TEST(EntityCloning, EveryKindClonesToTheSameFields)
{
    for (const entitysamples::Kind& kind : entitysamples::allKinds())
    {
        SCOPED_TRACE(kind.name);
        Drawing drawing;
        // Each kind gets a fresh drawing, so clones of earlier kinds cannot interfere.
        const OdDbObjectId id =
            open<OdDbBlockTableRecord>(drawing.modelSpace(), OdDb::kForWrite)->appendOdDbEntity(kind.make());
        OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
        drawing.db->deepCloneObjects({id}, drawing.modelSpace(), *mapping);
        OdDbEntityPtr original = open<OdDbEntity>(id);
        OdDbEntityPtr clone = open<OdDbEntity>(clonetest::cloneOf(*mapping, id));
        ASSERT_FALSE(clone.isNull());
        EXPECT_EQ(clone->isA(), original->isA());
        // Comparing the DXF record text checks every field the class writes, not only the class of
        // the clone.
        EXPECT_EQ(mctest::DxfRecord::of(clone, drawing.db).text(), mctest::DxfRecord::of(original, drawing.db).text());
    }
}
