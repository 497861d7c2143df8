// Old-style 2D polylines: planar vertex chains with bulges and widths (POLYLINE with VERTEX).
#pragma once

#include "entities/OdDbVertexPolyline.h"
#include "ge/OdGePoint2d.h"

class OdDb2dPolylineImpl;

/// A polyline in the plane of its normal at its elevation; vertices in the object coordinate
/// system of the normal (their z is kept as read), each with the bulge of the segment starting at
/// it. The curve parameter runs from 0 at the first drawn vertex through i at drawn vertex i.
///
/// Stretch and grip points: the vertices in order (world coordinates).
/// A mirroring negates the bulges; a transform that scales the plane unevenly answers
/// eNotApplicable when a segment is an arc.
/// DXF "POLYLINE": AcDb2dPolyline with 66, 10 (elevation in z), 39 thickness, 70 flags, 40/41
/// default widths, 75 curve type, 210 extrusion direction; vertices AcDb2dVertex with 10, 40, 41,
/// 42 bulge, 70 flags, 50 tangent.
class OdDb2dPolyline : public OdDbVertexPolyline
{
    OD_RX_DECLARE_MEMBERS(OdDb2dPolyline);

public:
    OdDb2dPolyline();

    /// Appends a vertex at a 2D point of the polyline's plane.
    void appendVertex(const OdGePoint2d& point, double bulge = 0.0);
    using OdDbVertexPolyline::appendVertex;
    double elevation() const;
    void setElevation(double elevation);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);
    double thickness() const;
    void setThickness(double thickness);

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    const wchar_t* vertexSubclass() const override { return L"AcDb2dVertex"; }
    OdGePoint3d worldPoint(const OdDbPolylineVertexData& vertex) const override;
    void getCurvePath(OdDbCurvePath& path) const override;
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDb2dPolylineImpl* impl() const;
};

using OdDb2dPolylinePtr = OdSmartPtr<OdDb2dPolyline>;
