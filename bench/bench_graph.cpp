// Speed of the block graph on the paths every grip drag step takes, for a graph of 10,000 elements:
// evaluation after one change, the replay order, the per-insertion record saved and loaded, and a
// non-resident copy of the graph made through filing; and appending one element to graphs of growing size.
#include "FxCustBlockClasses.h"
#include "FxCustBlockResBuf.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockGripImpl.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockParameterImpl.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"

#include "db/OdDbDatabase.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdResBuf.h"
#include "rx/OdRxClass.h"

#include <benchmark/benchmark.h>

namespace graphbench
{
// setCounters multiplies this by 4 to report the element count.
constexpr int kGroups = 2500; // a parameter, its grip and two actions each: 10,000 elements

/// A parameter with two values: it is changed when its updated value differs from the current one.
class BenchParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(BenchParameter);

public:
    BenchParameter() : CFxCustBlockParameter(new CFxCustBlockParameterImpl) {}
    // current and updated start equal, so NeedEvaluate stays false until a benchmark moves
    // updated.
    double current = 1.0;
    double updated = 1.0;

    // An exact comparison. Each benchmark adds 1.0 to updated, so the values always differ after
    // that step.
    bool NeedEvaluate() const override { return current != updated; }
    bool EndEvaluate(CFxDbCustBlockGraphEvaluationContext*) override
    {
        // Copying updated to current makes the next step see no change until updated moves again.
        current = updated;
        return true;
    }
    OdResBufPtr SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override
    {
        // Appends current and then current × 2 after the base chain. LoadInstance reads them in
        // the same order: current 3 appends 3 and 6, and loading sets updated to 3 and drops 6.
        OdResBufPtr chain = CFxCustBlockParameter::SaveInstance(context);
        FxCustBlockResBuf::AppendReal(chain, current);
        FxCustBlockResBuf::AppendReal(chain, current * 2);
        return chain;
    }
    bool LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context) override
    {
        double second = 0;
        // The && chain stops at the first failure, so the two reals are read only after the base
        // load succeeds.
        return CFxCustBlockParameter::LoadInstance(chain, context) && FxCustBlockResBuf::ReadReal(chain, updated) &&
               FxCustBlockResBuf::ReadReal(chain, second);
    }

protected:
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override
    {
        const OdResult result = CFxCustBlockParameter::dwgInFields(filer, graph);
        // Read after the base fields, in the order dwgOutFields writes them. Both fields get the
        // one filed value, so a filed-in parameter starts with nothing to evaluate.
        current = updated = filer->rdDouble();
        return result;
    }
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override
    {
        CFxCustBlockParameter::dwgOutFields(filer, graph);
        filer->wrDouble(current);
    }
};
OD_RX_CONS_DEFINE_MEMBERS(BenchParameter, CFxCustBlockParameter)

/// An action: evaluation reads a value, the record holds its base value only.
class BenchAction : public CFxCustBlockElement
{
    OD_RX_DECLARE_MEMBERS(BenchAction);

public:
    // Counts evaluations. It is filed as one double after the base fields.
    double applied = 0;
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext*) override
    {
        applied += 1.0;
        return true;
    }

protected:
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override
    {
        const OdResult result = CFxCustBlockElement::dwgInFields(filer, graph);
        applied = filer->rdDouble();
        return result;
    }
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override
    {
        CFxCustBlockElement::dwgOutFields(filer, graph);
        filer->wrDouble(applied);
    }
};
OD_RX_CONS_DEFINE_MEMBERS(BenchAction, CFxCustBlockElement)

class BenchGrip : public CFxCustBlockGrip
{
    OD_RX_DECLARE_MEMBERS(BenchGrip);

public:
    BenchGrip() : CFxCustBlockGrip(new CFxCustBlockGripImpl) {}
    Type GetType() const override { return kTypePoint; }
};
OD_RX_CONS_DEFINE_MEMBERS(BenchGrip, CFxCustBlockGrip)
} // namespace graphbench

namespace
{
using namespace graphbench;

/// A drawing with one graph of kGroups parameter groups, built once.
struct Drawing
{
    OdDbDatabasePtr db;
    CFxDbCustBlockGraphPtr graph;
    // Kept so benchmarks can change a single parameter's updated value.
    std::vector<OdSmartPtr<BenchParameter>> parameters;

