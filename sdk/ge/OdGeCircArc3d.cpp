// Circular arcs and full circles in 3D.
#include "ge/OdGeCircArc3d.h"

#include "ge/OdGeArcGeometry.h"
#include "ge/OdGeMatrix3d.h"

#include <algorithm>
#include <cmath>

namespace
{

// Puts the arc in the shared center + a*cos(t) + b*sin(t) form with a = radius*refVec and b =
// radius*(normal x refVec). setAxes keeps both unit and perpendicular, so a and b are
// perpendicular, equally long, and a x b = radius^2 * normal; radius 2, normal Z, refVec X give a
// = (2,0,0), b = (0,2,0).
OdGeArcGeometry arcGeometry(const OdGeCircArc3d& arc)
{
    OdGeArcGeometry g;
    g.center = arc.center();
    g.a = arc.refVec() * arc.radius();
    g.b = arc.normal().crossProduct(arc.refVec()) * arc.radius();
    g.start = arc.startAng();
    g.end = arc.endAng();
    return g;
}

} // namespace

OdGeCircArc3d::OdGeCircArc3d() = default;

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius)
{
    set(center, normal, radius);
}

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal,
                             const OdGeVector3d& refVec, double radius, double startAng, double endAng)
{
    set(center, normal, refVec, radius, startAng, endAng);
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& center, const OdGeVector3d& normal, double radius)
{
    // A start of 0 and an end of 2*pi make a zero sweep modulo a turn, which setAngles turns into
    // the full circle.
    return set(center, normal, normal.perpVector(), radius, 0.0, Oda2PI);
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& center, const OdGeVector3d& normal,
                                  const OdGeVector3d& refVec, double radius, double startAng, double endAng)
{
    m_center = center;
    m_radius = radius;
    setAxes(normal, refVec);
    return setAngles(startAng, endAng);
}

