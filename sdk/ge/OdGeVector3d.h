// Vectors in right-handed 3D space.
#pragma once

#include "ge/OdGeContext.h"

class OdGeMatrix3d;
class OdGeVector2d;

/// A 3D vector. Comparisons take a tolerance that defaults to the global one.
class OdGeVector3d
{
public:
    constexpr OdGeVector3d() : x(0.0), y(0.0), z(0.0) {}
    constexpr OdGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const OdGeVector3d kIdentity; ///< the zero vector
    static const OdGeVector3d kXAxis;
    static const OdGeVector3d kYAxis;
    static const OdGeVector3d kZAxis;

    OdGeVector3d& set(double xx, double yy, double zz);

    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

    OdGeVector3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    OdGeVector3d operator-(const OdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    OdGeVector3d operator-() const { return {-x, -y, -z}; }
    OdGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    OdGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    OdGeVector3d& operator+=(const OdGeVector3d& v);
    OdGeVector3d& operator-=(const OdGeVector3d& v);
    OdGeVector3d& operator*=(double s);
    OdGeVector3d& operator/=(double s);

    /// Equality within the global tolerance (see isEqualTo).
    bool operator==(const OdGeVector3d& v) const { return isEqualTo(v); }
    bool operator!=(const OdGeVector3d& v) const { return !isEqualTo(v); }

    /// True when the difference of the vectors is not longer than tol.equalVector().
    bool isEqualTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;

    double length() const;
    double lengthSqrd() const { return x * x + y * y + z * z; }
    /// True when the length is at most tol.equalVector().
    bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const;
    /// True when the length differs from 1 by at most tol.equalVector().
    bool isUnitLength(const OdGeTol& tol = OdGeContext::gTol) const;

    /// The unit vector of this direction; a zero-length vector (tol) is answered unchanged.
    OdGeVector3d normal(const OdGeTol& tol = OdGeContext::gTol) const;
    /// Makes this a unit vector; a zero-length vector (tol) stays unchanged.
    OdGeVector3d& normalize(const OdGeTol& tol = OdGeContext::gTol);

    double dotProduct(const OdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    OdGeVector3d crossProduct(const OdGeVector3d& v) const
    {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }

    /// The unsigned angle to v, in [0, pi]; 0 when either vector is zero.
    double angleTo(const OdGeVector3d& v) const;
    /// The angle from this vector to v turning counter-clockwise about reference (looking from the
    /// reference's tip), in [0, 2*pi). Components along the reference are ignored by the sense test only.
    double angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const;

    /// The angle turning this vector into v counter-clockwise about normal (looking from the normal's
    /// tip), measured between their projections onto the plane normal to it, in [0, 2*pi). Unlike
    /// angleTo with a reference, components along the normal do not count: rotating a vector by a
    /// about the normal always gives back a (within rounding). 0 when the normal or either
    /// projection is zero-length (tol).
    double angleAbout(const OdGeVector3d& v, const OdGeVector3d& normal, const OdGeTol& tol = OdGeContext::gTol) const;
    /// Removes the component along planeNormal: the orthogonal projection onto the plane through the
    /// origin normal to it. A zero normal (tol) leaves the vector unchanged.
    OdGeVector3d& orthoProject(const OdGeVector3d& planeNormal, const OdGeTol& tol = OdGeContext::gTol);
    /// True when every coordinate is finite (neither infinite nor NaN).
    bool isFinite() const;

    /// Rotates counter-clockwise about axis (right-hand rule); a zero axis leaves the vector unchanged.
    OdGeVector3d& rotateBy(double angle, const OdGeVector3d& axis);
    /// Applies the linear part of the matrix (translation does not move vectors).
    OdGeVector3d& transformBy(const OdGeMatrix3d& m);
    /// Reflects in the plane through the origin whose normal is normalToPlane.
    OdGeVector3d& mirror(const OdGeVector3d& normalToPlane);
    OdGeVector3d& negate();

    /// True when both are non-zero and their unit vectors differ by at most tol.equalVector().
    bool isCodirectionalTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
    /// Codirectional or opposite.
    bool isParallelTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
    /// True when both are non-zero and the dot product of their unit vectors is within tol.equalVector().
    bool isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;

    /// A vector perpendicular to this one, by the drawing format's arbitrary-axis rule: Y x this when
    /// |x| and |y| are both below 1/64, else Z x this. Normalised, it is the X axis of the object
    /// coordinate system whose Z axis is this vector. Zero for a zero vector.
    OdGeVector3d perpVector() const;

    /// Drops Z.
    OdGeVector2d convert2d() const;

    double x, y, z;
};

inline OdGeVector3d operator*(double s, const OdGeVector3d& v)
{
    return v * s;
}

inline constexpr OdGeVector3d OdGeVector3d::kIdentity{0.0, 0.0, 0.0};
inline constexpr OdGeVector3d OdGeVector3d::kXAxis{1.0, 0.0, 0.0};
inline constexpr OdGeVector3d OdGeVector3d::kYAxis{0.0, 1.0, 0.0};
inline constexpr OdGeVector3d OdGeVector3d::kZAxis{0.0, 0.0, 1.0};
