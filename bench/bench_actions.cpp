// Speed of what every grip drag step asks of an action: framing the stretch points of a block of
// 1,000 and 10,000 entities (lines, polylines, arcs and texts) with a polygon frame, and applying a
// translation to the whole selection set, stretching what crosses the frame; and the whole drag step
// of an insertion with a stretch action, for blocks of 10 to 10,000 entities, on its own and through
// the edit scope a grip drag runs in.
#include "FxCustBlockClasses.h"
#include "FxCustBlockEditorHelper.h"
#include "FxCustBlockUtilsImpl.h"
#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockActionImpl.h"
#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockStretchAction.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphEvaluationContext.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"
#include "database/FxDbCustBlockStorage.h"

#include "db/OdDbBlockTable.h"
#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbDatabase.h"
#include "db/OdResBuf.h"
#include "entities/OdDbArc.h"
#include "entities/OdDbBlockReference.h"
#include "entities/OdDbLine.h"
#include "entities/OdDbPolyline.h"
#include "entities/OdDbText.h"
#include "ge/OdGeMatrix3d.h"
#include "rx/OdRxClass.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace actionbench
{
/// A framed set following a parameter; the benchmark applies the matrices itself.
class BenchStretch : public CFxCustBlockAction
{
    OD_RX_DECLARE_MEMBERS(BenchStretch);

public:
    BenchStretch() : CFxCustBlockAction(new CFxCustBlockActionImpl(1, kAngleOffsetAndDistanceMultiplier)) {}
    bool IsAreaRequired(unsigned int) const override { return true; }
    OdArray<OdRxClass*> GetAcceptableParameters() const override { return {CFxCustBlockLinearParameter::desc()}; }
};
OD_RX_CONS_DEFINE_MEMBERS(BenchStretch, CFxCustBlockAction)
} // namespace actionbench

namespace
{
using namespace actionbench;

template <class T> OdSmartPtr<T> open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead)
{
    return T::cast(id.openObject(mode));
}

/// A block of count entities on a square grid of cells 10 wide (a line, a polyline of four vertices,
/// an arc and a text in turn), a graph with a linear parameter and a stretch action whose set holds
/// every entity, framed by an octagon over the middle of the grid.
struct Block
{
    explicit Block(int count)
    {
        if (!CFxCustBlockElement::desc())
            FxCustBlockClasses::RegisterAll();
        if (!BenchStretch::desc())
            BenchStretch::rxInit();
        db = OdDbDatabase::createObject();
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(L"GRID");
        blockId = open<OdDbBlockTable>(db->getBlockTableId(), OdDb::kForWrite)->add(record);
        OdDbBlockTableRecordPtr block = open<OdDbBlockTableRecord>(blockId, OdDb::kForWrite);
        const int side = static_cast<int>(std::ceil(std::sqrt(count)));
        OdArray<OdDbObjectId> ids;
        for (int i = 0; i < count; ++i)
        {
            const double x = 10.0 * (i % side);
            const double y = 10.0 * (i / side);
            ids.append(block->appendOdDbEntity(entity(i % 4, x, y)));
        }
        block.release();
        entityIds = ids;

        graphId = db->addOdDbObject(CFxDbCustBlockGraph::createObject());
        CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
        graph->SetBlockDefinitionId(blockId);
        CFxCustBlockLinearParameterPtr parameter = CFxCustBlockLinearParameter::createObject();
        graph->AppendNode(parameter);
        parameter->SetDefinedPosition(1, OdGePoint3d(10.0 * side, 0, 0));
        action = OdRxObjectImpl<BenchStretch>::createObject();
        graph->AppendNode(action);
        action->SetParameter(parameter->GetElementId());
        action->SetEntities(0, ids);
        // An octagon over the middle half of the grid: many entities cross it.
        const OdArray<OdGePoint3d> frame = octagon(side);
        action->SetSelectionDefinition(0, &frame, true);
        action->RecalculateSelectionSetByDefinition(0, OdGeVector3d());
    }

