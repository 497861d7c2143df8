// Three- and four-sided faces in space (3DFACE).
#pragma once

#include "db/OdDbEntity.h"

class OdDbFaceImpl;

/// A flat or warped face with four corners in world coordinates (a triangle repeats its third
/// corner as the fourth). Each edge can be invisible: edge i runs from corner i to corner i + 1
/// (the last back to the first).
///
/// Stretch and grip points: the four corners in order.
/// DXF "3DFACE": AcDbFace with 10, 11, 12, 13 corners and 70 invisible edge flags (1, 2, 4, 8 for
/// the first to the fourth edge).
class OdDbFace : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(OdDbFace);

public:
    OdDbFace();
    OdDbFace(const OdGePoint3d& pt0, const OdGePoint3d& pt1, const OdGePoint3d& pt2, const OdGePoint3d& pt3);

    /// Corner index (0 to 3). Throws OdError_InvalidIndex out of range.
    OdGePoint3d getVertexAt(int index) const;
    void setVertexAt(int index, const OdGePoint3d& point);
    bool isEdgeVisibleAt(int index) const;
    void makeEdgeVisibleAt(int index);
    void makeEdgeInvisibleAt(int index);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    /// One line per visible edge of non-zero length.
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbFaceImpl* impl() const;
};

using OdDbFacePtr = OdSmartPtr<OdDbFace>;
