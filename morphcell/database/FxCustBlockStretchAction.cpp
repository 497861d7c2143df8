// Stretch action: the framed translation of its set by the displacement of the key point.
#include "database/FxCustBlockStretchAction.h"

#include "database/FxCustBlockActionImpl.h"
#include "database/FxCustBlockMoveAction.h"

#include "CFxTranslate.h"

#include "rx/OdRxClass.h"

// Parent is CFxCustBlockAction, like the other actions.
OD_RX_CONS_DEFINE_MEMBERS(CFxCustBlockStretchAction, CFxCustBlockAction)

CFxCustBlockStretchAction::CFxCustBlockStretchAction()
    : CFxCustBlockAction(new CFxCustBlockActionImpl(1, kAngleOffsetAndDistanceMultiplier))
{
}

OdString CFxCustBlockStretchAction::GetBaseName() const
{
    return CFxTranslate::TrOd("custblock_element", "Stretch");
}

bool CFxCustBlockStretchAction::Evaluate(CFxDbCustBlockGraphEvaluationContext* context)
{
    // TranslateByParameterOffset runs only when the base evaluation succeeded, so a failed base
    // leaves the set where it is.
    return CFxCustBlockAction::Evaluate(context) && TranslateByParameterOffset(context);
}

bool CFxCustBlockStretchAction::IsAreaRequired(unsigned int) const
{
    // Every set is framed, whatever its index, and the frame decides which stretch points move.
    return true;
}

OdArray<OdRxClass*> CFxCustBlockStretchAction::GetAcceptableParameters() const
{
    // The move action's list is shared, so both actions accept the same kinds.
    return CFxCustBlockMoveAction::PointDrivenParameters();
}
