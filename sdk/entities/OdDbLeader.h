// Leaders: lines from an arrowhead to an annotation.
#pragma once

#include "entities/OdDbCurve.h"

class OdDbLeaderImpl;

/// A leader line through its vertices (world coordinates), the first at the arrowhead. The curve
/// parameter runs from 0 at the first vertex through i at vertex i. The annotation (a text, a
/// tolerance or a block reference) is a soft pointer; the dimension style is kept by name.
/// A leader whose path is a spline draws its vertices as straight segments; the arrowhead is a
/// filled triangle of the format's default arrow size at the first vertex.
///
/// Stretch and grip points: the vertices in order.
/// DXF "LEADER": AcDbLeader with 3 dimension style, 71 arrowhead flag, 72 path type (0 straight,
/// 1 spline), 73 annotation type, 74 hook line direction, 75 hook line flag, 40 text height,
/// 41 text width, 76 vertex count, 10 vertices, 77 colour, 340 annotation, 210 normal,
/// 211 horizontal direction, 212 block offset, 213 annotation offset.
class OdDbLeader : public OdDbCurve
{
    OD_RX_DECLARE_MEMBERS(OdDbLeader);

public:
    OdDbLeader();

    int numVertices() const;
    /// Throws OdError_InvalidIndex out of range.
    OdGePoint3d vertexAt(int index) const;
    void appendVertex(const OdGePoint3d& point);
    bool hasArrowHead() const;
    void enableArrowHead();
    void disableArrowHead();
    bool isSplined() const;
    void setToSplineLeader();
    void setToStraightLeader();
    OdString dimensionStyleName() const;
    void setDimensionStyleName(const OdString& name);
    OdDbObjectId annotationObjId() const;
    void attachAnnotation(const OdDbObjectId& annotationId);
    OdGeVector3d normal() const;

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
    OdDbLeaderImpl* impl() const;
};

using OdDbLeaderPtr = OdSmartPtr<OdDbLeader>;
