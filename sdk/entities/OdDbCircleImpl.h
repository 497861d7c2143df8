// The data of a circle entity.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGePoint3d.h"

/// Centre in world coordinates, radius, normal and thickness.
class OdDbCircleImpl : public OdDbEntityImpl
{
public:
    OdGePoint3d m_center;
    double m_radius = 1.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;

    /// The binary fields after the entity's, in filing order: read and written from this one list
    /// (see OdDbDwgFields).
    template <class Fields, class Data> static void fileFields(Fields fields, Data& data)
    {
        fields(data.m_center, data.m_radius, data.m_normal, data.m_thickness);
    }
};
