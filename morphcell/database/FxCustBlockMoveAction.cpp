// Move action: the translation of its set by the displacement of the parameter's key point.
#include "database/FxCustBlockMoveAction.h"

#include "database/FxCustBlockActionImpl.h"
#include "database/FxCustBlockLinearParameter.h"
#include "database/FxCustBlockPointParameter.h"
#include "database/FxCustBlockPolarParameter.h"
#include "database/FxCustBlockXYParameter.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

// Registration with a creator, so the registry can construct the move action.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockMoveAction, CFxCustBlockAction)

CFxCustBlockMoveAction::CFxCustBlockMoveAction()
    : CFxCustBlockAction(new CFxCustBlockActionImpl(1, kAngleOffsetAndDistanceMultiplier))
{
}

OdString CFxCustBlockMoveAction::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Move");
}

bool CFxCustBlockMoveAction::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    // The translation runs only when the base action evaluation succeeds.
    return CFxCustBlockAction::Evaluate(context) && TranslateByParameterOffset(context);
}

bool CFxCustBlockMoveAction::IsAreaRequired(unsigned int) const
{
    // No set index needs a frame area.
    return false;
}

OdArray<OdRxClass*> CFxCustBlockMoveAction::GetAcceptableParameters() const
{
    // Shares the static list, so the move action and PointDrivenParameters always name the same
    // classes.
    return PointDrivenParameters();
}

OdArray<OdRxClass*> CFxCustBlockMoveAction::PointDrivenParameters()
{
    // The class descriptors, in this order.
    return {CFxCustBlockPointParameter::desc(), CFxCustBlockLinearParameter::desc(),
            CFxCustBlockPolarParameter::desc(), CFxCustBlockXYParameter::desc()};
}
