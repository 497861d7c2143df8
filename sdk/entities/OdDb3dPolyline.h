// Old-style 3D polylines: chains of straight segments through points in space.
#pragma once

#include "entities/OdDbVertexPolyline.h"

/// A polyline of straight segments through its vertices (world coordinates). The curve parameter
/// runs from 0 at the first drawn vertex through i at drawn vertex i.
///
/// Stretch and grip points: the vertices in order.
/// DXF "POLYLINE": AcDb3dPolyline with 66, 10 (zero), 70 flags (8 set), 75 curve type; vertices
/// AcDb3dPolylineVertex with 10 and 70 flags (32 set).
class OdDb3dPolyline : public OdDbVertexPolyline
{
    OD_RX_DECLARE_MEMBERS(OdDb3dPolyline);

public:
    OdDb3dPolyline();

    /// Appends a vertex at a world point.
    void appendVertex(const OdGePoint3d& point);
    using OdDbVertexPolyline::appendVertex;

    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    const wchar_t* vertexSubclass() const override { return L"AcDb3dPolylineVertex"; }
    OdGePoint3d worldPoint(const OdDbPolylineVertexData& vertex) const override { return vertex.point; }
    void getCurvePath(OdDbCurvePath& path) const override;
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbVertexPolylineImpl* impl() const;
    /// The drawn vertices, the first repeated at the end when closed.
    OdGePoint3dArray drawnPoints() const;
};

using OdDb3dPolylinePtr = OdSmartPtr<OdDb3dPolyline>;
