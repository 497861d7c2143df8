// Fuzzes the block graph's reading through a database: any bytes (binary form for an even first byte,
// DXF for an odd one) never crash, over-allocate or loop; what was read writes bytes that are stable
// from the second read on, and survives instance records, resets, evaluations, cycling queries and
// what a drag step and the block editor do with parameters of every kind, value sets, grips and
// actions (selection sets, frames, modifiers, transforms and their per-insertion values).
#include "FxAssertReporter.h"
#include "FxCustBlockClasses.h"
#include "FxCustBlockResBuf.h"
#include "FxCustBlockUtilsImpl.h"
#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockActionImpl.h"
#include "database/FxCustBlockGrip.h"
#include "database/FxCustBlockGripImpl.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxCustBlockParameterImpl.h"
#include "database/FxCustBlockParameterValueInfo.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphEvaluationContext.h"
#include "database/FxDbCustBlockGraphInstanceContext.h"

#include "db/OdDbBinaryFiler.h"
#include "db/OdDbDatabase.h"
#include "db/OdResBuf.h"
#include "dxf/OdDbDxfRecordFiler.h"
#include "ge/OdGeMatrix3d.h"
#include "ge/OdGePlane.h"
#include "ge/OdGeVector3d.h"
#include "io/OdFlatMemStream.h"
#include "io/OdMemoryStream.h"
#include "rx/OdRxClass.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace graphfuzz
{
/// Element kinds whose own fields are read from the fuzzed bytes: a count, that many reals and ids.
template <class Base> class Filed : public Base
{
public:
    using Base::Base;

    bool NeedEvaluate() const override { return !m_values.empty() && m_values[0] > 0; }
    OdResBufPtr SaveInstance(CFxDbCustBlockGraphInstanceContext* context) const override
    {
        OdResBufPtr chain = Base::SaveInstance(context);
        for (double value : m_values)
            FxCustBlockResBuf::AppendReal(chain, value);
        return chain;
    }
    bool LoadInstance(OdResBufPtr& chain, CFxDbCustBlockGraphInstanceContext* context) override
    {
        if (!Base::LoadInstance(chain, context))
            return false;
        for (double& value : m_values)
        {
            if (!FxCustBlockResBuf::ReadReal(chain, value))
                return false;
        }
        return true;
    }

protected:
    OdResult dwgInFields(OdDbDwgFiler* filer, CFxDbCustBlockGraph* graph) override
    {
        const OdResult result = Base::dwgInFields(filer, graph);
        if (result != eOk)
            return result;
        m_values.clear();
        m_ids.clear();
        const OdInt32 count = filer->rdInt32();
        if (count < 0)
            return eInvalidData;
        for (OdInt32 i = 0; i < count; ++i)
        {
            m_values.push_back(filer->rdDouble());
            m_ids.push_back(filer->rdSoftPointerId());
        }
        return eOk;
    }
    void dwgOutFields(OdDbDwgFiler* filer, const CFxDbCustBlockGraph* graph) const override
    {
        Base::dwgOutFields(filer, graph);
        filer->wrInt32(static_cast<OdInt32>(m_values.size()));
        for (std::size_t i = 0; i < m_values.size(); ++i)
        {
            filer->wrDouble(m_values[i]);
            filer->wrSoftPointerId(m_ids[i]);
        }
    }

private:
    std::vector<double> m_values;
    std::vector<OdDbObjectId> m_ids;
};

class FuzzElement : public Filed<CFxCustBlockElement>
{
    OD_RX_DECLARE_MEMBERS(FuzzElement);
};
OD_RX_CONS_DEFINE_MEMBERS(FuzzElement, CFxCustBlockElement)

class FuzzGrip : public Filed<CFxCustBlockGrip>
{
    OD_RX_DECLARE_MEMBERS(FuzzGrip);

public:
    FuzzGrip() : Filed<CFxCustBlockGrip>(new CFxCustBlockGripImpl) {}
    Type GetType() const override { return kTypePoint; }
};
OD_RX_CONS_DEFINE_MEMBERS(FuzzGrip, CFxCustBlockGrip)

class FuzzParameter : public Filed<CFxCustBlockParameter>
{
    OD_RX_DECLARE_MEMBERS(FuzzParameter);

public:
    FuzzParameter() : Filed<CFxCustBlockParameter>(new CFxCustBlockParameterImpl) {}
};
OD_RX_CONS_DEFINE_MEMBERS(FuzzParameter, CFxCustBlockParameter)

/// A parameter with value descriptions (a distance, an angle, a position with its X and Y parts), so
/// that their reading and the value sets they bring are reached; its values come from its points.
class FuzzValueParameter : public CFxCustBlockParameter
{
    OD_RX_DECLARE_MEMBERS(FuzzValueParameter);

public:
    FuzzValueParameter() : CFxCustBlockParameter(new CFxCustBlockParameterImpl(2))
    {
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kDistance);
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kAngle);
        CFxCustBlockParameterValueInfo* position =
            parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kPosition);
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kXPosition, position);
        parameterImpl()->CreateValueInfo(CFxCustBlockParameterValueInfo::kYPosition, position);
    }
    OdResBufPtr GetValue(unsigned int index) override
    {
        const OdGeVector3d arm = GetUpdatedPosition(1) - GetUpdatedPosition(0);
        if (index == 0)
            return OdResBuf::newRb(OdResBuf::kRtDouble, arm.length());
        if (index == 1)
            return OdResBuf::newRb(OdResBuf::kRtAngle, std::atan2(arm.y, arm.x));
        return CFxCustBlockParameter::GetValue(index);
    }
};
OD_RX_CONS_DEFINE_MEMBERS(FuzzValueParameter, CFxCustBlockParameter)

