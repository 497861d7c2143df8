// The rotate action: turns its selection set about a base point by the angle its rotation
// parameter turned.
#pragma once

#include "database/FxCustBlockAction.h"

/// One selection set, never framed, with a base offset. Follows a rotation parameter; the turn is
/// the angle from the current to the updated arm of its angle point (point 2 about point 0),
/// measured about the parameter's updated normal, and the axis is that normal through the base
/// point: the parameter's updated point 0 moved by the base offset, or, with an independent base
/// point, the base offset itself. The point index is not used. Registered as
/// "CFxCustBlockRotateAction"; base name "Rotate".
class CFxCustBlockRotateAction : public CFxCustBlockAction
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockRotateAction);

public:
    CFxCustBlockRotateAction();

    /// "Rotate" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// The set turns about the normal through the base point. An arm of zero length, or one along
    /// the normal (it has no direction in the plane of the turn), turns nothing (true); no rotation
    /// parameter answers false.
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// False: every entity and element turns whole.
    bool IsAreaRequired(unsigned int index) const override;
    /// The rotation parameter.
    OdArray<OdRxClass*> GetAcceptableParameters() const override;
};

using CFxCustBlockRotateActionPtr = OdSmartPtr<CFxCustBlockRotateAction>;
