// Points in right-handed 3D space.
#pragma once

#include "ge/OdGeVector3d.h"

class OdGePlane;
class OdGePoint2d;

/// A 3D point. Comparisons take a tolerance that defaults to the global one.
class OdGePoint3d
{
public:
    constexpr OdGePoint3d() : x(0.0), y(0.0), z(0.0) {}
    constexpr OdGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const OdGePoint3d kOrigin;

    OdGePoint3d& set(double xx, double yy, double zz);

    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }

    OdGePoint3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    OdGePoint3d operator-(const OdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    OdGeVector3d operator-(const OdGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    OdGePoint3d& operator+=(const OdGeVector3d& v);
    OdGePoint3d& operator-=(const OdGeVector3d& v);
    /// Scales the coordinates (as a vector from the origin).
    OdGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
    OdGePoint3d operator/(double s) const { return {x / s, y / s, z / s}; }

    /// Equality within the global tolerance (see isEqualTo).
    bool operator==(const OdGePoint3d& p) const { return isEqualTo(p); }
    bool operator!=(const OdGePoint3d& p) const { return !isEqualTo(p); }

    /// True when the distance between the points is at most tol.equalPoint().
    bool isEqualTo(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;

    double distanceTo(const OdGePoint3d& p) const;
    /// True when every coordinate is finite (neither infinite nor NaN).
    bool isFinite() const { return asVector().isFinite(); }
    /// The vector from the origin to this point.
    OdGeVector3d asVector() const { return {x, y, z}; }

    /// Applies the matrix, translation included.
    OdGePoint3d& transformBy(const OdGeMatrix3d& m);
    /// Rotates counter-clockwise about the axis through basePoint.
    OdGePoint3d& rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& basePoint = kOrigin);
    /// Scales about basePoint.
    OdGePoint3d& scaleBy(double factor, const OdGePoint3d& basePoint = kOrigin);
    /// Reflects in the plane.
    OdGePoint3d& mirror(const OdGePlane& plane);

    /// Drops Z.
    OdGePoint2d convert2d() const;

    double x, y, z;
};

inline constexpr OdGePoint3d OdGePoint3d::kOrigin{0.0, 0.0, 0.0};
