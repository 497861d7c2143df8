// Lightweight polylines: planar chains of straight and arc segments with widths.
#pragma once

#include "entities/OdDbCurve.h"
#include "ge/OdGePoint2d.h"

class OdDbPolylineImpl;
class OdGeCircArc3d;
class OdGeLineSeg3d;

/// A polyline in the plane of its normal at its elevation. Vertices are 2D points of the object
/// coordinate system of the normal; the segment starting at a vertex is an arc when its bulge (the
/// tangent of a quarter of the included angle, positive counter-clockwise about the normal) is not
/// zero. A closed polyline has a last segment back to the first vertex. The curve parameter runs
/// from 0 at the first vertex through i at vertex i.
///
/// Stretch and grip points: the vertices in order (world coordinates). Moving them moves the
/// vertices within the polyline's plane; bulges and widths stay.
/// A mirroring keeps the normal's image and negates the bulges, so arcs cover the mirrored points;
/// a transform that scales the plane unevenly answers eNotApplicable when a segment is an arc.
/// DXF "LWPOLYLINE": AcDbPolyline with 90 vertex count, 70 flags (1 closed, 128 linetype
/// generation), 43 constant width when every width is the same, 38 elevation, 39 thickness, per
/// vertex 10/20, 40/41 widths (unless constant), 42 bulge (when not zero), then 210 normal.
class OdDbPolyline : public OdDbCurve
{
    OD_RX_DECLARE_MEMBERS(OdDbPolyline);

public:
    enum SegType
    {
        kLine,
        kArc,
        kCoincident,
        kPoint,
        kEmpty
    };

    OdDbPolyline();

    unsigned int numVerts() const;
    /// Inserts a vertex before index (index == numVerts() appends). Negative widths mean zero.
    /// Throws OdError_InvalidIndex for an index past the end.
    void addVertexAt(unsigned int index, const OdGePoint2d& point, double bulge = 0.0, double startWidth = -1.0,
                     double endWidth = -1.0);
    void removeVertexAt(unsigned int index);
    /// Vertex in object coordinates. Throws OdError_InvalidIndex out of range.
    void getPointAt(unsigned int index, OdGePoint2d& point) const;
    /// Vertex in world coordinates.
    void getPointAt(unsigned int index, OdGePoint3d& point) const;
    void setPointAt(unsigned int index, const OdGePoint2d& point);
    double getBulgeAt(unsigned int index) const;
    void setBulgeAt(unsigned int index, double bulge);
    void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    void setWidthsAt(unsigned int index, double startWidth, double endWidth);
    /// Answers eOk and the width when every segment has the same constant width, else eNotApplicable.
    OdResult getConstantWidth(double& width) const;
    void setConstantWidth(double width);
    /// The kind of the segment starting at vertex index.
    SegType segType(unsigned int index) const;
    /// The straight segment starting at index (world coordinates); eNotApplicable for an arc.
    OdResult getLineSegAt(unsigned int index, OdGeLineSeg3d& segment) const;
    /// The arc segment starting at index (world coordinates, running from the vertex to the next);
    /// eNotApplicable for a straight segment.
    OdResult getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const;
    /// Whether the polyline has the closing segment (the closed flag).
    bool isClosed() const override;
    void setClosed(bool closed);
    bool hasPlinegen() const;
    void setPlinegen(bool plinegen);
    double elevation() const;
    void setElevation(double elevation);
    double thickness() const;
    void setThickness(double thickness);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);
    /// Whether some segment is an arc.
    bool hasBulges() const;
    bool hasWidth() const;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    void getCurvePath(OdDbCurvePath& path) const override;
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    /// Lines and arcs (OdDbLine, OdDbArc) of the segments, with the polyline's properties.
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbPolylineImpl* impl() const;
    unsigned int numSegments() const;
    void checkIndex(unsigned int index) const;
};

using OdDbPolylinePtr = OdSmartPtr<OdDbPolyline>;