    /// An octagon over the middle half of a grid of side cells.
    static OdArray<OdGePoint3d> octagon(int side)
    {
        const double centre = 5.0 * side;
        const double radius = 2.5 * side;
        OdArray<OdGePoint3d> frame;
        for (int k = 0; k < 8; ++k)
        {
            const double angle = k * 0.7853981633974483 + 0.3;
            frame.append(OdGePoint3d(centre + radius * std::cos(angle), centre + radius * std::sin(angle), 0));
        }
        return frame;
    }

    static OdDbEntityPtr entity(int kind, double x, double y)
    {
        switch (kind)
        {
        case 0: {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(x, y, 0));
            line->setEndPoint(OdGePoint3d(x + 8, y + 3, 0));
            return line;
        }
        case 1: {
            OdDbPolylinePtr polyline = OdDbPolyline::createObject();
            polyline->addVertexAt(0, OdGePoint2d(x, y));
            polyline->addVertexAt(1, OdGePoint2d(x + 8, y));
            polyline->addVertexAt(2, OdGePoint2d(x + 8, y + 8));
            polyline->addVertexAt(3, OdGePoint2d(x, y + 8));
            return polyline;
        }
        case 2: {
            OdDbArcPtr arc = OdDbArc::createObject();
            arc->setCenter(OdGePoint3d(x + 4, y + 4, 0));
            arc->setRadius(4.0);
            arc->setStartAngle(0.0);
            arc->setEndAngle(3.0);
            return arc;
        }
        default: {
            OdDbTextPtr text = OdDbText::createObject();
            text->setPosition(OdGePoint3d(x + 1, y + 1, 0));
            text->setHeight(2.5);
            text->setTextString(L"A-101");
            return text;
        }
        }
    }

    OdDbDatabasePtr db;
    OdDbObjectId blockId;
    OdDbObjectId graphId;
    OdArray<OdDbObjectId> entityIds;
    OdSmartPtr<BenchStretch> action;
};

