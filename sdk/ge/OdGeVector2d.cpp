// Vectors in the plane.
#include "ge/OdGeVector2d.h"

#include "ge/OdGe.h"
#include "ge/OdGeVector3d.h"

#include <cmath>

// Arithmetic, measurement and direction tests for 2D vectors. The compound operators go through
// set, and normalize leaves any vector no longer than tol.equalVector() unchanged. The
// codirectional, parallel and angle methods build on normal, crossProduct and dotProduct.
OdGeVector2d& OdGeVector2d::set(double xx, double yy)
{
    x = xx;
    y = yy;
    return *this;
}

OdGeVector2d& OdGeVector2d::operator+=(const OdGeVector2d& v)
{
    return set(x + v.x, y + v.y);
}

OdGeVector2d& OdGeVector2d::operator-=(const OdGeVector2d& v)
{
    return set(x - v.x, y - v.y);
}

OdGeVector2d& OdGeVector2d::operator*=(double s)
{
    return set(x * s, y * s);
}

bool OdGeVector2d::isEqualTo(const OdGeVector2d& v, const OdGeTol& tol) const
{
    return (*this - v).length() <= tol.equalVector();
}

double OdGeVector2d::length() const
{
    // hypot avoids the overflow or underflow that squaring very large or very small coordinates
    // would cause.
    return std::hypot(x, y);
}

bool OdGeVector2d::isZeroLength(const OdGeTol& tol) const
{
    return length() <= tol.equalVector();
}

OdGeVector2d OdGeVector2d::normal(const OdGeTol& tol) const
{
    OdGeVector2d v(*this);
    return v.normalize(tol);
}

OdGeVector2d& OdGeVector2d::normalize(const OdGeTol& tol)
{
    const double len = length();
    if (len > tol.equalVector())
        set(x / len, y / len);
    return *this;
}

double OdGeVector2d::angle() const
{
    return kXAxis.angleTo(*this);
}

double OdGeVector2d::angleTo(const OdGeVector2d& v) const
{
    // atan2 of the signed sine and the cosine lies in (-pi, pi]: from (1, 0) to (0, -1) the cross
    // product is -1 and the dot product 0, so -pi/2 becomes 3*pi/2.
    double a = std::atan2(crossProduct(v), dotProduct(v));
    if (a < 0.0)
        a += Oda2PI;
    // A tiny negative angle must not round up to a full turn, which is outside [0, 2*pi).
    return a < Oda2PI ? a : 0.0;
}

OdGeVector2d& OdGeVector2d::rotateBy(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return set(c * x - s * y, s * x + c * y);
}

OdGeVector2d& OdGeVector2d::negate()
{
    return set(-x, -y);
}

bool OdGeVector2d::isCodirectionalTo(const OdGeVector2d& v, const OdGeTol& tol) const
{
    // A vector within tolerance of zero has no direction, so it is never codirectional, not even
    // with itself.
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return normal(tol).isEqualTo(v.normal(tol), tol);
}

bool OdGeVector2d::isParallelTo(const OdGeVector2d& v, const OdGeTol& tol) const
{
    return isCodirectionalTo(v, tol) || isCodirectionalTo(-v, tol);
}

OdGeVector3d OdGeVector2d::convert3d(double z) const
{
    return OdGeVector3d(x, y, z);
}
