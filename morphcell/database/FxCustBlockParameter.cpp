// Parameter base: the palette order.
#include "database/FxCustBlockParameter.h"

#include "rx/OdRxClass.h"

#include <unordered_map>

OD_RX_NO_CONS_DEFINE_MEMBERS(CFxCustBlockParameter, CFxCustBlockElement)

CFxCustBlockParameterImpl::CFxCustBlockParameterImpl() = default;
CFxCustBlockParameterImpl::~CFxCustBlockParameterImpl() = default;

CFxCustBlockParameter::CFxCustBlockParameter(CFxCustBlockParameterImpl* impl) : CFxCustBlockElement(impl) {}

CFxCustBlockParameterImpl* CFxCustBlockParameter::parameterImpl() const
{
    return static_cast<CFxCustBlockParameterImpl*>(GetImplBase(const_cast<CFxCustBlockParameter*>(this)));
}

bool CFxCustBlockParameter::IsOrderSupported() const
{
    return true;
}

int CFxCustBlockParameter::GetOrder() const
{
    AssertReadEnabled();
    return parameterImpl()->m_order;
}

void CFxCustBlockParameter::SetOrder(int order)
{
    AssertWriteEnabled();
    parameterImpl()->m_order = order;
}
