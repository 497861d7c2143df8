// Object coordinate systems: directions from angles and back, point conversions.
#include "entities/OdDbOcs.h"

#include "ge/OdGeMatrix3d.h"

#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586476925286766559;
} // namespace

OdGeVector3d OdDbOcs::direction(const OdGeVector3d& normal, double angle)
{
    OdGeVector3d v(std::cos(angle), std::sin(angle), 0.0);
    return v.transformBy(OdGeMatrix3d::planeToWorld(normal));
}

double OdDbOcs::angle(const OdGeVector3d& normal, const OdGeVector3d& vector)
{
    OdGeVector3d v = vector;
    v.transformBy(OdGeMatrix3d::worldToPlane(normal));
    return normalizeAngle(std::atan2(v.y, v.x));
}

OdGePoint3d OdDbOcs::toOcs(const OdGeVector3d& normal, const OdGePoint3d& point)
{
    OdGePoint3d p = point;
    return p.transformBy(OdGeMatrix3d::worldToPlane(normal));
}

OdGePoint3d OdDbOcs::toWcs(const OdGeVector3d& normal, const OdGePoint3d& point)
{
    OdGePoint3d p = point;
    return p.transformBy(OdGeMatrix3d::planeToWorld(normal));
}

double OdDbOcs::normalizeAngle(double angle)
{
    double a = std::fmod(angle, kTwoPi);
    if (a < 0.0)
        a += kTwoPi;
    // fmod of a value just below a multiple of 2pi can round up to 2pi itself.
    return a >= kTwoPi ? 0.0 : a;
}
