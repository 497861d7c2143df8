// Elliptical arcs and full ellipses in 3D.
#include "ge/OdGeEllipArc3d.h"

#include "ge/OdGeArcGeometry.h"
#include "ge/OdGeCircArc3d.h"
#include "ge/OdGeMatrix3d.h"

#include <cmath>

namespace
{

// Shared form with a = majorRadius * majorAxis and b = minorRadius * minorAxis. set keeps both
// axes unit and perpendicular, so a and b start out perpendicular.
OdGeArcGeometry arcGeometry(const OdGeEllipArc3d& arc)
{
    OdGeArcGeometry g;
    g.center = arc.center();
    g.a = arc.majorAxis() * arc.majorRadius();
    g.b = arc.minorAxis() * arc.minorRadius();
    g.start = arc.startAng();
    g.end = arc.endAng();
    return g;
}

// Length of a parameter range by adaptive Gauss-Legendre quadrature of the speed |P'(t)|.
double gaussLegendre(const OdGeArcGeometry& g, double from, double to)
{
    static constexpr double nodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                        0.9602898564975363};
    static constexpr double weights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                          0.1012285362903763};
    // Maps [-1, 1] onto [from, to]. Each node gives the two points mid -/+ half*node, eight speed
    // evaluations in all. A reversed range makes half, and so the sum, negative.
    const double half = 0.5 * (to - from);
    const double mid = 0.5 * (to + from);
    double sum = 0.0;
    for (int i = 0; i < 4; ++i)
        sum += weights[i] *
               (g.firstDeriv(mid - half * nodes[i]).length() + g.firstDeriv(mid + half * nodes[i]).length());
    return sum * half;
}

double adaptiveLength(const OdGeArcGeometry& g, double from, double to, double whole, int depth)
{
    const double mid = 0.5 * (from + to);
    const double left = gaussLegendre(g, from, mid);
    const double right = gaussLegendre(g, mid, to);
    // Halves that agree with the whole-range estimate to a relative 1e-13 are accepted, as they
    // are when depth runs out; 1e-300 keeps the bound positive for a zero estimate. Otherwise each
    // half recurses with its own estimate as the new whole.
    if (depth <= 0 || std::fabs(left + right - whole) <= 1e-13 * (std::fabs(whole) + 1e-300))
        return left + right;
    return adaptiveLength(g, from, mid, left, depth - 1) + adaptiveLength(g, mid, to, right, depth - 1);
}

} // namespace

OdGeEllipArc3d::OdGeEllipArc3d() = default;

OdGeEllipArc3d::OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                               const OdGeVector3d& minorAxis, double majorRadius, double minorRadius,
                               double startAng, double endAng)
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

// Uses the same axes and the same radius on both axes as the circle's shared form, so every
// parameter gives the same point.
OdGeEllipArc3d::OdGeEllipArc3d(const OdGeCircArc3d& arc)
{
    set(arc.center(), arc.refVec(), arc.normal().crossProduct(arc.refVec()), arc.radius(), arc.radius(),
        arc.startAng(), arc.endAng());
}

OdGeEllipArc3d& OdGeEllipArc3d::set(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                                    const OdGeVector3d& minorAxis, double majorRadius, double minorRadius,
                                    double startAng, double endAng)
{
    m_center = center;
    m_majorAxis = majorAxis.isZeroLength() ? OdGeVector3d::kXAxis : majorAxis.normal();
    // Removes the major component from minorAxis and keeps its side: major (2,0,0) and minor
    // (1,1,0) become (1,0,0) and (0,1,0). A minor parallel to the major falls back on perpVector.
    OdGeVector3d minor = minorAxis - m_majorAxis * m_majorAxis.dotProduct(minorAxis);
    if (minor.isZeroLength())
        minor = m_majorAxis.perpVector();
    m_minorAxis = minor.normal();
    m_majorRadius = majorRadius;
    m_minorRadius = minorRadius;
    return setAngles(startAng, endAng);
}

OdGeEllipArc3d& OdGeEllipArc3d::setCenter(const OdGePoint3d& center)
{
    m_center = center;
    return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setAngles(double startAng, double endAng)
{
    m_startAng = startAng;
    m_endAng = startAng + OdGeArcSweep(startAng, endAng);
    return *this;
}

bool OdGeEllipArc3d::isFullEllipse() const
{
    return m_endAng - m_startAng >= Oda2PI;
}

bool OdGeEllipArc3d::isKindOf(OdGe::EntityId kind) const
{
    return kind == OdGe::kConic3d || OdGeCurve3d::isKindOf(kind);
}

std::unique_ptr<OdGeCurve3d> OdGeEllipArc3d::copy() const
{
    return std::make_unique<OdGeEllipArc3d>(*this);
}

void OdGeEllipArc3d::getInterval(OdGeInterval& interval) const
{
    interval.set(m_startAng, m_endAng);
}

OdGePoint3d OdGeEllipArc3d::evalPoint(double param) const
{
    return arcGeometry(*this).evalPoint(param);
}

OdGeVector3d OdGeEllipArc3d::firstDeriv(double param) const
{
    return arcGeometry(*this).firstDeriv(param);
}

OdGeExtents3d OdGeEllipArc3d::geomExtents() const
{
    return arcGeometry(*this).extents();
}

bool OdGeEllipArc3d::transformBy(const OdGeMatrix3d& m)
{
    OdGeArcGeometry g = arcGeometry(*this);
    g.transformBy(m);
    // A shear or non-uniform scale leaves a and b conjugate. makePrincipal re-parametrises to
    // perpendicular axes with |a| >= |b|, so the stored angles may change while the points do not.
    g.makePrincipal();
    const double la = g.a.length();
    const double lb = g.b.length();
    // An image flattened onto a segment is rejected before any member changes. A unit circle
    // scaled by (3,1,1) passes with radii 3 and 1 along X and Y.
    if (la == 0.0 || lb <= OdGeContext::gTol.equalVector() * la)
        return false;
    m_center = g.center;
    m_majorAxis = g.a / la;
    m_minorAxis = g.b / lb;
    m_majorRadius = la;
    m_minorRadius = lb;
    m_startAng = g.start;
    m_endAng = g.end;
    return true;
}

double OdGeEllipArc3d::closestParam(const OdGePoint3d& point, bool extend) const
{
    return arcGeometry(*this).closestParam(point, extend);
}

double OdGeEllipArc3d::lengthBetween(double fromParam, double toParam) const
{
    const OdGeArcGeometry g = arcGeometry(*this);
    // The single estimate over the whole range seeds the recursion, with at most 40 halvings along
    // any path. fabs makes a reversed range positive.
    return std::fabs(adaptiveLength(g, fromParam, toParam, gaussLegendre(g, fromParam, toParam), 40));
}
