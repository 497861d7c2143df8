// Speed of the block storage: rebuilding every block instance of a master after it changed (10,000
// insertions sharing 1,000 value sets, and smaller drawings of the same shape to show the growth),
// and looking blocks up in a storage of 10,000 entries.
#include "FxCustBlockClasses.h"
#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockElement.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphEvaluationContext.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"
#include "database/FxDbCustBlockStorage.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbObjectIterator.h"
#include "db/OdResBuf.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbCircle.h"
#include "entities/OdDbLine.h"
#include "rx/OdRxClass.h"

#include <benchmark/benchmark.h>

#include <random>

namespace storagebench
{
/// One value per insertion: the length of the block's first line.
class LengthElement : public CFxCustBlockElement
{
    OD_RX_DECLARE_MEMBERS(LengthElement);

public:
    // The length last committed by EndEvaluate; it starts at 10.0, the length of the master's
    // line.
    double current = 10.0;
    // The length asked for; it is set directly or by LoadInstance, and it differs from current
    // until the next EndEvaluate.
    double updated = 10.0;

    // The exact comparison means only a changed target triggers evaluation, for example 10.0
    // against 3.0.
    bool NeedEvaluate() const override { return current != updated; }
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override
    {
        // When the context skips block entities, success is returned without touching any
        // geometry.
        if (context->IgnoreBlockEntities())
            return true;
        const OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(context->GetCurrentBlockId().openObject());
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        {
            // Only the first line the iterator yields is changed; the circle and any later lines
            // are left as they are.
            if (const OdDbLinePtr line = OdDbLine::cast(it->objectId().openObject(OdDb::kForWrite)))
            {
                // The end point becomes the start plus updated along X, so with a start at the
                // origin and updated 3.0 the end lands at (3, 0, 0).
                line->setEndPoint(line->startPoint() + OdGeVector3d(updated, 0, 0));
                return true;
            }
        }
        // A block without any line still counts as evaluated.
        return true;
    }
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext*) override
    {
        // Committing the target makes NeedEvaluate false until updated changes again.
        current = updated;
        return true;
    }
    bool Reset(CFxDbCustBlockGraphEvaluationContext*) override
    {
        // Both values go back to 10.0, the length of the leaf line in DoorDrawing.
        current = updated = 10.0;
        return true;
    }
    OdResBufPtr SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override
    {
        OdResBufPtr chain = CFxCustBlockElement::SaveInstance(context);
        // The length is appended after the base element's part of the chain, which is the order
        // LoadInstance reads it back.
        FxCustBlockResBuf::AppendReal(chain, current);
        return chain;
    }
    bool LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context) override
    {
        // The real is read only if the base part loaded, and it goes into updated, so a loaded
        // length that differs from current makes NeedEvaluate true.
        return CFxCustBlockElement::LoadInstance(chain, context) && FxCustBlockResBuf::ReadReal(chain, updated);
    }
};
OD_RX_CONS_DEFINE_MEMBERS(LengthElement, CFxCustBlockElement)
} // namespace storagebench

namespace
{
using namespace storagebench;

void registerClasses()
{
    // The static lambda runs once per process, so both fixtures and every benchmark iteration can
    // call this freely.
    static const bool registered = [] {
        FxCustBlockClasses::RegisterAll();
        LengthElement::rxInit();
        return true;
    }();
    (void)registered;
}

OdDbObjectId addBlock(OdDbDatabase* db, const OdString& name)
{
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(name);
    return OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite))->add(record);
}

OdDbObjectId insert(OdDbDatabase* db, const OdDbObjectId& blockId)
{
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    return OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite))->appendOdDbEntity(reference);
}

/// A master "DOOR" (a line and a circle) with a length element, and insertions insertions sharing
/// sets block instances of distinct lengths evenly.
struct DoorDrawing
{
    OdDbDatabasePtr db;
    OdDbObjectId doorId;
    // The element id of the length node, used to find the same node in each block instance's
    // graph.
    int lengthId = 0;

