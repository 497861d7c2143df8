// The data every dimension shares, and the graphics a dimension is drawn and exploded from.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGeCircArc3d.h"
#include "ge/OdGePoint3d.h"

#include <array>
#include <vector>

/// Normal, text placement and override, style name, graphics block, constraint flag.
class OdDbDimensionImpl : public OdDbEntityImpl
{
public:
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    OdGePoint3d m_textPosition;
    bool m_userTextPosition = false;
    OdString m_dimensionText;
    double m_textRotation = 0.0;
    OdString m_dimStyleName = L"Standard";
    OdDbObjectId m_dimBlockId;
    OdString m_dimBlockName;
    bool m_constraintDynamic = false;
};

/// Points of a linear dimension: extension line origins and a point on the dimension line.
class OdDbAlignedDimensionImpl : public OdDbDimensionImpl
{
public:
    OdGePoint3d m_xLine1Point;
    OdGePoint3d m_xLine2Point;
    OdGePoint3d m_dimLinePoint;
    double m_oblique = 0.0;
};

/// A linear dimension measured along a fixed direction.
class OdDbRotatedDimensionImpl : public OdDbAlignedDimensionImpl
{
public:
    double m_rotation = 0.0;
};

/// The vertex of the angle, a point on each leg, and a point the dimension arc runs through.
class OdDb3PointAngularDimensionImpl : public OdDbDimensionImpl
{
public:
    OdGePoint3d m_center;
    OdGePoint3d m_xLine1Point;
    OdGePoint3d m_xLine2Point;
    OdGePoint3d m_arcPoint;
};

/// What a dimension looks like: lines, arcs, filled arrow heads and its text.
struct OdDbDimensionGraphics
{
    std::vector<std::array<OdGePoint3d, 2>> lines;
    std::vector<OdGeCircArc3d> arcs;
    std::vector<std::array<OdGePoint3d, 3>> arrows;
    OdGePoint3d textPosition;
    OdGeVector3d textDirection = OdGeVector3d::kXAxis;
    OdString text;
};
