// The rotation grip: a handle dragged around a centre.
#pragma once

#include "database/FxCustBlockGrip.h"

/// A handle dragged around a centre (type 2). Registered as "CFxCustBlockRotationGrip"; needs evaluation when it was moved.
class CFxCustBlockRotationGrip : public CFxCustBlockGrip
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockRotationGrip);

public:
    CFxCustBlockRotationGrip();

    /// "RotationGrip" (translation context "custblock_element").
    OdString GetBaseName() const override;
    Type GetType() const override;
};

using CFxCustBlockRotationGripPtr = OdSmartPtr<CFxCustBlockRotationGrip>;
