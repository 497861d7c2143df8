// The base grip: a plain point handle, dragged anywhere.
#pragma once

#include "database/FxCustBlockGrip.h"

/// A plain point handle (type 0). Registered as "CFxCustBlockBaseGrip"; needs evaluation when it was moved.
class CFxCustBlockBaseGrip : public CFxCustBlockGrip
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockBaseGrip);

public:
    CFxCustBlockBaseGrip();

    /// "BaseGrip" (translation context "custblock_element").
    OdString GetBaseName() const override;
    Type GetType() const override;
};

using CFxCustBlockBaseGripPtr = OdSmartPtr<CFxCustBlockBaseGrip>;
