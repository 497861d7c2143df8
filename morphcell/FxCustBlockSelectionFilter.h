// The block editor's selection filter: only the listed objects may be picked.
#pragma once

#include "FxSelectionSetFilter.h"

#include "base/OdArray.h"
#include "db/OdDbObjectId.h"

/// Lets through a pick whose innermost object (the last id of its path) is one of the listed ids.
class CFxCustBlockSelectionFilter : public CFxSelectionSetFilter
{
public:
    /// False for an empty path or an empty list.
    bool IsValid(const OdDbFullSubentPath& path, const CFxSelectionData& data) const override;
    bool IsValidObjectId(const OdDbObjectId& id) const;

    /// Appends id (duplicates are kept).
    void addObjectForFilter(const OdDbObjectId& id);
    void addObjectForFilter(const OdArray<OdDbObjectId>& ids);
    const OdArray<OdDbObjectId>& getObjectIdArrayFilter() const { return m_ids; }
    void setObjectIdArrayFilter(const OdArray<OdDbObjectId>& ids) { m_ids = ids; }

private:
    OdArray<OdDbObjectId> m_ids;
};