bool OdGeCircArc3d::setThrough(const OdGePoint3d& start, const OdGePoint3d& mid, const OdGePoint3d& end)
{
    // Circumcenter of the triangle; its normal orders the three points counter-clockwise.
    const OdGeVector3d a = start - end;
    const OdGeVector3d b = mid - end;
    const OdGeVector3d axb = a.crossProduct(b);
    // Rejects when the sine of the angle between a and b is within tolerance of zero; this also
    // covers mid equal to start or to end.
    if (axb.length() <= OdGeContext::gTol.equalVector() * a.length() * b.length() || start.isEqualTo(end))
        return false;
    const double den = 2.0 * axb.lengthSqrd();
    // Circumcenter relative to end. Example: start (1,0,0), mid (0,1,0), end (-1,0,0) give a =
    // (2,0,0), b = (1,1,0), a x b = (0,0,2), a crossed numerator of (8,0,0) and den 8, so the
    // center is the origin.
    const OdGePoint3d center = end + (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(axb) / den;
    // In that example this is (0,0,2), so start, mid, end run counter-clockwise about +Z and the
    // sweep to end - center is pi.
    const OdGeVector3d normal = (mid - start).crossProduct(end - start);
    // With the start direction as the reference vector, start sits at angle 0 and the interval is
    // [0, sweep].
    const OdGeVector3d toStart = start - center;
    const double sweep = toStart.angleTo(end - center, normal);
    set(center, normal, toStart, toStart.length(), 0.0, sweep);
    return true;
}

bool OdGeCircArc3d::setFromBulge(const OdGePoint3d& start, const OdGePoint3d& end, double bulge,
                                 const OdGeVector3d& normal)
{
    const OdGeVector3d chord = end - start;
    if (bulge == 0.0 || chord.isZeroLength())
        return false;
    // Measured from the chord's middle along "right" (right of the chord seen down the normal, where a
    // counter-clockwise arc bulges): the arc's middle lies at the sagitta, bulge * half chord, and the
    // center one radius back from it. Closed forms stay accurate for nearly straight arcs, where the
    // circle through three points does not.
    const double halfChord = 0.5 * chord.length();
    const double sagitta = bulge * halfChord;
    // Example: bulge 0.5 on a chord of length 2 gives halfChord 1, sagitta 0.5, radius 1.25 and
    // toCenter -0.75, so the center lies opposite the bulge. Bulge 1 gives radius 1 and the center
    // at the chord's middle.
    const double radius = halfChord * (1.0 + bulge * bulge) / (2.0 * std::fabs(bulge));
    const OdGeVector3d right = chord.crossProduct(normal).normal();
    const double toCenter = bulge > 0.0 ? sagitta - radius : sagitta + radius;
    const OdGePoint3d center = start + chord * 0.5 + right * toCenter;
    // A negative bulge runs clockwise about normal, so the arc takes the opposite normal and stays
    // counter-clockwise about its own. The sweep 4*atan(|bulge|) is pi for |bulge| = 1.
    const OdGeVector3d arcNormal = bulge > 0.0 ? normal : -normal;
    set(center, arcNormal, start - center, radius, 0.0, 4.0 * std::atan(std::fabs(bulge)));
    return true;
}

OdGeCircArc3d& OdGeCircArc3d::setCenter(const OdGePoint3d& center)
{
    m_center = center;
    return *this;
}

OdGeCircArc3d& OdGeCircArc3d::setRadius(double radius)
{
    m_radius = radius;
    return *this;
}

OdGeCircArc3d& OdGeCircArc3d::setAxes(const OdGeVector3d& normal, const OdGeVector3d& refVec)
{
    m_normal = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
    // Removes the normal's component from refVec: normal Z and refVec (1,0,1) give (1,0,0). A
    // refVec parallel to the normal leaves nothing and falls back on perpVector.
    OdGeVector3d ref = refVec - m_normal * m_normal.dotProduct(refVec);
    if (ref.isZeroLength())
        ref = m_normal.perpVector();
    m_refVec = ref.normal();
    return *this;
}

OdGeCircArc3d& OdGeCircArc3d::setAngles(double startAng, double endAng)
{
    m_startAng = startAng;
    // startAng is not normalised, so endAng may pass 2*pi: start 3*pi/2 and end 0 give a sweep of
    // pi/2 and an endAng of 2*pi.
    m_endAng = startAng + OdGeArcSweep(startAng, endAng);
    return *this;
}

bool OdGeCircArc3d::isFullCircle() const
{
    return m_endAng - m_startAng >= Oda2PI;
}

bool OdGeCircArc3d::isKindOf(OdGe::EntityId kind) const
{
    return kind == OdGe::kConic3d || OdGeCurve3d::isKindOf(kind);
}

std::unique_ptr<OdGeCurve3d> OdGeCircArc3d::copy() const
{
    return std::make_unique<OdGeCircArc3d>(*this);
}

void OdGeCircArc3d::getInterval(OdGeInterval& interval) const
{
    interval.set(m_startAng, m_endAng);
}

OdGePoint3d OdGeCircArc3d::evalPoint(double param) const
{
    return arcGeometry(*this).evalPoint(param);
}

OdGeVector3d OdGeCircArc3d::firstDeriv(double param) const
{
    return arcGeometry(*this).firstDeriv(param);
}

OdGeExtents3d OdGeCircArc3d::geomExtents() const
{
    return arcGeometry(*this).extents();
}

bool OdGeCircArc3d::transformBy(const OdGeMatrix3d& m)
{
    OdGeArcGeometry g = arcGeometry(*this);
    g.transformBy(m);
    const double la = g.a.length();
    const double lb = g.b.length();
    const double tol = OdGeContext::gTol.equalVector() * std::max(la, lb);
    // The image stays a circle only while a and b keep equal length and stay perpendicular.
    // Scaling X by 2 turns a unit circle into la 2, lb 1, which is rejected before any member
    // changes.
    if (la == 0.0 || std::fabs(la - lb) > tol || std::fabs(g.a.dotProduct(g.b)) > tol * std::max(la, lb))
        return false;
    m_center = g.center;
    m_radius = la;
    m_normal = g.a.crossProduct(g.b).normal();
    m_refVec = g.a / la;
    m_startAng = g.start;
    m_endAng = g.end;
    return true;
}

double OdGeCircArc3d::closestParam(const OdGePoint3d& point, bool extend) const
{
    const OdGeVector3d v = point - m_center;
    const double x = v.dotProduct(m_refVec);
    const double y = v.dotProduct(m_normal.crossProduct(m_refVec));
    if (x == 0.0 && y == 0.0)
        return m_startAng;
    const OdGeArcGeometry g = arcGeometry(*this);
    // atan2 gives the angle in the arc's plane frame. toRange lifts it into [startAng, startAng +
    // 2*pi), so one comparison with endAng decides whether it lies on the arc.
    const double angle = g.toRange(std::atan2(y, x));
    // Example: for the arc [0, pi/2], a point at angle -pi/4 maps to 7*pi/4, past the end. The
    // start is pi/4 away and the end 3*pi/4, so start wins.
    if (extend || angle <= m_endAng)
        return angle;
    // Off the arc: the nearer end wins.
    return point.distanceTo(evalPoint(m_startAng)) <= point.distanceTo(evalPoint(m_endAng)) ? m_startAng
                                                                                            : m_endAng;
}

double OdGeCircArc3d::lengthBetween(double fromParam, double toParam) const
{
    // Parameters are radians, so the length is the angle difference times the radius: a quarter
    // turn at radius 2 is pi.
    return std::fabs(toParam - fromParam) * m_radius;
}
