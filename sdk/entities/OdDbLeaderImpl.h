// The data of a leader entity.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGePoint3d.h"

#include <vector>

/// Vertices (world coordinates), flags, sizes, the annotation and the directions, as the file
/// holds them.
class OdDbLeaderImpl : public OdDbEntityImpl
{
public:
    OdString m_dimensionStyle = L"Standard";
    bool m_arrowHead = true;
    OdInt16 m_pathType = 0;
    OdInt16 m_annotationType = 3;
    OdInt16 m_hookLineDirection = 0;
    OdInt16 m_hookLine = 0;
    double m_textHeight = 1.0;
    double m_textWidth = 1.0;
    std::vector<OdGePoint3d> m_vertices;
    OdInt16 m_color = 256;
    OdDbObjectId m_annotation;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    OdGeVector3d m_horizontalDirection = OdGeVector3d::kXAxis;
    OdGeVector3d m_blockOffset;
    OdGeVector3d m_annotationOffset;
};
