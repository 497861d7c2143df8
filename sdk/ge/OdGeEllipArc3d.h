// Elliptical arcs and full ellipses in 3D.
#pragma once

#include "ge/OdGeCurve3d.h"

class OdGeCircArc3d;

/// An elliptical arc: evalPoint(t) = center + majorRadius * cos(t) * majorAxis + minorRadius * sin(t) *
/// minorAxis for t in [startAng, endAng] (the parametric angle, as drawing files store it). The axes
/// are perpendicular unit vectors; the normal is majorAxis x minorAxis. endAng - startAng lies in
/// (0, 2*pi], 2*pi being the full ellipse.
class OdGeEllipArc3d : public OdGeCurve3d
{
public:
    /// The unit circle in the XY plane about the origin.
    OdGeEllipArc3d();
    OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis,
                   double majorRadius, double minorRadius, double startAng = 0.0, double endAng = Oda2PI);
    /// The same curve as the circular arc.
    explicit OdGeEllipArc3d(const OdGeCircArc3d& arc);

    /// The major axis is normalised (a zero one becomes the X axis); the minor axis is made
    /// perpendicular to it and normalised (falling back on the major axis' arbitrary-axis
    /// perpendicular); the angles as in setAngles.
    OdGeEllipArc3d& set(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                        const OdGeVector3d& minorAxis, double majorRadius, double minorRadius,
                        double startAng = 0.0, double endAng = Oda2PI);
    OdGeEllipArc3d& setCenter(const OdGePoint3d& center);
    /// startAng is kept; endAng becomes startAng plus the sweep taken modulo a turn into (0, 2*pi].
    OdGeEllipArc3d& setAngles(double startAng, double endAng);

    const OdGePoint3d& center() const { return m_center; }
    const OdGeVector3d& majorAxis() const { return m_majorAxis; }
    const OdGeVector3d& minorAxis() const { return m_minorAxis; }
    double majorRadius() const { return m_majorRadius; }
    double minorRadius() const { return m_minorRadius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    OdGeVector3d normal() const { return m_majorAxis.crossProduct(m_minorAxis); }
    bool isFullEllipse() const;

    OdGe::EntityId type() const override { return OdGe::kEllipArc3d; }
    bool isKindOf(OdGe::EntityId kind) const override;
    std::unique_ptr<OdGeCurve3d> copy() const override;

    void getInterval(OdGeInterval& interval) const override;
    OdGePoint3d evalPoint(double param) const override;
    OdGeVector3d firstDeriv(double param) const override;

    OdGeExtents3d geomExtents() const override;
    /// Any affine matrix that keeps the ellipse two-dimensional succeeds: the image is an ellipse,
    /// re-parametrised on its principal axes (the larger one becomes the major axis). Under a
    /// mirroring the minor axis is flipped and the parameters reversed, so the normal is the image of
    /// the old normal and the arc covers the mirrored points. A degenerate image answers false.
    bool transformBy(const OdGeMatrix3d& m) override;

protected:
    double closestParam(const OdGePoint3d& point, bool extend) const override;
    double lengthBetween(double fromParam, double toParam) const override;

private:
    OdGePoint3d m_center;
    OdGeVector3d m_majorAxis = OdGeVector3d::kXAxis;
    OdGeVector3d m_minorAxis = OdGeVector3d::kYAxis;
    double m_majorRadius = 1.0;
    double m_minorRadius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = Oda2PI;
};
