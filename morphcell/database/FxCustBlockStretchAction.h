// The stretch action: moves the geometry its frame holds by the displacement of its parameter's
// key point; entities crossing the frame move only their framed stretch points.
#pragma once

#include "database/FxCustBlockAction.h"

/// One framed selection set with an angle offset and a distance multiplier. Follows a point,
/// linear, polar or XY parameter through the point GetParameterPointIndex() names. Entities and
/// elements whose stretch points lie all inside the frame, or all outside it, move whole; the others
/// move the framed points only (as frame selection stored them). Registered as
/// "CFxCustBlockStretchAction"; base name "Stretch".
class CFxCustBlockStretchAction : public CFxCustBlockAction
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockStretchAction);

public:
    CFxCustBlockStretchAction();

    /// "Stretch" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// The move action's evaluation: the key point's displacement with every modifier, here
    /// stretching. False without a parameter.
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// True: the set is framed.
    bool IsAreaRequired(unsigned int index) const override;
    /// The point, linear, polar and XY parameters, in this order.
    OdArray<OdRxClass*> GetAcceptableParameters() const override;
};

using CFxCustBlockStretchActionPtr = OdSmartPtr<CFxCustBlockStretchAction>;
