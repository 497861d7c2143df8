// Parameter intervals and value ranges.
#include "ge/OdGeInterval.h"

#include <cmath>
#include <utility>

OdGeInterval::OdGeInterval(double tol) : m_tol(tol) {}

OdGeInterval::OdGeInterval(double lower, double upper, double tol) : m_tol(tol)
{
    set(lower, upper);
}

OdGeInterval::OdGeInterval(bool boundedBelow, double bound, double tol) : m_tol(tol)
{
    set(boundedBelow, bound);
}

void OdGeInterval::getBounds(double& lower, double& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

bool OdGeInterval::isSingleton() const
{
    // Both sides must be bounded. With tolerance 1e-12, the interval [1, 1 + 1e-13] counts as a
    // singleton.
    return isBounded() && m_upper - m_lower <= m_tol;
}

double OdGeInterval::length() const
{
    // -1 marks an interval missing either bound.
    return isBounded() ? m_upper - m_lower : -1.0;
}

OdGeInterval& OdGeInterval::set(double lower, double upper)
{
    if (upper < lower)
        std::swap(lower, upper);
    m_lower = lower;
    m_upper = upper;
    m_boundedBelow = true;
    m_boundedAbove = true;
    return *this;
}

OdGeInterval& OdGeInterval::set(bool boundedBelow, double bound)
{
    // Both stored bounds take the value, so lowerBound and upperBound agree whichever side is
    // open.
    m_lower = m_upper = bound;
    m_boundedBelow = boundedBelow;
    m_boundedAbove = !boundedBelow;
    return *this;
}

OdGeInterval& OdGeInterval::set()
{
    m_lower = m_upper = 0.0;
    m_boundedBelow = m_boundedAbove = false;
    return *this;
}

OdGeInterval& OdGeInterval::setLower(double lower)
{
    // Only this side's bound and flag change; the value is not ordered against the upper bound.
    m_lower = lower;
    m_boundedBelow = true;
    return *this;
}

OdGeInterval& OdGeInterval::setUpper(double upper)
{
    m_upper = upper;
    m_boundedAbove = true;
    return *this;
}

OdGeInterval& OdGeInterval::setTolerance(double tol)
{
    m_tol = tol;
    return *this;
}

bool OdGeInterval::contains(double value) const
{
    // Each bounded side is widened by the tolerance; an open side accepts any value.
    if (m_boundedBelow && value < m_lower - m_tol)
        return false;
    if (m_boundedAbove && value > m_upper + m_tol)
        return false;
    // NaN fails every comparison above and so passes both guards; this line rejects it.
    return !std::isnan(value);
}

bool OdGeInterval::isEqualTo(const OdGeInterval& other) const
{
    // Stored bounds of open sides are not compared, and only this interval's tolerance is used. So
    // a.isEqualTo(b) and b.isEqualTo(a) can differ when the tolerances differ.
    if (m_boundedBelow != other.m_boundedBelow || m_boundedAbove != other.m_boundedAbove)
        return false;
    if (m_boundedBelow && std::fabs(m_lower - other.m_lower) > m_tol)
        return false;
    return !m_boundedAbove || std::fabs(m_upper - other.m_upper) <= m_tol;
}
