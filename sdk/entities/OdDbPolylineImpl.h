// The data of a lightweight polyline.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3d.h"

#include <vector>

/// Vertices in the object coordinate system of the normal at the elevation; per vertex the bulge of
/// the segment that starts there and the widths at that segment's ends (the four arrays have one
/// entry per vertex); the closed and linetype-generation flags and the thickness.
class OdDbPolylineImpl : public OdDbEntityImpl
{
public:
    std::vector<OdGePoint2d> m_points;
    std::vector<double> m_bulges;
    std::vector<double> m_startWidths;
    std::vector<double> m_endWidths;
    bool m_closed = false;
    bool m_plinegen = false;
    double m_elevation = 0.0;
    double m_thickness = 0.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};
