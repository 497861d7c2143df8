// Ellipse and elliptical arc entities.
#pragma once

#include "entities/OdDbCurve.h"
#include "ge/OdGe.h"

class OdDbEllipseImpl;
class OdGeEllipArc3d;

/// An ellipse or elliptical arc: centre + cos(t) * majorAxis + sin(t) * minorAxis for the parametric
/// angle t from the start to the end parameter, where minorAxis = radiusRatio * (normal x majorAxis).
/// The curve parameter is t.
///
/// Stretch points: 0 the centre. Grip points: 0 the centre, then the ends of the axes: 1 centre +
/// majorAxis, 2 centre - majorAxis, 3 centre + minorAxis, 4 centre - minorAxis. Moving an axis end
/// changes that radius (offsets taken in the ellipse's plane); moving the centre moves the ellipse.
/// Any transform that keeps the ellipse flat succeeds (the image is re-parametrised on its principal
/// axes; a mirroring keeps the curve covering the mirrored points).
/// DXF "ELLIPSE": AcDbEllipse with 10 centre, 11 major axis end relative to the centre, 210 normal,
/// 40 radius ratio, 41 start and 42 end parameter.
class OdDbEllipse : public OdDbCurve
{
    OD_RX_DECLARE_MEMBERS(OdDbEllipse);

public:
    OdDbEllipse();

    /// Sets every property; the normal is normalised and the major axis made perpendicular to it.
    void set(const OdGePoint3d& center, const OdGeVector3d& unitNormal, const OdGeVector3d& majorAxis,
             double radiusRatio, double startParam = 0.0, double endParam = Oda2PI);
    OdGePoint3d center() const;
    void setCenter(const OdGePoint3d& center);
    OdGeVector3d normal() const;
    OdGeVector3d majorAxis() const;
    OdGeVector3d minorAxis() const;
    double radiusRatio() const;
    void setRadiusRatio(double ratio);
    double startParam() const;
    void setStartParam(double param);
    double endParam() const;
    void setEndParam(double param);
    /// The ellipse as a geometric curve (the same parameters).
    OdGeEllipArc3d getGeEllipse() const;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    void getCurvePath(OdDbCurvePath& path) const override;
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetStretchPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveStretchPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbEllipseImpl* impl() const;
    void setFromGe(const OdGeEllipArc3d& ellipse);
};

using OdDbEllipsePtr = OdSmartPtr<OdDbEllipse>;
