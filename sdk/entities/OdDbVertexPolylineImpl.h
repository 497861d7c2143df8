// The data an old-style polyline's kinds share.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "entities/OdDbVertexPolyline.h"

#include <vector>

/// The vertices, the flags (70) and the curve type (75) as read.
class OdDbVertexPolylineImpl : public OdDbEntityImpl
{
public:
    std::vector<OdDbPolylineVertexData> m_vertices;
    OdInt16 m_flags = 0;
    OdInt16 m_curveType = 0;
};
