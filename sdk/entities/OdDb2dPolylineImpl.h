// The data of an old-style 2D polyline.
#pragma once

#include "entities/OdDbVertexPolylineImpl.h"

/// The plane (normal and elevation), thickness and default widths besides the shared vertices.
class OdDb2dPolylineImpl : public OdDbVertexPolylineImpl
{
public:
    double m_elevation = 0.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    double m_thickness = 0.0;
    double m_defaultStartWidth = 0.0;
    double m_defaultEndWidth = 0.0;
};
