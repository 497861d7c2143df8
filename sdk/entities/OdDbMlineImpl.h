// The data of a multiline.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGePoint3d.h"

#include <vector>

/// Vertices (world coordinates), normal, style name and id, the element offsets of the style, scale,
/// justification and flags.
class OdDbMlineImpl : public OdDbEntityImpl
{
public:
    std::vector<OdGePoint3d> m_vertices;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    OdString m_styleName = L"Standard";
    OdDbObjectId m_styleId;
    std::vector<double> m_elementOffsets{0.5, -0.5};
    double m_scale = 1.0;
    OdInt16 m_justification = 0;
    bool m_closed = false;
    bool m_suppressStartCaps = false;
    bool m_suppressEndCaps = false;
};
