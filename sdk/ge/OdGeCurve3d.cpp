// The parametric 3D curve base.
#include "ge/OdGeCurve3d.h"

#include "ge/OdGeMatrix3d.h"
#include "ge/OdGePlane.h"

bool OdGeCurve3d::isKindOf(OdGe::EntityId kind) const
{
    // Subclasses add their own families, such as kConic3d, and fall back on this.
    return kind == type() || kind == OdGe::kCurve3d || kind == OdGe::kEntity3d;
}

OdGePoint3d OdGeCurve3d::startPoint() const
{
    OdGeInterval range;
    getInterval(range);
    return evalPoint(range.lowerBound());
}

OdGePoint3d OdGeCurve3d::endPoint() const
{
    OdGeInterval range;
    getInterval(range);
    return evalPoint(range.upperBound());
}

bool OdGeCurve3d::isClosed(const OdGeTol& tol) const
{
    // Compares only the two end points, so a full circle counts as closed.
    return startPoint().isEqualTo(endPoint(), tol);
}

OdGePoint3d OdGeCurve3d::closestPointTo(const OdGePoint3d& point, bool extend) const
{
    return evalPoint(closestParam(point, extend));
}

double OdGeCurve3d::distanceTo(const OdGePoint3d& point) const
{
    // Measures to the bounded curve, since closestPointTo defaults extend to false.
    return closestPointTo(point).distanceTo(point);
}

bool OdGeCurve3d::isOn(const OdGePoint3d& point, const OdGeTol& tol) const
{
    return distanceTo(point) <= tol.equalPoint();
}

double OdGeCurve3d::length() const
{
    OdGeInterval range;
    getInterval(range);
    return lengthBetween(range.lowerBound(), range.upperBound());
}

void OdGeCurve3d::getSamplePoints(int numSample, std::vector<OdGePoint3d>& points) const
{
    points.clear();
    if (numSample <= 0)
        return;
    OdGeInterval range;
    getInterval(range);
    const double lower = range.lowerBound();
    // A single sample avoids dividing by numSample - 1 = 0.
    if (numSample == 1)
    {
        points.push_back(evalPoint(lower));
        return;
    }
    // Example: three samples on [0, 2*pi] are taken at 0, pi and 2*pi.
    const double step = (range.upperBound() - lower) / (numSample - 1);
    points.reserve(static_cast<std::size_t>(numSample));
    for (int i = 0; i < numSample; ++i)
        // The last parameter is taken as the bound itself, not as an accumulated sum.
        points.push_back(evalPoint(i + 1 == numSample ? range.upperBound() : lower + step * i));
}

bool OdGeCurve3d::mirror(const OdGePlane& plane)
{
    return transformBy(OdGeMatrix3d::mirroring(plane));
}
