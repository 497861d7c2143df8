// Arithmetic shared by circular and elliptical arcs: curves center + a*cos(t) + b*sin(t).
// An implementation helper of the curve classes, not part of the public geometry interface.
#pragma once

#include "ge/OdGeExtents3d.h"
#include "ge/OdGePoint3d.h"

/// The arc center + a*cos(t) + b*sin(t) for t in [start, end], end - start in (0, 2*pi].
/// Its normal is a x b.
struct OdGeArcGeometry
{
    OdGePoint3d center;
    OdGeVector3d a;
    OdGeVector3d b;
    double start = 0.0;
    double end = 0.0;

    OdGePoint3d evalPoint(double t) const;
    OdGeVector3d firstDeriv(double t) const;

    /// The angle plus whole turns, in [start, start + 2*pi).
    double toRange(double angle) const;
    /// True when the angle, taken modulo whole turns, lies on the arc.
    bool covers(double angle) const { return toRange(angle) <= end; }

    /// The exact axis-aligned box.
    OdGeExtents3d extents() const;

    /// Maps the arc by m (a and b as vectors, the center as a point). When m mirrors (it turns a x b
    /// against the image of the normal), b is negated and the parameters reversed, so that the same
    /// image points are covered and the normal a x b is the image of the old normal's direction.
    /// Afterwards a and b may be conjugate rather than perpendicular: see makePrincipal.
    void transformBy(const OdGeMatrix3d& m);
    /// Re-parametrises so that a and b are perpendicular and |a| >= |b|, keeping every point and the
    /// sense of travel.
    void makePrincipal();
    /// Shifts start and end by whole turns so that start lies in [0, 2*pi).
    void normalizeStart();

    /// The parameter of the closest point, numerically (any a, b); extend takes the full turn.
    double closestParam(const OdGePoint3d& point, bool extend) const;
};

/// Sweep of an arc from start to end angle: end - start taken modulo a turn into (0, 2*pi]; a sweep
/// within 1e-12 of zero is a full turn.
double OdGeArcSweep(double startAngle, double endAngle);
