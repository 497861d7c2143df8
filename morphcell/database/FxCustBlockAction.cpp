// Action base: the parameter link and the driving point.
#include "database/FxCustBlockAction.h"

#include "rx/OdRxClass.h"

#include "database/FxCustBlockActionImpl.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(CFxCustBlockAction, CFxCustBlockElement)

CFxCustBlockActionImpl::CFxCustBlockActionImpl() = default;
CFxCustBlockActionImpl::~CFxCustBlockActionImpl() = default;

void CFxCustBlockActionImpl::OnConnectionRemoved(int id)
{
    RemoveValueFrom(id, m_parameter);
}

CFxCustBlockAction::CFxCustBlockAction(CFxCustBlockActionImpl* impl) : CFxCustBlockElement(impl) {}

CFxCustBlockActionImpl* CFxCustBlockAction::actionImpl() const
{
    return static_cast<CFxCustBlockActionImpl*>(GetImplBase(const_cast<CFxCustBlockAction*>(this)));
}

bool CFxCustBlockAction::IsParameterPointIndexReadOnly() const
{
    return false;
}

bool CFxCustBlockAction::HasParameterPointIndex() const
{
    return true;
}

int CFxCustBlockAction::GetParameter() const
{
    AssertReadEnabled();
    return actionImpl()->m_parameter.Get();
}

bool CFxCustBlockAction::SetParameter(int parameterId)
{
    if (actionImpl()->m_parameter.Get() != parameterId)
    {
        AssertWriteEnabled();
        actionImpl()->m_parameter.Set(this, parameterId);
    }
    return true;
}

unsigned int CFxCustBlockAction::GetParameterPointIndex() const
{
    AssertReadEnabled();
    return actionImpl()->m_parameterPointIndex;
}

void CFxCustBlockAction::SetParameterPointIndex(unsigned int index)
{
    if (IsParameterPointIndexReadOnly() || actionImpl()->m_parameterPointIndex == index)
        return;
    AssertWriteEnabled();
    actionImpl()->m_parameterPointIndex = index;
}
