// Vectors in the plane.
#pragma once

#include "ge/OdGeContext.h"

class OdGeVector3d;

/// A 2D vector. Comparisons take a tolerance that defaults to the global one.
class OdGeVector2d
{
public:
    constexpr OdGeVector2d() : x(0.0), y(0.0) {}
    constexpr OdGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    static const OdGeVector2d kIdentity; ///< the zero vector
    static const OdGeVector2d kXAxis;
    static const OdGeVector2d kYAxis;

    OdGeVector2d& set(double xx, double yy);

    double operator[](unsigned int i) const { return i == 0 ? x : y; }
    double& operator[](unsigned int i) { return i == 0 ? x : y; }

    OdGeVector2d operator+(const OdGeVector2d& v) const { return {x + v.x, y + v.y}; }
    OdGeVector2d operator-(const OdGeVector2d& v) const { return {x - v.x, y - v.y}; }
    OdGeVector2d operator-() const { return {-x, -y}; }
    OdGeVector2d operator*(double s) const { return {x * s, y * s}; }
    OdGeVector2d operator/(double s) const { return {x / s, y / s}; }
    OdGeVector2d& operator+=(const OdGeVector2d& v);
    OdGeVector2d& operator-=(const OdGeVector2d& v);
    OdGeVector2d& operator*=(double s);

    /// Equality within the global tolerance (see isEqualTo).
    bool operator==(const OdGeVector2d& v) const { return isEqualTo(v); }
    bool operator!=(const OdGeVector2d& v) const { return !isEqualTo(v); }

    /// True when the difference of the vectors is not longer than tol.equalVector().
    bool isEqualTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;

    double length() const;
    double lengthSqrd() const { return x * x + y * y; }
    bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const;

    /// The unit vector of this direction; a zero-length vector (tol) is answered unchanged.
    OdGeVector2d normal(const OdGeTol& tol = OdGeContext::gTol) const;
    OdGeVector2d& normalize(const OdGeTol& tol = OdGeContext::gTol);

    double dotProduct(const OdGeVector2d& v) const { return x * v.x + y * v.y; }
    /// The Z component of the 3D cross product: positive when v lies counter-clockwise of this.
    double crossProduct(const OdGeVector2d& v) const { return x * v.y - y * v.x; }

    /// The direction angle from the X axis, counter-clockwise, in [0, 2*pi).
    double angle() const;
    /// The counter-clockwise angle from this vector to v, in [0, 2*pi).
    double angleTo(const OdGeVector2d& v) const;

    OdGeVector2d& rotateBy(double angle);
    OdGeVector2d& negate();
    /// This vector turned a quarter counter-clockwise.
    OdGeVector2d perpVector() const { return {-y, x}; }

    bool isCodirectionalTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;
    bool isParallelTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;

    /// The 3D vector (x, y, z).
    OdGeVector3d convert3d(double z = 0.0) const;

    double x, y;
};

inline OdGeVector2d operator*(double s, const OdGeVector2d& v)
{
    return v * s;
}

inline constexpr OdGeVector2d OdGeVector2d::kIdentity{0.0, 0.0};
inline constexpr OdGeVector2d OdGeVector2d::kXAxis{1.0, 0.0};
inline constexpr OdGeVector2d OdGeVector2d::kYAxis{0.0, 1.0};
