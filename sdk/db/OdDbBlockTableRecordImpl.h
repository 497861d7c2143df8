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
    /// The entities the block owns, in the order they were appended (erased ones included).
    std::vector<OdDbObjectId> m_entities;
};
