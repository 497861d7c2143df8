// The lookup grip: a handle that offers the rows of its lookup parameter.
#pragma once

#include "database/FxCustBlockStateGrip.h"

/// A list handle offering the lookup rows (type 5, base name "TableGrip"). Registered as "CFxCustBlockLookupGrip"; needs evaluation while a state is chosen.
class CFxCustBlockLookupGrip : public CFxCustBlockStateGrip
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockLookupGrip);

public:
    CFxCustBlockLookupGrip();

    /// "TableGrip" (translation context "custblock_element").
    OdString GetBaseName() const override;
    Type GetType() const override;
};

using CFxCustBlockLookupGripPtr = OdSmartPtr<CFxCustBlockLookupGrip>;
