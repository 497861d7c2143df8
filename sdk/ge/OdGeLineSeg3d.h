// Straight segments between two points.
#pragma once

#include "ge/OdGeCurve3d.h"

/// A segment: evalPoint(t) = start + t * (end - start), t in [0, 1].
class OdGeLineSeg3d : public OdGeCurve3d
{
public:
    OdGeLineSeg3d() = default;
    OdGeLineSeg3d(const OdGePoint3d& start, const OdGePoint3d& end) : m_start(start), m_end(end) {}

    OdGeLineSeg3d& set(const OdGePoint3d& start, const OdGePoint3d& end);

    OdGe::EntityId type() const override { return OdGe::kLineSeg3d; }
    bool isKindOf(OdGe::EntityId kind) const override;
    std::unique_ptr<OdGeCurve3d> copy() const override;

    void getInterval(OdGeInterval& interval) const override;
    OdGePoint3d evalPoint(double param) const override;
    /// end - start at every parameter.
    OdGeVector3d firstDeriv(double param) const override;

    const OdGePoint3d& startPoint() const { return m_start; }
    const OdGePoint3d& endPoint() const { return m_end; }
    OdGePoint3d midPoint() const { return evalPoint(0.5); }
    /// The unit direction from start to end (zero for a zero-length segment).
    OdGeVector3d direction() const { return (m_end - m_start).normal(); }

    OdGeExtents3d geomExtents() const override;
    /// Always succeeds: the end points are transformed.
    bool transformBy(const OdGeMatrix3d& m) override;

protected:
    double closestParam(const OdGePoint3d& point, bool extend) const override;
    double lengthBetween(double fromParam, double toParam) const override;

private:
    OdGePoint3d m_start;
    OdGePoint3d m_end;
};
