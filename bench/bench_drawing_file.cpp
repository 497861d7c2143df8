// Drawing files: DXF and native save and load of a drawing of 100,000 entities (about 16 MB of DXF).
//   bench_drawing_file [benchmark flags]     the benchmarks
//   bench_drawing_file --write-dxf=PATH      writes the drawing as DXF and exits (for peers)
//   bench_drawing_file --write-blocks-dxf=N:PATH   writes a drawing of N blocks (one line each,
//                                            each inserted once in model space) and exits
#include "base/OdNumberText.h"
#include "db/OdDbBlockTable.h"
#include "dxf/OdDbDrawingFile.h"
#include "dxf/OdDbDxfFile.h"
#include "entities/OdDbArc.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbLine.h"
#include "entities/OdDbPoint.h"
#include "entities/OdDbPolyline.h"
#include "entities/OdDbText.h"
#include "ge/OdGePoint2d.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Builds one large drawing and its DXF text once, each cached in a function-local static, so every
// benchmark works on the same data and none pays for building it. drawing() must come before
// dxfText(), which writes what drawing() returns; both are forced in main before any measurement.
// The in-memory DXF benchmarks write to and read from strings, while the file benchmarks go
// through odWriteDrawing and odReadDrawing on a temporary path. The DXF and native file benchmarks
// differ only in that path's extension. main handles two export options first and returns before
// the benchmarks run.
constexpr int kEntities = 100000;
constexpr int kBlocks = 10;

// Deterministic coordinates spread over a 1000 x 1000 area.
double coordinate(int i, int salt)
{
    // For example, coordinate(1, 1) is (7919 + 104729) % 1000000 = 112648, giving 112.648; results
    // run from 0 to 999.999. The largest product here, 99999 * 7919 + 7 * 104729, is about 792.6
    // million, which still fits in an int.
    return static_cast<double>((i * 7919 + salt * 104729) % 1000000) / 1000.0;
}

OdDbDatabasePtr makeDrawing()
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    // The block table stays open for write only while the ten blocks are added; it is released
    // before model space is opened.
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    std::vector<OdDbObjectId> blocks;
    for (int b = 0; b < kBlocks; ++b)
    {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(L"Part") + OdString(std::to_wstring(b)));
        blocks.push_back(table->add(block));
        // Five lines per block, each rising by one unit over a length of 10.
        for (int k = 0; k < 5; ++k)
            block->appendOdDbEntity(
                OdDbLinePtr(new OdDbLine(OdGePoint3d(0, k, 0), OdGePoint3d(10, k + 1, 0)), kOdRxObjAttach));
    }
    table.release();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    const wchar_t* layers[] = {L"0", L"Walls", L"Doors", L"Furniture", L"Annotation"};
    for (int i = 0; i < kEntities; ++i)
    {
        const OdGePoint3d p(coordinate(i, 1), coordinate(i, 2), 0.0);
        OdDbEntityPtr entity;
        // Each run of 20 entities holds 8 lines, 2 circles, 2 arcs, 3 polylines, 2 texts, 1 point
        // and 2 references, so the 100,000 entities include 40,000 lines and 10,000 references.
        switch (i % 20)
        {
        case 0: case 1: case 2: case 3: case 4: case 5: case 6: case 7:
            entity = OdDbLinePtr(new OdDbLine(p, OdGePoint3d(coordinate(i, 3), coordinate(i, 4), 0.0)), kOdRxObjAttach);
            break;
        case 8: case 9:
            entity = OdDbCirclePtr(new OdDbCircle(p, 0.5 + coordinate(i, 5) / 100.0), kOdRxObjAttach);
            break;
        case 10: case 11:
            entity = OdDbArcPtr(new OdDbArc(p, 1.0 + coordinate(i, 6) / 100.0, 0.25, 2.5), kOdRxObjAttach);
            break;
        case 12: case 13: case 14:
        {
            OdDbPolylinePtr polyline = OdDbPolyline::createObject();
            for (unsigned v = 0; v < 4; ++v)
                polyline->addVertexAt(v, OdGePoint2d(p.x + v, p.y + (v % 2)), v == 1 ? 0.25 : 0.0);
            polyline->setClosed(true);
            entity = polyline;
            break;
        }
        case 15: case 16:
        {
            OdDbTextPtr text = OdDbText::createObject();
            text->setPosition(p);
            text->setHeight(2.5);
            text->setTextString(OdString(L"Room ") + OdString(std::to_wstring(i)));
            entity = text;
            break;
        }
        case 17:
            entity = OdDbPointPtr(new OdDbPoint(p), kOdRxObjAttach);
            break;
        default:
        {
            OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
            reference->setBlockTableRecord(blocks[i % kBlocks]);
            reference->setPosition(p);
            // coordinate() stays below 1000, so the rotation lies between 0 and just under 1.
            reference->setRotation(coordinate(i, 7) / 1000.0);
            entity = reference;
            break;
        }
        }
        // Layers are assigned in turn by i % 5, so each of the five names carries 20,000 entities.
        entity->setLayer(layers[i % 5]);
        space->appendOdDbEntity(entity);
    }
    return db;
}

