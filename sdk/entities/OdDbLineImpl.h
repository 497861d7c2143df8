// The data of a line entity.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGePoint3d.h"

/// End points in world coordinates, the extrusion direction and the thickness along it.
class OdDbLineImpl : public OdDbEntityImpl
{
public:
    OdGePoint3d m_start;
    OdGePoint3d m_end;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;
};
