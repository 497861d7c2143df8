// Vectors in right-handed 3D space.
#include "ge/OdGeVector3d.h"

#include "ge/OdGe.h"
#include "ge/OdGeMatrix3d.h"
#include "ge/OdGeVector2d.h"

#include <cmath>

// Arithmetic, measurement, projection and rotation for 3D vectors. Compound operators go through
// set, and normalize leaves any vector no longer than tol.equalVector() unchanged. The direction
// tests compare unit vectors, and the angle methods feed the cross and dot products to atan2.
// transformBy applies only the linear part of a matrix, and perpVector supplies the arbitrary-axis
// direction that planes take their axes from.
OdGeVector3d& OdGeVector3d::set(double xx, double yy, double zz)
{
    x = xx;
    y = yy;
    z = zz;
    return *this;
}

OdGeVector3d& OdGeVector3d::operator+=(const OdGeVector3d& v)
{
    return set(x + v.x, y + v.y, z + v.z);
}

OdGeVector3d& OdGeVector3d::operator-=(const OdGeVector3d& v)
{
    return set(x - v.x, y - v.y, z - v.z);
}

OdGeVector3d& OdGeVector3d::operator*=(double s)
{
    return set(x * s, y * s, z * s);
}

OdGeVector3d& OdGeVector3d::operator/=(double s)
{
    return set(x / s, y / s, z / s);
}

bool OdGeVector3d::isEqualTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}

double OdGeVector3d::length() const
{
    return std::sqrt(lengthSqrd());
}

bool OdGeVector3d::isZeroLength(const OdGeTol& tol) const
{
    return length() <= tol.equalVector();
}

bool OdGeVector3d::isUnitLength(const OdGeTol& tol) const
{
    return std::fabs(length() - 1.0) <= tol.equalVector();
}

OdGeVector3d OdGeVector3d::normal(const OdGeTol& tol) const
{
    OdGeVector3d v(*this);
    return v.normalize(tol);
}

OdGeVector3d& OdGeVector3d::normalize(const OdGeTol& tol)
{
    const double len = length();
    if (len > tol.equalVector())
        *this /= len;
    return *this;
}

double OdGeVector3d::angleTo(const OdGeVector3d& v) const
{
    // atan2 of sine and cosine stays accurate near 0 and pi, where acos of the dot product does not.
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double OdGeVector3d::angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const
{
    const double angle = angleTo(v);
    // The unsigned angle lies in [0, pi], and the sense reverses when the cross product points
    // against reference: X to Y with reference -Z gives 3*pi/2.
    if (crossProduct(v).dotProduct(reference) >= 0.0)
        return angle;
    const double turned = Oda2PI - angle;
    // A tiny negative turn must not round up to a full turn, which is outside [0, 2*pi).
    return turned < Oda2PI ? turned : 0.0;
}

double OdGeVector3d::angleAbout(const OdGeVector3d& v, const OdGeVector3d& normal, const OdGeTol& tol) const
{
    if (normal.isZeroLength(tol))
        return 0.0;
    const OdGeVector3d from = OdGeVector3d(*this).orthoProject(normal, tol);
    const OdGeVector3d to = OdGeVector3d(v).orthoProject(normal, tol);
    // A vector parallel to the normal projects to zero and has no angle in the plane, so the
    // answer is 0.
    if (from.isZeroLength(tol) || to.isZeroLength(tol))
        return 0.0;
    // Both lie in the plane, so the cross product is along the normal: its sign gives the sense.
    const double angle = std::atan2(from.crossProduct(to).dotProduct(normal.normal(tol)), from.dotProduct(to));
    if (angle >= 0.0)
        return angle;
    const double turned = angle + Oda2PI;
    // A tiny negative turn must not round up to a full turn, which is outside [0, 2*pi).
    return turned < Oda2PI ? turned : 0.0;
}

OdGeVector3d& OdGeVector3d::orthoProject(const OdGeVector3d& planeNormal, const OdGeTol& tol)
{
    if (planeNormal.isZeroLength(tol))
        return *this;
    const OdGeVector3d n = planeNormal.normal(tol);
    // Removes the component along the unit normal: (1, 2, 3) with normal (0, 0, 2) becomes (1, 2,
    // 0).
    return *this -= n * dotProduct(n);
}

bool OdGeVector3d::isFinite() const
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

OdGeVector3d& OdGeVector3d::rotateBy(double angle, const OdGeVector3d& axis)
{
    const double len = axis.length();
    // Only an exactly zero axis is skipped; a tiny non-zero axis is still normalised and used.
    if (len == 0.0)
        return *this;
    // Rodrigues' rotation formula.
    const OdGeVector3d k = axis / len;
    // Example: rotating X by pi/2 about Z gives c = 0, s = 1 and k x X = Y, so the result is Y.
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    *this = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
    return *this;
}

OdGeVector3d& OdGeVector3d::transformBy(const OdGeMatrix3d& m)
{
    // Only the upper-left 3x3 block is applied: a vector is a difference of points, so the
    // translation and the bottom row play no part.
    const double* r0 = m.entry[0];
    const double* r1 = m.entry[1];
    const double* r2 = m.entry[2];
    return set(r0[0] * x + r0[1] * y + r0[2] * z, r1[0] * x + r1[1] * y + r1[2] * z,
               r2[0] * x + r2[1] * y + r2[2] * z);
}

OdGeVector3d& OdGeVector3d::mirror(const OdGeVector3d& normalToPlane)
{
    // v - 2(v.n)n flips the component along n; a zero normal stays zero after normal(), which
    // leaves the vector unchanged.
    const OdGeVector3d n = normalToPlane.normal();
    *this -= n * (2.0 * dotProduct(n));
    return *this;
}

OdGeVector3d& OdGeVector3d::negate()
{
    return set(-x, -y, -z);
}

bool OdGeVector3d::isCodirectionalTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return normal(tol).isEqualTo(v.normal(tol), tol);
}

bool OdGeVector3d::isParallelTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
    return isCodirectionalTo(v, tol) || isCodirectionalTo(-v, tol);
}

bool OdGeVector3d::isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // The tolerance bounds the cosine of the angle between the unit vectors, whatever the lengths
    // of the vectors.
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

OdGeVector3d OdGeVector3d::perpVector() const
{
    constexpr double arbitraryAxisLimit = 1.0 / 64.0;
    const OdGeVector3d n = normal();
    // Near the Z axis, where both x and y of the unit vector are below the limit, the cross
    // product is taken with Y, and otherwise with Z: (0, 0, 1) gives (1, 0, 0) and (1, 0, 0) gives
    // (0, 1, 0). The result is perpendicular but not unit length.
    if (std::fabs(n.x) < arbitraryAxisLimit && std::fabs(n.y) < arbitraryAxisLimit)
        return kYAxis.crossProduct(*this);
    return kZAxis.crossProduct(*this);
}

OdGeVector2d OdGeVector3d::convert2d() const
{
    return OdGeVector2d(x, y);
}
