// The data of a block reference.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGePoint3d.h"
#include "ge/OdGeScale3d.h"
#include "ge/OdGeVector3d.h"

#include <vector>

class OdDbBlockReferenceImpl : public OdDbEntityImpl
{
public:
    OdDbObjectId m_blockId;
    OdGePoint3d m_position;
    OdGeScale3d m_scale;
    double m_rotation = 0.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    /// The attributes the reference owns, in the order they were appended (erased ones included).
    std::vector<OdDbObjectId> m_attributes;
    /// A block name read from DXF that no block of the database has; written back as it came.
    OdString m_unresolvedBlockName;
};
