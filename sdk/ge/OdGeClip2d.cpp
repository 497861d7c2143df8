// Clipping of 2D lines and segments against axis-aligned boxes.
#include "ge/OdGeClip2d.h"

#include <limits>

namespace
{

// One Liang-Barsky boundary: p * t <= q must hold inside.
bool clipBoundary(double p, double q, double& tMin, double& tMax)
{
    // A zero p means the line runs parallel to this boundary: the whole range is inside it when q
    // >= 0, and none of it is otherwise.
    if (p == 0.0)
        return q >= 0.0;
    const double t = q / p;
    // With negative p the line enters across this boundary at t, which can only raise tMin; an
    // entry past tMax leaves nothing. With positive p it leaves at t, which can only lower tMax.
    if (p < 0.0)
    {
        if (t > tMax)
            return false;
        if (t > tMin)
            tMin = t;
    }
    else
    {
        if (t < tMin)
            return false;
        if (t < tMax)
            tMax = t;
    }
    return true;
}

} // namespace

bool OdGeClip2d::clipParams(const OdGeExtents2d& box, const OdGePoint2d& origin,
                            const OdGeVector2d& direction, double& tMin, double& tMax)
{
    if (!box.isValidExtents() || tMin > tMax)
        return false;
    const OdGePoint2d& lo = box.minPoint();
    const OdGePoint2d& hi = box.maxPoint();
    // Works on copies, so the caller's range is untouched when false is answered.
    double t0 = tMin;
    double t1 = tMax;
    // Example: origin (0,0), direction (1,0), box x in [1,3] and y in [-1,1] with an infinite
    // range give [1,3]; the y boundaries have p = 0 and q = 1.
    const bool inside = clipBoundary(-direction.x, origin.x - lo.x, t0, t1) &&
                        clipBoundary(direction.x, hi.x - origin.x, t0, t1) &&
                        clipBoundary(-direction.y, origin.y - lo.y, t0, t1) &&
                        clipBoundary(direction.y, hi.y - origin.y, t0, t1);
    if (!inside)
        return false;
    tMin = t0;
    tMax = t1;
    return true;
}

bool OdGeClip2d::clipSegment(const OdGeExtents2d& box, const OdGePoint2d& start, const OdGePoint2d& end,
                             OdGePoint2d& clippedStart, OdGePoint2d& clippedEnd)
{
    const OdGeVector2d d = end - start;
    double t0 = 0.0;
    double t1 = 1.0;
    if (!clipParams(box, start, d, t0, t1))
        return false;
    // The ends themselves are copied, not recomputed, when they are not clipped.
    clippedStart = t0 == 0.0 ? start : start + d * t0;
    clippedEnd = t1 == 1.0 ? end : start + d * t1;
    return true;
}

bool OdGeClip2d::clipLine(const OdGeExtents2d& box, const OdGePoint2d& origin, const OdGeVector2d& direction,
                          OdGePoint2d& entry, OdGePoint2d& exit)
{
    // A zero direction is rejected here because, for a point inside the box, the range would stay
    // infinite and origin + 0 * infinity would give NaN.
    if (direction.x == 0.0 && direction.y == 0.0)
        return false;
    double t0 = -std::numeric_limits<double>::infinity();
    double t1 = std::numeric_limits<double>::infinity();
    if (!clipParams(box, origin, direction, t0, t1))
        return false;
    entry = origin + direction * t0;
    exit = origin + direction * t1;
    return true;
}
