// The base of curve entities: parameters, points, derivatives, closest points and lengths.
#pragma once

#include "db/OdDbEntity.h"

class OdDbCurvePath;

/// A curve entity. Each class documents its parameters (a line runs from 0 to its length, arcs and
/// circles by angle, ellipses by parametric angle, polylines by vertex index). Points, derivatives
/// and lengths are in world coordinates; the derivative is by the curve's own parameter.
///
/// Queries answer eOk, or eInvalidInput for a parameter outside the curve or a point not on it.
class OdDbCurve : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(OdDbCurve);

public:
    /// Whether the curve ends where it starts.
    virtual bool isClosed() const;
    virtual OdResult getStartParam(double& param) const;
    virtual OdResult getEndParam(double& param) const;
    virtual OdResult getStartPoint(OdGePoint3d& point) const;
    virtual OdResult getEndPoint(OdGePoint3d& point) const;
    virtual OdResult getPointAtParam(double param, OdGePoint3d& point) const;
    /// The parameter of a point on the curve.
    virtual OdResult getParamAtPoint(const OdGePoint3d& point, double& param) const;
    /// The length along the curve from its start to param.
    virtual OdResult getDistAtParam(double param, double& dist) const;
    virtual OdResult getParamAtDist(double dist, double& param) const;
    virtual OdResult getDistAtPoint(const OdGePoint3d& point, double& dist) const;
    /// The first derivative (tangent, not normalised) at a parameter.
    virtual OdResult getFirstDeriv(double param, OdGeVector3d& firstDeriv) const;
    /// The first derivative at a point on the curve.
    virtual OdResult getFirstDeriv(const OdGePoint3d& point, OdGeVector3d& firstDeriv) const;
    /// The curve point closest to point. With extend, a line extends to its infinite line, an arc to
    /// its circle, an elliptical arc to its ellipse, and an open polyline's straight end segments
    /// beyond its ends.
    virtual OdResult getClosestPointTo(const OdGePoint3d& point, OdGePoint3d& closest, bool extend = false) const;

protected:
    explicit OdDbCurve(OdDbEntityImpl* impl);

    /// The curve's geometry as pieces in world coordinates with the curve's parameters.
    virtual void getCurvePath(OdDbCurvePath& path) const = 0;
    /// The box of the curve's pieces.
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
};

using OdDbCurvePtr = OdSmartPtr<OdDbCurve>;
