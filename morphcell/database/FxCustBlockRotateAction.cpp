// Rotate action: the turn of its set about the rotation parameter's normal through the base point.
#include "database/FxCustBlockRotateAction.h"

#include "database/FxCustBlockActionImpl.h"
#include "database/FxCustBlockRotationParameter.h"

#include "CFxTranslate.h"

#include "ge/OdGeMatrix3d.h"
#include "rx/OdRxClass.h"

OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockRotateAction, CFxCustBlockAction)

namespace
{
/// The rotation parameter's base point and angle point.
constexpr unsigned int kBasePoint = 0;
constexpr unsigned int kAnglePoint = 2;
} // namespace

CFxCustBlockRotateAction::CFxCustBlockRotateAction()
    : CFxCustBlockAction(new CFxCustBlockActionImpl(1, kBaseOffset))
{
}

OdString CFxCustBlockRotateAction::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Rotate");
}

bool CFxCustBlockRotateAction::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    if (!CFxCustBlockAction::Evaluate(context))
        return false;
    const CFxCustBlockRotationParameterPtr parameter = CFxCustBlockRotationParameter::cast(FindParameter());
    if (parameter.isNull())
        return false;
    const OdGeVector3d before =
        parameter->GetCurrentPosition(kAnglePoint) - parameter->GetCurrentPosition(kBasePoint);
    const OdGeVector3d after =
        parameter->GetUpdatedPosition(kAnglePoint) - parameter->GetUpdatedPosition(kBasePoint);
    const OdGeVector3d& normal = parameter->GetUpdatedNormal();
    // Measured between the projections onto the plane of the turn: an arm along the normal, either
    // way, has none and turns nothing.
    const double angle = before.angleAbout(after, normal);
    if (angle == 0.0)
        return true;
    return TransformAllSelections(context, OdGeMatrix3d::rotation(angle, normal, GetBasePoint(*parameter)));
}

bool CFxCustBlockRotateAction::IsAreaRequired(unsigned int) const
{
    return false;
}

OdArray<OdRxClass*> CFxCustBlockRotateAction::GetAcceptableParameters() const
{
    return {CFxCustBlockRotationParameter::desc()};
}
