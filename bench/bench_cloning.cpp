// Speed of cloning blocks: deep clone of a block of 10,000 entities within its drawing, write-block
// clone of it into another drawing, wblock into a new drawing and insert of that drawing as a block.
#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbIdMapping.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbLine.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kEntities = 10000;
// One entity in this many is a reference to a small block, with one attribute.
constexpr int kReferenceEvery = 100;

OdDbObjectId addBlock(OdDbDatabase* db, const OdString& name)
{
    OdDbBlockTablePtr table = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    return table->add(block);
}

/// A drawing with an anonymous block of kEntities entities: lines, and every kReferenceEvery-th a
/// reference with an attribute to a block of one line. Anonymous, so that every copy in the same
/// drawing gets a fresh name by itself.
struct BlockDrawing
{
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    OdDbObjectId block;

    BlockDrawing()
    {
        const OdDbObjectId bolt = addBlock(db, L"Bolt");
        {
            OdDbBlockTableRecordPtr boltRecord = OdDbBlockTableRecord::cast(bolt.openObject(OdDb::kForWrite));
            OdDbLinePtr line = OdDbLine::createObject();
            line->setEndPoint(OdGePoint3d(0, 1, 0));
            boltRecord->appendOdDbEntity(line);
        }
        block = addBlock(db, L"*U");
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite));
        for (int i = 0; i < kEntities; ++i)
        {
            const double x = i;
            if (i % kReferenceEvery == 0)
            {
                OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
                reference->setBlockTableRecord(bolt);
                reference->setPosition(OdGePoint3d(x, 0, 0));
                record->appendOdDbEntity(reference);
                OdDbAttributePtr attribute = OdDbAttribute::createObject();
                attribute->setTag(L"SIZE");
                attribute->setTextString(L"M8");
                reference->appendAttribute(attribute);
                continue;
            }
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(x, 0, 0));
            line->setEndPoint(OdGePoint3d(x, 1, 0));
            record->appendOdDbEntity(line);
        }
    }
};

void BM_DeepCloneBlock(benchmark::State& state)
{
    BlockDrawing drawing;
    for (auto _ : state)
    {
        // The copy is taken out again after each run so that every run starts from the same drawing.
        drawing.db->startTransaction();
        OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
        drawing.db->deepCloneObjects({drawing.block}, drawing.db->getBlockTableId(), *mapping);
        state.PauseTiming();
        drawing.db->abortTransaction();
        mapping.release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_DeepCloneBlock)->Unit(benchmark::kMillisecond);

void BM_WblockCloneBlock(benchmark::State& state)
{
    BlockDrawing drawing;
    for (auto _ : state)
    {
        state.PauseTiming();
        OdDbDatabasePtr into = OdDbDatabase::createObject();
        OdDbIdMappingPtr mapping = OdDbIdMapping::createObject();
        state.ResumeTiming();
        drawing.db->wblockCloneObjects({drawing.block}, into->getBlockTableId(), *mapping, OdDb::kDrcIgnore);
        state.PauseTiming();
        mapping.release();
        into.release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_WblockCloneBlock)->Unit(benchmark::kMillisecond);

void BM_WblockToNewDatabase(benchmark::State& state)
{
    BlockDrawing drawing;
    for (auto _ : state)
    {
        OdDbDatabasePtr written = drawing.db->wblock(drawing.block);
        state.PauseTiming();
        written.release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_WblockToNewDatabase)->Unit(benchmark::kMillisecond);

void BM_InsertDatabase(benchmark::State& state)
{
    BlockDrawing drawing;
    OdDbDatabasePtr written = drawing.db->wblock(drawing.block);
    for (auto _ : state)
    {
        state.PauseTiming();
        OdDbDatabasePtr into = OdDbDatabase::createObject();
        state.ResumeTiming();
        benchmark::DoNotOptimize(into->insert(L"Part", written));
        state.PauseTiming();
        into.release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_InsertDatabase)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
