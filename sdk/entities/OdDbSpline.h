// Spline curves: non-uniform rational B-splines by control points and knots, or by fit points.
#pragma once

#include "entities/OdDbCurve.h"

class OdDbSplineImpl;

/// A spline in world coordinates. A spline by control points is a B-spline of its degree over its
/// knots (rational with weights); its parameter runs over the knots from knot[degree] to
/// knot[numControlPoints]. A spline given only by fit points (the control points left for the
/// program that made it to compute) passes through them as cubic pieces with Catmull-Rom
/// tangents (the fit tangents are kept, not used), parameter i at fit point i. Curve queries answer
/// for the drawn shape: each knot span (or piece) divided into equal parameter steps, so that an
/// affine map of the spline maps its drawing exactly.
///
/// Stretch and grip points: the control points, else the fit points.
/// DXF "SPLINE": AcDbSpline with 210 normal (planar splines), 70 flags (1 closed, 2 periodic,
/// 4 rational, 8 planar, 16 linear), 71 degree, 72/73/74 knot, control and fit point counts,
/// 42/43/44 knot, control point and fit tolerances, 12/13 start and end tangents, 40 knots,
/// 41 weights, 10 control points, 11 fit points.
class OdDbSpline : public OdDbCurve
{
    OD_RX_DECLARE_MEMBERS(OdDbSpline);

public:
    enum Flags
    {
        kClosed = 1,
        kPeriodic = 2,
        kRational = 4,
        kPlanar = 8,
        kLinear = 16,
    };

    OdDbSpline();

    /// Control points, knots and weights (empty weights: not rational, all weights 1). The knots
    /// need numControlPoints + degree + 1 values; a spline that does not have them draws its
    /// control polygon.
    void setNurbsData(int degree, const OdGePoint3dArray& controlPoints, const OdArray<double>& knots,
                      const OdArray<double>& weights = OdArray<double>(), bool periodic = false);
    /// Fit points and end tangents (zero: not given); the control points and knots are cleared.
    void setFitData(const OdGePoint3dArray& fitPoints, int degree, double fitTolerance,
                    const OdGeVector3d& startTangent = OdGeVector3d(), const OdGeVector3d& endTangent = OdGeVector3d());
    int degree() const;
    OdInt16 flags() const;
    bool isRational() const;
    bool isPeriodic() const;
    int numControlPoints() const;
    OdGePoint3d controlPointAt(int index) const;
    int numKnots() const;
    double knotAt(int index) const;
    /// The weight of a control point (1 when not rational).
    double weightAt(int index) const;
    int numFitPoints() const;
    OdGePoint3d fitPointAt(int index) const;
    void getFitTangents(OdGeVector3d& startTangent, OdGeVector3d& endTangent) const;
    double fitTolerance() const;
    OdGeVector3d normal() const;
    /// Marks the spline planar in the plane of normal (zero clears the mark).
    void setNormal(const OdGeVector3d& normal);
    /// Points along the drawn shape (each knot span in equal parameter steps).
    void getSamplePoints(OdGePoint3dArray& points) const;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    void getCurvePath(OdDbCurvePath& path) const override;
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbSplineImpl* impl() const;
};

using OdDbSplinePtr = OdSmartPtr<OdDbSpline>;
