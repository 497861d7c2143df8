// Arithmetic shared by circular and elliptical arcs.
#include "ge/OdGeArcGeometry.h"

#include "ge/OdGe.h"
#include "ge/OdGeMatrix3d.h"

#include <cmath>
#include <utility>

namespace
{
// Sweeps within 1e-12 radians of zero or of a full turn count as a full circle.
constexpr double kAngleTol = 1e-12;
}

double OdGeArcSweep(double startAngle, double endAngle)
{
    // fmod keeps the sign of its first operand, so a negative result is lifted by 2π: start 6.0
    // and end 0.5 give -5.5, then about 0.783.
    double sweep = std::fmod(endAngle - startAngle, Oda2PI);
    if (sweep < 0.0)
        sweep += Oda2PI;
    // Equal start and end angles therefore give a full circle, not an empty arc.
    if (sweep <= kAngleTol || sweep >= Oda2PI - kAngleTol)
        return Oda2PI;
    return sweep;
}

OdGePoint3d OdGeArcGeometry::evalPoint(double t) const
{
    // At t = 0 the point is center + a; at t = π/2 it is center + b.
    return center + a * std::cos(t) + b * std::sin(t);
}

OdGeVector3d OdGeArcGeometry::firstDeriv(double t) const
{
    return b * std::cos(t) - a * std::sin(t);
}

double OdGeArcGeometry::toRange(double angle) const
{
    // Brings any angle into [start, start + 2π). The check below catches an offset that rounds up
    // to 2π after the lift.
    double offset = std::fmod(angle - start, Oda2PI);
    if (offset < 0.0)
        offset += Oda2PI;
    if (offset >= Oda2PI)
        offset = 0.0;
    return start + offset;
}

OdGeExtents3d OdGeArcGeometry::extents() const
{
    OdGeExtents3d ext;
    ext.addPoint(evalPoint(start)).addPoint(evalPoint(end));
    for (unsigned int k = 0; k < 3; ++k)
    {
        // A coordinate that is constant along the ellipse has no interior extreme.
        if (a[k] == 0.0 && b[k] == 0.0)
            continue;
        // Coordinate k is a[k]*cos(t) + b[k]*sin(t): extreme at atan2(b[k], a[k]) and half a turn on.
        const double extreme = std::atan2(b[k], a[k]);
        for (double t : {extreme, extreme + OdaPI})
            if (covers(t))
                ext.addPoint(evalPoint(toRange(t)));
    }
    return ext;
}

void OdGeArcGeometry::transformBy(const OdGeMatrix3d& m)
{
    // The normal is taken before a and b change, to compare against its image.
    const OdGeVector3d oldNormal = a.crossProduct(b);
    center.transformBy(m);
    a.transformBy(m);
    b.transformBy(m);
    OdGeVector3d normalImage = oldNormal;
    normalImage.transformBy(m);
    // For a mirroring transform (negative determinant), the cross product of the images dotted
    // with the normal's image is negative. In that case the parameter runs backward, so b is
    // negated to keep a × b on the side of the normal's image.
    if (a.crossProduct(b).dotProduct(normalImage) < 0.0)
    {
        // Point(t) = center + a*cos(t) + b*sin(t) = center + a*cos(-t) + (-b)*sin(-t).
        b.negate();
        // The arc from s to e becomes the one from -e to -s with the same points: 0..π/2 becomes
        // -π/2..0, then 3π/2..2π after normalizing.
        std::swap(start, end);
        start = -start;
        end = -end;
        normalizeStart();
    }
}

