// The block editor's selection filter.
#include "FxCustBlockSelectionFilter.h"

#include "db/OdDbFullSubentPath.h"

// A pick passes when its path names an object and that object is on the filter's list.
bool CFxCustBlockSelectionFilter::IsValid(const OdDbFullSubentPath& path, const CFxSelectionData&) const
{
    const OdDbObjectIdArray& ids = path.objectIds();
    // Only the last id, the innermost object of the path, is tested; the ids of the objects
    // holding it play no part.
    return !ids.isEmpty() && IsValidObjectId(ids.last());
}

bool CFxCustBlockSelectionFilter::IsValidObjectId(const OdDbObjectId& id) const
{
    // A linear search, so each check grows with the length of the list.
    return m_ids.contains(id);
}

void CFxCustBlockSelectionFilter::addObjectForFilter(const OdDbObjectId& id)
{
    m_ids.append(id);
}

void CFxCustBlockSelectionFilter::addObjectForFilter(const OdArray<OdDbObjectId>& ids)
{
    m_ids.append(ids);
}
