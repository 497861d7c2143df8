// Unbounded planes: mirror planes, projection planes and the planes of planar curves.
#pragma once

#include "ge/OdGePoint2d.h"
#include "ge/OdGePoint3d.h"

/// An unbounded plane with a parametrisation: point(u, v) = origin + u * uAxis + v * vAxis.
/// Its normal is the unit vector of uAxis x vAxis.
class OdGePlane
{
public:
    /// The XY plane through the origin.
    OdGePlane();
    /// The plane through origin with the given normal; the axes are the unit vectors of the
    /// arbitrary-axis rule (see OdGeVector3d::perpVector) and normal x uAxis.
    OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal);
    /// The plane through origin spanned by uAxis and vAxis (kept as given, not normalised).
    OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis);

    OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& normal);
    OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis);

    const OdGePoint3d& pointOnPlane() const { return m_origin; }
    const OdGeVector3d& normal() const { return m_normal; }
    void get(OdGePoint3d& origin, OdGeVector3d& uAxis, OdGeVector3d& vAxis) const;
    /// The coefficients of a*x + b*y + c*z + d = 0 with (a, b, c) the unit normal.
    void getCoefficients(double& a, double& b, double& c, double& d) const;

    /// True when uAxis and vAxis span a plane (their cross product is not zero-length).
    bool isValid(const OdGeTol& tol = OdGeContext::gTol) const;

    OdGePoint3d evalPoint(double u, double v) const;
    OdGePoint3d evalPoint(const OdGePoint2d& uv) const { return evalPoint(uv.x, uv.y); }
    /// The (u, v) parameters of the projection of point onto the plane.
    OdGePoint2d paramOf(const OdGePoint3d& point) const;

    /// Positive on the side the normal points to.
    double signedDistanceTo(const OdGePoint3d& point) const;
    double distanceTo(const OdGePoint3d& point) const;
    /// The orthogonal projection of point onto the plane.
    OdGePoint3d closestPointTo(const OdGePoint3d& point) const;
    bool isOn(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;

    /// Moves the plane (origin as a point, axes as vectors); a mirror keeps the normal as uAxis x vAxis.
    OdGePlane& transformBy(const OdGeMatrix3d& m);

private:
    OdGePoint3d m_origin;
    OdGeVector3d m_uAxis;
    OdGeVector3d m_vAxis;
    OdGeVector3d m_normal;
};
