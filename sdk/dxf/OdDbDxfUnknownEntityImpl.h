// The data of an entity kept from a DXF file: its record name, items and following records.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "dxf/OdDxfRawItems.h"

#include <vector>

class OdDbDxfUnknownEntityImpl : public OdDbEntityImpl
{
public:
    OdString m_dxfName;
    OdDxfRawItems m_items;
    /// The items are the whole record (the entity's own fields could not be read from it).
    bool m_itemsOnly = false;
    /// Entities that follow this one in the file up to a SEQEND (vertices of a POLYLINE), owned.
    std::vector<OdDbObjectId> m_subEntities;
};
