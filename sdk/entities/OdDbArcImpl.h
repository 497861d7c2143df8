// The data of an arc entity.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGePoint3d.h"

/// Centre in world coordinates, radius, normal, thickness, and the start and end angles about the
/// normal from the X axis of its object coordinate system (the arc runs counter-clockwise).
class OdDbArcImpl : public OdDbEntityImpl
{
public:
    OdGePoint3d m_center;
    double m_radius = 1.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;
    double m_startAngle = 0.0;
    double m_endAngle = 0.0;

    /// The binary fields after the entity's, in filing order: read and written from this one list
    /// (see OdDbDwgFields).
    template <class Fields, class Data> static void fileFields(Fields fields, Data& data)
    {
        fields(data.m_center, data.m_radius, data.m_normal, data.m_thickness, data.m_startAngle,
               data.m_endAngle);
    }
};
