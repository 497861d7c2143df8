// Axis-aligned boxes in the plane.
#include "ge/OdGeExtents2d.h"

#include <algorithm>
#include <cmath>

OdGePoint2d OdGeExtents2d::center() const
{
    // On the default empty box the corners are +inf and -inf, so the sum is inf + -inf and every
    // coordinate of the result is NaN.
    return m_min + (m_max - m_min) * 0.5;
}

OdGeExtents2d& OdGeExtents2d::set(const OdGePoint2d& minPoint, const OdGePoint2d& maxPoint)
{
    m_min = minPoint;
    m_max = maxPoint;
    return *this;
}

OdGeExtents2d& OdGeExtents2d::comparingSet(const OdGePoint2d& p1, const OdGePoint2d& p2)
{
    *this = OdGeExtents2d();
    // Starting from the empty box lets the two addPoint calls sort the coordinates: (3,1) and
    // (0,5) give min (0,1) and max (3,5).
    return addPoint(p1).addPoint(p2);
}

OdGeExtents2d& OdGeExtents2d::addPoint(const OdGePoint2d& point)
{
    // On the empty box the infinite corners lose every comparison, so the first point added
    // becomes both corners.
    m_min.set(std::min(m_min.x, point.x), std::min(m_min.y, point.y));
    m_max.set(std::max(m_max.x, point.x), std::max(m_max.y, point.y));
    return *this;
}

OdGeExtents2d& OdGeExtents2d::addExt(const OdGeExtents2d& ext)
{
    // Without this check, the corners (+inf,+inf) and (-inf,-inf) of an empty box would stretch
    // this box over the whole plane.
    if (ext.isValidExtents())
        addPoint(ext.m_min).addPoint(ext.m_max);
    return *this;
}

bool OdGeExtents2d::isValidExtents() const
{
    return m_min.x <= m_max.x && m_min.y <= m_max.y;
}

bool OdGeExtents2d::isEqualTo(const OdGeExtents2d& ext, const OdGeTol& tol) const
{
    return m_min.isEqualTo(ext.m_min, tol) && m_max.isEqualTo(ext.m_max, tol);
}

bool OdGeExtents2d::contains(const OdGePoint2d& point, const OdGeTol& tol) const
{
    const double t = tol.equalPoint();
    return point.x >= m_min.x - t && point.x <= m_max.x + t && point.y >= m_min.y - t &&
           point.y <= m_max.y + t;
}

bool OdGeExtents2d::isDisjoint(const OdGeExtents2d& ext, const OdGeTol& tol) const
{
    // An empty box meets nothing, so either box being invalid counts as disjoint.
    if (!isValidExtents() || !ext.isValidExtents())
        return true;
    const double t = tol.equalPoint();
    return ext.m_min.x > m_max.x + t || ext.m_max.x < m_min.x - t || ext.m_min.y > m_max.y + t ||
           ext.m_max.y < m_min.y - t;
}

OdGeExtents2d& OdGeExtents2d::translate(const OdGeVector2d& v)
{
    m_min += v;
    m_max += v;
    return *this;
}

OdGeExtents2d& OdGeExtents2d::expandBy(const OdGeVector2d& v)
{
    const OdGeVector2d grow(std::fabs(v.x), std::fabs(v.y));
    m_min -= grow;
    m_max += grow;
    return *this;
}
