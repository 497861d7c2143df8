// Axis-aligned boxes in 3D.
#include "ge/OdGeExtents3d.h"

#include "ge/OdGeMatrix3d.h"

#include <algorithm>
#include <cmath>

OdGePoint3d OdGeExtents3d::center() const
{
    return m_min + (m_max - m_min) * 0.5;
}

OdGeExtents3d& OdGeExtents3d::set(const OdGePoint3d& minPoint, const OdGePoint3d& maxPoint)
{
    m_min = minPoint;
    m_max = maxPoint;
    return *this;
}

OdGeExtents3d& OdGeExtents3d::comparingSet(const OdGePoint3d& p1, const OdGePoint3d& p2)
{
    *this = OdGeExtents3d();
    // Resetting to the empty box lets the two addPoint calls order each coordinate independently.
    return addPoint(p1).addPoint(p2);
}

OdGeExtents3d& OdGeExtents3d::addPoint(const OdGePoint3d& point)
{
    for (unsigned int i = 0; i < 3; ++i)
    {
        m_min[i] = std::min(m_min[i], point[i]);
        m_max[i] = std::max(m_max[i], point[i]);
    }
    return *this;
}

OdGeExtents3d& OdGeExtents3d::addExt(const OdGeExtents3d& ext)
{
    // An empty box's infinite corners would otherwise grow this box to all of space.
    if (ext.isValidExtents())
        addPoint(ext.m_min).addPoint(ext.m_max);
    return *this;
}

bool OdGeExtents3d::isValidExtents() const
{
    // A box holding a single point passes, since then its minimum equals its maximum.
    return m_min.x <= m_max.x && m_min.y <= m_max.y && m_min.z <= m_max.z;
}

bool OdGeExtents3d::isEqualTo(const OdGeExtents3d& ext, const OdGeTol& tol) const
{
    return m_min.isEqualTo(ext.m_min, tol) && m_max.isEqualTo(ext.m_max, tol);
}

bool OdGeExtents3d::contains(const OdGePoint3d& point, const OdGeTol& tol) const
{
    const double t = tol.equalPoint();
    // The margin t widens every face. On an empty box the lower test against +inf fails, so
    // nothing is contained.
    for (unsigned int i = 0; i < 3; ++i)
        if (point[i] < m_min[i] - t || point[i] > m_max[i] + t)
            return false;
    return true;
}

bool OdGeExtents3d::isDisjoint(const OdGeExtents3d& ext, const OdGeTol& tol) const
{
    if (!isValidExtents() || !ext.isValidExtents())
        return true;
    const double t = tol.equalPoint();
    for (unsigned int i = 0; i < 3; ++i)
        if (ext.m_min[i] > m_max[i] + t || ext.m_max[i] < m_min[i] - t)
            return true;
    return false;
}

OdGeExtents3d& OdGeExtents3d::translate(const OdGeVector3d& v)
{
    m_min += v;
    m_max += v;
    return *this;
}

OdGeExtents3d& OdGeExtents3d::expandBy(const OdGeVector3d& v)
{
    const OdGeVector3d grow(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
    m_min -= grow;
    m_max += grow;
    return *this;
}

OdGeExtents3d& OdGeExtents3d::transformBy(const OdGeMatrix3d& m)
{
    // The infinite corners of an empty box are left untransformed.
    if (!isValidExtents())
        return *this;
    OdGeExtents3d result;
    // Bits 0, 1 and 2 of corner choose max or min in x, y and z. Corner 5 (binary 101) is (max.x,
    // min.y, max.z).
    for (int corner = 0; corner < 8; ++corner)
    {
        OdGePoint3d p((corner & 1) ? m_max.x : m_min.x, (corner & 2) ? m_max.y : m_min.y,
                      (corner & 4) ? m_max.z : m_min.z);
        result.addPoint(p.transformBy(m));
    }
    // The result is axis-aligned again, so under a rotation it is generally larger than the box of
    // the rotated contents.
    return *this = result;
}
