// The data of a solid (filled area) entity.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGePoint3d.h"

/// Four corners in the object coordinate system of the normal, the normal and the thickness.
class OdDbSolidImpl : public OdDbEntityImpl
{
public:
    OdGePoint3d m_points[4];
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;
};
