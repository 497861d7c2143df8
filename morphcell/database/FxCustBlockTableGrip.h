// The table grip: a handle that offers the rows of its block table parameter.
#pragma once

#include "database/FxCustBlockStateGrip.h"

/// A list handle offering the block table rows (type 5). Registered as "CFxCustBlockTableGrip"; needs evaluation while a state is chosen.
class CFxCustBlockTableGrip : public CFxCustBlockStateGrip
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockTableGrip);

public:
    CFxCustBlockTableGrip();

    /// "TableGrip" (translation context "custblock_element").
    OdString GetBaseName() const override;
    Type GetType() const override;
};

using CFxCustBlockTableGripPtr = OdSmartPtr<CFxCustBlockTableGrip>;
