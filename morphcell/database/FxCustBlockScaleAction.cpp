// Scale action: the uniform scaling of its set about the base point by the change of the
// parameter's size.
#include "database/FxCustBlockScaleAction.h"

#include "database/FxCustBlockActionImpl.h"
#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockPolarParameter.h"
#include "database/FxCustBlockXYParameter.h"

#include "CFxTranslate.h"

#include "ge/OdGeMatrix3d.h"
#include "rx/OdRxClass.h"

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockScaleAction, CFxCustBlockAction)

namespace
{
/// The data of a scale action: its size is measured to point 1.
CFxCustBlockActionImpl* newScaleImpl()
{
    // One selection set with a base offset. Point index 1 makes the size the distance from
    // parameter point 0 to point 1.
    auto* impl = new CFxCustBlockActionImpl(1, CFxCustBlockAction::kBaseOffset);
    impl->m_parameterPointIndex = 1;
    return impl;
}
} // namespace

CFxCustBlockScaleAction::CFxCustBlockScaleAction() : CFxCustBlockAction(newScaleImpl()) {}

OdString CFxCustBlockScaleAction::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Scale");
}

bool CFxCustBlockScaleAction::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    // The base evaluation runs first, and if it fails the action stops before any geometry is
    // touched.
    if (!CFxCustBlockAction::Evaluate(context))
        return false;
    const CFxCustBlockParameter* parameter = FindParameter();
    if (!parameter)
        return false;
    // Size before and after is the vector from point 0 to point k, in current and in updated
    // positions. Example: current (0,0)-(4,0) and updated (0,0)-(6,0) give lengths 4 and 6, a
    // factor of 1.5.
    const unsigned int k = GetParameterPointIndex();
    const OdGeVector3d before = parameter->GetCurrentPosition(k) - parameter->GetCurrentPosition(0);
    const OdGeVector3d after = parameter->GetUpdatedPosition(k) - parameter->GetUpdatedPosition(0);
    // A zero-length size would divide by zero or collapse the set, so nothing is scaled and
    // evaluation still succeeds.
    if (before.isZeroLength() || after.isZeroLength())
        return true;
    // Every selection gets the same matrix, which leaves the base point fixed.
    return TransformAllSelections(
        context, OdGeMatrix3d::scaling(after.length() / before.length(), GetBasePoint(*parameter)));
}

bool CFxCustBlockScaleAction::IsParameterPointIndexReadOnly() const
{
    return true;
}

bool CFxCustBlockScaleAction::HasParameterPointIndex() const
{
    return false;
}

bool CFxCustBlockScaleAction::IsAreaRequired(unsigned int) const
{
    // Every selection set is unframed, whatever its index.
    return false;
}

OdArray<OdRxClass*> CFxCustBlockScaleAction::GetAcceptableParameters() const
{
    return {CFxCustBlockLinearParameter::desc(), CFxCustBlockPolarParameter::desc(),
            CFxCustBlockXYParameter::desc()};
}
