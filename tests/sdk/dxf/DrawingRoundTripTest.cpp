// Whole drawings through both file formats: a drawing with blocks, references, attributes, every
// entity kind and application objects comes back the same from DXF and from the native file, and
// a drawing read from a DXF file writes that file again; saving what was read is a fixed point.
#include "DrawingSummary.h"
#include "DxfSampleDrawing.h"
#include "DxfTestObjects.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace dxftest;

namespace
{
// Writes the drawing in the native binary form into an in-memory stream, then reads it back from a
// flat view over the same bytes. Failures are recorded as non-fatal expectations, so the returned
// pointer can be null; callers guard it with ASSERT_FALSE.
OdDbDatabasePtr throughNativeFile(const OdDbDatabase* db)
{
    OdStaticRxObject<OdMemoryStream> stream;
    EXPECT_EQ(db->writeBinary(&stream), eOk);
    OdStaticRxObject<OdFlatMemStream> in(stream.data(), stream.size());
    OdDbDatabasePtr back;
    EXPECT_EQ(OdDbDatabase::readBinary(&in, back), eOk);
    return back;
}

// Renders the drawing as DXF text through dxfText and parses that text again. Any message the
// reader collects fails the test, so the sample drawing must read back without a single note.
OdDbDatabasePtr throughDxf(OdDbDatabase* db)
{
    OdDbDrawingMessages messages;
    OdDbDatabasePtr back = readDxf(dxfText(db), messages);
    for (const OdDbDrawingMessage& message : messages)
        ADD_FAILURE() << "unexpected note: " << message.format(OdString()).toUtf8();
    return back;
}
} // namespace

TEST(DrawingRoundTripTest, EachFormatGivesBackTheSameDrawing)
{
    struct Case
    {
        const char* name;
        // A plain function pointer: each of the captureless lambdas below converts to it, which
        // lets the composed cases chain one format into the other.
        OdDbDatabasePtr (*through)(OdDbDatabase*);
    };
    const Case cases[] = {
        {"DXF", [](OdDbDatabase* db) { return throughDxf(db); }},
        {"native", [](OdDbDatabase* db) { return throughNativeFile(db); }},
        {"DXF then native", [](OdDbDatabase* db) { return throughNativeFile(throughDxf(db)); }},
        {"native then DXF", [](OdDbDatabase* db) { return throughDxf(throughNativeFile(db)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SampleDrawing drawing;
        // Writing DXF completes the drawing; the completed one is what both formats must keep.
        const std::string text = dxfText(drawing.db);
        OdDbDatabasePtr back = c.through(drawing.db);
        ASSERT_FALSE(back.isNull());
        // The summary lists every block sorted by name, with its entities in order, handles,
        // layers and coordinates, so a lost, reordered or moved entity shows up here.
        EXPECT_EQ(summaryOf(back), summaryOf(drawing.db));
        // A byte-for-byte comparison with the text of the completed original, so any value that
        // drifts through a format changes the DXF it writes.
        EXPECT_EQ(dxfText(back), text);
    }
}

TEST(DrawingRoundTripTest, ReferencesFindTheirBlocksAfterLoading)
{
    SampleDrawing drawing;
    OdDbDatabasePtr back = throughDxf(drawing.db);
    ASSERT_FALSE(back.isNull());
    OdDbBlockTablePtr table = OdDbBlockTable::cast(back->getBlockTableId().openObject());
    // Door is referenced three times (two inserts in model space and one nested inside Room); Room
    // is inserted once, in model space.
    const std::vector<std::pair<const wchar_t*, unsigned>> expected = {{L"Door", 3u}, {L"Room", 1u}};
    for (const auto& entry : expected)
    {
        SCOPED_TRACE(OdString(entry.first).toUtf8());
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(table->getAt(entry.first).openObject());
        ASSERT_FALSE(block.isNull());
        OdDbObjectIdArray references;
        EXPECT_EQ(block->getBlockReferenceIds(references), eOk);
        EXPECT_EQ(references.size(), entry.second);
    }
}

TEST(DrawingRoundTripTest, SavingTheFuzzSeedDrawingsIsAFixedPoint)
{
    namespace fs = std::filesystem;
    // The seeds lie outside the test data folder: two levels above MC_TEST_DATA_DIR, then
    // fuzz/seeds/fuzz_dxf_file.
    const fs::path folder = fs::path(MC_TEST_DATA_DIR).parent_path().parent_path() / "fuzz" / "seeds" / "fuzz_dxf_file";
    int drawings = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        OdDbDrawingMessages messages;
        OdDbDatabasePtr db = readDxf(text, messages);
        // Seeds that do not read as a drawing are skipped and are not counted.
        if (db.isNull())
            continue;
        ++drawings;
        const std::string first = dxfText(db);
        // The message list from the first read is reused and never checked; only the texts must
        // match.
        OdDbDatabasePtr again = readDxf(first, messages);
        ASSERT_FALSE(again.isNull());
        // Compared with == so that a failure prints only the note below, not both whole texts.
        EXPECT_TRUE(dxfText(again) == first) << "the second text differs from the first";
    }
    // At least four seeds must have read as drawings, so an empty or unreadable folder cannot
    // pass.
    EXPECT_GT(drawings, 3);
}
