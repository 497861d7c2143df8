// The data common to every parameter kind.
#pragma once

#include "database/FxCustBlockElementImpl.h"

/// Element data plus the fields every parameter has.
class CFxCustBlockParameterImpl : public CFxCustBlockElementImpl
{
public:
    CFxCustBlockParameterImpl();
    ~CFxCustBlockParameterImpl() override;

    /// Place among the parameters in the property palette (0 = none).
    int m_order = 0;
};
