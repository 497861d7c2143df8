// Point entities.
#pragma once

#include "db/OdDbEntity.h"

class OdDbPointImpl;

/// A point (world coordinates).
///
/// Stretch and grip points: 0 the position.
/// DXF "POINT": AcDbPoint with 10 position, 39 thickness, 210 extrusion direction, 50 angle of the
/// X axis.
class OdDbPoint : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(OdDbPoint);

public:
    OdDbPoint();
    explicit OdDbPoint(const OdGePoint3d& position);

    OdGePoint3d position() const;
    void setPosition(const OdGePoint3d& position);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);
    double thickness() const;
    void setThickness(double thickness);
    /// The angle of the point's X axis in the object coordinate system (radians).
    double ecsRotation() const;
    void setEcsRotation(double angle);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbPointImpl* impl() const;
};

using OdDbPointPtr = OdSmartPtr<OdDbPoint>;
