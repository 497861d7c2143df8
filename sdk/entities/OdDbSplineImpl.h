// The data of a spline entity, and its evaluation.
#pragma once

#include "db/OdDbEntityImpl.h"
#include "ge/OdGePoint3d.h"

#include <vector>

/// Degree, flags, knots, weights, control and fit points (world coordinates), tolerances and the
/// fit tangents, as the file holds them.
class OdDbSplineImpl : public OdDbEntityImpl
{
public:
    OdInt16 m_flags = 8;
    OdInt16 m_degree = 3;
    std::vector<double> m_knots;
    std::vector<double> m_weights;
    std::vector<OdGePoint3d> m_controlPoints;
    std::vector<OdGePoint3d> m_fitPoints;
    double m_knotTolerance = 1e-10;
    double m_controlTolerance = 1e-10;
    double m_fitTolerance = 1e-10;
    OdGeVector3d m_startTangent;
    OdGeVector3d m_endTangent;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;

    /// Whether control points, knots and weights make a B-spline that can be evaluated.
    bool hasValidNurbs() const;
    /// The point at parameter u (within the knot range) of a valid B-spline (de Boor).
    OdGePoint3d pointAt(double u) const;
    /// The drawn shape: points and their parameters.
    void samples(std::vector<OdGePoint3d>& points, std::vector<double>& params) const;
    /// The drawn shape of a spline given by three or more fit points only.
    void fitSamples(std::vector<OdGePoint3d>& points, std::vector<double>& params) const;
};
