// Points in the plane.
#pragma once

#include "ge/OdGeVector2d.h"

class OdGePoint3d;

/// A 2D point. Comparisons take a tolerance that defaults to the global one.
class OdGePoint2d
{
public:
    constexpr OdGePoint2d() : x(0.0), y(0.0) {}
    constexpr OdGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    static const OdGePoint2d kOrigin;

    OdGePoint2d& set(double xx, double yy);

    double operator[](unsigned int i) const { return i == 0 ? x : y; }
    double& operator[](unsigned int i) { return i == 0 ? x : y; }

    OdGePoint2d operator+(const OdGeVector2d& v) const { return {x + v.x, y + v.y}; }
    OdGePoint2d operator-(const OdGeVector2d& v) const { return {x - v.x, y - v.y}; }
    OdGeVector2d operator-(const OdGePoint2d& p) const { return {x - p.x, y - p.y}; }
    OdGePoint2d& operator+=(const OdGeVector2d& v);
    OdGePoint2d& operator-=(const OdGeVector2d& v);

    /// Equality within the global tolerance (see isEqualTo).
    bool operator==(const OdGePoint2d& p) const { return isEqualTo(p); }
    bool operator!=(const OdGePoint2d& p) const { return !isEqualTo(p); }

    /// True when the distance between the points is at most tol.equalPoint().
    bool isEqualTo(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const;

    double distanceTo(const OdGePoint2d& p) const;
    OdGeVector2d asVector() const { return {x, y}; }

    /// The 3D point (x, y, z).
    OdGePoint3d convert3d(double z = 0.0) const;

    double x, y;
};

inline constexpr OdGePoint2d OdGePoint2d::kOrigin{0.0, 0.0};
