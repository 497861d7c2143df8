// The data of a block table record: name, base point, description, layout and entities.
#pragma once

#include "db/OdDbSymbolTableRecordImpl.h"
#include "ge/OdGePoint3d.h"

#include <vector>

class OdDbBlockTableRecordImpl : public OdDbSymbolTableRecordImpl
{
public:
    OdGePoint3d m_origin;
    OdString m_comments;
    OdDbObjectId m_layoutId;
    /// Insertion units (DXF 70 of BLOCK_RECORD), explodability (280) and scalability (281), kept
    /// as read for writing back.
    OdInt16 m_insertUnits = 0;
    OdInt8 m_explodable = 1;
    OdInt8 m_scalable = 0;
    /// The entities the block owns, in the order they were appended (erased ones included).
    std::vector<OdDbObjectId> m_entities;
};
