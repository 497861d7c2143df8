// Sub-entity ids: which face, edge or vertex of an entity a path ends at.
#pragma once

#include "base/OdTypes.h"

/// Marker of a sub-entity as the entity draws it.
using OdGsMarker = OdInt64;

namespace OdDb
{
/// The kind of sub-entity.
enum SubentType
{
    kNullSubentType = 0,
    kFaceSubentType = 1,
    kEdgeSubentType = 2,
    kVertexSubentType = 3,
    kMlineSubentCache = 4,
    kClassSubentType = 5,
    kAxisSubentType = 6,
};
} // namespace OdDb

/// A sub-entity of one entity: its kind and index.
class OdDbSubentId
{
public:
    OdDbSubentId() = default;
    OdDbSubentId(OdDb::SubentType type, OdGsMarker index) : m_type(type), m_index(index) {}

    OdDb::SubentType type() const { return m_type; }
    void setType(OdDb::SubentType type) { m_type = type; }
    OdGsMarker index() const { return m_index; }
    void setIndex(OdGsMarker index) { m_index = index; }

    friend bool operator==(const OdDbSubentId& a, const OdDbSubentId& b)
    {
        return a.m_type == b.m_type && a.m_index == b.m_index;
    }
    friend bool operator!=(const OdDbSubentId& a, const OdDbSubentId& b) { return !(a == b); }

private:
    OdDb::SubentType m_type = OdDb::kNullSubentType;
    OdGsMarker m_index = 0;
};