/// Actions of each modifier kind (the concrete kinds live elsewhere), whose evaluation translates
/// their sets by their parameter's effective offset with the modifiers applied.
template <unsigned int Sets, CFxCustBlockAction::ModifierKind Kind, bool Framed, bool Point>
class MatrixAction : public CFxCustBlockAction
{
public:
    MatrixAction() : CFxCustBlockAction(new CFxCustBlockActionImpl(Sets, Kind)) {}
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override
    {
        CFxCustBlockAction::Evaluate(context);
        const CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(GetBlockGraph()->GetNode(GetParameter()));
        if (parameter.isNull())
            return false;
        OdGeVector3d offset = parameter->GetEffectiveOffset(GetParameterPointIndex());
        ApplyModifierOffset(offset, kApplyAngleOffset | kApplyDistanceMultiplier);
        return TransformAllSelections(context, OdGeMatrix3d::translation(offset));
    }
    bool HasParameterPointIndex() const override { return Point; }
    bool IsAreaRequired(unsigned int index) const override { return Framed && index == 0; }
    OdArray<OdRxClass*> GetAcceptableParameters() const override { return {CFxCustBlockParameter::desc()}; }
    bool IsOneActionPerParameter() const override { return !Point; }
};

class FuzzStretchAction : public MatrixAction<1, CFxCustBlockAction::kAngleOffsetAndDistanceMultiplier, true, true>
{
    OD_RX_DECLARE_MEMBERS(FuzzStretchAction);
};
OD_RX_CONS_DEFINE_MEMBERS(FuzzStretchAction, CFxCustBlockAction)

class FuzzScaleAction : public MatrixAction<1, CFxCustBlockAction::kBaseOffset, false, false>
{
    OD_RX_DECLARE_MEMBERS(FuzzScaleAction);
};
OD_RX_CONS_DEFINE_MEMBERS(FuzzScaleAction, CFxCustBlockAction)

class FuzzTwoSetAction : public MatrixAction<2, CFxCustBlockAction::kModifierNone, true, true>
{
    OD_RX_DECLARE_MEMBERS(FuzzTwoSetAction);
};
OD_RX_CONS_DEFINE_MEMBERS(FuzzTwoSetAction, CFxCustBlockAction)

/// The classes, a drawing to resolve ids in, a utilities service to take warnings and a reporter
/// that keeps assertions quiet, set up once.
OdDbDatabase* drawing()
{
    static OdDbDatabasePtr db = [] {
        if (!CFxCustBlockElement::desc())
            FxCustBlockClasses::RegisterAll();
        FuzzElement::rxInit();
        FuzzGrip::rxInit();
        FuzzParameter::rxInit();
        FuzzValueParameter::rxInit();
        FuzzStretchAction::rxInit();
        FuzzScaleAction::rxInit();
        FuzzTwoSetAction::rxInit();
        SetFxAssertSink([](const FxAssertReport&) {});
        static CFxCustBlockUtilsImpl service;
        return OdDbDatabase::createObject();
    }();
    return db.get();
}

std::vector<OdUInt8> written(const CFxDbCustBlockGraph* graph)
{
    OdStaticRxObject<OdMemoryStream> stream;
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kCopyFiler, drawing());
    graph->dwgOutFields(&filer);
    return std::vector<OdUInt8>(stream.data(), stream.data() + stream.size());
}

CFxDbCustBlockGraphPtr readBack(const std::vector<OdUInt8>& bytes)
{
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    OdStaticRxObject<OdFlatMemStream> stream(bytes.data(), bytes.size());
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kCopyFiler, drawing());
    if (graph->dwgInFields(&filer) != eOk || stream.tell() != bytes.size())
        std::abort();
    return graph;
}