    DoorDrawing(int insertions, int sets)
    {
        registerClasses();
        db = OdDbDatabase::createObject();
        doorId = addBlock(db, L"DOOR");
        OdDbBlockTableRecordPtr door = OdDbBlockTableRecord::cast(doorId.openObject(OdDb::kForWrite));
        OdDbLinePtr leaf = OdDbLine::createObject();
        leaf->setEndPoint(OdGePoint3d(10, 0, 0));
        door->appendOdDbEntity(leaf);
        OdDbCirclePtr handle = OdDbCircle::createObject();
        handle->setRadius(0.25);
        door->appendOdDbEntity(handle);
        // The write-open pointer to the master is dropped before the storage works with that
        // block.
        door.release();

        CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
        storage->AppendMasterBlock(doorId, OdDbObjectId());
        OdDbObjectId graphId;
        storage->GetMasterBlockGraphId(doorId, graphId);
        {
            CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
            OdSmartPtr<LengthElement> length = OdRxObjectImpl<LengthElement>::createObject();
            graph->AppendNode(length);
            lengthId = length->GetElementId();
        }
        CFxDbCustBlockGraphInstanceContext context(db, 0);
        for (int set = 0; set < sets; ++set)
        {
            OdDbObjectId instanceId;
            storage->CreateBlockInstance(doorId, instanceId);
            CFxDbCustBlockGraphPtr values;
            storage->GetUpdatedGraph(instanceId, values);
            // Each set gets its own length: set 0 gets 1.0 and set 99 gets 100.0.
            LengthElement::cast(values->GetNode(lengthId))->updated = 1.0 + set;
            values->Evaluate(instanceId, false, false);
            // The evaluated values are stored as the instance's custom data, which
            // UpdateBlockInstances later rebuilds from.
            storage->SetCustomData(instanceId, values->SaveInstance(&context));
            // Insertions are dealt round-robin: with 1,000 insertions and 100 sets, set 5 gets
            // insertions 5, 105, …, 905, ten in all.
            for (int i = set; i < insertions; i += sets)
                insert(db, instanceId);
        }
    }
};

void BM_UpdateBlockInstances(benchmark::State& state)
{
    const int insertions = static_cast<int>(state.range(0));
    // One block instance per ten insertions, so 10,000 insertions share 1,000 instances.
    const int sets = insertions / 10;
    for (auto _ : state)
    {
        // Building the drawing is kept out of the timing, so only the rebuild of the instances is
        // measured.
        state.PauseTiming();
        DoorDrawing drawing(insertions, sets);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CFxDbCustBlockStorage::UpdateBlockInstances(drawing.doorId, nullptr, false));
        state.PauseTiming();
        drawing.db.release(); // not timed: the drawing goes between iterations
        state.ResumeTiming();
    }
    state.counters["insertions"] = insertions;
    state.counters["block instances"] = sets;
    // N is the insertion count, so the oN fit relates the time to the number of insertions, not to
    // the number of instances.
    state.SetComplexityN(insertions);
}
BENCHMARK(BM_UpdateBlockInstances)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

/// A storage of 10,000 entries: a master and its block instances (empty blocks with stored values).
struct LargeStorage
{
    OdDbDatabasePtr db;
    CFxDbCustBlockStoragePtr storage;
    std::vector<OdDbObjectId> blocks;

    LargeStorage()
    {
        registerClasses();
        db = OdDbDatabase::createObject();
        const OdDbObjectId masterId = addBlock(db, L"DOOR");
        storage = CFxDbCustBlockStorage::GetStorage(db, OdDb::kForWrite, true);
        storage->AppendMasterBlock(masterId, OdDbObjectId());
        blocks.push_back(masterId);
        // One value chain is shared by all 9,999 block instance entries.
        const OdResBufPtr values = OdResBuf::newRb(OdResBuf::kDxfInt32, OdInt32(0));
        for (int i = 1; i < 10000; ++i)
        {
            const OdDbObjectId blockId = addBlock(db, L"*U");
            // Storing values under the master and a block registers that block as one of the
            // master's instances.
            storage->SetCustomData(masterId, blockId, values);
            blocks.push_back(blockId);
        }
        // A fixed seed gives a repeatable visiting order that does not follow the order of
        // creation; the master is mixed in with the rest.
        std::shuffle(blocks.begin(), blocks.end(), std::mt19937(7));
    }
};

LargeStorage& largeStorage()
{
    // Built on first use, outside any timed loop, and shared by both lookup benchmarks.
    static LargeStorage storage;
    return storage;
}

void BM_LookUpBlockInstance(benchmark::State& state)
{
    LargeStorage& large = largeStorage();
    std::size_t next = 0;
    // Only an output slot; the graph id that comes back is never used.
    OdDbObjectId graphId;
    for (auto _ : state)
    {
        const OdDbObjectId& blockId = large.blocks[next];
        // The index wraps round, so successive iterations cycle through all 10,000 entries.
        next = (next + 1) % large.blocks.size();
        benchmark::DoNotOptimize(large.storage->GetMasterBlockGraphId(blockId, graphId));
    }
    state.counters["entries"] = static_cast<double>(large.blocks.size());
}
BENCHMARK(BM_LookUpBlockInstance);

void BM_IsNewBlockInstanceRequired(benchmark::State& state)
{
    LargeStorage& large = largeStorage();
    std::size_t next = 0;
    for (auto _ : state)
    {
        const OdDbObjectId& blockId = large.blocks[next];
        next = (next + 1) % large.blocks.size();
        // The same cycling order as the graph id lookup, so the two benchmarks ask about the same
        // blocks.
        benchmark::DoNotOptimize(large.storage->IsNewBlockInstanceRequired(blockId));
    }
    state.counters["entries"] = static_cast<double>(large.blocks.size());
}
BENCHMARK(BM_IsNewBlockInstanceRequired);
} // namespace

BENCHMARK_MAIN();
