// Test-only actions that apply a given matrix to their selection sets (or the translation their
// parameter's key point made), for the tests of the action base and of the parameters that drive
// actions. Included by one test file per executable, after nothing else that defines run-time
// classes but the parameter support.
#pragma once

#include "ParameterTestSupport.h"

#include "database/FxCustBlockAction.h"
#include "database/FxCustBlockActionImpl.h"

#include "ge/OdGeMatrix3d.h"

#include <vector>

namespace actiontest
{
/// An action of sets selection sets and modifier kind Kind. Evaluate applies matrix to every set,
/// or, with followParameter, the translation of its parameter's key point (GetEffectiveOffset with
/// the modifiers applied, as a move-like action would).
template <unsigned int Sets, CFxCustBlockAction::ModifierKind Kind> class MatrixAction : public CFxCustBlockAction
{
public:
    MatrixAction() : CFxCustBlockAction(new CFxCustBlockActionImpl(Sets, Kind)) {}

    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override
    {
        CFxCustBlockAction::Evaluate(context);
        ++evaluations;
        if (!followParameter)
            return TransformAllSelections(context, matrix);
        const CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(GetBlockGraph()->GetNode(GetParameter()));
        if (parameter.isNull())
            return false;
        OdGeVector3d offset = parameter->GetEffectiveOffset(GetParameterPointIndex());
        ApplyModifierOffset(offset, kApplyAngleOffset | kApplyDistanceMultiplier);
        return TransformAllSelections(context, OdGeMatrix3d::translation(offset));
    }
    bool IsAreaRequired(unsigned int index) const override { return index < framed.size() && framed[index]; }
    OdArray<OdRxClass*> GetAcceptableParameters() const override { return acceptable; }
    bool IsOneActionPerParameter() const override { return oneActionPerParameter; }

    OdGeMatrix3d matrix;
    bool followParameter = false;
    std::vector<bool> framed;
    OdArray<OdRxClass*> acceptable;
    bool oneActionPerParameter = false;
    int evaluations = 0;
};

/// One framed set, an angle offset and a distance multiplier ("TestStretchAction").
class StretchAction : public MatrixAction<1, CFxCustBlockAction::kAngleOffsetAndDistanceMultiplier>
{
    OD_RX_DECLARE_MEMBERS(StretchAction);

public:
    StretchAction() { framed = {true}; }
};
GRAPHTEST_RX_DEFINE_NAMED(StretchAction, CFxCustBlockAction, L"TestStretchAction")
using StretchActionPtr = OdSmartPtr<StretchAction>;

/// One set without a frame and a base offset ("TestScaleAction").
class ScaleAction : public MatrixAction<1, CFxCustBlockAction::kBaseOffset>
{
    OD_RX_DECLARE_MEMBERS(ScaleAction);

public:
    ScaleAction() { framed = {false}; }
};
GRAPHTEST_RX_DEFINE_NAMED(ScaleAction, CFxCustBlockAction, L"TestScaleAction")
using ScaleActionPtr = OdSmartPtr<ScaleAction>;

/// A framed set and a set that is never framed, no modifiers ("TestTwoSetAction").
class TwoSetAction : public MatrixAction<2, CFxCustBlockAction::kModifierNone>
{
    OD_RX_DECLARE_MEMBERS(TwoSetAction);

public:
    TwoSetAction() { framed = {true, false}; }
};
GRAPHTEST_RX_DEFINE_NAMED(TwoSetAction, CFxCustBlockAction, L"TestTwoSetAction")
using TwoSetActionPtr = OdSmartPtr<TwoSetAction>;

/// The module's classes, the parameter test classes and the ones above, once per test program.
inline void registerActionClasses()
{
    paramtest::registerParameterClasses();
    if (!StretchAction::desc())
    {
        StretchAction::rxInit();
        ScaleAction::rxInit();
        TwoSetAction::rxInit();
    }
}

/// An action of class T appended to graph, following parameter through point index.
template <class T>
OdSmartPtr<T> appendAction(CFxDbCustBlockGraph* graph, const CFxCustBlockParameter* parameter, unsigned int index = 0)
{
    OdSmartPtr<T> action = graphtest::make<T>();
    graph->AppendNode(action);
    if (parameter)
        action->SetParameter(parameter->GetElementId());
    action->SetParameterPointIndex(index);
    return action;
}
} // namespace actiontest
