// The XY grip: the point handle of an XY parameter.
#pragma once

#include "database/FxCustBlockGrip.h"

/// A point handle of an XY parameter (type 0). Registered as "CFxCustBlockXYGrip"; needs evaluation when it was moved.
class CFxCustBlockXYGrip : public CFxCustBlockGrip
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockXYGrip);

public:
    CFxCustBlockXYGrip();

    /// "XYGrip" (translation context "custblock_element").
    OdString GetBaseName() const override;
    Type GetType() const override;
};

using CFxCustBlockXYGripPtr = OdSmartPtr<CFxCustBlockXYGrip>;
