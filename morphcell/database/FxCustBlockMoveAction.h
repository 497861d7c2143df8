// The move action: translates its selection set by the displacement of its parameter's key point.
#pragma once

#include "database/FxCustBlockAction.h"

/// One selection set, never framed, with an angle offset and a distance multiplier. Follows a
/// point, linear, polar or XY parameter through the point GetParameterPointIndex() names (0 at
/// construction). Registered as "CFxCustBlockMoveAction"; base name "Move".
class CFxCustBlockMoveAction : public CFxCustBlockAction
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockMoveAction);

public:
    CFxCustBlockMoveAction();

    /// "Move" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// The set moves by the key point's displacement, projected by the distance type, turned by the
    /// current angle offset and scaled by the distance multiplier. False without a parameter.
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// False: every entity and element moves whole.
    bool IsAreaRequired(unsigned int index) const override;
    /// The point, linear, polar and XY parameters, in this order.
    OdArray<OdRxClass*> GetAcceptableParameters() const override;

    /// The parameters a key point's displacement comes from (the move and stretch actions follow
    /// them): point, linear, polar and XY, in this order.
    static OdArray<OdRxClass*> PointDrivenParameters();
};

using CFxCustBlockMoveActionPtr = OdSmartPtr<CFxCustBlockMoveAction>;