void OdGeArcGeometry::makePrincipal()
{
    // The parameter shift t0 at which the conjugate half-diameters become the principal axes.
    const double t0 = 0.5 * std::atan2(2.0 * a.dotProduct(b), a.dotProduct(a) - b.dotProduct(b));
    const double c = std::cos(t0);
    const double s = std::sin(t0);
    OdGeVector3d a1 = a * c + b * s;
    OdGeVector3d b1 = b * c - a * s;
    // The point at old parameter t lies at new parameter t - t0, so both ends shift by -t0.
    start -= t0;
    end -= t0;
    // Swapping makes a the longer, major half-axis.
    if (a1.lengthSqrd() < b1.lengthSqrd())
    {
        // a1*cos(t) + b1*sin(t) = b1*cos(t - pi/2) + (-a1)*sin(t - pi/2).
        const OdGeVector3d major = b1;
        b1 = -a1;
        a1 = major;
        start -= OdaPI2;
        end -= OdaPI2;
    }
    a = a1;
    b = b1;
    normalizeStart();
}

void OdGeArcGeometry::normalizeStart()
{
    // The sweep is saved first, so end keeps its distance from the normalized start.
    const double sweep = end - start;
    start = std::fmod(start, Oda2PI);
    if (start < 0.0)
        start += Oda2PI;
    if (start >= Oda2PI)
        start = 0.0;
    end = start + sweep;
}

double OdGeArcGeometry::closestParam(const OdGePoint3d& point, bool extend) const
{
    // A full turn has no ends: its bracket may wrap across the seam.
    const bool periodic = extend || end - start >= Oda2PI;
    const double lower = start;
    const double upper = periodic ? start + Oda2PI : end;
    // g(t) = (P(t) - point) . P'(t) vanishes at the closest point; P''(t) = center - P(t).
    auto g = [&](double t) { return (evalPoint(t) - point).dotProduct(firstDeriv(t)); };
    auto dg = [&](double t)
    {
        const OdGeVector3d d = firstDeriv(t);
        return d.dotProduct(d) - (evalPoint(t) - point).dotProduct(evalPoint(t) - center);
    };
    auto dist2 = [&](double t) { return (evalPoint(t) - point).lengthSqrd(); };

    // Coarse samples find the basin of the global minimum; a safeguarded Newton step refines it.
    constexpr int samples = 64;
    // There are 65 samples, both bracket ends included.
    const double step = (upper - lower) / samples;
    int best = 0;
    double bestDist = dist2(lower);
    for (int i = 1; i <= samples; ++i)
    {
        const double d = dist2(lower + step * i);
        if (d < bestDist)
        {
            bestDist = d;
            best = i;
        }
    }
    double t = lower + step * best;
    // The bracket spans one step on each side of the best sample. A periodic bracket may cross
    // start, because evalPoint repeats every 2π.
    double lo = periodic ? t - step : lower + step * (best > 0 ? best - 1 : 0);
    double hi = periodic ? t + step : lower + step * (best < samples ? best + 1 : samples);
    double glo = g(lo);
    // Refining happens only when g changes sign across the bracket; otherwise the best sample
    // stands.
    if (glo * g(hi) < 0.0)
    {
        for (int iter = 0; iter < 100 && hi - lo > 1e-15 * (1.0 + std::fabs(t)); ++iter)
        {
            const double gt = g(t);
            if (gt == 0.0)
                break;
            if ((gt < 0.0) == (glo < 0.0))
            {
                lo = t;
                glo = gt;
            }
            else
                hi = t;
            const double slope = dg(t);
            double next = slope != 0.0 ? t - gt / slope : 0.5 * (lo + hi);
            // A Newton step that leaves the bracket is replaced by bisection, so the iteration
            // cannot escape the bracket.
            if (!(next > lo && next < hi))
                next = 0.5 * (lo + hi);
            if (std::fabs(next - t) <= 1e-16 * (1.0 + std::fabs(t)))
            {
                t = next;
                break;
            }
            t = next;
        }
    }
    if (periodic)
        return toRange(t);
    // The ends compete with the interior minimum.
    double result = t;
    // A minimum at an open arc's end has no zero of g, so both ends are checked against the
    // result.
    for (double candidate : {lower, upper})
        if (dist2(candidate) < dist2(result))
            result = candidate;
    return result;
}
