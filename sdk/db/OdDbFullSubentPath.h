// Full sub-entity paths: the chain of ids from the outermost block reference down to an entity,
// and the sub-entity within it.
#pragma once

#include "db/OdDbObjectId.h"
#include "db/OdDbSubentId.h"

/// A path of object ids (outermost first, the entity last) and a sub-entity id.
class OdDbFullSubentPath
{
public:
    OdDbFullSubentPath() = default;
    OdDbFullSubentPath(OdDb::SubentType type, OdGsMarker index) : m_subentId(type, index) {}
    OdDbFullSubentPath(const OdDbObjectId& entityId, OdDb::SubentType type, OdGsMarker index)
        : m_subentId(type, index)
    {
        m_objectIds.append(entityId);
    }
    OdDbFullSubentPath(const OdDbObjectId& entityId, const OdDbSubentId& subentId) : m_subentId(subentId)
    {
        m_objectIds.append(entityId);
    }
    OdDbFullSubentPath(const OdDbObjectIdArray& objectIds, const OdDbSubentId& subentId)
        : m_objectIds(objectIds), m_subentId(subentId)
    {
    }

    const OdDbObjectIdArray& objectIds() const { return m_objectIds; }
    OdDbObjectIdArray& objectIds() { return m_objectIds; }
    const OdDbSubentId& subentId() const { return m_subentId; }
    OdDbSubentId& subentId() { return m_subentId; }

    friend bool operator==(const OdDbFullSubentPath& a, const OdDbFullSubentPath& b)
    {
        return a.m_subentId == b.m_subentId && a.m_objectIds == b.m_objectIds;
    }
    friend bool operator!=(const OdDbFullSubentPath& a, const OdDbFullSubentPath& b) { return !(a == b); }

private:
    OdDbObjectIdArray m_objectIds;
    OdDbSubentId m_subentId;
};