    Drawing()
    {
        // The library's classes are registered before the three classes here that derive from
        // them.
        FxCustBlockClasses::RegisterAll();
        BenchParameter::rxInit();
        BenchAction::rxInit();
        BenchGrip::rxInit();
        db = OdDbDatabase::createObject();
        graph = CFxDbCustBlockGraph::createObject();
        // The graph is added to the database before any element. Its objectId is the block id the
        // evaluation benchmarks pass.
        db->addOdDbObject(graph);
        for (int group = 0; group < kGroups; ++group)
        {
            OdSmartPtr<BenchParameter> parameter = OdRxObjectImpl<BenchParameter>::createObject();
            OdSmartPtr<BenchGrip> grip = OdRxObjectImpl<BenchGrip>::createObject();
            // Each element is appended before it is connected, and the connections use the ids the
            // elements report after appending.
            graph->AppendNode(parameter);
            graph->AppendNode(grip);
            parameter->AddConnection(grip->GetElementId(), true, false);
            for (int action = 0; action < 2; ++action)
            {
                OdSmartPtr<BenchAction> element = OdRxObjectImpl<BenchAction>::createObject();
                graph->AppendNode(element);
                parameter->AddConnection(element->GetElementId(), false, true);
            }
            // Each group adds 1 parameter, 1 grip and 2 actions: 4 elements, so 2500 groups give
            // 10,000.
            parameters.push_back(parameter);
        }
    }
};

Drawing& drawing()
{
    // Built on the first call, outside any timed loop, and shared by all benchmarks in this file.
    // Values changed by one benchmark remain for the next.
    static Drawing d;
    return d;
}

void setCounters(benchmark::State& state)
{
    state.counters["elements"] = 4.0 * kGroups;
    // The rate multiplies 10,000 by the iterations and divides by the time, and kInvert turns it
    // into time per element. A 1 ms pass gives 100 ns per element.
    state.counters["per element"] = benchmark::Counter(4.0 * kGroups, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}

void BM_EvaluateOneChangedParameter(benchmark::State& state)
{
    Drawing& d = drawing();
    const OdDbObjectId blockId = d.graph->objectId();
    for (auto _ : state)
    {
        // The middle parameter, index 1250. Moving updated by 1.0 makes its NeedEvaluate true
        // again each pass.
        d.parameters[kGroups / 2]->updated += 1.0;
        benchmark::DoNotOptimize(d.graph->Evaluate(blockId, true, true));
    }
    setCounters(state);
}
BENCHMARK(BM_EvaluateOneChangedParameter)->Unit(benchmark::kMicrosecond);

void BM_ReplayInDependencyAndPriorityOrder(benchmark::State& state)
{
    Drawing& d = drawing();
    const OdDbObjectId blockId = d.graph->objectId();
    for (auto _ : state)
    {
        // Here the first parameter moves each pass before the graph is evaluated from the block
        // definition.
        d.parameters[0]->updated += 1.0;
        d.graph->EvaluateFromBlockDefinition(blockId, false, true);
    }
    setCounters(state);
}
BENCHMARK(BM_ReplayInDependencyAndPriorityOrder)->Unit(benchmark::kMicrosecond);

void BM_SaveInstance(benchmark::State& state)
{
    Drawing& d = drawing();
    CFxDbCustBlockGraphInstanceContext context(d.db, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.graph->SaveInstance(&context));
    setCounters(state);
}
BENCHMARK(BM_SaveInstance)->Unit(benchmark::kMicrosecond);

void BM_LoadInstance(benchmark::State& state)
{
    Drawing& d = drawing();
    CFxDbCustBlockGraphInstanceContext context(d.db, 0);
    // Saved once outside the loop. Every pass loads the same record, which sets each parameter's
    // updated to its saved current value.
    const OdResBufPtr record = d.graph->SaveInstance(&context);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.graph->LoadInstance(record, &context));
    setCounters(state);
}
BENCHMARK(BM_LoadInstance)->Unit(benchmark::kMicrosecond);

void BM_NonResidentCloneThroughFiling(benchmark::State& state)
{
    Drawing& d = drawing();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.graph->clone());
    setCounters(state);
}
BENCHMARK(BM_NonResidentCloneThroughFiling)->Unit(benchmark::kMicrosecond);

// Appending is what the block editor does; each new element gets the first free name, which the
// graph's name index answers without passing over the elements: the time should not grow with the
// graph.
void BM_AppendOneElement(benchmark::State& state)
{
    // Called only so that the classes are registered. The graph measured here is a separate one,
    // not in any database.
    drawing();
    const CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    // The graph is filled to the requested size outside the timing.
    for (int64_t i = 0; i < state.range(0); ++i)
        graph->AppendNode(OdRxObjectImpl<BenchAction>::createObject());
    for (auto _ : state)
    {
        OdSmartPtr<BenchAction> element = OdRxObjectImpl<BenchAction>::createObject();
        graph->AppendNode(element);
        // Removing the element again keeps the graph at range(0) elements, so every pass measures
        // the same size.
        graph->RemoveNode(element->GetElementId());
    }
    state.counters["elements"] = static_cast<double>(state.range(0));
}
// The three sizes show whether append time grows with the graph.
BENCHMARK(BM_AppendOneElement)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