// N blocks of one line each, every block inserted once in model space.
OdDbDatabasePtr makeBlocksDrawing(int count)
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    for (int b = 0; b < count; ++b)
    {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(OdString(L"Block") + OdString(std::to_wstring(b)));
        const OdDbObjectId blockId = table->add(block);
        // The end point (1, b, 0) differs for each block, so no two block definitions hold the
        // same line.
        block->appendOdDbEntity(OdDbLinePtr(new OdDbLine(OdGePoint3d(0, 0, 0), OdGePoint3d(1, b, 0)), kOdRxObjAttach));
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(blockId);
        reference->setPosition(OdGePoint3d(coordinate(b, 1), coordinate(b, 2), 0.0));
        space->appendOdDbEntity(reference);
    }
    return db;
}

OdDbDatabase* drawing()
{
    // A static local is initialised exactly once, on the first call, even if several threads make
    // that call.
    static OdDbDatabasePtr db = [] {
        OdDbDatabasePtr made = makeDrawing();
        std::string text;
        OdDbDxfFile::write(made, text); // completes it once, outside the measurements
        return made;
    }();
    return db.get();
}

const std::string& dxfText()
{
    // This calls drawing(), so the text always comes from the already completed drawing.
    static const std::string text = [] {
        std::string made;
        OdDbDxfFile::write(drawing(), made);
        return made;
    }();
    return text;
}

std::string tempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_DxfSave(benchmark::State& state)
{
    std::vector<std::string> pieces;
    for (auto _ : state)
    {
        OdDbDxfFile::write(drawing(), pieces);
        benchmark::DoNotOptimize(pieces.data());
    }
    // Throughput is counted against the size of the cached DXF text, not against what was written
    // into pieces.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * dxfText().size()));
}

void BM_DxfLoad(benchmark::State& state)
{
    const std::string& text = dxfText();
    OdDbDatabasePtr db;
    for (auto _ : state)
    {
        // Loading is measured, not freeing the drawing of the round before.
        state.PauseTiming();
        // The drawing read in the previous round is freed while timing is paused.
        db.release();
        state.ResumeTiming();
        OdDbDrawingMessages messages;
        if (OdDbDxfFile::read(text, db, messages) != eOk)
            state.SkipWithError("the DXF text does not read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_DxfFileSave(benchmark::State& state)
{
    // BM_DxfFileLoad uses the same temporary path and writes it again itself, so it does not
    // depend on this benchmark having run.
    const OdString path = OdString::fromUtf8(tempPath("bench_drawing_file.dxf"));
    for (auto _ : state)
        if (odWriteDrawing(drawing(), path) != eOk)
            state.SkipWithError("cannot write");
}

void BM_DxfFileLoad(benchmark::State& state)
{
    const OdString path = OdString::fromUtf8(tempPath("bench_drawing_file.dxf"));
    odWriteDrawing(drawing(), path);
    OdDbDatabasePtr db;
    for (auto _ : state)
    {
        state.PauseTiming();
        db.release();
        state.ResumeTiming();
        OdDbDrawingMessages messages;
        if (odReadDrawing(path, db, messages) != eOk)
            state.SkipWithError("cannot read");
    }
}

void BM_NativeFileSave(benchmark::State& state)
{
    const OdString path = OdString::fromUtf8(tempPath("bench_drawing_file.mcd"));
    for (auto _ : state)
        if (odWriteDrawing(drawing(), path) != eOk)
            state.SkipWithError("cannot write");
}

void BM_NativeFileLoad(benchmark::State& state)
{
    const OdString path = OdString::fromUtf8(tempPath("bench_drawing_file.mcd"));
    odWriteDrawing(drawing(), path);
    OdDbDatabasePtr db;
    for (auto _ : state)
    {
        state.PauseTiming();
        db.release();
        state.ResumeTiming();
        OdDbDrawingMessages messages;
        if (odReadDrawing(path, db, messages) != eOk)
            state.SkipWithError("cannot read");
    }
}
} // namespace

BENCHMARK(BM_DxfSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfFileSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfFileLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeFileSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeFileLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        // 12 is the length of "--write-dxf=", so argv[i] + 12 is the path that follows the option.
        if (std::strncmp(argv[i], "--write-dxf=", 12) == 0)
        {
            OdDbDrawingMessages messages;
            const OdResult answer = odWriteDrawing(drawing(), OdString::fromUtf8(argv[i] + 12), &messages);
            // The size printed is that of the in-memory DXF text, not of the file just written.
            std::printf("%s: %zu bytes\n", argv[i] + 12, dxfText().size());
            // Exit code 0 means the file was written and 1 means the write failed.
            return answer == eOk ? 0 : 1;
        }
        if (std::strncmp(argv[i], "--write-blocks-dxf=", 19) == 0)
        {
            const std::string_view argument(argv[i] + 19);
            // For "500:out.dxf" the count is 500 and the path is out.dxf. A missing colon or a
            // count that does not parse exits with 2, and a failed write exits with 1.
            const std::size_t colon = argument.find(':');
            int count = 0;
            if (colon == std::string_view::npos || !OdNumberText::parseInt(argument.substr(0, colon), count))
                return 2;
            // Everything after the first colon is the path, so the path may itself contain colons.
            const OdString path = OdString::fromUtf8(argument.substr(colon + 1));
            OdDbDrawingMessages messages;
            return odWriteDrawing(makeBlocksDrawing(count), path, &messages) == eOk ? 0 : 1;
        }
    }
    // The drawing and its text are made before the measurements start.
    drawing();
    dxfText();
    // The export options are scanned before the benchmark library sees the arguments, and the
    // first one found ends the program.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
