// The linear grip: an arrow handle dragged along a line.
#pragma once

#include "database/FxCustBlockGrip.h"

/// An arrow handle dragged along its direction (type 1). Registered as "CFxCustBlockLinearGrip"; needs evaluation when it was moved.
class CFxCustBlockLinearGrip : public CFxCustBlockGrip
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockLinearGrip);

public:
    CFxCustBlockLinearGrip();

    /// "LinearGrip" (translation context "custblock_element").
    OdString GetBaseName() const override;
    Type GetType() const override;
};

using CFxCustBlockLinearGripPtr = OdSmartPtr<CFxCustBlockLinearGrip>;
