// Points in the plane.
#include "ge/OdGePoint2d.h"

#include "ge/OdGePoint3d.h"

// Mutating arithmetic and comparison for 2D points: the compound operators go through set, and
// equality is a distance test, so two points are equal when they are at most tol.equalPoint()
// apart.
OdGePoint2d& OdGePoint2d::set(double xx, double yy)
{
    x = xx;
    y = yy;
    return *this;
}

OdGePoint2d& OdGePoint2d::operator+=(const OdGeVector2d& v)
{
    return set(x + v.x, y + v.y);
}

OdGePoint2d& OdGePoint2d::operator-=(const OdGeVector2d& v)
{
    return set(x - v.x, y - v.y);
}

bool OdGePoint2d::isEqualTo(const OdGePoint2d& p, const OdGeTol& tol) const
{
    return distanceTo(p) <= tol.equalPoint();
}

double OdGePoint2d::distanceTo(const OdGePoint2d& p) const
{
    return (*this - p).length();
}

OdGePoint3d OdGePoint2d::convert3d(double z) const
{
    return OdGePoint3d(x, y, z);
}
