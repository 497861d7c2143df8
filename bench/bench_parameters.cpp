// Speed of what every grip drag step asks of parameters: snapping a value to a list of 1,000 entries
// or to an increment, for distances and angles, and the per-insertion values of a graph of 1,000
// parameters (each with a grip at both points) saved and loaded.
#include "FxCustBlockClasses.h"
#include "database/FxCustBlockLinearGrip.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockParameterImpl.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"

#include "db/OdDbDatabase.h"
#include "db/OdResBuf.h"
#include "rx/OdRxClass.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace parameterbench
{
constexpr int kParameters = 1000;
constexpr int kListSize = 1000;
constexpr double kTwoPi = 6.283185307179586;

/// Two points; value 0 is their distance, value 1 the angle of point 1 about point 0.
class BenchParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(BenchParameter);

public:
    // The value infos are created in this order, so index 0 is the distance and index 1 the angle,
    // matching GetValue.
    BenchParameter() : CFxCustBlockParameter(new CFxCustBlockParameterImpl(2))
    {
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kDistance);
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kAngle);
    }
    OdResBufPtr GetValue(unsigned int index) override
    {
        // Uses the updated positions, so the values follow a grip drag, not the defined points.
        const OdGeVector3d arm = GetUpdatedPosition(1) - GetUpdatedPosition(0);
        if (index == 0)
            return OdResBuf::newRb(OdResBuf::kRtDouble, arm.length());
        // Any index other than 0 gives the angle, from atan2, in (−π, π]. For points (0,0,0) and
        // (25,0,0), this is distance 25 and angle 0.
        return OdResBuf::newRb(OdResBuf::kRtAngle, std::atan2(arm.y, arm.x));
    }
};
OD_RX_CONS_DEFINE_MEMBERS(BenchParameter, CFxCustBlockParameter)
} // namespace parameterbench

namespace
{
using namespace parameterbench;

void registerClasses()
{
    // Each class is registered only if it has no class description yet, so parameter() and
    // GraphDrawing can both call this any number of times.
    if (!CFxCustBlockElement::desc())
        FxCustBlockClasses::RegisterAll();
    if (!BenchParameter::desc())
        BenchParameter::rxInit();
}

/// A parameter from (0,0,0) to (25,0,0) (distance 25, angle 0).
OdSmartPtr<BenchParameter> parameter()
{
    registerClasses();
    OdSmartPtr<BenchParameter> p = OdRxObjectImpl<BenchParameter>::createObject();
    p->SetDefinedPosition(1, OdGePoint3d(25, 0, 0));
    return p;
}

/// Values spread over the range of the set, so that the position in a list varies from call to call.
std::vector<double> probes(double low, double high)
{
    std::vector<double> values;
    // 997 evenly spaced values from low up to, but not including, high. For −10 to 510, the step
    // is 520/997 ≈ 0.52, against a list step of 0.5, so probes land at shifting offsets between
    // entries.
    for (int i = 0; i < 997; ++i)
        values.push_back(low + (high - low) * i / 997.0);
    return values;
}

void snap(benchmark::State& state, const OdSmartPtr<BenchParameter>& p, unsigned int index,
          const std::vector<double>& values)
{
    // GetClosestValue is given the parameter through the base class pointer.
    const CFxCustBlockParameterPtr owner(p);
    // Fetched once before the loop. The pointer must stay valid for the whole benchmark.
    const CFxCustBlockParameterValueInfo* info = p->GetValueInfo(index);
    std::size_t next = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(info->GetClosestValue(values[next], owner));
        // Walks the probes in order and wraps to 0 after the last, so each pass snaps a different
        // value.
        next = next + 1 == values.size() ? 0 : next + 1;
    }
}

void BM_ClosestValueDistanceList(benchmark::State& state)
{
    OdSmartPtr<BenchParameter> p = parameter();
    OdArray<double> list;
    // The list is 0, 0.5, … 499.5.
    for (int i = 0; i < kListSize; ++i)
        list.append(0.5 * i);
    p->GetValueInfoForModify(0)->SetList(list, p);
    // The probes run from −10 to 510, past both ends of the list.
    snap(state, p, 0, probes(-10, 0.5 * kListSize + 10));
}
BENCHMARK(BM_ClosestValueDistanceList);

