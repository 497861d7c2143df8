// The scale action: scales its selection set about a base point by the ratio of its parameter's
// new and old size.
#pragma once

#include "database/FxCustBlockAction.h"

/// One selection set, never framed, with a base offset. Follows a linear, polar or XY parameter;
/// the size is the distance from point 0 to point 1 (the point index is fixed at 1). The base point
/// is the parameter's updated point 0 moved by the base offset, or, with an independent base point,
/// the base offset itself. Registered as "CFxCustBlockScaleAction"; base name "Scale".
class CFxCustBlockScaleAction : public CFxCustBlockAction
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockScaleAction);

public:
    CFxCustBlockScaleAction();

    /// "Scale" (translation context "custblock_element").
    OdString GetBaseName() const override;
    /// The set scales by |updated size| / |current size| about the base point. A size of zero
    /// length before or after the change scales nothing (true); no parameter answers false.
    bool Evaluate(CFxDbCustBlockGraphEvaluationContext* context) override;
    /// True: the size is always measured to point 1.
    bool IsParameterPointIndexReadOnly() const override;
    /// False: the action follows the parameter's size, not one point.
    bool HasParameterPointIndex() const override;
    /// False: every entity and element is scaled whole.
    bool IsAreaRequired(unsigned int index) const override;
    /// The linear, polar and XY parameters, in this order.
    OdArray<OdRxClass*> GetAcceptableParameters() const override;
};

using CFxCustBlockScaleActionPtr = OdSmartPtr<CFxCustBlockScaleAction>;