/// Reads the graph's binary form.
void readDwg(CFxDbCustBlockGraph* graph, const uint8_t* data, size_t size)
{
    OdStaticRxObject<OdFlatMemStream> stream(data, size);
    OdStaticRxObject<OdDbBinaryFiler> filer(&stream, OdDb::kFileFiler, drawing());
    try
    {
        graph->dwgInFields(&filer);
    }
    catch (const OdError&)
    {
        // A refused read leaves what was read so far; the rest of the run goes on with it.
    }
}

/// Reads the graph's DXF form: the items up to the first 0 item, as the drawing file reader gives
/// an object its record.
void readDxf(CFxDbCustBlockGraph* graph, const uint8_t* data, size_t size)
{
    try
    {
        OdDxfTextReader reader(reinterpret_cast<const char*>(data), size);
        std::vector<OdDxfItem> items;
        reader.readRecordItems(items);
        OdStaticRxObject<OdDbDxfRecordFiler> filer(drawing());
        filer.setRecord(items.data(), items.size());
        graph->dxfInFields(&filer);
    }
    catch (const OdError&)
    {
        // A refused read leaves what was read so far; the rest of the run goes on with it.
    }
}

/// Values a user may type or drag to, the awkward ones included.
const double kProbes[] = {0.0,    -7.5,    31.0,     1e-12, 6.283185307179586 * 3,
                          1e300,  -1e300,  std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};

/// What a drag step and the block editor do with the value descriptions of a parameter.
void exerciseValues(CFxCustBlockParameter* parameter)
{
    const CFxCustBlockParameterPtr owner(parameter);
    for (unsigned int i = 0; i < parameter->GetValueInfoCount(); ++i)
    {
        CFxCustBlockParameterValueInfo* info = parameter->GetValueInfoForModify(i);
        for (double probe : kProbes)
            info->GetClosestValue(probe, owner);
        parameter->GetDefinitionValue(i);
        info->GetName();
    }
    if (parameter->GetValueInfoCount() == 0)
        return;
    // The block editor changes the first value set in every way, snapping after each change.
    CFxCustBlockParameterValueInfo* info = parameter->GetValueInfoForModify(0);
    OdArray<double> list;
    for (double probe : kProbes)
        list.append(probe);
    info->SetList(list, owner);
    info->GetClosestValue(3.0, owner);
    info->SetIncrement(kProbes[2], owner);
    info->SetMinimum(kProbes[1], owner);
    info->SetMaximum(&kProbes[5], owner);
    info->GetClosestValue(1e200, owner);
    info->SetIncrement(0.0, owner);
    info->GetClosestValue(-1e200, owner);
    info->SetNone(owner);
    info->GetClosestValue(kProbes[2], owner);
}

/// What a drag step does with the parameters and grips of a graph.
void exerciseParametersAndGrips(CFxDbCustBlockGraph* graph)
{
    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 4);
    for (int id : graph->GetAllNodeIds())
    {
        const CFxCustBlockElementPtr element = graph->GetNode(id);
        if (const CFxCustBlockGripPtr grip = CFxCustBlockGrip::cast(element))
        {
            unsigned int index = 0;
            grip->GetParameter(&index);
            grip->IsVisible();
            grip->SetDisplayPosition(grip->GetDisplayPosition() + OdGeVector3d(1, 0, 0));
        }
        const CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(element);
        if (parameter.isNull())
            continue;
        exerciseValues(parameter.get());
        for (unsigned int i = 0; i < parameter->GetPointCount(); ++i)
        {
            parameter->IsGripVisible(i, true);
            parameter->SetUpdatedPosition(i, parameter->GetUpdatedPosition(i) + OdGeVector3d(0, 1, 0));
        }
        parameter->IsValidParameter();
        for (unsigned int i = 0; i < parameter->GetValueInfoCount() + 1; ++i)
        {
            for (double probe : kProbes)
            {
                parameter->SetValue(i, OdResBuf::newRb(OdResBuf::kRtDouble, probe));
                parameter->SetValue(i, OdResBuf::newRb(OdResBuf::kRtAngle, probe));
            }
            parameter->SetValue(i, OdResBuf::newRb(OdResBuf::kRt3dPoint, OdGePoint3d(kProbes[2], kProbes[1], 0)));
            parameter->GetValue(i);
            parameter->SetDefinitionValue(i, parameter->GetValue(i));
        }
        parameter->GetEffectiveOffset(1);
        parameter->StretchPoints({0, 7}, OdGeVector3d(2, 0, 0), false);
        parameter->Transform(OdGeMatrix3d::rotation(0.5, OdGeVector3d::kZAxis), false);
        parameter->Transform(OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis)), true);
        parameter->GetStretchPoints();
        parameter->BeginEvaluate(&context);
        parameter->Evaluate(&context);
        parameter->EndEvaluate(&context);
    }
}

