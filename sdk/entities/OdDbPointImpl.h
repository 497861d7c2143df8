// The data of a point entity.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGePoint3d.h"

/// Position in world coordinates, extrusion direction, thickness and the angle of the point's X axis.
class OdDbPointImpl : public OdDbEntityImpl
{
public:
    OdGePoint3d m_position;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;
    double m_ecsRotation = 0.0;
};
