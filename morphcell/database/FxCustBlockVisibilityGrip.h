// The visibility grip: a handle that offers the visibility states of its parameter.
#pragma once

#include "database/FxCustBlockStateGrip.h"

/// A list handle offering the visibility states (type 5). Registered as "CFxCustBlockVisibilityGrip"; always shown and never in need of evaluation itself.
class CFxCustBlockVisibilityGrip : public CFxCustBlockStateGrip
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockVisibilityGrip);

public:
    CFxCustBlockVisibilityGrip();

    /// "VisibilityGrip" (translation context "custblock_element").
    OdString GetBaseName() const override;
    Type GetType() const override;
    bool NeedEvaluate() const override;
    bool IsAlwaysVisible() const override;

protected:
    /// The updated state of the visibility parameter that shows this grip (0 without one).
    OdUInt32 OwnerState() const override;
};

using CFxCustBlockVisibilityGripPtr = OdSmartPtr<CFxCustBlockVisibilityGrip>;
