// Straight segments between two points.
#include "ge/OdGeLineSeg3d.h"

#include "ge/OdGeMatrix3d.h"

#include <algorithm>
#include <cmath>

OdGeLineSeg3d& OdGeLineSeg3d::set(const OdGePoint3d& start, const OdGePoint3d& end)
{
    m_start = start;
    m_end = end;
    return *this;
}

bool OdGeLineSeg3d::isKindOf(OdGe::EntityId kind) const
{
    return kind == OdGe::kLinearEnt3d || OdGeCurve3d::isKindOf(kind);
}

std::unique_ptr<OdGeCurve3d> OdGeLineSeg3d::copy() const
{
    return std::make_unique<OdGeLineSeg3d>(*this);
}

void OdGeLineSeg3d::getInterval(OdGeInterval& interval) const
{
    interval.set(0.0, 1.0);
}

OdGePoint3d OdGeLineSeg3d::evalPoint(double param) const
{
    // Parameters outside [0, 1] extrapolate along the line through the end points.
    return m_start + (m_end - m_start) * param;
}

OdGeVector3d OdGeLineSeg3d::firstDeriv(double) const
{
    return m_end - m_start;
}

OdGeExtents3d OdGeLineSeg3d::geomExtents() const
{
    OdGeExtents3d ext;
    return ext.addPoint(m_start).addPoint(m_end);
}

bool OdGeLineSeg3d::transformBy(const OdGeMatrix3d& m)
{
    m_start.transformBy(m);
    m_end.transformBy(m);
    return true;
}

double OdGeLineSeg3d::closestParam(const OdGePoint3d& point, bool extend) const
{
    const OdGeVector3d d = m_end - m_start;
    const double dd = d.lengthSqrd();
    // A zero-length segment has no direction to project on, so the start parameter is returned
    // instead of dividing by zero.
    if (dd == 0.0)
        return 0.0;
    // This projects onto the direction: start (0,0,0), end (2,0,0) and point (3,1,0) give 6 / 4 =
    // 1.5, which is clamped to 1 unless extend is set.
    const double t = (point - m_start).dotProduct(d) / dd;
    return extend ? t : std::clamp(t, 0.0, 1.0);
}

double OdGeLineSeg3d::lengthBetween(double fromParam, double toParam) const
{
    // The speed |end - start| is the same at every parameter, so length is linear in the parameter
    // span; fabs makes the order of the two parameters irrelevant.
    return std::fabs(toParam - fromParam) * (m_end - m_start).length();
}
