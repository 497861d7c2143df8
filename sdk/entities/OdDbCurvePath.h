// A curve entity's geometry as a chain of parametric pieces (segments and arcs) in world
// coordinates, with the entity's own parameters: the arithmetic behind OdDbCurve's queries.
#pragma once

#include "ge/OdGeCurve3d.h"

#include <memory>
#include <vector>

/// Pieces placed end to end; each covers the entity parameters [startParam, endParam] and maps them
/// linearly onto its geometric curve's interval.
class OdDbCurvePath
{
public:
    /// Appends a copy of curve covering the entity parameters [startParam, endParam].
    void append(const OdGeCurve3d& curve, double startParam, double endParam);
    bool isEmpty() const { return m_pieces.empty(); }
    /// Whether the open ends of the path may be extended by closestPoint(..., extend) when the path
    /// has several pieces (a polyline's straight end segments).
    void setExtendsEndSegments(bool extends) { m_extendsEndSegments = extends; }

    double startParam() const;
    double endParam() const;
    /// Answers false for a parameter outside the path (beyond a small tolerance).
    bool pointAt(double param, OdGePoint3d& point) const;
    /// The derivative by the entity parameter.
    bool derivAt(double param, OdGeVector3d& deriv) const;
    /// The parameter of a point on the path; false when the point is not on it.
    bool paramAtPoint(const OdGePoint3d& point, double& param) const;
    /// The path point closest to point. With extend, a single piece is taken without its bounds
    /// (a segment's line, an arc's circle or ellipse); several pieces extend their straight end
    /// segments beyond the path's ends when setExtendsEndSegments was set.
    OdGePoint3d closestPoint(const OdGePoint3d& point, bool extend) const;
    /// The length along the path from its start to param.
    bool distAtParam(double param, double& dist) const;
    /// The parameter at the length dist from the start.
    bool paramAtDist(double dist, double& param) const;
    double length() const;
    OdGeExtents3d extents() const;

private:
    struct Piece
    {
        std::unique_ptr<OdGeCurve3d> curve;
        double startParam = 0.0;
        double endParam = 0.0;
        double geStart = 0.0;
        double geEnd = 0.0;

        double toGe(double param) const;
        double fromGe(double geParam) const;
        /// d(ge parameter) / d(entity parameter).
        double rate() const;
    };

    const Piece* pieceAt(double param) const;
    double paramTolerance() const;

    std::vector<Piece> m_pieces;
    bool m_extendsEndSegments = false;
};
