// The data of an ellipse entity.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGe.h"
#include "ge/OdGePoint3d.h"

/// Centre, major axis (from the centre to the major end, world coordinates), unit normal, ratio of
/// the minor to the major radius, and the start and end parametric angles.
class OdDbEllipseImpl : public OdDbEntityImpl
{
public:
    OdGePoint3d m_center;
    OdGeVector3d m_majorAxis = OdGeVector3d::kXAxis;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_radiusRatio = 1.0;
    double m_startParam = 0.0;
    double m_endParam = Oda2PI;

    /// The binary fields after the entity's, in filing order: read and written from this one list
    /// (see OdDbDwgFields).
    template <class Fields, class Data> static void fileFields(Fields fields, Data& data)
    {
        fields(data.m_center, data.m_majorAxis, data.m_normal, data.m_radiusRatio, data.m_startParam,
               data.m_endParam);
    }
};
