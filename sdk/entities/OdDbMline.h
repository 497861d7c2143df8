// Multilines: parallel lines (the elements of a style) along a chain of vertices.
#pragma once

#include "db/OdDbEntity.h"

class OdDbMlineImpl;

namespace Mline
{
/// Which element runs through the vertices: the top one, the centre line (offset zero), or the
/// bottom one.
enum MlineJustification
{
    kTop = 0,
    kZero = 1,
    kBottom = 2
};
} // namespace Mline

/// A multiline: its elements run parallel to the chain of vertices at the style's offsets (times
/// the scale, shifted by the justification), left of the direction of travel for positive
/// offsets. At inner vertices the elements meet on the bisector (the miter). The element offsets
/// are kept with the multiline (the "Standard" style: 0.5 and -0.5).
///
/// Stretch and grip points: the vertices in order. A mirroring keeps the lines where the mirror
/// puts them (offsets change sides, top and bottom justification swap); a transform that scales the
/// plane unevenly answers eNotApplicable. explode gives one OdDbLine per element and segment.
/// Registered for DWG object type 47 (odrxGetClassForDwgType).
/// DXF "MLINE": AcDbMline with 2 style name, 340 style, 40 scale, 70 justification, 71 flags (1 has
/// vertices, 2 closed, 4 and 8 suppressed caps), 72 vertex count, 73 element count, 10 start,
/// 210 normal, then per vertex 11 position, 12 segment direction, 13 miter direction and per
/// element 74 1, 41 distance along the miter, 75 0.
class OdDbMline : public OdDbEntity
{
    OD_RX_DECLARE_MEMBERS(OdDbMline);

public:
    OdDbMline();

    int numVertices() const;
    void appendSeg(const OdGePoint3d& point);
    void removeLastSeg(OdGePoint3d& lastPoint);
    /// Throws OdError_InvalidIndex out of range.
    OdGePoint3d vertexAt(int index) const;
    void moveVertexAt(int index, const OdGePoint3d& point);
    OdGeVector3d normal() const;
    void setNormal(const OdGeVector3d& normal);
    OdString styleName() const;
    void setStyleName(const OdString& name);
    OdDbObjectId style() const;
    void setStyle(const OdDbObjectId& styleId);
    /// The offsets of the style's elements (before scaling), top first.
    OdArray<double> elementOffsets() const;
    void setElementOffsets(const OdArray<double>& offsets);
    double scale() const;
    void setScale(double scale);
    Mline::MlineJustification justification() const;
    void setJustification(Mline::MlineJustification justification);
    bool closedMline() const;
    void setClosedMline(bool closed);
    bool supressStartCaps() const;
    void setSupressStartCaps(bool suppress);
    bool supressEndCaps() const;
    void setSupressEndCaps(bool suppress);
    /// The points of element elementIndex, one per vertex (world coordinates).
    OdResult getElementPoints(int elementIndex, OdGePoint3dArray& points) const;

    OdResult dwgInFields(OdDbDwgFiler* filer) override;
    void dwgOutFields(OdDbDwgFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;
    void dxfOutFields(OdDbDxfFiler* filer) const override;

protected:
    OdResult subTransformBy(const OdGeMatrix3d& transform) override;
    OdResult subGetGeomExtents(OdGeExtents3d& extents) const override;
    OdResult subGetGripPoints(OdGePoint3dArray& points) const override;
    OdResult subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset) override;
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override;
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;

private:
    OdDbMlineImpl* impl() const;
};

using OdDbMlinePtr = OdSmartPtr<OdDbMline>;
