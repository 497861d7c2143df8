// Grip base: updated position and insertion-point cycling.
#include "database/FxCustBlockGrip.h"

#include "rx/OdRxClass.h"

#include "database/FxCustBlockGripImpl.h"

OD_RX_NO_CONS_DEFINE_MEMBERS(CFxCustBlockGrip, CFxCustBlockElement)

CFxCustBlockGripImpl::CFxCustBlockGripImpl() = default;
CFxCustBlockGripImpl::~CFxCustBlockGripImpl() = default;

CFxCustBlockGrip::CFxCustBlockGrip(CFxCustBlockGripImpl* impl) : CFxCustBlockElement(impl) {}

CFxCustBlockGripImpl* CFxCustBlockGrip::gripImpl() const
{
    return static_cast<CFxCustBlockGripImpl*>(GetImplBase(const_cast<CFxCustBlockGrip*>(this)));
}

const OdGePoint3d& CFxCustBlockGrip::GetUpdatedPosition() const
{
    AssertReadEnabled();
    return gripImpl()->m_updatedPosition;
}

void CFxCustBlockGrip::SetUpdatedPosition(const OdGePoint3d& position)
{
    AssertReadEnabled();
    gripImpl()->m_updatedPosition = position;
}

bool CFxCustBlockGrip::IsInsertionPointCyclingEnabled() const
{
    AssertReadEnabled();
    return gripImpl()->m_bInsertionPointCyclingEnabled;
}

void CFxCustBlockGrip::SetInsertionPointCyclingEnabled(bool enabled)
{
    if (enabled == gripImpl()->m_bInsertionPointCyclingEnabled)
        return;
    AssertWriteEnabled();
    gripImpl()->m_bInsertionPointCyclingEnabled = enabled;
}
