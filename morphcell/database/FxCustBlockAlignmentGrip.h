// The alignment grip: the fixed handle with which a reference is aligned to other geometry.
#pragma once

#include "database/FxCustBlockStateGrip.h"

/// A fixed handle (type 3) whose current direction is kept by its alignment parameter. Registered as "CFxCustBlockAlignmentGrip"; needs evaluation while a state is chosen.
class CFxCustBlockAlignmentGrip : public CFxCustBlockStateGrip
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockAlignmentGrip);

public:
    CFxCustBlockAlignmentGrip();

    /// "AlignmentGrip" (translation context "custblock_element").
    OdString GetBaseName() const override;
    Type GetType() const override;
    bool IsFixed() const override;
};

using CFxCustBlockAlignmentGripPtr = OdSmartPtr<CFxCustBlockAlignmentGrip>;
