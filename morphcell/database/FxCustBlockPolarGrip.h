// The polar grip: the point handle of a polar parameter.
#pragma once

#include "database/FxCustBlockGrip.h"

/// A point handle of a polar parameter (type 0, base name "BaseGrip"). Registered as "CFxCustBlockPolarGrip"; needs evaluation when it was moved.
class CFxCustBlockPolarGrip : public CFxCustBlockGrip
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockPolarGrip);

public:
    CFxCustBlockPolarGrip();

    /// "BaseGrip" (translation context "custblock_element").
    OdString GetBaseName() const override;
    Type GetType() const override;
};

using CFxCustBlockPolarGripPtr = OdSmartPtr<CFxCustBlockPolarGrip>;