void BM_ClosestValueAngleList(benchmark::State& state)
{
    OdSmartPtr<BenchParameter> p = parameter();
    OdArray<double> list;
    // 1000 angles from 0 up to just under 2π.
    for (int i = 0; i < kListSize; ++i)
        list.append(kTwoPi * i / kListSize);
    p->GetValueInfoForModify(1)->SetList(list, p);
    // The probes cover one full turn beyond each end of the list.
    snap(state, p, 1, probes(-kTwoPi, 2 * kTwoPi));
}
BENCHMARK(BM_ClosestValueAngleList);

void BM_ClosestValueDistanceIncrement(benchmark::State& state)
{
    OdSmartPtr<BenchParameter> p = parameter();
    CFxCustBlockParameterValueInfo* info = p->GetValueInfoForModify(0);
    // Steps of 10 from 5 up to 995, while the probes from −100 to 1100 reach past both limits.
    info->SetIncrement(10, p);
    info->SetMinimum(5, p);
    const double maximum = 995;
    info->SetMaximum(&maximum, p);
    snap(state, p, 0, probes(-100, 1100));
}
BENCHMARK(BM_ClosestValueDistanceIncrement);

void BM_ClosestValueAngleIncrement(benchmark::State& state)
{
    OdSmartPtr<BenchParameter> p = parameter();
    CFxCustBlockParameterValueInfo* info = p->GetValueInfoForModify(1);
    // The maximum is π, and there is no minimum.
    info->SetIncrement(kTwoPi / 24, p);
    const double maximum = kTwoPi / 2;
    info->SetMaximum(&maximum, p);
    snap(state, p, 1, probes(-kTwoPi, 2 * kTwoPi));
}
BENCHMARK(BM_ClosestValueAngleIncrement);

/// A drawing with one graph of kParameters parameters, each with a linear grip at both points.
struct GraphDrawing
{
    OdDbDatabasePtr db;
    CFxDbCustBlockGraphPtr graph;

    GraphDrawing()
    {
        registerClasses();
        db = OdDbDatabase::createObject();
        graph = CFxDbCustBlockGraph::createObject();
        db->addOdDbObject(graph);
        for (int i = 0; i < kParameters; ++i)
        {
            OdSmartPtr<BenchParameter> p = OdRxObjectImpl<BenchParameter>::createObject();
            // Appended before its positions and grips are set.
            graph->AppendNode(p);
            // Each parameter lies on its own row y = i, from x = 0 to x = 25.
            p->SetDefinedPosition(0, OdGePoint3d(0, i, 0));
            p->SetDefinedPosition(1, OdGePoint3d(25, i, 0));
            for (unsigned int point = 0; point < 2; ++point)
            {
                // Two linear grips per parameter, so the graph holds 1000 parameters and 2000
                // grips.
                CFxCustBlockGripPtr grip = CFxCustBlockLinearGrip::createObject();
                graph->AppendNode(grip);
                grip->SetDefindedPosition(p->GetDefinedPosition(point));
                // Each grip is placed at the point it drives, and its id is recorded as that
                // point's grip.
                p->SetGrip(point, grip->GetElementId());
            }
        }
    }
};

GraphDrawing& graphDrawing()
{
    static GraphDrawing d;
    return d;
}

void setCounters(benchmark::State& state)
{
    // Time per parameter: the pass time divided by the 1000 parameters.
    state.counters["per parameter"] = benchmark::Counter(
        kParameters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SaveInstanceOf1000Parameters(benchmark::State& state)
{
    GraphDrawing& d = graphDrawing();
    CFxDbCustBlockGraphInstanceContext context(d.db, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.graph->SaveInstance(&context));
    setCounters(state);
}
BENCHMARK(BM_SaveInstanceOf1000Parameters)->Unit(benchmark::kMicrosecond);

void BM_LoadInstanceOf1000Parameters(benchmark::State& state)
{
    GraphDrawing& d = graphDrawing();
    CFxDbCustBlockGraphInstanceContext context(d.db, 0);
    // Saved once outside the loop, so only loading is timed.
    const OdResBufPtr record = d.graph->SaveInstance(&context);
    for (auto _ : state)
        benchmark::DoNotOptimize(d.graph->LoadInstance(record, &context));
    setCounters(state);
}
BENCHMARK(BM_LoadInstanceOf1000Parameters)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
