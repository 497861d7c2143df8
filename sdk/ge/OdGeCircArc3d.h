// Circular arcs and full circles in 3D.
#pragma once

#include "ge/OdGeCurve3d.h"

/// A circular arc: evalPoint(t) = center + radius * (cos(t) * refVec + sin(t) * (normal x refVec)) for
/// t in [startAng, endAng]. The angle runs counter-clockwise about the normal from the reference
/// vector; endAng - startAng lies in (0, 2*pi], 2*pi being the full circle.
class OdGeCircArc3d : public OdGeCurve3d
{
public:
    /// The unit circle in the XY plane about the origin.
    OdGeCircArc3d();
    /// A full circle; the reference vector follows the arbitrary-axis rule of the normal.
    OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius);
    OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                  double radius, double startAng, double endAng);

    OdGeCircArc3d& set(const OdGePoint3d& center, const OdGeVector3d& normal, double radius);
    /// The normal is normalised (a zero normal becomes the Z axis); the reference vector is made
    /// perpendicular to it and normalised (falling back on the arbitrary-axis rule); the angles as in
    /// setAngles.
    OdGeCircArc3d& set(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                       double radius, double startAng, double endAng);
    /// The arc from start through mid to end. Answers false, leaving the arc unchanged, for collinear
    /// or coincident points.
    bool setThrough(const OdGePoint3d& start, const OdGePoint3d& mid, const OdGePoint3d& end);
    /// The arc of a polyline segment from start to end with the given bulge (tan of a quarter of the
    /// included angle, positive counter-clockwise about normal). The arc runs from start to end: its
    /// normal is normal for a positive bulge and the opposite for a negative one. Answers false,
    /// leaving the arc unchanged, for a zero bulge or coincident points.
    bool setFromBulge(const OdGePoint3d& start, const OdGePoint3d& end, double bulge,
                      const OdGeVector3d& normal = OdGeVector3d::kZAxis);

    OdGeCircArc3d& setCenter(const OdGePoint3d& center);
    OdGeCircArc3d& setRadius(double radius);
    /// Sets the axes as in set().
    OdGeCircArc3d& setAxes(const OdGeVector3d& normal, const OdGeVector3d& refVec);
    /// startAng is kept; endAng becomes startAng plus the sweep from startAng to endAng taken modulo a
    /// turn into (0, 2*pi] (equal angles, within 1e-12, give the full circle).
    OdGeCircArc3d& setAngles(double startAng, double endAng);

    const OdGePoint3d& center() const { return m_center; }
    const OdGeVector3d& normal() const { return m_normal; }
    const OdGeVector3d& refVec() const { return m_refVec; }
    double radius() const { return m_radius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    /// True for a full circle.
    bool isFullCircle() const;

    OdGe::EntityId type() const override { return OdGe::kCircArc3d; }
    bool isKindOf(OdGe::EntityId kind) const override;
    std::unique_ptr<OdGeCurve3d> copy() const override;

    void getInterval(OdGeInterval& interval) const override;
    OdGePoint3d evalPoint(double param) const override;
    OdGeVector3d firstDeriv(double param) const override;

    OdGeExtents3d geomExtents() const override;
    /// Succeeds when m maps the arc's plane by a similarity (rotation, uniform scale, move, mirror).
    /// Under a mirroring the normal becomes the image of the old normal and the angles are reversed
    /// (new start = -old end, new end = -old start, shifted into [0, 2*pi)), so the arc covers the
    /// mirrored points and runs the other way round. Other matrices answer false.
    bool transformBy(const OdGeMatrix3d& m) override;

protected:
    double closestParam(const OdGePoint3d& point, bool extend) const override;
    double lengthBetween(double fromParam, double toParam) const override;

private:
    OdGePoint3d m_center;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    OdGeVector3d m_refVec = OdGeVector3d::kXAxis;
    double m_radius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = Oda2PI;
};
