// The data of a face entity.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGePoint3d.h"

/// Four corners in world coordinates and the invisible-edge flags.
class OdDbFaceImpl : public OdDbEntityImpl
{
public:
    OdGePoint3d m_points[4];
    OdInt16 m_invisibleEdges = 0;
};
