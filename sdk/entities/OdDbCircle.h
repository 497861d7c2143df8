// Circle entities.
#pragma once

#include "entities/OdDbCurve.h"

class OdDbCircleImpl;

/// A full circle about a normal. Its parameter is the angle from the X axis of the object
/// coordinate system of the normal, from 0 to 2*pi.
///
/// Stretch points: 0 the centre. Grip points: 0 the centre, then the quadrant points at 0, 90, 180
/// and 270 degrees (1 to 4); moving a quadrant changes the radius.
/// A transform that scales the circle's plane unevenly answers eNotApplicable from transformBy;
/// getTransformedCopy then gives an OdDbEllipse.
/// DXF "CIRCLE": AcDbCircle with 39 thickness, 10 centre (object coordinates), 40 radius, 210 normal.
class OdDbCircle : public OdDbCurve
{
    OD_RX_DECLARE_MEMBERS(OdDbCircle);

public:
    OdDbCircle();
    OdDbCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal = OdGeVector3d::kZAxis);

    OdGePoint3d center() const;
    void setCenter(const OdGePoint3d& center);
    double radius() const;
    void setRadius(double radius);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);
    double thickness() const;
    void setThickness(double thickness);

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
    OdDbCircleImpl* impl() const;
};

using OdDbCirclePtr = OdSmartPtr<OdDbCircle>;
