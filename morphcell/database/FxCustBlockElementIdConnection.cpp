// Connection members: keeping the owner's connection arrays in step with the named neighbour.
#include "database/FxCustBlockElementIdConnection.h"

#include "database/FxCustBlockElement.h"

CFxCustBlockElementIdConnection::~CFxCustBlockElementIdConnection() = default;

void CFxCustBlockElementIdConnection::Set(CFxCustBlockElement* owner, int id)
{
    // The old pair is disconnected before the new id is stored. IsIn() selects exactly one side of
    // the owner's arrays, so setting the same id again removes and re-adds one occurrence.
    if (owner && !CFxCustBlockElement::IsNullId(m_id))
        owner->RemoveConnection(m_id, IsIn(), !IsIn());
    m_id = id;
    if (owner && !CFxCustBlockElement::IsNullId(id))
        owner->AddConnection(id, IsIn(), !IsIn());
}

void CFxCustBlockElementIdConnection::Reset(CFxCustBlockElement* owner)
{
    if (owner && !CFxCustBlockElement::IsNullId(m_id))
        owner->RemoveConnection(m_id, IsIn(), !IsIn());
    m_id = 0;
}

bool CFxCustBlockElementIdConnection::operator==(const CFxCustBlockElementIdConnection& other) const
{
    // Direction counts too: an in and an out connection naming the same id are unequal.
    return m_id == other.m_id && IsIn() == other.IsIn();
}
