// Filled three- and four-sided areas (SOLID).
#pragma once

#include "db/OdDbEntity.h"

class OdDbSolidImpl;

/// A filled area with four corners in the plane of its normal (a triangle repeats its third corner
/// as the fourth). The corners go round in the order 0, 1, 3, 2: the second pair is crossed, as
/// the format has it. Corners are given and answered in world coordinates; the file holds them in
/// the object coordinate system of the normal.
///
/// Stretch and grip points: the four corners in order.
/// DXF "SOLID": AcDbTrace with 10, 11, 12, 13 corners (object coordinates), 39 thickness, 210
/// extrusion direction.
class OdDbSolid : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(OdDbSolid);

public:
    OdDbSolid();
    OdDbSolid(const OdGePoint3d& pt0, const OdGePoint3d& pt1, const OdGePoint3d& pt2, const OdGePoint3d& pt3);

    /// Corner index (0 to 3) in world coordinates. Throws OdError_InvalidIndex out of range.
    void getPointAt(int index, OdGePoint3d& point) const;
    void setPointAt(int index, const OdGePoint3d& point);
    OdGeVector3d normal() const;
    /// Keeps the corners' world positions projected into the new plane.
    void setNormal(const OdGeVector3d& normal);
    double thickness() const;
    void setThickness(double thickness);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    /// The outline as lines (corners 0, 1, 3, 2).
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbSolidImpl* impl() const;
    /// The corners in world coordinates, in drawing order (0, 1, 3, 2).
    void outline(OdGePoint3d (&points)[4]) const;
};

using OdDbSolidPtr = OdSmartPtr<OdDbSolid>;
