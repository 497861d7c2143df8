// The data of a hatch entity.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "entities/OdDbHatchEdge.h"
#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3d.h"

#include <vector>

/// One boundary loop: its type flags and a closed chain of vertices with bulges (object
/// coordinates of the hatch's normal). A loop given edge by edge keeps its edges, which it is
/// filed as; its chain is then made from them (elliptical arcs and splines as chords) for
/// drawing, extents and grips.
struct OdDbHatchLoopData
{
    OdInt32 type = 0;
    std::vector<OdGePoint2d> points;
    std::vector<double> bulges;
    std::vector<OdDbHatchEdge> edges;

    /// Makes the chain from the edges.
    void chainFromEdges();
};

/// One line family of a hatch pattern: its angle, a base point, the offset between lines and the
/// dash lengths (positive dashes, negative gaps, zero dots; none for a continuous line).
struct OdDbHatchPatternLine
{
    double angle = 0.0;
    OdGePoint2d base;
    OdGeVector2d offset;
    std::vector<double> dashes;
};

/// Plane (normal and elevation), pattern and fill, boundary loops and seed points.
class OdDbHatchImpl : public OdDbEntityImpl
{
public:
    double m_elevation = 0.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    OdString m_patternName = L"SOLID";
    bool m_solidFill = true;
    bool m_associative = false;
    OdInt16 m_hatchStyle = 0;
    OdInt16 m_patternType = 1;
    double m_patternAngle = 0.0;
    double m_patternScale = 1.0;
    bool m_patternDouble = false;
    std::vector<OdDbHatchPatternLine> m_patternLines;
    std::vector<OdDbHatchLoopData> m_loops;
    std::vector<OdGePoint2d> m_seedPoints;
};
