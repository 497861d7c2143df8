// The polar-stretch action: turns its geometry about the polar parameter's other point as the arm
// turns, then stretches the framed geometry along the arm by the change of its length.
#pragma once

#include "database/FxCustBlockAction.h"

class CFxCustBlockPolarStretchActionImpl;

/// Two selection sets with an angle offset and a distance multiplier: set 0 is framed, turned and
/// stretched; set 1 is only turned (never framed). Follows a polar parameter through point 0 or 1;
/// the other point is the centre of the turn. Registered as "CFxCustBlockPolarStretchAction"; base
/// name "PolarStretch".
class CFxCustBlockPolarStretchAction : public CFxCustBlockAction
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockPolarStretchAction);

public:
    CFxCustBlockPolarStretchAction();

    /// "PolarStretch" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// The key point's displacement (projected by the distance type, turned by the current angle
    /// offset) makes a new arm from the centre. Both sets turn whole from the old arm to the new one
    /// about Z through the centre; then set 0 moves its framed points along the new arm by the change
    /// of length times the distance multiplier. False for a point index above 1, without a polar
    /// parameter, or when the stretch fails; a key point that did not move changes nothing (true).
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// Set 0, except while the sets are being turned.
    bool IsAreaRequired(unsigned int index) const override;
    /// The polar parameter.
    OdArray<OdRxClass*> GetAcceptableParameters() const override;

private:
    /// Turns every set whole by rotation (no stretching while it runs).
    void TurnAllSelections(CFxDbCustBlockGraphEvaluationContext* context, const OdGeMatrix3d& rotation);
    CFxCustBlockPolarStretchActionImpl* polarStretchImpl() const;
};

using CFxCustBlockPolarStretchActionPtr = OdSmartPtr<CFxCustBlockPolarStretchAction>;
