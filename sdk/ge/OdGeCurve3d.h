// The parametric 3D curve base shared by segments, circular and elliptical arcs.
#pragma once

#include "ge/OdGe.h"
#include "ge/OdGeExtents3d.h"
#include "ge/OdGeInterval.h"
#include "ge/OdGePoint3d.h"

#include <memory>
#include <vector>

class OdGePlane;

/// A bounded parametric curve: evalPoint(t) for t in getInterval(). Curves are plain values; copy()
/// gives a polymorphic copy.
class OdGeCurve3d
{
public:
    virtual ~OdGeCurve3d() = default;

    /// The concrete kind.
    virtual OdGe::EntityId type() const = 0;
    /// True for the concrete kind and each kind it belongs to (every curve is a kCurve3d and kEntity3d).
    virtual bool isKindOf(OdGe::EntityId kind) const;
    virtual std::unique_ptr<OdGeCurve3d> copy() const = 0;

    /// The parameter range.
    virtual void getInterval(OdGeInterval& interval) const = 0;
    virtual OdGePoint3d evalPoint(double param) const = 0;
    /// The derivative of the point by the parameter (the tangent, not normalised).
    virtual OdGeVector3d firstDeriv(double param) const = 0;

    OdGePoint3d startPoint() const;
    OdGePoint3d endPoint() const;
    bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const;

    /// The parameter of the curve point closest to point. With extend, the curve is taken without its
    /// bounds (a segment's whole line, an arc's whole circle or ellipse).
    double paramOf(const OdGePoint3d& point, bool extend = false) const
    {
        return closestParam(point, extend);
    }
    /// The curve point closest to point; extend as in paramOf.
    OdGePoint3d closestPointTo(const OdGePoint3d& point, bool extend = false) const;
    double distanceTo(const OdGePoint3d& point) const;
    /// True when the point is within tol.equalPoint() of the curve.
    bool isOn(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const;

    /// The length of the whole curve.
    double length() const;
    /// The length between two parameters (in either order).
    double length(double fromParam, double toParam) const { return lengthBetween(fromParam, toParam); }

    /// numSample points at evenly spaced parameters, first and last at the ends of the interval
    /// (a closed curve repeats its start point). One sample gives the start point; zero or fewer none.
    void getSamplePoints(int numSample, std::vector<OdGePoint3d>& points) const;
    /// The same into any point array offering clear() and push_back().
    template <class PointArray> void getSamplePoints(int numSample, PointArray& points) const
    {
        std::vector<OdGePoint3d> samples;
        getSamplePoints(numSample, samples);
        points.clear();
        for (const OdGePoint3d& p : samples)
            points.push_back(p);
    }

    /// The exact axis-aligned box of the curve.
    virtual OdGeExtents3d geomExtents() const = 0;

    /// Applies the matrix. Answers false, leaving the curve unchanged, when the result is not a curve
    /// of this kind (a circular arc under a non-uniform scaling, a degenerate image). A mirroring
    /// keeps the curve covering the image points; see the concrete classes for the parameters.
    virtual bool transformBy(const OdGeMatrix3d& m) = 0;
    /// Reflects in the plane (transformBy with the mirroring matrix).
    bool mirror(const OdGePlane& plane);

protected:
    OdGeCurve3d() = default;
    OdGeCurve3d(const OdGeCurve3d&) = default;
    OdGeCurve3d& operator=(const OdGeCurve3d&) = default;

    virtual double closestParam(const OdGePoint3d& point, bool extend) const = 0;
    virtual double lengthBetween(double fromParam, double toParam) const = 0;
};
