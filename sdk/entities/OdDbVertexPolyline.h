// Old-style polylines (POLYLINE records followed by VERTEX records up to a SEQEND): the vertex list
// the 2D and 3D kinds share, and its filing.
#pragma once

#include "entities/OdDbCurve.h"

class OdDbVertexPolylineImpl;

/// One vertex as the file holds it: its location (object coordinates for 2D polylines, world
/// coordinates for 3D ones), widths, bulge, curve-fit tangent and flags (1 extra vertex from
/// curve fitting, 2 tangent given, 8 vertex made by spline fitting, 16 spline frame control point,
/// 32 3D polyline vertex).
struct OdDbPolylineVertexData
{
    enum Flags
    {
        kFitVertex = 1,
        kHasTangent = 2,
        kSplineVertex = 8,
        kSplineFrameControlPoint = 16,
        k3dVertex = 32,
    };

    OdGePoint3d point;
    double startWidth = 0.0;
    double endWidth = 0.0;
    double bulge = 0.0;
    double tangent = 0.0;
    OdInt16 flags = 0;

    bool operator==(const OdDbPolylineVertexData& other) const;
};

/// A polyline whose vertices follow it in the file. The flags (70) are kept as read: 1 closed,
/// 2 curve-fit, 4 spline-fit, 8 3D polyline, 128 linetype generation; the curve type (75) too. A
/// spline-fit polyline draws its fitted vertices, not its frame control points.
///
/// DXF: the POLYLINE record ("entities follow" 66, the dummy point 10 with the elevation, the
/// subclass's fields), then one VERTEX record per vertex (AcDbVertex and the kind's vertex
/// subclass), then SEQEND; the drawing file writes the records that follow.
class OdDbVertexPolyline : public OdDbCurve
{
    OD_RX_DECLARE_MEMBERS(OdDbVertexPolyline);

public:
    enum Flags
    {
        kClosed = 1,
        kCurveFit = 2,
        kSplineFit = 4,
        k3dPolyline = 8,
        kPlinegen = 128,
    };

    unsigned int numVertices() const;
    /// Throws OdError_InvalidIndex out of range.
    OdDbPolylineVertexData vertexAt(unsigned int index) const;
    void appendVertex(const OdDbPolylineVertexData& vertex);
    void setVertexAt(unsigned int index, const OdDbPolylineVertexData& vertex);
    OdInt16 polylineFlags() const;
    bool isClosed() const override;
    void setClosed(bool closed);
    /// The smooth surface / curve type (75): 0 none, 5 quadratic, 6 cubic B-spline, 8 Bezier.
    OdInt16 curveType() const;

    /// Reads one VERTEX record's items (after its 0 item) and appends the vertex.
    OdResult dxfInVertex(OdDbDxfFiler* filer);
    /// Writes the items of VERTEX record index after its handle: owner, layer and the vertex.
    void dxfOutVertex(OdDbDxfFiler* filer, unsigned int index) const;
    /// Writes the items of the closing SEQEND record after its handle.
    void dxfOutSequenceEnd(OdDbDxfFiler* filer) const;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;

protected:
    explicit OdDbVertexPolyline(OdDbVertexPolylineImpl* impl);

    /// The vertex subclass marker of the kind ("AcDb2dVertex", "AcDb3dPolylineVertex").
    virtual const wchar_t* vertexSubclass() const = 0;
    /// Whether a vertex is drawn (spline-fit polylines leave out their frame control points).
    bool isDrawnVertex(const OdDbPolylineVertexData& vertex) const;
    /// Reads the items the kinds share (flags, curve type) into the polyline; false for others.
    bool readCommonItem(OdDbDxfFiler* filer, int code);
    void writeCommonItems(OdDbDxfFiler* filer) const;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    /// The world point of a vertex.
    virtual OdGePoint3d worldPoint(const OdDbPolylineVertexData& vertex) const = 0;

private:
    OdDbVertexPolylineImpl* impl() const;
};

using OdDbVertexPolylinePtr = OdSmartPtr<OdDbVertexPolyline>;