/// What an evaluation and the block editor do with the actions of a graph.
void exerciseActions(CFxDbCustBlockGraph* graph)
{
    CFxDbCustBlockGraphEvaluationContext context(OdDbObjectId(), 0);
    CFxDbCustBlockGraphInstanceContext withIds(drawing(), 0);
    CFxDbCustBlockGraphInstanceContext forEvaluate(drawing(), CFxDbCustBlockGraphInstanceContext::kForEvaluate);
    const OdGeMatrix3d transforms[] = {
        OdGeMatrix3d::translation(OdGeVector3d(1, 2, 0)),
        OdGeMatrix3d::mirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis)),
        OdGeMatrix3d::scaling(0.0),
    };
    for (int id : graph->GetAllNodeIds())
    {
        const CFxCustBlockActionPtr action = CFxCustBlockAction::cast(graph->GetNode(id));
        if (action.isNull())
            continue;
        const unsigned int count = action->GetRequiredSelectionSetCount();
        for (unsigned int i = 0; i <= count; ++i)
        {
            OdArray<OdArray<int>> indices;
            action->GetEntities(i, &indices);
            action->GetElements(i, &indices);
            action->GetCurrentEntities(i);
            action->GetSelectionDefinition(i);
        }
        for (double probe : kProbes)
            action->RecalculateSelectionSetByDefinition(count, OdGeVector3d(probe, 1, 0));
        for (const OdGeMatrix3d& transform : transforms)
        {
            action->TransformAllSelections(&context, transform);
            action->Transform(transform, false);
        }
        OdGeVector3d offset(3, 4, 0);
        action->ApplyModifierOffset(offset, 3);
        CFxCustBlockAction::ValidationErrorReason reason = CFxCustBlockAction::kReasonNone;
        action->ValidateParameter(graph->objectId(), action->GetParameter(), reason);
        action->IsValid();
        action->IsConnectionSuppressed(action->GetParameter());

        const OdResBufPtr record = action->SaveInstance(&withIds);
        OdResBufPtr chain = record;
        action->LoadInstance(chain, &withIds);
        chain = record;
        action->LoadInstance(chain, &forEvaluate);
        action->Reset(&context);

        // The block editor changes the modifiers and the frames.
        const OdArray<OdGePoint3d> frame = {{0, 0, 0}, {kProbes[2], 0, 0}, {kProbes[2], kProbes[2], 0}, {0, kProbes[5], 0}};
        action->SetSelectionDefinition(0, &frame, true);
        action->SetSelectionDefinition(0, &frame, false);
        action->SetAngleOffsetAndDistanceMultiplier(kProbes[3], kProbes[4], CFxCustBlockAction::kDistanceYOnly);
        action->SetBaseOffset(OdGeVector3d(kProbes[5], 0, 0), false);
        action->RecalculateSelectionSetByDefinition(0, OdGeVector3d());
        action->SetElements(0, graph->GetAllNodeIds());
    }
    graph->Cleanup();
}

/// Everything a drawing does with a graph it read.
void exercise(CFxDbCustBlockGraph* graph)
{
    // Reading normalises once (a last id below 1 becomes 1); from then on bytes are stable.
    const std::vector<OdUInt8> normalised = written(readBack(written(graph)));
    if (written(readBack(normalised)) != normalised)
        std::abort();

    OdArray<int> ids;
    graph->GetCyclingPoints(&ids);
    graph->IsEmpty();
    const OdResBufPtr record = graph->SaveInstance(nullptr);
    graph->LoadInstance(record, nullptr);
    CFxDbCustBlockGraphInstanceContext replay(drawing(), 7);
    graph->LoadInstance(record, &replay);
    graph->Evaluate(OdDbObjectId(), true, true);
    graph->EvaluateFromBlockDefinition(OdDbObjectId(), false, true);
    graph->Reset(OdDbObjectId(), false);
    exerciseParametersAndGrips(graph);
    exerciseActions(graph);
    graph->Evaluate(OdDbObjectId(), true, false);
    graph->LoadInstance(graph->SaveInstance(nullptr), nullptr);
    const OdArray<int> all = graph->GetAllNodeIds();
    if (!all.isEmpty())
    {
        graph->SyncParametersOrder(all.first());
        graph->RemoveNode(all.last());
    }
    graph->AppendNode(OdRxObjectImpl<FuzzElement>::createObject());
}

void run(const uint8_t* data, size_t size)
{
    drawing();
    if (size == 0)
        return;
    CFxDbCustBlockGraphPtr graph = CFxDbCustBlockGraph::createObject();
    if (data[0] % 2 == 0)
        readDwg(graph, data + 1, size - 1);
    else
        readDxf(graph, data + 1, size - 1);
    exercise(graph);
}
} // namespace graphfuzz

#ifndef MC_FUZZ_NO_ENTRY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    graphfuzz::run(data, size);
    return 0;
}
#endif
