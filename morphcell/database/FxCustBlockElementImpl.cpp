// Element data: one-sided connection edits, access to the owning graph, names kept in the graph's
// index and the attribute that stands for an attribute definition.
#include "database/FxCustBlockElementImpl.h"

#include "database/FxCustBlockElementIdConnection.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "db/OdDbBlockTableRecord.h"
#include "db/OdDbObjectIterator.h"
#include "entities/OdDbAttribute.h"
#include "entities/OdDbAttributeDefinition.h"
#include "entities/OdDbBlockReference.h"
#include "ge/OdGeMatrix3d.h"

CFxCustBlockElementImpl::CFxCustBlockElementImpl() = default;
CFxCustBlockElementImpl::CFxCustBlockElementImpl(const CFxCustBlockElementImpl& other) = default;
CFxCustBlockElementImpl& CFxCustBlockElementImpl::operator=(const CFxCustBlockElementImpl& other) = default;
CFxCustBlockElementImpl::~CFxCustBlockElementImpl() = default;

void CFxCustBlockElementImpl::OnConnectionRemoved(int) {}

CFxCustBlockElementImpl* CFxCustBlockElementImpl::GetImpl(CFxCustBlockElement* element)
{
    // A null element answers null rather than being dereferenced.
    return element ? element->m_pImpl : nullptr;
}

const CFxCustBlockElementImpl* CFxCustBlockElementImpl::GetImpl(const CFxCustBlockElement* element)
{
    return element ? element->m_pImpl : nullptr;
}

// Duplicates are allowed; since removal takes only the first occurrence, two adds of one id need
// two removes.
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
    // Appends rather than replaces, so GetConnections on the element can gather both sides into
    // one array.
    ids.append(bIn ? m_inConnections : m_outConnections);
}

OdDbObjectId CFxCustBlockElementImpl::GetGraphId() const
{
    // A graph that is not in a database also gives the null id.
    return m_pGraph ? m_pGraph->objectId() : OdDbObjectId();
}

CFxCustBlockElementPtr CFxCustBlockElementImpl::GetNode(int id) const
{
    if (!m_pGraph)
        return CFxCustBlockElementPtr();
    return m_pGraph->GetNode(id);
}

void CFxCustBlockElementImpl::StoreName(const OdString& name)
{
    if (m_pGraph)
    {
        // The old name leaves the index before the new one enters, so storing the current name
        // again leaves the index as it was.
        CFxDbCustBlockGraphNameIndex& names = CFxDbCustBlockGraphImpl::GetImpl(m_pGraph)->m_names;
        names.Remove(m_name);
        names.Add(name);
    }
    // While free, only the field changes and no index is touched.
    m_name = name;
}

void CFxCustBlockElementImpl::RemoveValueFrom(int id, CFxCustBlockElementIdConnection& member)
{
    // Members naming any other id are left untouched.
    if (member.Get() != id)
        return;
    if (!CFxCustBlockElement::IsNullId(id) && m_pGraph)
    {
        // The owning element is looked up in the graph by this data's element id. If it is not
        // found, no array changes, but the member is still cleared below.
        if (CFxCustBlockElement* owner = CFxDbCustBlockGraphImpl::GetImpl(m_pGraph)->FindNode(m_elementId))
            owner->RemoveConnection(id, member.IsIn(), !member.IsIn());
    }
    // A null owner makes Set only store 0, so the pair is not removed a second time.
    member.Set(nullptr, 0);
}

bool CFxCustBlockElementImpl::GetAttribute(OdSmartPtr<OdDbEntity> entity, OdSmartPtr<OdDbEntity>& attribute,
                                           OdGeMatrix3d& transform) const
{
    const OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(entity.get());
    if (definition.isNull())
        return false;
    // Fails when the definition's owner is not a block table record.
    const OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecord::cast(definition->ownerId().openObject(OdDb::kForRead));
    if (block.isNull())
        return false;
    OdDbObjectIdArray referenceIds;
    // Only direct references are asked for, and only the first one is used below.
    if (block->getBlockReferenceIds(referenceIds, true, false) != eOk || referenceIds.isEmpty())
        return false;
    const OdDbBlockReferencePtr reference = OdDbBlockReference::cast(referenceIds[0].openObject(OdDb::kForRead));
    if (reference.isNull())
        return false;
    const OdString tag = definition->tag();
    // Tags are compared with OdString inequality, so the match is exact; the first attribute that
    // matches wins.
    for (OdDbObjectIteratorPtr it = reference->attributeIterator(); !it->done(); it->step())
    {
        const OdDbAttributePtr candidate = OdDbAttribute::cast(it->entity());
        if (candidate.isNull() || candidate->tag() != tag)
            continue;
        // The match is reopened for write. If that fails, the answer is false without trying later
        // attributes.
        const OdDbEntityPtr found = it->entity(OdDb::kForWrite);
        if (found.isNull())
            return false;
        attribute = found;
        transform = reference->blockTransform();
        return true;
    }
    return false;
}
