// Curve queries answered from the curve's parametric pieces.
#include "entities/OdDbCurve.h"

#include "db/OdDbEntityImpl.h"
#include "entities/OdDbCurvePath.h"
#include "rx/OdRxClass.h"

// Answers every OdDbCurve query by asking the subclass for its OdDbCurvePath of world-space pieces
// and delegating to that path. Each query builds a fresh path, so results follow the current data
// and nothing is cached. When the path answers false, the query returns eInvalidInput. Point and
// distance queries are built from the parameter queries and pass on the first failing result.
OD_RX_NO_CONS_DEFINE_MEMBERS(OdDbCurve, OdDbEntity)

OdDbCurve::OdDbCurve(OdDbEntityImpl* impl) : OdDbEntity(impl)
{
}

bool OdDbCurve::isClosed() const
{
    OdGePoint3d start;
    OdGePoint3d end;
    // The curve is closed when its start and end points match within isEqualTo's tolerance; a
    // circle's parameters 0 and 2*pi give the same point. A curve whose start or end cannot be
    // found counts as open.
    return getStartPoint(start) == eOk && getEndPoint(end) == eOk && start.isEqualTo(end);
}

OdResult OdDbCurve::getStartParam(double& param) const
{
    assertReadEnabled();
    OdDbCurvePath path;
    getCurvePath(path);
    // An empty path has no parameter range, so both getStartParam and getEndParam fail on it.
    if (path.isEmpty())
        return eInvalidInput;
    param = path.startParam();
    return eOk;
}

OdResult OdDbCurve::getEndParam(double& param) const
{
    assertReadEnabled();
    OdDbCurvePath path;
    getCurvePath(path);
    if (path.isEmpty())
        return eInvalidInput;
    param = path.endParam();
    return eOk;
}

OdResult OdDbCurve::getStartPoint(OdGePoint3d& point) const
{
    double param = 0.0;
    const OdResult result = getStartParam(param);
    // A failed parameter lookup is returned unchanged, and no point is evaluated.
    return result == eOk ? getPointAtParam(param, point) : result;
}

OdResult OdDbCurve::getEndPoint(OdGePoint3d& point) const
{
    double param = 0.0;
    const OdResult result = getEndParam(param);
    return result == eOk ? getPointAtParam(param, point) : result;
}

OdResult OdDbCurve::getPointAtParam(double param, OdGePoint3d& point) const
{
    assertReadEnabled();
    OdDbCurvePath path;
    getCurvePath(path);
    return path.pointAt(param, point) ? eOk : eInvalidInput;
}

OdResult OdDbCurve::getParamAtPoint(const OdGePoint3d& point, double& param) const
{
    assertReadEnabled();
    OdDbCurvePath path;
    getCurvePath(path);
    return path.paramAtPoint(point, param) ? eOk : eInvalidInput;
}

OdResult OdDbCurve::getDistAtParam(double param, double& dist) const
{
    assertReadEnabled();
    OdDbCurvePath path;
    getCurvePath(path);
    return path.distAtParam(param, dist) ? eOk : eInvalidInput;
}

OdResult OdDbCurve::getParamAtDist(double dist, double& param) const
{
    assertReadEnabled();
    OdDbCurvePath path;
    getCurvePath(path);
    return path.paramAtDist(dist, param) ? eOk : eInvalidInput;
}

OdResult OdDbCurve::getDistAtPoint(const OdGePoint3d& point, double& dist) const
{
    double param = 0.0;
    const OdResult result = getParamAtPoint(point, param);
    // The distance at a point is the length up to that point's parameter; a point off the curve
    // fails in getParamAtPoint.
    return result == eOk ? getDistAtParam(param, dist) : result;
}

OdResult OdDbCurve::getFirstDeriv(double param, OdGeVector3d& firstDeriv) const
{
    assertReadEnabled();
    OdDbCurvePath path;
    getCurvePath(path);
    return path.derivAt(param, firstDeriv) ? eOk : eInvalidInput;
}

OdResult OdDbCurve::getFirstDeriv(const OdGePoint3d& point, OdGeVector3d& firstDeriv) const
{
    double param = 0.0;
    const OdResult result = getParamAtPoint(point, param);
    return result == eOk ? getFirstDeriv(param, firstDeriv) : result;
}

OdResult OdDbCurve::getClosestPointTo(const OdGePoint3d& point, OdGePoint3d& closest, bool extend) const
{
    assertReadEnabled();
    OdDbCurvePath path;
    getCurvePath(path);
    // Only an empty path fails; otherwise extend goes to the path, which always gives a point.
    if (path.isEmpty())
        return eInvalidInput;
    closest = path.closestPoint(point, extend);
    return eOk;
}

OdResult OdDbCurve::subGetGeomExtents(OdGeExtents3d& extents) const
{
    OdDbCurvePath path;
    getCurvePath(path);
    const OdGeExtents3d box = path.extents();
    // An empty path or an invalid box gives eNotApplicable and leaves extents untouched.
    if (!box.isValidExtents())
        return eNotApplicable;
    extents = box;
    return eOk;
}