void BM_FrameSelection(benchmark::State& state)
{
    Block block(static_cast<int>(state.range(0)));
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(block.graphId.openObject(OdDb::kForWrite));
    // The frame moves back and forth by half a cell, so each pass selects other points and stores them.
    int pass = 0;
    for (auto _ : state)
        block.action->RecalculateSelectionSetByDefinition(0, OdGeVector3d((pass++ % 2) * 5.0, 0, 0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameSelection)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TransformAllSelections(benchmark::State& state)
{
    Block block(static_cast<int>(state.range(0)));
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(block.graphId.openObject(OdDb::kForWrite));
    CFxDbCustBlockGraphEvaluationContext context(block.blockId, 0);
    // Back and forth, so the geometry stays where it started.
    int pass = 0;
    for (auto _ : state)
    {
        const double step = pass++ % 2 ? -0.5 : 0.5;
        benchmark::DoNotOptimize(block.action->TransformAllSelections(&context, OdGeMatrix3d::translation({step, 0, 0})));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TransformAllSelections)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

/// The grid block of Block made a master block in the drawing's storage: a linear parameter along
/// the bottom with a grip at its end and a stretch action whose set holds every entity, framed by
/// the octagon; and one insertion with a block instance of its own (its values stored).
struct DragBlock
{
    explicit DragBlock(int count) : grid(count)
    {
        CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(grid.db, OdDb::kForWrite, true);
        storage->AppendMasterBlock(grid.blockId, OdDbObjectId());
        OdDbObjectId graphId;
        storage->GetMasterBlockGraphId(grid.blockId, graphId);
        storage.release();
        {
            CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::cast(graphId.openObject(OdDb::kForWrite));
            CFxCustBlockLinearParameterPtr parameter = CFxCustBlockLinearParameter::createObject();
            graph->AppendNode(parameter);
            const int side = static_cast<int>(std::ceil(std::sqrt(count)));
            end = OdGePoint3d(10.0 * side, 0, 0);
            parameter->SetDefinedPosition(1, end);
            CFxCustBlockGripPtr grip = CFxCustBlockLinearGrip::createObject();
            graph->AppendNode(grip);
            grip->SetDefindedPosition(end);
            parameter->SetGrip(1, grip->GetElementId());
            gripId = grip->GetElementId();
            CFxCustBlockStretchActionPtr stretch = CFxCustBlockStretchAction::createObject();
            graph->AppendNode(stretch);
            stretch->SetParameter(parameter->GetElementId());
            stretch->SetParameterPointIndex(1);
            stretch->SetEntities(0, grid.entityIds);
            const OdArray<OdGePoint3d> frame = Block::octagon(side);
            stretch->SetSelectionDefinition(0, &frame, true);
            stretch->RecalculateSelectionSetByDefinition(0, OdGeVector3d());
        }
        CFxDbCustBlockStorage::GetStorage(grid.db, OdDb::kForWrite, false)->CreateBlockInstance(grid.blockId, instanceId);
    }

    Block grid;
    OdGePoint3d end;
    int gripId = 0;
    OdDbObjectId instanceId;
};

/// Sorts the times of the steps and answers their 95th percentile.
double percentile95(std::vector<double>& milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    return milliseconds[static_cast<std::size_t>(0.95 * (milliseconds.size() - 1))];
}

/// One drag step of an insertion as the grip protocol runs it: the master's graph cloned with the
/// insertion's values loaded, the grip dragged, the graph evaluated on the block instance (the
/// stretch moves the framed points of every entity) and the insertion's values saved. Each step's
/// time is taken on its own, for the 95th percentile (counter p95_ms) beside the mean.
void BM_DragStep(benchmark::State& state)
{
    DragBlock block(static_cast<int>(state.range(0)));
    CFxDbCustBlockStoragePtr storage = CFxDbCustBlockStorage::GetStorage(block.grid.db, OdDb::kForRead, false);
    CFxDbCustBlockGraphInstanceContext context(block.grid.db, 0);
    std::vector<double> milliseconds;
    int pass = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        CFxDbCustBlockGraphPtr copy;
        storage->GetUpdatedGraph(block.instanceId, copy);
        // Back and forth, so the instance's geometry stays near where it started.
        const double step = pass++ % 2 ? -0.5 : 0.5;
        CFxCustBlockGrip::cast(copy->GetNode(block.gripId))->SetUpdatedPosition(block.end + OdGeVector3d(step, 0, 0));
        copy->Evaluate(block.instanceId, false, false);
        benchmark::DoNotOptimize(copy->SaveInstance(&context));
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p95_ms"] = percentile95(milliseconds);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DragStep)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

/// The whole drag step as the grips run it, through the edit scope on the insertion's reference:
/// the scope opened (its transaction started), the graph taken for write (the reference already has
/// its own block instance), the grip dragged, and the scope ended: evaluation on the block instance,
/// the constraint solve, the values saved and stored, the transaction committed. Counters p50_ms and
/// p95_ms (wall clock per step).
void BM_DragStepThroughEditScope(benchmark::State& state)
{
    DragBlock block(static_cast<int>(state.range(0)));
    CFxCustBlockUtilsImpl service;
    OdDbBlockReferencePtr inserted = OdDbBlockReference::createObject();
    inserted->setBlockTableRecord(block.instanceId);
    const OdDbObjectId referenceId =
        open<OdDbBlockTableRecord>(block.grid.db->getModelSpaceId(), OdDb::kForWrite)->appendOdDbEntity(inserted);
    inserted.release();
    std::vector<double> milliseconds;
    int pass = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        {
            OdDbBlockReferencePtr reference = open<OdDbBlockReference>(referenceId, OdDb::kForWrite);
            std::unique_ptr<CFxCustBlockEditorHelper> scope = service.CreateEditorHelper(reference);
            CFxDbCustBlockGraphPtr graph;
            scope->GetGraph(graph, OdDb::kForWrite);
            const double step = pass++ % 2 ? -0.5 : 0.5;
            CFxCustBlockGrip::cast(graph->GetNode(block.gripId))->SetUpdatedPosition(block.end + OdGeVector3d(step, 0, 0));
            if (!scope->End())
                state.SkipWithError("the edit scope rolled back");
        }
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (open<OdDbBlockReference>(referenceId)->blockTableRecord() != block.instanceId)
        state.SkipWithError("the reference left its block instance");
    state.counters["p95_ms"] = percentile95(milliseconds);
    state.counters["p50_ms"] = milliseconds[milliseconds.size() / 2];
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DragStepThroughEditScope)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
