// Polar-stretch action: the turn of both sets with the polar arm and the radial stretch of the
// framed set by the change of the arm's length.
#include "database/FxCustBlockPolarStretchAction.h"

#include "database/FxCustBlockPolarParameter.h"
#include "database/FxCustBlockPolarStretchActionImpl.h"

#include "CFxTranslate.h"

#include "base/OdAbortGuard.h"
#include "ge/OdGeMatrix3d.h"
#include "rx/OdRxClass.h"

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockPolarStretchAction, CFxCustBlockAction)

namespace
{
// Only set 0 is stretched, and IsAreaRequired asks for an area for it alone.
constexpr unsigned int kStretchSet = 0;
} // namespace

CFxCustBlockPolarStretchAction::CFxCustBlockPolarStretchAction()
    : CFxCustBlockAction(new CFxCustBlockPolarStretchActionImpl)
{
}

CFxCustBlockPolarStretchActionImpl* CFxCustBlockPolarStretchAction::polarStretchImpl() const
{
    return static_cast<CFxCustBlockPolarStretchActionImpl*>(actionImpl());
}

OdString CFxCustBlockPolarStretchAction::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "PolarStretch");
}

bool CFxCustBlockPolarStretchAction::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockAction::Evaluate(context))
        return false;
    // The centre is the parameter's other point. E.g. with the centre at (0,0,0) and the key point
    // at (2,0,0) moved by (0,2,0), both sets turn pi/4 about Z through the centre, then set 0
    // moves along the new arm by (2.83 - 2) times the multiplier.
    const unsigned int key = GetParameterPointIndex();
    const CFxCustBlockPolarParameterPtr parameter = CFxCustBlockPolarParameter::cast(FindParameter());
    if (key > 1 || parameter.isNull())
        return false;
    const OdGePoint3d centre = parameter->GetUpdatedPosition(1 - key);
    OdGeVector3d offset = parameter->GetEffectiveOffset(key);
    ApplyModifierOffset(offset, kApplyAngleOffset);
    if (offset.isZeroLength())
        return true;
    const OdGeVector3d before = parameter->GetCurrentPosition(key) - centre;
    const OdGeVector3d after = before + offset;
    // A zero-length arm before or after has no angle, so the turn is skipped; with a zero arm
    // after the move there is also no direction to stretch along.
    if (!before.isZeroLength() && !after.isZeroLength())
        TurnAllSelections(context, OdGeMatrix3d::rotation(before.angleAbout(after, OdGeVector3d::kZAxis),
                                                          OdGeVector3d::kZAxis, centre));
    if (after.isZeroLength())
        return true;
    // The offset is already projected by the distance type: projecting the radial move again would
    // carry the framed points off the new arm.
    const OdGeVector3d stretch =
        after.normal() * ((after.length() - before.length()) * actionImpl()->m_distanceMultiplier);
    return TransformSelection(context, kStretchSet, OdGeMatrix3d::translation(stretch));
}

void CFxCustBlockPolarStretchAction::TurnAllSelections(CFxDbCustBlockGraphEvaluationContext* context,
                                                       const OdGeMatrix3d& rotation)
{
    CFxCustBlockPolarStretchActionImpl* data = polarStretchImpl();
    // While the flag is set, IsAreaRequired reports no area for any set, so the turn moves the
    // sets whole. The guard's lambda puts the earlier value back.
    const bool wasRotating = data->m_bRotating;
    data->m_bRotating = true;
    OdAbortGuard restore([data, wasRotating] { data->m_bRotating = wasRotating; });
    // The result of each TransformSelection is dropped, so a failed turn does not fail Evaluate.
    const unsigned int count = GetRequiredSelectionSetCount();
    for (unsigned int i = 0; i < count; ++i)
        TransformSelection(context, i, rotation);
}

bool CFxCustBlockPolarStretchAction::IsAreaRequired(unsigned int index) const
{
    return index == kStretchSet && !polarStretchImpl()->m_bRotating;
}

OdArray<OdRxClass*> CFxCustBlockPolarStretchAction::GetAcceptableParameters() const
{
    return {CFxCustBlockPolarParameter::desc()};
}
