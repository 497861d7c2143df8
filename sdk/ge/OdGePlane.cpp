// Unbounded planes.
#include "ge/OdGePlane.h"

#include "ge/OdGeMatrix3d.h"

#include <cmath>

// Builds and queries unbounded planes stored as an origin, two spanning axes and a unit normal.
// Every constructor and transformBy end in the three-argument set, which keeps the axes as given
// and rederives the normal from uAxis x vAxis. Evaluation and paramOf use the axes, while
// distances and projection use the normal.
OdGePlane::OdGePlane() : OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis) {}

OdGePlane::OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal)
{
    set(origin, normal);
}

OdGePlane::OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis)
{
    set(origin, uAxis, vAxis);
}

OdGePlane& OdGePlane::set(const OdGePoint3d& origin, const OdGeVector3d& normal)
{
    const OdGeVector3d n = normal.normal();
    // perpVector is not unit length, so it is normalised; with n unit, n x u is unit too, and u x
    // (n x u) gives back n as the recomputed normal.
    const OdGeVector3d u = n.perpVector().normal();
    return set(origin, u, n.crossProduct(u));
}

OdGePlane& OdGePlane::set(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis)
{
    m_origin = origin;
    m_uAxis = uAxis;
    m_vAxis = vAxis;
    m_normal = uAxis.crossProduct(vAxis).normal();
    return *this;
}

void OdGePlane::get(OdGePoint3d& origin, OdGeVector3d& uAxis, OdGeVector3d& vAxis) const
{
    origin = m_origin;
    uAxis = m_uAxis;
    vAxis = m_vAxis;
}

void OdGePlane::getCoefficients(double& a, double& b, double& c, double& d) const
{
    a = m_normal.x;
    b = m_normal.y;
    c = m_normal.z;
    // d = -n.origin makes a*x + b*y + c*z + d the signed distance: normal (0, 0, 1) through (0, 0,
    // 5) gives d = -5, and the point (0, 0, 7) evaluates to 2.
    d = -m_normal.dotProduct(m_origin.asVector());
}

bool OdGePlane::isValid(const OdGeTol& tol) const
{
    return !m_uAxis.crossProduct(m_vAxis).isZeroLength(tol);
}

OdGePoint3d OdGePlane::evalPoint(double u, double v) const
{
    return m_origin + m_uAxis * u + m_vAxis * v;
}

OdGePoint2d OdGePlane::paramOf(const OdGePoint3d& point) const
{
    // The axes need not be orthogonal or of unit length: solve the 2x2 normal equations.
    const OdGeVector3d d = point - m_origin;
    const double uu = m_uAxis.dotProduct(m_uAxis);
    const double uv = m_uAxis.dotProduct(m_vAxis);
    const double vv = m_vAxis.dotProduct(m_vAxis);
    const double du = d.dotProduct(m_uAxis);
    const double dv = d.dotProduct(m_vAxis);
    // Example: uAxis (2, 0, 0), vAxis (0, 1, 0), origin at zero and point (4, 3, 9) give uu = 4,
    // uv = 0, vv = 1, du = 8 and dv = 3, so (u, v) = (2, 3). Parallel or zero axes make den zero.
    const double den = uu * vv - uv * uv;
    if (den == 0.0)
        return OdGePoint2d::kOrigin;
    return OdGePoint2d((du * vv - dv * uv) / den, (dv * uu - du * uv) / den);
}

double OdGePlane::signedDistanceTo(const OdGePoint3d& point) const
{
    return (point - m_origin).dotProduct(m_normal);
}

double OdGePlane::distanceTo(const OdGePoint3d& point) const
{
    return std::fabs(signedDistanceTo(point));
}

OdGePoint3d OdGePlane::closestPointTo(const OdGePoint3d& point) const
{
    return point - m_normal * signedDistanceTo(point);
}

bool OdGePlane::isOn(const OdGePoint3d& point, const OdGeTol& tol) const
{
    return distanceTo(point) <= tol.equalPoint();
}

OdGePlane& OdGePlane::transformBy(const OdGeMatrix3d& m)
{
    OdGePoint3d origin = m_origin;
    OdGeVector3d u = m_uAxis;
    OdGeVector3d v = m_vAxis;
    // The copies are needed because transformBy changes its object in place; the origin takes the
    // translation and the axes do not.
    return set(origin.transformBy(m), u.transformBy(m), v.transformBy(m));
}
