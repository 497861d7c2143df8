// The base of every parameter: the element a user changes. Holds what the graph relies on of all
// parameters (their order in the property palette).
#pragma once

#include "database/FxCustBlockElement.h"

class CFxCustBlockParameterImpl;

/// Base class of the parameter kinds. Registered as "CFxCustBlockParameter" (not creatable).
class CFxCustBlockParameter : public CFxCustBlockElement
{
    OD_RX_DECLARE_MEMBERS(CFxCustBlockParameter);

public:
    /// Whether the parameter takes part in the palette order (true).
    virtual bool IsOrderSupported() const;
    /// Place among the parameters in the property palette (0 = none).
    virtual int GetOrder() const;
    /// Stores the order (write check first).
    virtual void SetOrder(int order);

protected:
    /// A parameter owning impl (a data object of the parameter's kind).
    explicit CFxCustBlockParameter(CFxCustBlockParameterImpl* impl);

private:
    CFxCustBlockParameterImpl* parameterImpl() const;
};

using CFxCustBlockParameterPtr = OdSmartPtr<CFxCustBlockParameter>;
