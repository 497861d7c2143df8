// Circular arc entities.
#pragma once

#include "entities/OdDbCurve.h"

class OdDbArcImpl;
class OdGeCircArc3d;

/// A circular arc running counter-clockwise about its normal from the start angle to the end angle
/// (angles from the X axis of the object coordinate system of the normal; equal angles give the
/// full circle). Its parameter is the angle: from the start angle to the start angle plus the sweep.
///
/// Stretch points: 0 start point, 1 end point. Grip points: those, then 2 the middle of the arc and
/// 3 the centre. Moving the centre, or both ends by one offset, moves the arc; moving one end keeps
/// the included angle (the arc's bulge); moving the middle makes the arc run through the moved
/// point. Offsets are taken in the arc's plane.
/// A mirroring keeps the arc covering the mirrored points: the normal becomes the image of the old
/// normal and the angles are reversed. A transform that scales the arc's plane unevenly answers
/// eNotApplicable; getTransformedCopy then gives an elliptical arc (OdDbEllipse).
/// DXF "ARC": AcDbCircle (39 thickness, 10 centre in object coordinates, 40 radius, 210 normal),
/// then AcDbArc (50 start angle, 51 end angle).
class OdDbArc : public OdDbCurve
{
    OD_RX_DECLARE_MEMBERS(OdDbArc);

public:
    OdDbArc();
    OdDbArc(const OdGePoint3d& center, double radius, double startAngle, double endAngle,
            const OdGeVector3d& normal = OdGeVector3d::kZAxis);

    OdGePoint3d center() const;
    void setCenter(const OdGePoint3d& center);
    double radius() const;
    void setRadius(double radius);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);
    double thickness() const;
    void setThickness(double thickness);
    double startAngle() const;
    void setStartAngle(double angle);
    double endAngle() const;
    void setEndAngle(double angle);
    /// The swept angle, in (0, 2*pi].
    double totalAngle() const;
    /// The arc as a geometric curve (the same parameters).
    OdGeCircArc3d getGeArc() const;
    /// Takes the arc's geometry from a geometric arc; the entity's normal becomes the arc's normal.
    void setFromGeArc(const OdGeCircArc3d& arc);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    void getCurvePath(OdDbCurvePath& path) const override;
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetTransformedCopy(const OdGeMatrix3d& transform, OdSmartPtr<OdDbEntity>& copy) const override;
    OdResult subGetStretchPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveStretchPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbArcImpl* impl() const;
    /// Moves the grips (0 start, 1 end, 2 middle, 3 centre) named by indices.
    OdResult moveArcPoints(const OdArray<int>& indices, const OdGeVector3d& offset, int gripCount);
};

using OdDbArcPtr = OdSmartPtr<OdDbArc>;
