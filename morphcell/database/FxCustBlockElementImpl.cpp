// Element data: one-sided connection edits and access to the owning graph.
#include "database/FxCustBlockElementImpl.h"

#include "database/FxCustBlockElementIdConnection.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphImpl.h"

CFxCustBlockElementImpl::CFxCustBlockElementImpl() = default;
CFxCustBlockElementImpl::CFxCustBlockElementImpl(const CFxCustBlockElementImpl& other) = default;
CFxCustBlockElementImpl& CFxCustBlockElementImpl::operator=(const CFxCustBlockElementImpl& other) = default;
CFxCustBlockElementImpl::~CFxCustBlockElementImpl() = default;

void CFxCustBlockElementImpl::OnConnectionRemoved(int) {}

CFxCustBlockElementImpl* CFxCustBlockElementImpl::GetImpl(CFxCustBlockElement* element)
{
    return element ? element->m_pImpl : nullptr;
}

const CFxCustBlockElementImpl* CFxCustBlockElementImpl::GetImpl(const CFxCustBlockElement* element)
{
    return element ? element->m_pImpl : nullptr;
}

void CFxCustBlockElementImpl::AddConnection(int id, bool bIn)
{
    (bIn ? m_inConnections : m_outConnections).append(id);
}

void CFxCustBlockElementImpl::RemoveConnection(int id, bool bIn)
{
    (bIn ? m_inConnections : m_outConnections).remove(id);
}

bool CFxCustBlockElementImpl::HasConnection(int id, bool bIn) const
{
    return (bIn ? m_inConnections : m_outConnections).contains(id);
}

void CFxCustBlockElementImpl::GetConnections(OdArray<int>& ids, bool bIn) const
{
    ids.append(bIn ? m_inConnections : m_outConnections);
}

OdDbObjectId CFxCustBlockElementImpl::GetGraphId() const
{
    return m_pGraph ? m_pGraph->objectId() : OdDbObjectId();
}

CFxCustBlockElementPtr CFxCustBlockElementImpl::GetNode(int id) const
{
    if (!m_pGraph)
        return CFxCustBlockElementPtr();
    return m_pGraph->GetNode(id);
}

void CFxCustBlockElementImpl::RemoveValueFrom(int id, CFxCustBlockElementIdConnection& member)
{
    if (member.Get() != id)
        return;
    if (!CFxCustBlockElement::IsNullId(id) && m_pGraph)
    {
        if (CFxCustBlockElement* owner = CFxDbCustBlockGraphImpl::GetImpl(m_pGraph)->FindNode(m_elementId))
            owner->RemoveConnection(id, member.IsIn(), !member.IsIn());
    }
    member.Set(nullptr, 0);
}
