// Straight line entities between two points.
#pragma once

#include "entities/OdDbCurve.h"

class OdDbLineImpl;

/// A line from a start point to an end point (world coordinates). Its parameter runs from 0 at the
/// start to the line's length at the end.
///
/// Stretch and grip points: 0 start, 1 end.
/// DXF "LINE": AcDbLine with 39 thickness, 10 start, 11 end, 210 extrusion direction.
class OdDbLine : public OdDbCurve
{
    OD_RX_DECLARE_MEMBERS(OdDbLine);

public:
    OdDbLine();
    OdDbLine(const OdGePoint3d& start, const OdGePoint3d& end);

    OdGePoint3d startPoint() const;
    void setStartPoint(const OdGePoint3d& point);
    OdGePoint3d endPoint() const;
    void setEndPoint(const OdGePoint3d& point);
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
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbLineImpl* impl() const;
};

using OdDbLinePtr = OdSmartPtr<OdDbLine>;
