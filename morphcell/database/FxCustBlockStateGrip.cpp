// Grips that carry a chosen state: the state and its fallback.
#include "database/FxCustBlockStateGrip.h"

#include "database/FxCustBlockStateGripImpl.h"

// The grip base holds impl, and stateImpl casts it back, so each derived kind must pass state grip
// data or data derived from it.
CFxCustBlockStateGrip::CFxCustBlockStateGrip(CFxCustBlockStateGripImpl* impl) : CFxCustBlockGrip(impl) {}

CFxCustBlockStateGripImpl* CFxCustBlockStateGrip::stateImpl() const
{
    return static_cast<CFxCustBlockStateGripImpl*>(gripImpl());
}

OdUInt32 CFxCustBlockStateGrip::GetState() const
{
    AssertReadEnabled();
    // Without a chosen state, OwnerState answers, and the base class gives 0.
    return stateImpl()->m_bStateSet ? stateImpl()->m_state : OwnerState();
}

void CFxCustBlockStateGrip::SetState(OdUInt32 state)
{
    AssertReadEnabled();
    // Value and flag are set together, so GetState and NeedEvaluate answer the chosen state until
    // ResetState.
    stateImpl()->m_state = state;
    stateImpl()->m_bStateSet = true;
}

void CFxCustBlockStateGrip::ResetState()
{
    AssertReadEnabled();
    stateImpl()->m_bStateSet = false;
}

bool CFxCustBlockStateGrip::IsStateSet() const
{
    AssertReadEnabled();
    return stateImpl()->m_bStateSet;
}

bool CFxCustBlockStateGrip::NeedEvaluate() const
{
    return stateImpl()->m_bStateSet;
}

OdUInt32 CFxCustBlockStateGrip::OwnerState() const
{
    // Kinds without a parameter that has states fall back to state 0.
    return 0;
}
